// The guided practice and the encyclopedia on the colony screen, by taps: the welcome offer's
// answer in the settings file, a panel that takes no tap before it has come in and stands clear
// of what it frames, the settings panel's way back to the first step, the level map's own panel
// once, and the encyclopedia's pages.
#include <fstream>
#include <sstream>

#include "app/player_tap.h"
#include "app/views/encyclopedy_view.h"
#include "battle/attack_translator.h"
#include "battle/units_manager.h"
#include "core/practice_logic.h"
#include "core/threat.h"
#include "economy/colony_fixture.h"
#include "events/level_scene_logic.h"
#include "persistence/save_load_logic.h"
#include "platform/headless/headless_backend.h"
#include "platform/storage.h"
#include "quests/reward.h"
#include "ui/encyclopedy_logic.h"
#include "ui/settings_manager.h"
#include "ui/ui_focus_manager.h"

namespace {

// Each test steers the colony screen through widget paths and checks the outcome in up to three
// places: the widget tree, the step PracticeLogic reports as shown, and the settings file read
// back from disk. The fixture opens MainScene before a test body runs, and several tests then call
// ToTheOffer, because the welcome offer waits behind an earlier card. Frame steps the interface
// after a change, while Advance lets enough time pass for a panel's parts, its fade or a scene
// change. Order matters: a panel's button answers only after LetItIn.
constexpr const char* kPanel = "Overlay/modals/practice";
constexpr const char* kButton = "Overlay/modals/practice/window/buttons/button";

class PracticeViewTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        Open("MainScene");
    }
    ::testing::AssertionResult Tap(const std::string& path) { return player::Tap(*engine, path); }
    PracticeLogic* Practice() { return PracticeLogic::Instance(); }
    SettingsManager* Settings() { return SettingsManager::Instance(); }
    // Reads the settings from disk, so a change made only in memory does not count. Pending writes
    // are finished first, otherwise the file could still hold the older state. The check is an
    // EXPECT because a method that returns a value cannot use ASSERT; with no file the read is
    // skipped and a default state comes back.
    SettingsState SettingsFileNow() {
        if (auto* pipeline = SaveLoadLogic::Instance()) pipeline->FinishWrites();  // the map writes at once
        SettingsState s;
        std::string error;
        auto text = engine::Storage::ReadFile(engine->Files().DataFile(SettingsFile::kFileName));
        EXPECT_TRUE(text && SettingsFile::Read(*text, s, error)) << error;
        return s;
    }
    // The first-start cards answered up to the tutorial's offer.
    void ToTheOffer() {
        // Skipping the reward leads straight to the offer; taking it, as the quest guidance test
        // does, puts the news card in between.
        ASSERT_TRUE(Tap("Overlay/modals/betaReward/window/buttons/skip"));
        Frame();
        ASSERT_NE(engine->FindWidget("Overlay/modals/welcome"), nullptr);
    }
    // Lets the shown panel come in whole.
    void LetItIn() {
        // The wait is the step's pause times its number of parts, plus a 0.05 s margin: 4 parts at
        // 0.2 s would give 0.85 s. The step must be read while its panel is on show.
        int shown = Practice()->shown;
        Advance(PracticeLogic::PartPause(shown) * PracticeLogic::PartCount(shown) + 0.05);
    }
};

