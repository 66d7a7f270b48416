#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ads/exp_ad.h"
#include "app/player_tap.h"
#include "app/screens.h"
#include "caves/cave_screen.h"
#include "battle/attack_translator.h"
#include "battle/auto_battle_manager.h"
#include "battle/battle_setup.h"
#include "battle/char_placer.h"
#include "battle/core_battle_manager.h"
#include "battle/units_manager.h"
#include "caves/cave.h"
#include "caves/cave_battle_manager.h"
#include "caves/cave_translator.h"
#include "core/threat.h"
#include "items/armor_item_manager.h"
#include "items/colony_equipment.h"
#include "items/weapon_items_manager.h"
#include "platform/engine_fixture.h"
#include "platform/services/rewarded_video.h"

namespace {

constexpr int kStartCoins = 7;

// The real cave screen with a hand-over the colony would have filled: a small cave of
// zombies of strength 0 (enemy 0) and the start coins.
class CaveBattleTest : public EngineTest {
protected:
    static Cave SmallCave(int waves, std::vector<int> wave = {0}) {
        return cave_screen::SmallCave(waves, std::move(wave), kStartCoins);
    }

    void Open(const Cave& cave) {
        cave_screen::RegisterTrip(*engine, cave);
        ASSERT_TRUE(cave_screen::Enter(*engine));
        manager = CaveBattleManager::Instance();
        carrier = CaveTranslator::Instance();
        core = CoreBattleManager::Instance();
        placer = CharPlacer::Instance();
        Frame();  // the views have their first frame
    }

    // The wave ends as the engine reports it; the next one is set up a frame later.
    void EndWave(bool win, std::array<float, 3> hp = {1, 1, 1}) {
        manager->OnWaveEnd(win, hp);
        Frame();
        Frame();
    }

    void RunWave(double seconds = 120) {
        int wave = manager->CurrentWave();
        for (int i = 0; i < seconds * 60 && !manager->ended && manager->CurrentWave() == wave; ++i) Frame();
    }

    void WatchAdvert() {
        auto& video = engine::RewardedVideo::Shared(*engine);
        Advance(video.loadDelay + 1.1);  // loaded, and the buttons' check has seen it
    }
    void FinishAdvert() {
        auto& video = engine::RewardedVideo::Shared(*engine);
        Advance(video.videoLength + 0.5);
        video.Close();
        Advance(0.2);
    }

