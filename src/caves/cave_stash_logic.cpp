#include "caves/cave_stash_logic.h"

#include "platform/engine.h"

CaveStashLogic* CaveStashLogic::Instance() { return engine::Instance<CaveStashLogic>(); }

nlohmann::ordered_json CaveStashLogic::Dump() const { return {{"count", itemList.size()}}; }
void CaveStashLogic::Add(HeldItem item) {
    itemList.push_back(std::move(item));
    changed.Emit();
}
bool CaveStashLogic::Remove(int) { return false; }
ColonyResult CaveStashLogic::OnStashItemClick(int) { return ColonyResult::No("not built yet"); }
int CaveStashLogic::PageCount() const { return 1; }
void CaveStashLogic::ShowPage(int) {}
int CaveStashLogic::SellPrice() const { return -1; }
int CaveStashLogic::UpgradePrice() const { return -1; }
ColonyResult CaveStashLogic::OnSellBtClick() { return ColonyResult::No("not built yet"); }
ColonyResult CaveStashLogic::OnUpBtClick() { return ColonyResult::No("not built yet"); }