TEST_F(PracticeViewTest, TheWelcomeOfferStartsOrDeclinesThePracticeInTheSettingsFile) {
    ToTheOffer();
    for (const char* answer : {"no", "yes"}) {
        SCOPED_TRACE(answer);
        bool yes = std::string(answer) == "yes";
        // Both values differ from what a correct answer leaves, so an answer that writes nothing
        // fails below. "yes" must turn 6 into 1, while "no" must keep the 6 and still clear the
        // battle's flag.
        Settings()->settingsState.battlePractice = true;  // a battle's panel seen in an earlier colony
        Settings()->settingsState.practiceInd = 6;
        // Brings the offer up again by hand, since the answer of the round before closed it.
        Gm()->showWelcome = true;
        Frame();
        Frame();
        ASSERT_TRUE(Tap(std::string("Overlay/modals/welcome/window/buttons/") + answer));
        Frame();
        SettingsState file = SettingsFileNow();
        EXPECT_EQ(file.practiceMode, yes);
        EXPECT_FALSE(file.battlePractice) << "the battle's panel shows again in a new practice";
        EXPECT_EQ(file.practiceInd, yes ? 1 : 6) << "yes starts from the first step, which is on show";
        EXPECT_EQ(engine->FindWidget("Overlay/modals/welcome"), nullptr);
        EXPECT_EQ(engine->FindWidget(kPanel) != nullptr, yes);
    }
}