    engine::Vec2 Centre(const std::string& path) {
        engine::Widget* w = engine->FindWidget(path);
        EXPECT_NE(w, nullptr) << path;
        if (!w) return {};
        engine::Rect r = w->WorldRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    engine::Vec2 PlaceCell(int i) { return Centre(std::string(caves::kCaveScene) + "/placement/cells/place" + std::to_string(i)); }

    UnitObject* Fighter(int id) {
        for (UnitObject* u : engine->FindObjectsOfType<UnitObject>())
            if (!u->IsDestroyed() && u->unitId == id) return u;
        return nullptr;
    }

    CaveTranslator* carrier = nullptr;
    CaveBattleManager* manager = nullptr;
    CoreBattleManager* core = nullptr;
    CharPlacer* placer = nullptr;
};

const std::string kEnd = "Overlay/modals/battleEnd/window/buttons/";

// Every wave's end pays 2 x wave + 10, whether the wave was held or lost.
TEST_F(CaveBattleTest, EveryWaveEndPaysTwiceItsIndexPlusTen) {
    for (int lostAt : {-1, 0, 1, 2}) {
        SCOPED_TRACE("lost at wave index " + std::to_string(lostAt));
        Open(SmallCave(4));
        EXPECT_EQ(manager->coinCount, kStartCoins);
        EXPECT_EQ(manager->WaveLabel(), "Wave 1/4");
        int expected = kStartCoins;
        for (int w = 0; w < 3 && !manager->ended; ++w) {
            ASSERT_EQ(manager->CurrentWave(), w);
            EndWave(w != lostAt);
            expected += 10 + 2 * w;
            EXPECT_EQ(manager->coinCount, expected);
            EXPECT_EQ(manager->ended, w == lostAt);
        }
        if (lostAt < 0) {
            EXPECT_EQ(manager->CurrentWave(), 3);
            EXPECT_EQ(manager->WaveLabel(), "Wave 4/4");
            EXPECT_TRUE(carrier->newWave);
        }
        carrier->Destroy();
        TearDown();
        SetUp();
    }
}

// A real first wave: the dice places the three bare-handed survivors, who beat the zombie of
// strength 0; its kill pays 2 x powerCost = 10 beside the wave's 10.
TEST_F(CaveBattleTest, TheFirstWaveIsFoughtAndAZombieKillPaysTen) {
    Open(SmallCave(1));
    auto* units = UnitsManager::Instance();
    ASSERT_EQ(units->FindUnitById(0)->powerCost, 5);
    ASSERT_TRUE(player::Tap(*engine, std::string(caves::kCaveScene) + "/placer/buttons/random"));
    EXPECT_TRUE(core->IsRunning());
    EXPECT_TRUE(core->wallUnitsList.empty()) << "a cave never has a wall";
    RunWave();
    ASSERT_TRUE(manager->ended);
    EXPECT_TRUE(manager->win);
    EXPECT_EQ(manager->coinCount, kStartCoins + 10 + 10);
    EXPECT_GT(manager->expGained, 0);
    // A kill counts even outside a fight the engine runs (the inventory's figures do not matter).
    int before = manager->coinCount;
    manager->OnUnitKilled(0);
    EXPECT_EQ(manager->coinCount, before + 10);
}

// Whatever the colony wears, the cave is entered bare-handed and unarmoured; the colony's kit
// is untouched by it and a later colony battle fights with that kit, not the cave's.
TEST_F(CaveBattleTest, TheCaveIsEnteredUnarmedAndTheColonyKitIsKept) {
    for (bool colonyDressed : {true, false}) {
        SCOPED_TRACE(colonyDressed ? "the colony has handed its kit over" : "no colony screen has run");
        // The catalogues and records are kept for the run: a first screen builds them.
        engine->RegisterScene("Catalogues", [](engine::Scene& s) { AddBattleObjects(s); });
        engine->LoadScene("Catalogues");
        for (int i = 0; i < 60 && !(UnitsManager::Instance() && UnitsManager::Instance()->IsBuilt()); ++i) Frame();
        WeaponPtr sword = WeaponItemsManager::Instance()->FindWeaponById(11);
        ArmorPtr heavy = ArmorItemManager::Instance()->FindToolById(2021);
        ASSERT_TRUE(sword && heavy);
        ColonyEquipment::Worn worn;
        worn.weapon = sword;
        worn.armor = heavy;
        worn.bonus.heatlhBonus = 4;
        worn.set = true;
        if (colonyDressed)
            for (auto& w : ColonyEquipment::Of(*engine).worn) w = worn;
        UnitPtr rec = UnitsManager::Instance()->FindUnitById(100);
        rec->weapon = sword;  // what the last colony battle left on the record
        rec->armor = heavy;
        const auto bonusBefore = *rec->statsBonus;

        Open(SmallCave(2));
        for (int c = 0; c < 3; ++c) {
            UnitPtr r = UnitsManager::Instance()->FindUnitById(100 + c);
            EXPECT_EQ(r->weapon.Code(), ItemCodes::kBareHands) << c;
            EXPECT_EQ(r->armor.Code(), ItemCodes::kNoArmor) << c;
            EXPECT_EQ(r->statsBonus->heatlhBonus, colonyDressed ? 4 : 0) << "the class bonus comes along";
        }
        ASSERT_TRUE(player::Tap(*engine, std::string(caves::kCaveScene) + "/placer/buttons/random"));
        ASSERT_NE(Fighter(100), nullptr);
        EXPECT_EQ(Fighter(100)->weapon.Code(), ItemCodes::kBareHands);
        EXPECT_TRUE(Fighter(100)->weapon->melee) << "the catalogue's fists, not an empty weapon";
        EXPECT_FLOAT_EQ(Fighter(100)->weapon->damage.smash, 3);
        manager->OnExitBattleClick();
        Advance(0.2);
        ASSERT_EQ(engine->ActiveSceneName(), "MainScene");

        EXPECT_EQ(rec->weapon, sword) << "the record wears again what it wore";
        EXPECT_EQ(rec->armor, heavy);
        EXPECT_EQ(*rec->statsBonus, bonusBefore);
        if (colonyDressed) {
            for (const auto& w : ColonyEquipment::Of(*engine).worn) {
                EXPECT_EQ(w.weapon, sword);
                EXPECT_EQ(w.armor, heavy);
            }
            // A colony battle afterwards dresses its records from the colony's kit.
            auto threat = std::make_shared<Attack>();
            threat->stack = {{0}};
            engine->RegisterScene("TestBattleScene", [threat](engine::Scene& s) {
                auto* t = s.Add<AttackTranslator>();
                t->PrepareAttackTranslatorToBattle(threat, {}, 0, {}, 0);
                AddBattleObjects(s);
                s.Add<CharPlacer>();
                s.Add<AutoBattleManager>();
            });
            engine->LoadScene("TestBattleScene");
            auto ready = [] { return AutoBattleManager::Instance() && AutoBattleManager::Instance()->Ready(); };
            for (int i = 0; i < 60 && !ready(); ++i) Frame();
            ASSERT_TRUE(ready());
            for (int c = 0; c < 3; ++c) {
                UnitPtr r = UnitsManager::Instance()->FindUnitById(100 + c);
                EXPECT_EQ(r->weapon, sword) << c;
                EXPECT_EQ(r->armor, heavy) << c;
            }
        }
        TearDown();
        SetUp();
    }
}

// No recovery between waves: 30 % at the end of a wave is 30 % at the start of the next.
TEST_F(CaveBattleTest, HealthIsCarriedToTheNextWaveWithoutRecovery) {
    Open(SmallCave(3));
    EndWave(true, {0.3f, 1, 0.5f});
    ASSERT_EQ(manager->CurrentWave(), 1);
    EXPECT_FLOAT_EQ(placer->StartHealth(0), 0.3f);
    EXPECT_FLOAT_EQ(placer->StartHealth(2), 0.5f);
    ASSERT_TRUE(player::Tap(*engine, std::string(caves::kCaveScene) + "/placer/buttons/random"));
    UnitObject* u = Fighter(100);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->curHp, static_cast<int>(0.3f * static_cast<float>(u->maxHp)));
}

// A character who fell sits the next waves out; a revival (the cave inventory's) brings it
// back onto the placement, which then waits for it.
TEST_F(CaveBattleTest, AFallenCharacterStaysOutUntilRevived) {
    Open(SmallCave(4));
    EndWave(true, {0, 1, 1});
    ASSERT_FALSE(manager->ended);
    EXPECT_TRUE(placer->Fallen(0));
    EXPECT_FALSE(engine->FindWidget(std::string(caves::kCaveScene) + "/placer/char0")->VisibleInTree());
    EndWave(true, {0, 1, 1});  // a wave later, still out
    EXPECT_TRUE(placer->Fallen(0));
    EXPECT_FLOAT_EQ(manager->currentHp[0], 0);
    ASSERT_TRUE(placer->PlaceChar(1, 0) && placer->PlaceChar(2, 1));
    EXPECT_TRUE(placer->StartEnabled()) << "two placed of two standing";

    ASSERT_TRUE(manager->SetHealth(0, 0.2f).ok);
    manager->OnResurect();
    Frame();
    EXPECT_FALSE(placer->Fallen(0));
    EXPECT_TRUE(engine->FindWidget(std::string(caves::kCaveScene) + "/placer/char0")->VisibleInTree());
    EXPECT_FALSE(placer->StartEnabled()) << "the revived one needs a cell";
    EXPECT_EQ(placer->charPositions[1], 0) << "the others keep their cells";
    ASSERT_TRUE(placer->PlaceChar(0, 2));
    Frame();
    ASSERT_TRUE(player::Tap(*engine, std::string(caves::kCaveScene) + "/placer/buttons/start"));
    UnitObject* u = Fighter(100);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->curHp, static_cast<int>(0.2f * static_cast<float>(u->maxHp)));
}

