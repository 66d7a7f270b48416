#include "caves/cave_battle_manager.h"

#include "platform/engine.h"
#include "ui/localization_manager.h"

CaveBattleManager* CaveBattleManager::Instance() { return engine::Instance<CaveBattleManager>(); }

void CaveBattleManager::Awake() {}
void CaveBattleManager::Start() {}
void CaveBattleManager::OnDestroy() {}
nlohmann::ordered_json CaveBattleManager::Dump() const { return {{"coinCount", coinCount}}; }
void CaveBattleManager::OnNewWave() {}
void CaveBattleManager::OnExitBattle(bool) {}
void CaveBattleManager::OnWaveEnd(bool, std::array<float, 3>) {}
void CaveBattleManager::OnUnitKilled(int) {}
void CaveBattleManager::OnAdEnded() {}
ColonyResult CaveBattleManager::Pay(int price) {
    if (price < 0 || coinCount < price) return ColonyResult::No("not enough cave coins");
    coinCount -= price;
    changed.Emit();
    return ColonyResult::Done();
}
void CaveBattleManager::Earn(int coins) {
    coinCount += coins;
    changed.Emit();
}
ColonyResult CaveBattleManager::SetHealth(int c, float fraction) {
    if (c < 0 || c > 2) return ColonyResult::No("no such character");
    currentHp[static_cast<size_t>(c)] = fraction;
    changed.Emit();
    return ColonyResult::Done();
}
void CaveBattleManager::ClearCharsItems() {}
void CaveBattleManager::OnOpenCaveUIClick() {}
void CaveBattleManager::OnCloseCaveUIClick() {}
void CaveBattleManager::OnResurect() {}
void CaveBattleManager::OnExitBattleClick() {}
void CaveBattleManager::OnExitBattleClickRewarded() {}
std::string CaveBattleManager::WaveLabel() const { return Loc("wave") + std::to_string(CurrentWave()); }
int CaveBattleManager::CurrentWave() const { return 0; }
void CaveBattleManager::EndBattle(bool, int) {}
