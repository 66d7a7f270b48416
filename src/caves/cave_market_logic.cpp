#include "caves/cave_market_logic.h"

#include "platform/engine.h"

CaveMarketLogic* CaveMarketLogic::Instance() { return engine::Instance<CaveMarketLogic>(); }

nlohmann::ordered_json CaveMarketLogic::Dump() const { return {{"marketLvl", marketLvl}}; }
void CaveMarketLogic::GenerateItems() {}
ColonyResult CaveMarketLogic::OnItemClick(int) { return ColonyResult::No("not built yet"); }
ColonyResult CaveMarketLogic::OnItemBuyAccept(int) { return ColonyResult::No("not built yet"); }
ColonyResult CaveMarketLogic::OnUpgradeMarketLvlClick() { return ColonyResult::No("not built yet"); }
ColonyResult CaveMarketLogic::OnUpgradeItemCountClick() { return ColonyResult::No("not built yet"); }
ColonyResult CaveMarketLogic::OnRefreshClick() { return ColonyResult::No("not built yet"); }
int CaveMarketLogic::MarketLvlPrice() const { return -1; }
int CaveMarketLogic::ItemCountPrice() const { return -1; }
