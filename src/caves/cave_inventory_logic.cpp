#include "caves/cave_inventory_logic.h"

#include "platform/engine.h"

CaveInventoryLogic* CaveInventoryLogic::Instance() { return engine::Instance<CaveInventoryLogic>(); }

nlohmann::ordered_json CaveInventoryLogic::Dump() const { return {{"selectedItem", selectedItem}}; }
CaveInventoryLogic::Figures CaveInventoryLogic::FiguresOf(int) const { return {}; }
ColonyResult CaveInventoryLogic::EquipItem(int, int) { return ColonyResult::No("not built yet"); }
ColonyResult CaveInventoryLogic::OnSelectorClick(int) { return ColonyResult::No("not built yet"); }
ColonyResult CaveInventoryLogic::UnequipItem(int, bool) { return ColonyResult::No("not built yet"); }
ColonyResult CaveInventoryLogic::OnItemClick(int, bool) { return ColonyResult::No("not built yet"); }
bool CaveInventoryLogic::CanBuyHealth(int) const { return false; }
bool CaveInventoryLogic::CanRevive(int) const { return false; }
ColonyResult CaveInventoryLogic::BuyHealth(int) { return ColonyResult::No("not built yet"); }
ColonyResult CaveInventoryLogic::Resurect(int) { return ColonyResult::No("not built yet"); }