TEST_F(PracticeViewTest, APanelTakesNoTapUntilItIsInAndStandsClearOfWhatItFrames) {
    ToTheOffer();
    ASSERT_TRUE(Tap("Overlay/modals/welcome/window/buttons/no"));
    // Pairs each step with the path of the widget its ring must surround.
    const struct {
        int step;
        const char* framed;
    } panels[] = {{PracticeLogic::expLvl, "MainScene/top/stats/level"},
                  {PracticeLogic::quest, "MainScene/colony/ground/questStrip"},
                  {PracticeLogic::work, "MainScene/tabs/worksTab"}};
    // The heights run from about 1.78 to 2.22 times the width, so a panel placed well on a short
    // screen is tried on tall ones too.
    for (engine::Vec2 size : {engine::Vec2{540, 960}, engine::Vec2{720, 1560}, engine::Vec2{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        engine::HeadlessBackend backend(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
        engine->SetBackend(&backend);
        for (const auto& p : panels) {
            SCOPED_TRACE(p.step);
            Practice()->StartPractice(p.step);
            Frame();
            ASSERT_NE(engine->FindWidget(kPanel), nullptr);
            // A refused tap is the expected result here; it has to come before LetItIn, while the
            // parts are still arriving.
            EXPECT_FALSE(Tap(kButton)) << "the button waits for the parts";
            LetItIn();
            engine::Rect window = engine->FindWidget(std::string(kPanel) + "/window")->WorldRect();
            engine::Rect ring = engine->FindWidget(std::string(kPanel) + "/ring")->WorldRect();
            engine::Rect framed = engine->FindWidget(p.framed)->WorldRect();
            EXPECT_TRUE(engine->FindWidget(std::string(kPanel) + "/ring")->VisibleInTree());
            // The outer rectangle is the first argument: the ring must hold the framed widget, and
            // two lines on the canvas must hold the window.
            EXPECT_TRUE(player::Inside(ring, framed)) << "the frame goes round it";
            // A height of 0 or less means no overlap, so a window that ends exactly where the
            // framed widget begins still passes.
            EXPECT_LE(engine::Intersect(window, framed).h, 0.f) << "the window leaves it in sight";
            EXPECT_TRUE(player::Inside(player::VisibleCanvas(*engine), window));
            ASSERT_TRUE(Tap(kButton));
            EXPECT_NE(engine->FindWidget(kPanel), nullptr) << "it fades out first";
            Advance(0.2);
            // A step that leads on has brought the next one: put it away with the back key.
            while (Practice()->Busy()) {
                // Every pass presses the key anew and gives it two frames, until no step is left.
                // The next entry of the table can then start its own step with nothing on show.
                engine->Input().backPressed = true;
                Frame();
                Frame();
            }
            EXPECT_EQ(engine->FindWidget(kPanel), nullptr);
        }
        // The backend lives only as long as this pass of the loop, so the engine must let go of it
        // before it is destroyed.
        engine->SetBackend(nullptr);
    }
}

TEST_F(PracticeViewTest, TheQuestsGuidanceAsksAgainOnceThePracticeGetsThere) {
    // The starter pack meets the timber task before the offer: the guidance asks for the tool's
    // step while the practice is not there yet, and again once the first panels have gone.
    ASSERT_TRUE(Tap("Overlay/modals/betaReward/window/buttons/take"));
    ASSERT_TRUE(Tap("Overlay/modals/news/window/buttons/ok"));
    ASSERT_TRUE(Tap("Overlay/modals/welcome/window/buttons/yes"));
    for (int step : {PracticeLogic::expLvl, PracticeLogic::quest, PracticeLogic::work}) {
        // Each button must have brought the next step, so a step left out or out of order stops
        // the test here.
        ASSERT_EQ(Practice()->shown, step);
        LetItIn();
        ASSERT_TRUE(Tap(kButton));
        Advance(0.2);
    }
    EXPECT_EQ(Practice()->shown, PracticeLogic::craftBot);
    EXPECT_TRUE(engine->FindWidget("MainScene/tabs/workshopBt")->animator.GetBool(UiFocusManager::kFlag));
    // Its button leads into the workshop, where the next panel explains the tabs.
    LetItIn();
    ASSERT_TRUE(Tap(kButton));
    Advance(0.2);
    EXPECT_TRUE(engine->FindWidget("MainScene/craft")->VisibleInTree());
    EXPECT_EQ(Practice()->shown, PracticeLogic::craftItem);
    // The highlight on the workshop tab has done its work once the workshop is open, so the flag
    // must be down again.
    EXPECT_FALSE(engine->FindWidget("MainScene/tabs/workshopBt")->animator.GetBool(UiFocusManager::kFlag));
}

TEST_F(PracticeViewTest, TheSettingsPanelStartsThePracticeAgain) {
    ToTheOffer();
    ASSERT_TRUE(Tap("Overlay/modals/welcome/window/buttons/no"));
    // Traces of an earlier run: the restart has to turn the 9 into 1 and clear the map's flag.
    Settings()->settingsState.practiceInd = 9;
    Settings()->settingsState.attackScenePractice = true;
    ASSERT_TRUE(Tap("MainScene/nav/menuBt"));
    ASSERT_TRUE(Tap("Overlay/modals/mainMenu/window/settingsBt"));
    ASSERT_TRUE(Tap("Overlay/modals/settings/window/rows/content/practice/practiceBt"));
    Frame();
    EXPECT_EQ(engine->FindWidget("Overlay/modals/settings"), nullptr) << "one dialog at a time";
    // Comparing the whole list also catches a main menu left open beneath the panel.
    EXPECT_EQ(engine->Modals().ShownNames(), std::vector<std::string>{"practice"});
    EXPECT_EQ(Practice()->shown, PracticeLogic::expLvl);
    SettingsState file = SettingsFileNow();
    EXPECT_TRUE(file.practiceMode);
    EXPECT_EQ(file.practiceInd, 1);
    EXPECT_FALSE(file.attackScenePractice) << "the map's panel comes again too";
}

TEST_F(PracticeViewTest, TheLevelMapShowsItsPanelOnceWhileThePracticeRuns) {
    RegisterLevelScene(*engine);
    // An empty builder is enough, as this test plays no battle.
    engine->RegisterScene("TestBattleScene", [](engine::Scene&) {});
    Settings()->settingsState.practiceMode = true;
    Settings()->settingsState.attackScenePractice = false;
    ASSERT_TRUE(Settings()->SaveSettings());
    // The settings are not reset between the two visits: the mark written on leaving the first is
    // what keeps the panel away in the second.
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "first visit" : "second visit");
        UnitsManager* units = UnitsManager::Instance();
        ASSERT_NE(units, nullptr);
        // Of 200 slots only 0 to 9 get an attack; 10 to 199 stay null. The list is built afresh
        // for each visit.
        units->levels.assign(200, nullptr);
        for (int i = 0; i < 10; ++i) {
            auto a = std::make_shared<Attack>();
            a->power = 7;
            a->stack.push_back({0, 1});
            a->reward = std::make_shared<ExpReward>(10, "");
            units->levels[static_cast<size_t>(i)] = a;
        }
        // Added only if there is none, so the second visit reuses the first one's; it must outlive
        // the scene change that follows.
        if (!AttackTranslator::Instance()) engine->ActiveScene()->Add<AttackTranslator>();
        engine->DontDestroyOnLoad(AttackTranslator::Instance());
        engine->LoadScene("LevelScene");
        Advance(0.5);
        ASSERT_NE(LevelSceneLogic::Instance(), nullptr);
        EXPECT_EQ(Practice()->shown, first ? PracticeLogic::lvl : PracticeLogic::kNone);
        if (first) {
            LetItIn();
            ASSERT_TRUE(Tap(kButton));
            Advance(0.2);
        }
        // Leaving the map marks its panel seen.
        LevelSceneLogic::Instance()->OnBackClick();
        // Read before time moves on, so the mark must come from the click itself and not from the
        // later return to the colony.
        EXPECT_TRUE(SettingsFileNow().attackScenePractice);
        Advance(1.5);
        ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
        Advance(1);
    }
}

TEST_F(PracticeViewTest, TheEncyclopediaOpensFromTheMenuAndShowsEachPageByTap) {
    ToTheOffer();
    ASSERT_TRUE(Tap("Overlay/modals/welcome/window/buttons/no"));
    ASSERT_TRUE(Tap("MainScene/nav/menuBt"));
    ASSERT_TRUE(Tap("Overlay/modals/mainMenu/window/glossaryBt"));
    Frame();
    EXPECT_EQ(engine->FindWidget("Overlay/modals/mainMenu"), nullptr);
    ASSERT_TRUE(engine->FindWidget("MainScene/encyclopedy")->VisibleInTree());
    auto* view = engine->FindObjectOfType<EncyclopedyView>();
    std::set<std::string> texts;
    // Going down from the last page means that a view opening on page 0 cannot pass its first
    // check without the tap having worked.
    for (int i = EncyclopedyLogic::kPageCount - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Tap("MainScene/encyclopedy/body/pages/page" + std::to_string(i)));
        EXPECT_EQ(EncyclopedyLogic::Instance()->pageInd, i);
        EXPECT_EQ(view->pageTitle->text, Loc(EncyclopedyView::TitleKey(i)));
        EXPECT_EQ(view->pageText->text, Loc(EncyclopedyView::TextKey(i)));
        // Without this, a key with no text would pass the line above, both sides being the same
        // missing-text string.
        EXPECT_NE(view->pageText->text, LocalizationManager::missingTextString);
        texts.insert(view->pageText->text);
    }
    // The set drops duplicates, so two pages sharing a text would make it smaller than the page
    // count.
    EXPECT_EQ(texts.size(), static_cast<size_t>(EncyclopedyLogic::kPageCount)) << "a page each";
    // Valid pages end at kPageCount - 1, so this first index past them must be refused.
    EXPECT_FALSE(EncyclopedyLogic::Instance()->OnEncBtClick(EncyclopedyLogic::kPageCount));
    // The back key closes it as its button does.
    engine->Input().backPressed = true;
    Frame();
    Frame();
    EXPECT_FALSE(EncyclopedyLogic::Instance()->rootObj);
    EXPECT_FALSE(engine->FindWidget("MainScene/encyclopedy")->VisibleInTree());
    // Reopened through the logic, as the way in by the menu is already covered and only the close
    // button is left to try.
    EncyclopedyLogic::Instance()->OnEcOpenClick();
    Frame();
    ASSERT_TRUE(Tap("MainScene/encyclopedy/body/header/close"));
    Frame();
    EXPECT_FALSE(engine->FindWidget("MainScene/encyclopedy")->VisibleInTree());
    EXPECT_EQ(engine->Modals().Count(), 0u);
}

}  // namespace
