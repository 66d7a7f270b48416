#include "economy/colony_lvl_manager.h"

#include "core/colony_hooks.h"
#include "economy/buildings_manager.h"
#include "platform/engine.h"
#include "ui/sound_factory.h"

ColonyLvlManager* ColonyLvlManager::Instance() { return engine::Instance<ColonyLvlManager>(); }

void ColonyLvlManager::Start() { buildingsManager = BuildingsManager::Instance(); }

std::array<int, 6> ColonyLvlManager::GetMaxLvls(int lvl) const {
    std::array<int, 6> out{};
    for (int b = 0; b < 6; ++b) {
        const auto& req = Constants::LvlReqOf(b);
        for (int j = 0; j < 10; ++j)
            if (req[j] <= lvl) out[b] = j + 1;
    }
    return out;
}

void ColonyLvlManager::OnGetLevel(int lvl) {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeLvlUpSound();
    if (auto* bm = BuildingsManager::Instance()) bm->SetMaxLvls(GetMaxLvls(lvl));
    if (lvl >= 3 && lvl <= 25) {
        ColonyHooks::Call(ColonyHooks::addChest, 0);
        ColonyHooks::Call(ColonyHooks::topMessage, std::string("Сундук получен"));
    }
}

nlohmann::ordered_json ColonyLvlManager::Dump() const {
    return {{"freePoints", freePoints},           {"spendPoints", spendPoints},
            {"buildSpeedBonus", buildSpeedBonus}, {"craftSpeedBonus", craftSpeedBonus},
            {"healthBonus", healthBonus},         {"toolIncomeBonus", toolIncomeBonus},
            {"workCountBonus", workCountBonus},   {"workTapBonus", workTapBonus}};
}