// While the cave menu is open the placement takes no touch; once it closes the same touches place.
TEST_F(CaveBattleTest, TheOpenMenuBlocksPlacementTouches) {
    Open(SmallCave(2));
    const std::string menu = std::string(caves::kCaveScene) + "/placer/caveMenu";
    ASSERT_TRUE(player::Tap(*engine, menu));
    ASSERT_TRUE(manager->inMenu);
    engine::Vec2 card = Centre(std::string(caves::kCaveScene) + "/placer/char0");
    engine::Vec2 cell = PlaceCell(3);
    auto dragCardToCell = [&] {
        engine->PushTouch({0, card, engine::TouchPhase::Began});
        Frame();
        engine->PushTouch({0, cell, engine::TouchPhase::Moved});
        Frame();
        engine->PushTouch({0, cell, engine::TouchPhase::Ended});
        Frame();
    };
    dragCardToCell();
    EXPECT_EQ(placer->charPositions[0], -1);
    ASSERT_TRUE(player::TapAt(*engine, card));
    ASSERT_TRUE(player::TapAt(*engine, cell));
    EXPECT_EQ(placer->charPositions[0], -1);
    placer->OnRandomClick();
    EXPECT_TRUE(placer->IsOpen()) << "the dice waits for the menu too";
    EXPECT_FALSE(core->IsRunning());

    manager->OnCloseCaveUIClick();
    Frame();
    EXPECT_FALSE(manager->inMenu);
    dragCardToCell();
    EXPECT_EQ(placer->charPositions[0], 3);
    // The menu is for the time between waves: not once the fight runs.
    ASSERT_TRUE(player::Tap(*engine, std::string(caves::kCaveScene) + "/placer/buttons/random"));
    ASSERT_TRUE(core->IsRunning());
    manager->OnOpenCaveUIClick();
    EXPECT_FALSE(manager->inMenu);
}

