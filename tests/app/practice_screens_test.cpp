// Every panel of the guided practice over the screen it explains, the level map's own panel,
// the encyclopedia's pages and the dialogs that lead to them, laid out at phone sizes in both
// languages. With COLONY_SHOT_DIR set, a picture of each.
#include <cstdlib>

#include "app/known_layout_issues.h"
#include "app/looks.h"
#include "app/player_tap.h"
#include "battle/attack_translator.h"
#include "battle/units_manager.h"
#include "core/practice_logic.h"
#include "core/threat.h"
#include "economy/colony_fixture.h"
#include "platform/headless/headless_backend.h"
#include "platform/layout_check.h"
#include "platform/sdl/sdl_backend.h"
#include "quests/reward.h"
#include "ui/encyclopedy_logic.h"
#include "ui/settings_manager.h"

using namespace engine;

namespace {

// The parts checked: the practice's window and the screens it leads through, and the new buttons'
// dialogs.
const char* const kChecked[] = {"Overlay/modals/practice", "MainScene/encyclopedy", "MainScene/craft",
                                "MainScene/equipment",     "Overlay/modals/welcome", "Overlay/modals/mainMenu",
                                "Overlay/modals/settings", "LevelScene"};
constexpr const char* kButton = "Overlay/modals/practice/window/buttons/button";

class PracticeScreensTest : public InLook<ColonyTest> {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(InitSdl(false, error)) << error;
    }
    static void TearDownTestSuite() { QuitSdl(); }

    void ExpectClean(HeadlessBackend& backend, const std::string& state) {
        SCOPED_TRACE(state);
        float ppu = engine->ScreenSize().x / engine->CanvasSize().x;
        for (Widget* root : {static_cast<Widget*>(&engine->ActiveScene()->Root()), static_cast<Widget*>(&engine->Overlay())})
            for (const LayoutIssue& issue : CheckLayout(*root, player::VisibleCanvas(*engine), backend.Measure(), ppu,
                                                        layout_known::AlphabetOf(GetParam().lang))) {
                bool checked = false;
                for (const char* prefix : kChecked)
                    checked |= issue.path == prefix || issue.path.rfind(std::string(prefix) + "/", 0) == 0;
                if (checked && !layout_known::IsKnown(issue)) ADD_FAILURE() << issue.ToString();
            }
        if (const char* dir = std::getenv("COLONY_SHOT_DIR")) {
            std::string name = std::string(dir) + "/practice_" + state + "_" + GetParam().lang + LookSuffix(GetParam()) + "_" +
                               std::to_string(static_cast<int>(engine->ScreenSize().x)) + "x" +
                               std::to_string(static_cast<int>(engine->ScreenSize().y)) + ".png";
            for (char& c : name)
                if (c == ' ') c = '_';
            std::string error;
            Frame();
            EXPECT_TRUE(backend.SaveScreenshot(name, error)) << error;
        }
    }
    // Lets the shown panel come in, checks it, and puts it away with its button and whatever it
    // led to.
    void ShowAndDismiss(HeadlessBackend& backend, int panel, const std::string& state) {
        PracticeLogic* practice = PracticeLogic::Instance();
        Advance(PracticeLogic::PartPause(panel) * PracticeLogic::PartCount(panel) + 0.1);
        ASSERT_EQ(practice->shown, panel);
        ExpectClean(backend, state);
        ASSERT_TRUE(player::Tap(*engine, kButton));
        Advance(0.2);
        while (practice->Busy()) {
            practice->ClosePanel();
            Frame();
        }
    }
};

TEST_P(PracticeScreensTest, EachPanelAndPageLaysOutCleanlyAtPhoneSizes) {
    engine->GetDevice().languageOverride = GetParam().lang;  // one language an engine: the texts load once
    RegisterLevelScene(*engine);
    engine->RegisterScene("TestBattleScene", [](Scene&) {});
    for (Vec2 size : {Vec2{540, 960}, Vec2{720, 1560}, Vec2{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
        HeadlessBackend backend(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
        engine->SetBackend(&backend);
        Open("MainScene");
        Gm()->offerBetaReward = Gm()->showNews = false;
        Gm()->showWelcome = true;
        Frame();
        Frame();
        ExpectClean(backend, "welcome");
        Gm()->showWelcome = false;
        Frame();
        Frame();
        ASSERT_EQ(engine->Modals().Count(), 0u);

        // The main menu's way to the encyclopedia, each page.
        ASSERT_TRUE(player::Tap(*engine, "MainScene/nav/menuBt"));
        ExpectClean(backend, "main menu");
        ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/mainMenu/window/glossaryBt"));
        for (int i = 0; i < EncyclopedyLogic::kPageCount; ++i) {
            ASSERT_TRUE(player::Tap(*engine, "MainScene/encyclopedy/body/pages/page" + std::to_string(i)));
            ExpectClean(backend, "encyclopedia page " + std::to_string(i));
        }
        ASSERT_TRUE(player::Tap(*engine, "MainScene/encyclopedy/body/header/close"));
        // The settings panel with the practice's row.
        ASSERT_TRUE(player::Tap(*engine, "MainScene/nav/menuBt"));
        ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/mainMenu/window/settingsBt"));
        Frame();
        ExpectClean(backend, "settings");
        ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/settings/window/close"));
        Frame();

        // The nine steps, each in its turn; their buttons lead into the workshop and the equipment.
        SettingsManager* settings = SettingsManager::Instance();
        for (int step = 0; step < PracticeLogic::kSteps; ++step) {
            settings->settingsState.practiceMode = true;
            settings->settingsState.practiceInd = step;
            PracticeLogic::Instance()->StartPractice(step);
            ShowAndDismiss(backend, step, "step " + std::to_string(step));
        }
        ASSERT_TRUE(engine->FindWidget("MainScene/equipment")->VisibleInTree()) << "the steps led into the equipment";
        ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/header/close"));
        Frame();
        ASSERT_EQ(engine->Modals().Count(), 0u);

        // The level map's panel, the first time the map opens while the practice runs.
        settings->settingsState.attackScenePractice = false;
        ASSERT_TRUE(settings->SaveSettings());
        UnitsManager* units = UnitsManager::Instance();
        units->levels.assign(200, nullptr);
        for (int i = 0; i < 20; ++i) {
            auto a = std::make_shared<Attack>();
            a->power = 10 + 3 * i;
            a->essenceCount = 5;
            for (int g = 0; g < 3; ++g) a->stack.push_back({0, 10, 20, 30, 1, 11});
            a->reward = std::make_shared<ExpReward>(99, "");
            units->levels[static_cast<size_t>(i)] = a;
        }
        if (!AttackTranslator::Instance()) engine->ActiveScene()->Add<AttackTranslator>();
        engine->DontDestroyOnLoad(AttackTranslator::Instance());
        engine->LoadScene("LevelScene");
        Advance(0.5);
        ShowAndDismiss(backend, PracticeLogic::lvl, "map");
        engine->SetBackend(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PracticeScreensTest, EveryLook(), LookName);

}  // namespace
