// The look the player picks in the settings panel: the colour-blind palette and the UI scale
// change the whole colony screen (built again with the colony carried across), stay in the
// settings file and come back with the next start.
#include <gmock/gmock.h>

#include <fstream>
#include <set>

#include "app/player_tap.h"
#include "app/screens.h"
#include "app/views/access_view.h"
#include "app/views/main_tabs_view.h"
#include "app/views/resource_bar_view.h"
#include "battle/battle_effects.h"
#include "core/colony_model.h"
#include "economy/colony_fixture.h"
#include "platform/storage.h"
#include "ui/localization_manager.h"
#include "ui/settings_manager.h"
#include "ui/theme.h"

namespace {

class AccessTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        Open("MainScene");
        for (int i = 0; i < 4 && engine->Modals().Count() > 0; ++i) {  // the first-start cards
            engine->Input().backPressed = true;
            Frame();
            Frame();
        }
        ASSERT_EQ(engine->Modals().Count(), 0u);
    }
    void TearDown() override {
        ColonyTest::TearDown();
        Theme::Apply(false, 1);  // the theme is the program's: the next test starts from the defaults
    }
    ::testing::AssertionResult Tap(const std::string& path) { return player::Tap(*engine, path); }
    std::string TopDialog() {
        engine::Widget* top = engine->Modals().Top();
        return top ? top->name : "";
    }
    // A tap in the open settings panel that changes the look: the screen goes out and comes
    // back built in the new look.
    void ChangeLook(const std::string& row) {
        ASSERT_TRUE(Tap("Overlay/modals/settings/window/rows/content/" + row));
        for (int i = 0; i < 120; ++i) Frame();
        WaitForCover("MainScene");
    }
    std::string SettingsText() {
        auto text = engine::Storage::ReadFile((dataDir / SettingsFile::kFileName).string());
        return text ? *text : "";
    }
};

TEST_F(AccessTest, AScaleChosenInThePanelBuildsTheScreenAgainInItKeepsTheColonyAndTheFile) {
    ColonyModel::Instance().SetCoins(77);
    const float barAtOne = engine->FindWidget("MainScene/tabs")->WorldRect().h;
    ASSERT_TRUE(Tap("MainScene/top/stats/settingsBt"));
    Frame();
    ASSERT_EQ(TopDialog(), "settings");
    ChangeLook("scale/scale125");

    EXPECT_EQ(Theme::Current().scale, 1.25f);
    EXPECT_EQ(TopDialog(), "settings") << "the panel opens again where the player left it";
    EXPECT_FLOAT_EQ(engine->FindWidget("MainScene/tabs")->WorldRect().h, barAtOne * 1.25f);
    EXPECT_EQ(engine->FindWidget("MainScene/resources")->WorldRect().y + engine->FindWidget("MainScene/resources")->WorldRect().h,
              ResourceBarView::Bottom());
    EXPECT_EQ(ColonyModel::Instance().Coins(), 77) << "the colony came across with the screen";
    EXPECT_NE(SettingsText().find("<uiScale>1.25</uiScale>"), std::string::npos) << SettingsText();
    engine::Text* chosen = engine->FindWidget("Overlay/modals/settings/window/rows/content/scale/scale125")->FindAs<engine::Text>("label");
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->text, "●\u00A0125\u00A0%") << "the scale in use is marked by more than its colour";

    // The same scale again changes nothing; the panel closed, the look stays.
    EXPECT_EQ(SettingsManager::Instance()->OnUiScaleClick(1.25f), "access_scale_already");
    ASSERT_TRUE(Tap("Overlay/modals/settings/window/close"));
    Frame();
    EXPECT_EQ(engine->Modals().Count(), 0u);
    EXPECT_EQ(Theme::Current().scale, 1.25f);
}

TEST_F(AccessTest, ThePaletteSwitchTurnsTheColoursAndTheNextStartTakesTheLookFromTheFile) {
    const engine::Color green = Theme::Current().colour.good;
    ASSERT_TRUE(Tap("MainScene/top/stats/settingsBt"));
    Frame();
    ChangeLook("palette/colourBlind");
    EXPECT_TRUE(Theme::Current().colourBlind);
    EXPECT_FALSE(Theme::Current().colour.good.r == green.r && Theme::Current().colour.good.g == green.g);
    auto* label = dynamic_cast<engine::Text*>(engine->FindWidget("Overlay/modals/settings/window/rows/content/palette/colourBlind/label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, Loc("on")) << "the switch says its state in words";
    EXPECT_NE(SettingsText().find("<colourBlind>true</colourBlind>"), std::string::npos);

    // Another start: the look is read from the file before any view is built.
    Theme::Apply(false, 1);
    AccessView::FollowSettingsFile(*engine);
    EXPECT_TRUE(Theme::Current().colourBlind);
    EXPECT_EQ(Theme::Current().scale, 1.f);
    // A broken file gives the defaults (the settings manager keeps it aside and says so).
    std::ofstream(dataDir / SettingsFile::kFileName) << "<SettingsState><uiScale>9</uiScale>";
    AccessView::FollowSettingsFile(*engine);
    EXPECT_FALSE(Theme::Current().colourBlind);
}

}  // namespace

namespace {

// The battle with the colour-blind palette: the sides differ in the shape of their cells as well
// as in tint, and damage differs from healing by its sign.
class PaletteBattleTest : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Theme::Apply(false, 1);
    }
    struct Seen {
        std::set<float> cellCorners;  // the corner radii of the units' cells
        std::vector<std::string> numbers;
    };
    static void Collect(const engine::Widget& w, Seen& seen) {
        if (auto* p = dynamic_cast<const engine::Panel*>(&w); p && w.name == "bg") seen.cellCorners.insert(p->radius);
        if (auto* t = dynamic_cast<const engine::Text*>(&w); t && w.name == "value" && w.VisibleInTree())
            seen.numbers.push_back(t->text);
        for (const auto& c : w.Children()) Collect(*c, seen);
    }
    Seen BattleIn(bool colourBlind) {
        Theme::Apply(colourBlind, 1);
        engine->LoadScene("TestBattleScene");
        Advance(1);
        // The characters placed at random and the wave on the board.
        EXPECT_TRUE(player::Tap(*engine, "TestBattleScene/placer/buttons/random"));
        Advance(1);
        auto* fx = BattleEffects::Instance();
        EXPECT_NE(fx, nullptr);
        if (fx) {
            fx->SpawnNumber("12", {0, 0}, BattleEffects::NumberKind::Damage);
            fx->SpawnNumber("7", {1, 1}, BattleEffects::NumberKind::Heal);
        }
        Frame();
        Seen seen;
        Collect(engine->ActiveScene()->Root(), seen);
        return seen;
    }
};

TEST_F(PaletteBattleTest, SidesDifferInShapeAndDamageInSignWithTheColourBlindPalette) {
    RegisterBattleScenes(*engine, {});
    Seen usual = BattleIn(false);
    EXPECT_EQ(usual.cellCorners.size(), 1u) << "both sides' cells are round";
    EXPECT_THAT(usual.numbers, ::testing::IsSupersetOf({"12", "+7"}));
    Seen safe = BattleIn(true);
    EXPECT_EQ(safe.cellCorners.size(), 2u) << "an enemy's cell is square, an ally's round";
    EXPECT_THAT(safe.numbers, ::testing::IsSupersetOf({"−12", "+7"}));
    for (const std::string& n : safe.numbers)  // the fight's own hits too
        EXPECT_TRUE(n.rfind("−", 0) == 0 || n.rfind("+", 0) == 0) << n;
}

}  // namespace