// The end panel's adverts: after a win the experience doubles (and the panel's figure with it);
// after a defeat the expedition is left at once, sparing the damage.
TEST_F(CaveBattleTest, TheEndAdvertsDoubleTheExperienceOrLeaveWithoutDamage) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        Open(SmallCave(1));
        EXPECT_EQ(carrier->takenDamage, CaveBattleManager::kStartDamage);
        core->expGained = 21;
        EndWave(win);
        ASSERT_TRUE(manager->ended);
        WatchAdvert();
        EXPECT_EQ(engine->FindWidget(kEnd + "restartBt"), nullptr) << "no restart in a cave";
        ASSERT_TRUE(player::Tap(*engine, kEnd + (win ? "rewardBt" : "noDamageBt")));
        FinishAdvert();
        if (win) {
            EXPECT_EQ(manager->expGained, 42);
            EXPECT_TRUE(manager->rewardDoubled);
            auto* tile = dynamic_cast<engine::Text*>(
                engine->FindWidget("Overlay/modals/battleEnd/window/winCanvas/expTile/number"));
            ASSERT_NE(tile, nullptr);
            EXPECT_NE(tile->text.find("42"), std::string::npos) << tile->text;
            EXPECT_FALSE(engine->FindWidget(kEnd + "rewardBt")->VisibleInTree()) << "one advert per end";
            EXPECT_EQ(engine->ActiveSceneName(), caves::kCaveScene);
        } else {
            EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
            EXPECT_EQ(carrier->takenDamage, 0);
            EXPECT_TRUE(carrier->isBack);
            EXPECT_FALSE(carrier->isWin);
            EXPECT_EQ(carrier->expGained, 21);
        }
        carrier->Destroy();
        TearDown();
        SetUp();
    }
}

// The way home writes the result into the hand-over and opens the colony screen.
TEST_F(CaveBattleTest, LeavingWritesTheResultAndGoesHome) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        Open(SmallCave(2));
        core->expGained = 13;
        EndWave(true);
        EndWave(win);
        ASSERT_TRUE(manager->ended);
        Advance(1);
        ASSERT_TRUE(player::Tap(*engine, kEnd + "backBt"));
        Advance(0.2);
        EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
        EXPECT_TRUE(carrier->isBack);
        EXPECT_EQ(carrier->isWin, win);
        EXPECT_EQ(carrier->expGained, 13);
        EXPECT_EQ(carrier->takenDamage, CaveBattleManager::kStartDamage);
        carrier->Destroy();
        TearDown();
        SetUp();
    }
}

// A hand-over whose cave has no waves drawn ends at once, with a reason, and lets the player go.
TEST_F(CaveBattleTest, ACaveWithoutWavesEndsWithAReason) {
    Cave empty = SmallCave(3);
    empty.stack.clear();
    Open(empty);
    EXPECT_TRUE(manager->ended);
    EXPECT_FALSE(manager->win);
    EXPECT_NE(manager->startError.find("waves"), std::string::npos);
    EXPECT_FALSE(manager->noDamageBtShown);
    Advance(1);
    ASSERT_TRUE(player::Tap(*engine, kEnd + "backBt"));
    Advance(0.2);
    EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_EQ(carrier->takenDamage, 0);
}

}  // namespace
