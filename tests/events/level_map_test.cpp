// The level map as a player meets it: the row centred on the next camp, the marks, the
// attack rule, the drag and snap with a finger, the enemy card, the reward pictures, the
// ways out, and a map that has nothing to show.
#include <gtest/gtest.h>

#include "app/player_tap.h"
#include "app/screens.h"
#include "app/views/level_map_view.h"
#include "battle/attack_translator.h"
#include "battle/units_manager.h"
#include "core/threat.h"
#include "events/level_map_controls.h"
#include "events/level_scene_logic.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/audio.h"
#include "platform/engine_fixture.h"
#include "platform/storage.h"
#include "quests/reward.h"
#include "ui/localization_manager.h"
#include "ui/settings_state.h"
#include "ui/pictures.h"

using namespace engine;

namespace {

constexpr const char* kRow = "LevelScene/page/row";
constexpr const char* kAttack = "LevelScene/page/footer/buttons/attackBt";

// Builds a camp for the map. With no reward given it pays experience of twice its power, so power
// 20 gives 40; the fixed 5 essence keeps the essence mark showing unless a test clears it.
std::shared_ptr<Attack> Level(int power, std::shared_ptr<IReward> reward = nullptr, int waves = 3) {
    auto a = std::make_shared<Attack>();
    a->power = power;
    a->essenceCount = 5;
    // Four enemies in a wave, in this order: the card test relies on id 10 in second place and on
    // a fifth picture having nothing to show.
    for (int g = 0; g < waves; ++g) a->stack.push_back({0, 10, 20, 1});
    a->reward = reward ? reward : std::make_shared<ExpReward>(2 * power, "");
    return a;
}

// The map opens on what an earlier scene left behind, so Open goes through a small Colony scene
// first, fills in the levels, progress and health there, and only then loads the map.
class LevelMapTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterLevelScene(*engine);
        // What the colony leaves behind for the map: the enemy catalogue and the carrier.
        engine->RegisterScene("Colony", [this](Scene& s) {
            s.Add<LocalizationManager>();
            s.Add<UnitsManager>();
            // Open can run several times in one test while a carrier from the pass before is still
            // alive, so a second one is not added. The flag is read when the scene loads, not when
            // it is registered, so a test can set it right up to the call of Open.
            if (withCarrier && !AttackTranslator::Instance()) s.Add<AttackTranslator>();
        });
        engine->RegisterScene("MainScene", [](Scene&) {});
        engine->RegisterScene("TestBattleScene", [](Scene&) {});
    }

    // `count` levels of power 20 (an experience reward each) and the progress given.
    void Open(int lastCompleted, int health, int count = 30) {
        engine->LoadScene("Colony");
        Advance(0.1);
        UnitsManager* units = UnitsManager::Instance();
        ASSERT_NE(units, nullptr);
        // The list is wiped and made at least 200 slots long, with null where there is no camp: a
        // count of 12 leaves 188 empty slots, 0 leaves all 200 empty, and 230 fills 230.
        units->levels.assign(std::max(count, 200), nullptr);
        if (count > 200) units->levels.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) units->levels[static_cast<size_t>(i)] = Level(20);
        units->lastCompletedLvl = lastCompleted;
        units->colonyHealth = health;
        engine->LoadScene("LevelScene");
        Advance(0.5);
        ASSERT_NE(Logic(), nullptr);
    }
    LevelSceneLogic* Logic() { return LevelSceneLogic::Instance(); }
    Widget* W(const std::string& path) { return engine->FindWidget(path); }
    // Widget names carry the zero-based index, while the title shows the number one higher: lvl5
    // is camp 6.
    std::string ButtonPath(int index) { return std::string(kRow) + "/buttons/lvl" + std::to_string(index); }
    // A finger across the row: down, moved in steps, up.
    void DragRow(float dx) {
        // The positions are worked out from the starting point p, not from the last one, so the
        // steps add up to dx: for -200 the finger moves 20 to the left a frame, ten times. The row
        // is still to snap when this returns, so callers let time pass.
        Rect r = W(kRow)->WorldRect();
        Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
        engine->PushTouch({0, p, TouchPhase::Began});
        Frame();
        for (int i = 1; i <= 10; ++i) {
            engine->PushTouch({0, {p.x + dx * static_cast<float>(i) / 10, p.y}, TouchPhase::Moved});
            Frame();
        }
        engine->PushTouch({0, {p.x + dx, p.y}, TouchPhase::Ended});
        Frame();
    }
    // A tap on the row over level `index`'s button.
    void TapLevel(int index) {
        ASSERT_TRUE(W(ButtonPath(index))->VisibleInTree()) << "level index " << index << " is out of the row's view";
        Rect r = W(ButtonPath(index))->WorldRect();
        ASSERT_TRUE(player::TapAt(*engine, {r.x + r.w / 2, r.y + r.h / 2}));
        Advance(1.5);  // the snap
    }
    bool withCarrier = true;
};

