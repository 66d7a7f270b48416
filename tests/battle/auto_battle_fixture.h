#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ads/exp_ad.h"
#include "battle/attack_translator.h"
#include "battle/auto_battle_manager.h"
#include "battle/battle_setup.h"
#include "battle/char_placer.h"
#include "battle/core_battle_manager.h"
#include "core/threat.h"
#include "platform/engine_fixture.h"
#include "platform/services/rewarded_video.h"
#include "quests/reward.h"

// The colony battle screen with a hand-over the colony would have prepared: a threat, the
// wall level and the recovery. The characters are placed at random each wave.
class AutoBattleTest : public EngineTest {
protected:
    static std::shared_ptr<Threat> MakeThreat(bool event, int power, std::vector<std::vector<int>> stack,
                                              std::shared_ptr<IReward> reward = nullptr) {
        std::shared_ptr<Threat> t;
        if (event) t = std::make_shared<Event>();
        else t = std::make_shared<Attack>();
        t->power = power;
        t->stack = std::move(stack);
        t->reward = std::move(reward);
        return t;
    }

    // Opens the battle; `place` places the characters at random each wave, otherwise the
    // placement screen stays open (no wave runs) until the test places them.
    void Open(std::shared_ptr<Threat> threat, int wallLvl = 0, float recovery = 0, bool place = false) {
        manager = nullptr;
        carrier = nullptr;
        engine->RegisterScene("MainScene", [](engine::Scene&) {});
        engine->RegisterScene("TestBattleScene", [=, this](engine::Scene& s) {
            if (!engine->FindObjectOfType<AttackTranslator>()) {
                carrier = s.Add<AttackTranslator>();
                carrier->PrepareAttackTranslatorToBattle(threat, {}, wallLvl, {}, recovery);
            }
            core = AddBattleObjects(s);
            s.Add<CharPlacer>();
            s.Add<ExpAd>();
            manager = s.Add<AutoBattleManager>();
            manager->autoPlace = place;
        });
        engine->LoadScene("TestBattleScene");
        for (int i = 0; i < 600 && !(manager && manager->Ready()); ++i) Frame();
        ASSERT_TRUE(manager && manager->Ready()) << (manager ? manager->Dump().dump() : "no manager");
    }

    // Runs frames until the battle's end panel opens (or `seconds` pass).
    void RunToEnd(double seconds = 600) {
        for (int i = 0; i < seconds * 60 && !manager->ended; ++i) Frame();
    }

    // Watches the battle's video to its end.
    void WatchAdvert() {
        auto& video = engine::RewardedVideo::Shared(*engine);
        Advance(video.loadDelay + 1.1);  // loaded, and the buttons' check has seen it
        manager->OnExitBattleClickRewarded();
        Advance(video.videoLength + 0.5);
        video.Close();
        Advance(0.2);
    }

    AttackTranslator* carrier = nullptr;
    CoreBattleManager* core = nullptr;
    AutoBattleManager* manager = nullptr;
};