TEST_F(LevelMapTest, TheRowCentresTheNextCampWithItsMarksAndTheAttackRule) {
    struct Case {
        int lastCompleted, health;
        int centred;
        bool attack;
    } cases[] = {
        {-1, 10, 0, true},  // a new colony: level 1, its won mark hidden
        {4, 10, 5, true},   // level 6 next
        {-1, 1, 0, false},  // power 20 costs 2 health: one is not enough
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("last completed " + std::to_string(c.lastCompleted) + ", health " + std::to_string(c.health));
        Open(c.lastCompleted, c.health);
        EXPECT_EQ(Logic()->chosen, c.centred);
        EXPECT_EQ(Logic()->CenteredIndex(), c.centred);
        // Two steps of one: last completed 4 puts index 5 in the centre, and the title counts from
        // one and reads 6.
        EXPECT_EQ(Logic()->levelText, Loc("camp") + " " + std::to_string(c.centred + 1));
        EXPECT_EQ(Logic()->damageText, "-2");
        EXPECT_EQ(Logic()->heatlhText, "(" + std::to_string(c.health) + ")");
        auto* attack = dynamic_cast<Button*>(W(kAttack));
        EXPECT_EQ(attack->interactable, c.attack);
        // Won marks on the levels before the next one, none from it on.
        for (int k = 0; k <= c.centred + 2; ++k) {
            Widget* won = W(ButtonPath(k) + "/won");
            ASSERT_NE(won, nullptr) << k;
            EXPECT_EQ(won->visible, k <= c.lastCompleted) << "level index " << k;
        }
        // The centred button sits in the middle of the row.
        Rect row = W(kRow)->WorldRect(), b = W(ButtonPath(c.centred))->WorldRect();
        EXPECT_NEAR(b.x + b.w / 2, row.x + row.w / 2, 0.5f);
        // What a defeat costs reads as a loss; the health says what it is and turns red when it
        // does not cover the cost.
        EXPECT_EQ(dynamic_cast<Text*>(W("LevelScene/page/footer/damageRow/damageText"))->color.r, Logic()->redHealth.r);
        auto* health = dynamic_cast<Text*>(W("LevelScene/page/footer/damageRow/health/heatlhText"));
        ASSERT_NE(health, nullptr);
        EXPECT_EQ(health->text, std::to_string(c.health));
        EXPECT_EQ(health->color.r, (c.attack ? Logic()->greenHealth : Logic()->redHealth).r);
        EXPECT_EQ(dynamic_cast<Text*>(W("LevelScene/page/footer/damageRow/health/label"))->text, Loc("colony_health_now"));
    }
}

TEST_F(LevelMapTest, ALockedCampIsGreyAndCannotBeAttackedAWonOneCanBeReplayed) {
    Open(4, 10);
    auto* locked = dynamic_cast<Panel*>(W(ButtonPath(6)));
    ASSERT_NE(locked, nullptr);
    EXPECT_FLOAT_EQ(locked->color.r, 0.5f);
    EXPECT_FLOAT_EQ(locked->color.a, 0.5f);
    EXPECT_NE(dynamic_cast<Panel*>(W(ButtonPath(5)))->color.a, 0.5f);
    // Every fifth camp has the big button.
    for (int k = 0; k <= 9; ++k)
        EXPECT_EQ(W(ButtonPath(k))->size.x,
                  (k + 1) % 5 == 0 ? LevelMapView::kBigButtonSide : LevelMapView::kButtonSide) << k;

    TapLevel(6);
    EXPECT_EQ(Logic()->chosen, 6);
    EXPECT_EQ(Logic()->CenteredIndex(), 6) << "the row snapped to the tapped camp";
    EXPECT_FALSE(dynamic_cast<Button*>(W(kAttack))->interactable);
    Logic()->OnBattleClick();  // the rule holds whatever the button says
    // A started attack puts the camp into the carrier, so an empty one shows that the call was
    // refused.
    EXPECT_EQ(AttackTranslator::Instance()->threat, nullptr);

    TapLevel(4);
    EXPECT_EQ(Logic()->chosen, 4);
    EXPECT_TRUE(dynamic_cast<Button*>(W(kAttack))->interactable);
}

// The note under the camp's title says what the chosen camp is: a replay keeps its enemies and
// halves what it pays and costs (not "the enemies are half as strong"), in both languages.
TEST_F(LevelMapTest, TheNoteSaysAReplayKeepsItsEnemiesAndHalvesTheRewardAndTheDamage) {
    struct Case {
        const char* lang;
        std::vector<std::string> replaySays;
    } cases[] = {
        {"en", {"same enemies", "reward", "damage", "halved"}},
        {"ru", {"враги те же", "награда", "урон", "вдвое меньше"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // The language is set before the old manager goes, so the one that the Colony scene adds
        // in Open loads its texts in it. On the first pass there may be no manager to remove.
        engine->GetDevice().languageOverride = c.lang;
        if (LocalizationManager::instance) LocalizationManager::instance->Destroy();  // the texts load afresh
        Frame();
        Open(4, 10);
        auto note = [this] { return dynamic_cast<Text*>(W("LevelScene/page/header/titles/note"))->text; };
        EXPECT_EQ(note(), "") << "the next camp needs no note";
        TapLevel(4);
        // This only shows that the right key is used; the wording itself is checked by the
        // fragments below.
        ASSERT_EQ(note(), Loc("level_replay"));
        for (const std::string& part : c.replaySays) EXPECT_NE(note().find(part), std::string::npos) << part;
        EXPECT_EQ(note().find(c.lang == std::string("en") ? "half as strong" : "вдвое слабее"), std::string::npos);
        TapLevel(6);
        EXPECT_EQ(note(), Loc("level_locked"));
    }
}

TEST_F(LevelMapTest, DraggingTheRowSnapsToTheCampAtTheCentre) {
    engine->SetTimeScale(0);  // a colony that left its clock stopped
    Open(-1, 10);
    DragRow(-2.3f * LevelSceneLogic::kButtonStep);  // a little more than two camps
    // The snap has to finish although the time scale is 0, so it cannot run on scaled time. From
    // 2.3 steps the nearest camp is 2.
    Advance(1.5);
    EXPECT_EQ(Logic()->chosen, 2);
    // This is the first button's offset from the centre: two steps to the left with index 2 in the
    // middle, and 0 with the first camp there.
    EXPECT_NEAR(Logic()->firstBtX, -2 * LevelSceneLogic::kButtonStep, ScrollController::kCloseEnough);
    // Dragging back past the first camp stops at it.
    DragRow(20 * LevelSceneLogic::kButtonStep);
    Advance(1.5);
    EXPECT_EQ(Logic()->chosen, 0);
    EXPECT_NEAR(Logic()->firstBtX, 0, ScrollController::kCloseEnough);
}

TEST_F(LevelMapTest, TheRowEndsWithTheLastLevel) {
    // Progress at and past the end, for a short list and for one longer than the 200 camps that
    // the map takes. With 230 levels and 198 completed, index 199 is both the next camp and the
    // last shown; 40 and 260 lie beyond their lists and must still land on the last camp, index 11
    // and 199.
    struct Case {
        int count, lastCompleted;
    } cases[] = {{12, 11}, {12, 40}, {230, 198}, {230, 260}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " levels, last completed " + std::to_string(c.lastCompleted));
        Open(c.lastCompleted, 10, c.count);
        int last = std::min(c.count, 200) - 1;
        EXPECT_EQ(Logic()->LevelCount(), last + 1);
        EXPECT_EQ(Logic()->chosen, last) << "every level is won: the last one shows";
        for (const auto& b : Logic()->buttonsList) EXPECT_LE(b.index, last);
        EXPECT_EQ(W(ButtonPath(last + 1)), nullptr);
        EXPECT_TRUE(dynamic_cast<Button*>(W(kAttack))->interactable) << "a won level is replayed";
        DragRow(-10 * LevelSceneLogic::kButtonStep);
        Advance(1.5);
        EXPECT_EQ(Logic()->chosen, last);
        // Both are read once the row is at rest, so that what raises them is the rebuild of each
        // second; 1.1 s is long enough for one.
        unsigned rebuilt = Logic()->rowRevision;
        int seconds = Logic()->timeNow.Seconds();
        Advance(1.1);  // the row's rebuild each second stays within the levels
        EXPECT_GT(Logic()->rowRevision, rebuilt);
        EXPECT_GT(Logic()->timeNow.Seconds(), seconds);
        for (const auto& b : Logic()->buttonsList) EXPECT_LE(b.index, last);
    }
}

TEST_F(LevelMapTest, TheRewardShowsItsPictureAndCount) {
    Open(-1, 10);
    auto* tools = ToolItemsManager::Instance();
    auto* weapons = WeaponItemsManager::Instance();
    ASSERT_TRUE(tools && !tools->tools.empty());
    ASSERT_TRUE(weapons && !weapons->weapons.empty());
    const ToolPtr& tool = tools->tools.front();
    // Tools and weapons share one reward type, and the code tells them apart: 1000 and up is a
    // tool, below it a weapon. The asserts make sure that the samples fall on either side.
    ASSERT_GE(tool->itemCode, 1000);
    const WeaponPtr& weapon = weapons->weapons.front();
    ASSERT_LT(weapon->itemCode, 1000);
    std::vector<int> res(11, 0);
    // The place in the list says which resource and the value how much: slot 2 holding 40 gives
    // the picture resSprites[2] and the count 40.
    res[2] = 40;
    struct Case {
        std::shared_ptr<IReward> reward;
        LevelSceneLogic::RewardKind kind;
        std::string picture, count;
    } cases[] = {
        {std::make_shared<ItemReward>(tool->itemCode, ""), LevelSceneLogic::RewardKind::Tool, tool->sprite, ""},
        {std::make_shared<ItemReward>(weapon->itemCode, ""), LevelSceneLogic::RewardKind::Weapon, weapon->sprite, ""},
        {std::make_shared<ResourseReward>(res, ""), LevelSceneLogic::RewardKind::Resource, Logic()->resSprites.at(2),
         "40"},
        {std::make_shared<ExpReward>(13, ""), LevelSceneLogic::RewardKind::Exp, Logic()->expSprites.front(),
         pictures::ExpFigure(13)},
    };
    for (const Case& c : cases) {
        // The reward is swapped while camp 0 is chosen; choosing index 1 afterwards makes the map
        // read it anew. Going back to 0 at the end of the pass makes the next tap a real change of
        // choice.
        Logic()->attacks1[1]->reward = c.reward;
        TapLevel(1);
        EXPECT_EQ(Logic()->rewardKind, c.kind);
        EXPECT_EQ(Logic()->rewardImg, c.picture);
        EXPECT_EQ(dynamic_cast<Image*>(W("LevelScene/page/footer/rewardRow/rewardImg"))->sprite, c.picture);
        EXPECT_EQ(Logic()->rewardCount, c.count);
        TapLevel(0);
    }
    // The essence shows only when the camp pays some.
    EXPECT_TRUE(W("LevelScene/page/footer/rewardRow/essence")->visible);
    // Index 0 is chosen here and pays 5, so the mark was showing; with 0 it has to go once the
    // camp is chosen.
    Logic()->attacks1[1]->essenceCount = 0;
    TapLevel(1);
    EXPECT_FALSE(W("LevelScene/page/footer/rewardRow/essence")->visible);
}

TEST_F(LevelMapTest, AnEnemyPictureOpensItsCard) {
    Open(-1, 10);
    const std::string wave = "LevelScene/page/info/enemiesBox/waves/content/wave1/";
    EXPECT_TRUE(W(wave + "enemy3")->visible);
    EXPECT_FALSE(W(wave + "enemy4")->visible) << "a wave of four shows four pictures";
    ASSERT_TRUE(player::Tap(*engine, wave + "enemy1"));
    EXPECT_EQ(Logic()->unitInfoId, 10);
    Widget* card = W("Overlay/modals/unitInfo/window");
    ASSERT_NE(card, nullptr);
    UnitPtr u = UnitsManager::Instance()->FindUnitById(10);
    EXPECT_EQ(dynamic_cast<Text*>(card->Find("health/value"))->text, std::to_string(u->health));
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/unitInfo/window/close"));
    Frame();
    EXPECT_EQ(Logic()->unitInfoId, -1);
    EXPECT_EQ(W("Overlay/modals/unitInfo"), nullptr);
}

TEST_F(LevelMapTest, TheAttackHandsTheCampToTheBattleAndMarksTheTutorialSeen) {
    Open(1, 10);
    ASSERT_TRUE(player::Tap(*engine, kAttack));
    Advance(0.1);
    EXPECT_EQ(engine->ActiveSceneName(), "TestBattleScene");
    AttackTranslator* carrier = AttackTranslator::Instance();
    ASSERT_NE(carrier, nullptr);
    ASSERT_NE(carrier->threat, nullptr);
    // The type is looked at first because the static cast on the next line checks nothing by
    // itself.
    EXPECT_EQ(carrier->threat->type, Threat::ThreatType::ATTACK);
    EXPECT_EQ(std::static_pointer_cast<Attack>(carrier->threat)->ind, 2);
    // The flag is read back from the settings file rather than from memory, so the attack must
    // have written it out.
    auto text = Storage::ReadFile((dataDir / SettingsFile::kFileName).string());
    ASSERT_TRUE(text.has_value());
    SettingsState s;
    std::string error;
    ASSERT_TRUE(SettingsFile::Read(*text, s, error)) << error;
    EXPECT_TRUE(s.attackScenePractice);
}

TEST_F(LevelMapTest, BackGoesToTheColonyAfterTheLoadingScreenWithoutTheCarrier) {
    Open(1, 10);
    ASSERT_TRUE(player::Tap(*engine, "LevelScene/page/footer/buttons/backBt"));
    EXPECT_TRUE(W("LevelScene/loadCover")->visible);
    Advance(0.5);
    EXPECT_NE(dynamic_cast<Text*>(W("LevelScene/loadCover/advice"))->text, "") << "the loading screen gives advice";
    EXPECT_EQ(engine->ActiveSceneName(), "LevelScene") << "the loading screen stays a second";
    Advance(0.6);
    EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_EQ(AttackTranslator::Instance(), nullptr);
}

TEST_F(LevelMapTest, TheMapPlaysItsOwnThemeAtAFifthOfTheMusicVolume) {
    Open(-1, 10);
    // The loop passes without a check when nothing plays, so the flag has to prove that the map's
    // theme was found.
    bool theme = false;
    for (const auto& v : static_cast<SilentAudio&>(engine->Audio()).Voices())
        if (v.clip == "levelsTheme") {
            theme = true;
            EXPECT_TRUE(v.loop);
            EXPECT_FLOAT_EQ(v.volume, 0.2f);
        } else {
            EXPECT_NE(v.clip, "theme") << "the colony's theme stays behind";
        }
    EXPECT_TRUE(theme);
}

TEST_F(LevelMapTest, NoCarrierOrNoLevelsSaysSoAndLeavesTheWayBack) {
    for (bool carrier : {false, true}) {
        SCOPED_TRACE(carrier ? "no levels" : "no carrier");
        // First pass: 20 camps and no carrier. Second pass: a carrier and 200 empty slots. Either
        // lack alone has to stop the attack.
        withCarrier = carrier;
        Open(-1, 10, carrier ? 0 : 20);
        EXPECT_FALSE(Logic()->problem.empty());
        EXPECT_FALSE(dynamic_cast<Button*>(W(kAttack))->interactable);
        // The direct call goes round the disabled button and must not lead to the battle: the
        // dialog with the way back is there after it.
        Logic()->OnBattleClick();
        Advance(0.1);
        ASSERT_NE(W("Overlay/modals/levelProblem/window/back"), nullptr);
        ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/levelProblem/window/back"));
        Advance(1.1);
        EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
    }
}

TEST_F(LevelMapTest, AFingerOffTheControlsPansTheMapUpAndDownWithinItsBounds) {
    Open(-1, 10);
    MapCameraControl* camera = MapCameraControl::Instance();
    ASSERT_NE(camera, nullptr);
    Rect info = W("LevelScene/page/info")->WorldRect();
    Vec2 p{info.x + info.w / 2, info.y + info.h - 20};
    // A control under the finger would take the touch, and the map would not pan.
    ASSERT_EQ(engine->HitTestAt(p), nullptr) << "the point is over no control";
    auto swipe = [&](float dy) {
        engine->PushTouch({1, p, TouchPhase::Began});
        Frame();
        engine->PushTouch({1, {p.x + 50, p.y + dy}, TouchPhase::Moved});
        Frame();
        engine->PushTouch({1, {p.x + 50, p.y + dy}, TouchPhase::Ended});
        Frame();
    };
    float y0 = camera->position.y;
    swipe(100);
    // The camera goes against the finger, so the map follows it: 100 one way lowers y by 100.
    EXPECT_FLOAT_EQ(camera->position.y, y0 - 100);
    EXPECT_FLOAT_EQ(camera->position.x, 0) << "the map does not move sideways";
    // These swipes overshoot so that the camera stops at a bound: the positive one at the lowest
    // y, the negative one at the highest.
    swipe(10000);
    EXPECT_FLOAT_EQ(camera->position.y, MapCameraControl::kMinY);
    swipe(-10000);
    EXPECT_FLOAT_EQ(camera->position.y, MapCameraControl::kMaxY);
    ASSERT_TRUE(player::Tap(*engine, "LevelScene/page/header/mapRight"));
    EXPECT_EQ(Logic()->map, 1);
    EXPECT_FLOAT_EQ(camera->position.x, MapCameraControl::kMapWidth);
}

}  // namespace
