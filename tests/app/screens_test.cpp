// Every registered screen is built headless at several phone sizes, runs for a while,
// keeps its widget paths unique so automation and taps find the right button, and
// draws nothing past the edges of the window.
#include <cstdlib>
#include <fstream>
#include <set>

#include "app/known_layout_issues.h"
#include "app/looks.h"
#include "app/player_tap.h"
#include "app/screens.h"
#include "battle/attack_translator.h"
#include "battle/units_manager.h"
#include "caves/cave_battle_manager.h"
#include "caves/cave_stash_logic.h"
#include "caves/cave_translator.h"
#include "items/armor_item_manager.h"
#include "items/weapon_items_manager.h"
#include "characters/skills_manager.h"
#include "core/game_manager.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/resourses_manager.h"
#include "core/threat.h"
#include "events/colony_navigation.h"
#include "events/level_scene_logic.h"
#include "events/main_menu_logic.h"
#include "events/event_generator.h"
#include "events/event_manager.h"
#include "ads/construct_ad.h"
#include "ads/random_ad.h"
#include "app/views/chest_view.h"
#include "app/views/top_message_view.h"
#include "core/top_message_manager.h"
#include "ui/dialog_manager.h"
#include "ui/dialog_window.h"
#include "app/views/market_view.h"
#include "items/market_controller.h"
#include "quests/chest_manager.h"
#include "ads/ads.h"
#include "ads/banner_ad.h"
#include "quests/daily_reward_controller.h"
#include "quests/quest_manager.h"
#include "quests/reward.h"
#include "quests/reward_manager.h"
#include "ui/localization_manager.h"
#include "platform/layout_check.h"
#include "persistence/load_data_component.h"
#include "platform/storage_writer.h"
#include "ui/settings_manager.h"
#include "ui/theme.h"
#include "platform/engine_fixture.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/sdl_backend.h"

using namespace engine;

namespace {

void CollectDuplicates(const Widget& w, std::vector<std::string>& duplicates) {
    std::set<std::string> names;
    for (const auto& c : w.Children()) {
        if (!names.insert(c->name).second) duplicates.push_back(c->Path());
        CollectDuplicates(*c, duplicates);
    }
}

class ScreensTest : public EngineTest {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(InitSdl(false, error)) << error;
    }
    static void TearDownTestSuite() { QuitSdl(); }
};

class ScreensInLanguageTest : public InLook<ScreensTest> {};

TEST_F(ScreensTest, EveryScreenBuildsRunsAndDrawsAtPhoneSizes) {
    const Vec2 sizes[] = {{540, 960}, {720, 1560}, {1080, 1920}, {1080, 2400}};
    RegisterScreens(*engine, {});
    std::vector<std::string> names = engine->SceneNames();
    ASSERT_FALSE(names.empty());
    for (Vec2 size : sizes) {
        HeadlessBackend backend(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
        engine->SetBackend(&backend);
        for (const std::string& name : names) {
            SCOPED_TRACE(name + " at " + std::to_string(static_cast<int>(size.x)) + "x" +
                         std::to_string(static_cast<int>(size.y)));
            engine->LoadScene(name);
            Advance(3);
            ASSERT_EQ(engine->ActiveSceneName(), name);
            std::vector<std::string> duplicates;
            CollectDuplicates(engine->ActiveScene()->Root(), duplicates);
            EXPECT_TRUE(duplicates.empty()) << "widgets sharing a path: " << duplicates.front();
            std::vector<std::string> offScreen;
            player::CollectOffScreen(engine->ActiveScene()->Root(), player::VisibleCanvas(*engine), offScreen);
            for (const std::string& path : offScreen) ADD_FAILURE() << path << " lies outside the screen";
            std::string error;
            std::string shot = (dataDir / (name + ".png")).string();
            EXPECT_TRUE(backend.SaveScreenshot(shot, error)) << error;
        }
        engine->SetBackend(nullptr);
    }
}

// The parts of the screens whose layout is checked (path prefixes): every screen's root and
// the overlay, and by name the dialogs the test opens (each must have been on the screen).
const std::vector<std::string> kCheckedPaths = {
    "StartScene",               "MainScene",                   "TestBattleScene",
    "Overlay",
    "StartScene/title",         "StartScene/loading",          "MainScene/top",
    "MainScene/resources",      "MainScene/resTip",            "MainScene/expPopup",
    "MainScene/vkPanel",        "MainScene/loadCover",         "Overlay/saveNotice",
    "Overlay/modals/quitDialog", "Overlay/modals/newGameDialog", "Overlay/modals/settings",
    "Overlay/modals/betaReward", "Overlay/modals/news",        "Overlay/modals/welcome",
    "MainScene/characters",     "MainScene/nav/colonyBts/lvlUpBt",           "Overlay/modals/classChooser",
    "Overlay/modals/skillChooser", "Overlay/modals/levelBonus", "Overlay/modals/skillsScreen",
    "MainScene/topMessage",
    "LevelScene",               "MainScene/nav",               "Overlay/modals/mainMenu",
    "Overlay/modals/healingDialog", "Overlay/modals/levelProblem", "Overlay/modals/unitInfo",
    "MainScene/colony/ground/eventsAlert",     "Overlay/modals/eventAlert",   "Overlay/modals/defenceDialog",
    "Overlay/modals/enemyDialog", "Overlay/modals/failCanvas",  "Overlay/modals/rewardPanel",
    "MainScene/nav/colonyBts/chestBt", "Overlay/modals/chestPanel", "Overlay/modals/chestOpen",
    "MainScene/colony/ground/questStrip", "Overlay/modals/questPanel", "Overlay/modals/firstQuestDone",
    "Overlay/modals/questEventAlert",
    "MainScene/top/stats/coinAd/adsBt", "Overlay/rewardedVideo", "Overlay/adBanner", "Overlay/adBannerPage",
    "Overlay/interstitial",
    "MainScene/market", "Overlay/modals/buyDialog",
    "MainScene/randomAd",
    "Overlay/modals/importColony",
    "CaveBattleScene",
    "CaveBattleScene/caveMenu", "Overlay/modals/caveBuyDialog",
    "Overlay/modals/characterDialog",
};

// The level map with camps to show: the enemy catalogue with levels, the carrier, progress.
void OpenLevelMapWithCamps(Engine& e) {
    Scene* scene = e.ActiveScene();
    if (!UnitsManager::Instance()) scene->Add<UnitsManager>();
    if (!AttackTranslator::Instance()) scene->Add<AttackTranslator>();
    e.RunFrame(1.0 / 60.0);
    UnitsManager* units = UnitsManager::Instance();
    units->levels.assign(200, nullptr);
    for (int i = 0; i < 40; ++i) {
        auto a = std::make_shared<Attack>();
        a->power = 10 + 3 * i;
        a->essenceCount = (i + 1) % 5 == 0 ? 20 : 5;
        // Four full waves: the most the panel shows.
        for (int g = 0; g < 4; ++g) a->stack.push_back({0, 10, 20, 30, 40, 50, 1, 11});
        a->reward = std::make_shared<ExpReward>(99999, "");
        units->levels[static_cast<size_t>(i)] = a;
    }
    units->lastCompletedLvl = 7;
    units->colonyHealth = 8;
    e.LoadScene("LevelScene");
    e.Advance(0.5);
}

bool Checked(const std::string& path) {
    for (const std::string& prefix : kCheckedPaths)
        if (path == prefix || path.rfind(prefix + "/", 0) == 0) return true;
    return false;
}

// Every layout problem on the screen and its dialogs inside the checked parts, captions in
// the other language's alphabet included; `seen` collects the parts that were there to
// check (a misspelt part would pass unseen). With COLONY_SHOT_DIR set, a picture of each state.
void ExpectCleanLayout(Engine& e, HeadlessBackend& backend, std::set<std::string>& seen, const std::string& state) {
    SCOPED_TRACE(state);
    Script alphabet = layout_known::AlphabetOf(e.GetDevice().languageOverride);
    for (const std::string& prefix : kCheckedPaths)
        if (Widget* w = e.FindWidget(prefix); w && w->VisibleInTree()) seen.insert(prefix);
    float ppu = e.ScreenSize().x / e.CanvasSize().x;
    Rect screen = player::VisibleCanvas(e);
    for (Widget* root : {static_cast<Widget*>(&e.ActiveScene()->Root()), static_cast<Widget*>(&e.Overlay())})
        for (const LayoutIssue& issue : CheckLayout(*root, screen, backend.Measure(), ppu, alphabet))
            if (Checked(issue.path) && !layout_known::IsKnown(issue)) ADD_FAILURE() << issue.ToString();
    if (const char* dir = std::getenv("COLONY_SHOT_DIR")) {
        e.RunFrame(1.0 / 60);
        std::string name = e.ActiveSceneName() + "_" + state + "_" + e.GetDevice().languageOverride + "_" +
                           std::to_string(static_cast<int>(e.ScreenSize().x)) + "x" +
                           std::to_string(static_cast<int>(e.ScreenSize().y));
        for (char& c : name)
            if (c == ' ') c = '_';
        std::string error;
        EXPECT_TRUE(backend.SaveScreenshot(std::string(dir) + "/" + name + ".png", error)) << error;
    }
}

// The survivors' window with a class taken and skills chosen, its dialogs, the squad's skill
// screen and the level bonus dialog, each opened by taps.
void CheckCharacterWindows(Engine& e, HeadlessBackend& backend, std::set<std::string>& seen) {
    ColonyModel::Instance().SetResourse(10, 999);
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::TRAINING_GROUND, 3);
    ColonyLvlManager::Instance()->freePoints = 2;
    e.RunFrame(1.0 / 60);
    ASSERT_TRUE(player::Tap(e, "MainScene/nav/colonyBts/charactersBt"));
    ExpectCleanLayout(e, backend, seen, "characters");
    ASSERT_TRUE(player::Tap(e, "MainScene/characters/body/chars/content/char1/mid/chooseClass/chooseClassBt"));
    ExpectCleanLayout(e, backend, seen, "class chooser");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/classChooser/window/class2"));
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/classChooser/window/accept"));
    ASSERT_TRUE(player::Tap(e, "MainScene/characters/body/chars/content/char1/mid/slots/slot0"));
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/skillChooser/window/tiers/tier0/skill5"));
    ExpectCleanLayout(e, backend, seen, "skill chooser");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/skillChooser/window/detail/buttons/upgradeBt"));
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/skillChooser/window/detail/buttons/selectBt"));
    ASSERT_TRUE(player::Tap(e, "MainScene/characters/body/discs/disc0"));
    ExpectCleanLayout(e, backend, seen, "characters with skills");
    ASSERT_TRUE(player::Tap(e, "MainScene/characters/body/skillsScreenBt"));
    ExpectCleanLayout(e, backend, seen, "skill screen");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/skillsScreen/window/header/close"));
    ASSERT_TRUE(player::Tap(e, "MainScene/characters/body/header/close"));
    ASSERT_TRUE(player::Tap(e, "MainScene/nav/colonyBts/lvlUpBt"));
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/levelBonus/window/option2"));
    ExpectCleanLayout(e, backend, seen, "level bonus");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/levelBonus/window/acceptBt"));
    ASSERT_EQ(e.Modals().Count(), 0u);
    ColonyLvlManager::Instance()->OnGetLevel(3);  // a chest and its message, the fireworks
    e.RunFrame(1.0 / 60);
    ExpectCleanLayout(e, backend, seen, "level-up");
    ASSERT_TRUE(e.FindWidget("MainScene/topMessage")->VisibleInTree());
    SkillsManager::Instance()->OnNewSkillAvailable();  // the training ground's new skill
    e.RunFrame(1.0 / 60);
    ExpectCleanLayout(e, backend, seen, "new skill");
}

// A top message of three lines once it has slid in, and a character's dialog window typed out
// (the game has no talk of its own: a text of the game's stands in), then tapped away.
void CheckMessages(Engine& e, HeadlessBackend& backend, std::set<std::string>& seen) {
    TopMessageManager* notices = TopMessageManager::Instance();
    DialogManager* dialogs = DialogManager::Instance();
    ASSERT_TRUE(notices && dialogs);
    // What was on show put away at once: the run stays short of the colony's periodic save.
    notices->queue.clear();
    if (TopMessageView* shown = e.FindObjectOfType<TopMessageView>(); shown && shown->panel)
        DialogWindow::Of(shown->panel)->OnCloseBtClick();
    e.RunFrame(1.0 / 60);
    notices->StartMessage({Loc("available") + ":", Loc("hideout") + " " + Loc("lvl") + "2",
                           Loc("training_field") + " " + Loc("lvl") + "3"});
    e.Advance(TopMessageView::kSlideSeconds + 0.1);
    TopMessageView* view = e.FindObjectOfType<TopMessageView>();
    ASSERT_EQ(view->lines.size(), 3u);
    ExpectCleanLayout(e, backend, seen, "top message");
    // A line too long for the frame takes a second row of its own.
    DialogWindow::Of(view->panel)->OnCloseBtClick();
    notices->StartMessage({Loc("warehouse_full_item_waits")});
    e.Advance(TopMessageView::kSlideSeconds + 0.1);
    ASSERT_GE(view->lines.size(), 2u);
    ExpectCleanLayout(e, backend, seen, "long top message");
    DialogWindow::Of(view->panel)->OnCloseBtClick();
    dialogs->textAppearSpeed = 600;
    dialogs->Play({{Loc("events_began_text"), 1}});
    e.Advance(0.05);
    ExpectCleanLayout(e, backend, seen, "dialog typing");
    for (int i = 0; i < 1200 && dialogs->shown && !dialogs->shown->dialodHasEnd; ++i) e.RunFrame(1.0 / 60);
    ASSERT_TRUE(dialogs->shown && dialogs->shown->dialodHasEnd);
    ExpectCleanLayout(e, backend, seen, "dialog typed");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/characterDialog/window/tapBt"));
    e.RunFrame(1.0 / 60);
    ASSERT_EQ(e.Modals().Count(), 0u);
}

// The chest panel with no chest to open and with chests waiting, and the opening scene with a
// prize of each kind, each opened and taken by taps.
void OpenChests(Engine& e, HeadlessBackend& backend, std::set<std::string>& seen) {
    auto* chests = ChestManager::Instance();
    ASSERT_TRUE(chests);
    chests->chestsCount = {0, 1, 2};
    chests->changed.Emit();
    e.RunFrame(1.0 / 60);
    ASSERT_TRUE(player::Tap(e, "MainScene/nav/colonyBts/chestBt"));
    ExpectCleanLayout(e, backend, seen, "no chest to open");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/chestPanel/window/header/close"));
    chests->AddChest(0, 3);
    e.RunFrame(1.0 / 60);
    ASSERT_TRUE(player::Tap(e, "MainScene/nav/colonyBts/chestBt"));
    ExpectCleanLayout(e, backend, seen, "chests");
    ColonyModel::Instance().SetRates(ColonyModel::Income::Work, {3600, 3600, 3600, 0, 0, 0, 0, 0, 0, 0});
    // A seed for each prize kind: the first roll (below 0.8, below 0.9, above) picks it.
    const char* kinds[] = {"chest materials", "chest essence", "chest experience"};
    for (int k = 0; k < 3; ++k) {
        for (uint64_t seed = 1;; ++seed) {
            engine::Random probe(seed);
            float v = probe.Value();
            if ((k == 0 && v < 0.8f) || (k == 1 && v >= 0.8f && v < 0.9f) || (k == 2 && v >= 0.9f)) {
                e.Rand().Seed(seed);
                break;
            }
        }
        if (k > 0) ASSERT_TRUE(player::Tap(e, "MainScene/nav/colonyBts/chestBt"));
        ASSERT_TRUE(player::Tap(e, "Overlay/modals/chestPanel/window/openBt"));
        ASSERT_EQ(static_cast<int>(chests->_rewardType), k);
        e.Advance(ChestView::kFadeSeconds + 0.1);
        ExpectCleanLayout(e, backend, seen, kinds[k]);
        ASSERT_TRUE(player::Tap(e, "Overlay/modals/chestOpen/window/take"));
        e.RunFrame(1.0 / 60);
    }
    ASSERT_EQ(e.Modals().Count(), 0u);
}

// The coin advert's button and a video on show; on the battle screen the
// banner, its open page and the interstitial on the way home.
void CheckAdverts(Engine& e, HeadlessBackend& backend, std::set<std::string>& seen) {
    if (e.ActiveSceneName() == "MainScene") {
        e.Advance(1.1);  // the coin button's check has seen the video
        ExpectCleanLayout(e, backend, seen, "coin advert");
        ASSERT_TRUE(player::Tap(e, "MainScene/top/stats/coinAd/adsBt"));
        e.Advance(4);
        ExpectCleanLayout(e, backend, seen, "video on show");
        ASSERT_TRUE(player::Tap(e, "Overlay/rewardedVideo/close"));
        e.Advance(2.5);
        return;
    }
    e.ActiveScene()->Add<BannerAd>();
    e.ActiveScene()->Add<Ads>();
    e.Advance(2);
    ExpectCleanLayout(e, backend, seen, "banner");
    ASSERT_TRUE(player::Tap(e, "Overlay/adBanner/open"));
    e.RunFrame(1.0 / 60);
    ExpectCleanLayout(e, backend, seen, "banner open");
    ASSERT_TRUE(player::Tap(e, "Overlay/adBannerPage/close"));
    e.RunFrame(1.0 / 60);
    Ads::Instance()->ShowListAd([] {});
    e.RunFrame(1.0 / 60);
    ExpectCleanLayout(e, backend, seen, "interstitial");
    ASSERT_TRUE(player::Tap(e, "Overlay/interstitial/close"));
    e.RunFrame(1.0 / 60);
    BannerAd::Instance()->HideAd();
}

// The alert of the next event, the notice that events have begun, the defence dialog, the
// waves of a full event, the defeat panel and the reward panel, each in turn.
void OpenThreatDialogs(Engine& e, HeadlessBackend& backend, std::set<std::string>& seen) {
    auto frames = [&e] {
        e.RunFrame(1.0 / 60.0);
        e.RunFrame(1.0 / 60.0);
    };
    auto* gm = GameManager::Instance();
    auto* em = EventManager::Instance();
    auto* eg = EventGenerator::Instance();
    ASSERT_TRUE(gm && em && eg);
    auto ev = std::make_shared<Event>();
    ev->time = gm->mainGameTime;
    ev->time.AddSeconds(3599);
    ev->power = 20;
    for (int w = 0; w < 4; ++w) ev->stack.push_back({1, 12, 23, 34, 45, 51, 2, 13});
    em->listOfEvents = {ev};
    // State set by hand is told as the managers tell theirs.
    eg->eventAlertShown = true;
    eg->noticesChanged.Emit();
    frames();
    ASSERT_TRUE(e.FindWidget("Overlay/modals/eventAlert"));
    ExpectCleanLayout(e, backend, seen, "events begin");
    eg->CloseEventAlert();
    frames();
    em->DoEvent(ev, true);
    frames();
    ExpectCleanLayout(e, backend, seen, "defence");
    // The waves come from the defence dialog's button: on top of it, not waiting behind it.
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/defenceDialog/window/buttons/details"));
    frames();
    ExpectCleanLayout(e, backend, seen, "enemy waves");
    em->CloseEnemyDialog();
    em->CloseDefenceDialog();
    em->failShown = true;
    em->failDamageText = "-2";
    em->failMessage = Loc("fled_battle");
    em->dialogsChanged.Emit();
    frames();
    ASSERT_TRUE(e.FindWidget("Overlay/modals/failCanvas"));
    ExpectCleanLayout(e, backend, seen, "defeat");
    em->OnFailOkClick();
    frames();
    em->failShown = em->failCamp = true;
    em->failMessage.clear();
    em->dialogsChanged.Emit();
    frames();
    ASSERT_TRUE(e.FindWidget("Overlay/modals/failCanvas"));
    ExpectCleanLayout(e, backend, seen, "camp defeat");
    em->OnFailOkClick();
    em->failCamp = false;
    ResourseReward reward({120, 0, 45, 0, 0, 0, 0, 0, 0, 0, 30}, "");
    reward.GetReward(Loc("camp_destroyed"));
    frames();
    ExpectCleanLayout(e, backend, seen, "reward");
    RewardManager::Instance()->Hide();
    em->listOfEvents.clear();
    frames();
    // The events button's notes in the alert's place: none due yet, and the next one's time.
    eg->isEnable = false;
    em->OnEventsBtClick();
    frames();
    ExpectCleanLayout(e, backend, seen, "no attack yet");
    eg->isEnable = true;
    eg->attackEventTime = gm->mainGameTime;
    em->OnEventsBtClick();
    frames();
    ExpectCleanLayout(e, backend, seen, "next attack");
    eg->isEnable = false;
    ASSERT_EQ(e.Modals().Count(), 0u) << e.Modals().Top()->Path();
}

// The daily reward's panel as it opens for a day of the series, with its card chosen, then taken.
void CheckDailyReward(Engine& e, HeadlessBackend& backend, std::set<std::string>& seen) {
    auto frames = [&e] {
        e.RunFrame(1.0 / 60.0);
        e.RunFrame(1.0 / 60.0);
    };
    DailyRewardController* daily = DailyRewardController::Instance();
    ASSERT_NE(daily, nullptr);
    daily->Present(12);
    frames();
    ASSERT_TRUE(e.FindWidget("Overlay/modals/dailyReward"));
    ExpectCleanLayout(e, backend, seen, "daily reward");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/dailyReward/window/cards/card"));
    frames();
    ExpectCleanLayout(e, backend, seen, "daily reward chosen");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/dailyReward/window/buttons/acceptBt"));
    frames();
    ASSERT_EQ(e.Modals().Count(), 0u) << e.Modals().Top()->Path();
}

// The first quest from the strip: its tasks red and green, found complete, the notice that it
// is done, the hand-in and the reward panel after it; then the third quest's attack notice.
void CheckQuestPanel(Engine& e, HeadlessBackend& backend, std::set<std::string>& seen) {
    auto frames = [&e](int n = 2) {
        for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 60.0);
    };
    QuestManager* qm = QuestManager::Instance();
    ASSERT_NE(qm, nullptr);
    e.Advance(12);  // the notices of the states before gone
    qm->StartQuest(0);
    ColonyModel::Instance().SetResourse(0, 50);  // the timber: the first task met, the tools not
    frames();
    ASSERT_TRUE(e.FindWidget("MainScene/colony/ground/questStrip")->VisibleInTree());
    ASSERT_TRUE(player::Tap(e, "MainScene/colony/ground/questStrip"));
    frames();
    ExpectCleanLayout(e, backend, seen, "quest tasks");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/questPanel/window/buttons/close"));
    // The tools made and worn, as the tasks' checks would find them.
    qm->quest->tasksState = std::vector<bool>(qm->quest->tasks.size(), true);
    qm->CheckTasks();
    frames();
    ExpectCleanLayout(e, backend, seen, "quest complete");
    for (int i = 0; i < 70; ++i) e.RunFrame(1.0 / 60.0);  // the notice comes a second later
    ASSERT_TRUE(e.FindWidget("Overlay/modals/firstQuestDone"));
    ExpectCleanLayout(e, backend, seen, "first quest done");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/firstQuestDone/window/openQuest"));
    frames();
    ExpectCleanLayout(e, backend, seen, "quest hand-in");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/questPanel/window/buttons/getRewardBt"));
    frames();
    ASSERT_TRUE(e.FindWidget("Overlay/modals/rewardPanel"));
    ExpectCleanLayout(e, backend, seen, "quest reward");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/rewardPanel/window/ok"));
    frames();
    ASSERT_EQ(qm->quest->id, 1);
    qm->StartQuest(2);
    frames();
    ExpectCleanLayout(e, backend, seen, "quest attack notice");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/questEventAlert/window/ok"));
    frames();
    ASSERT_EQ(e.Modals().Count(), 0u) << e.Modals().Top()->Path();
}

// The trader away (the button grey, a tap says when he comes), then here: the market opened by
// its button, each tab with prices the colony can and cannot pay, the buy dialog of an item and
// the entry marked bought once taken.
void CheckMarket(Engine& e, HeadlessBackend& backend, std::set<std::string>& seen) {
    auto frames = [&e](int n = 2) {
        for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 60.0);
    };
    MarketController* m = MarketController::Instance();
    ASSERT_NE(m, nullptr);
    const char* bt = "MainScene/colony/ground/eventsAlert/marketBt";
    if (m->traderIsHere) m->OnTraderHasGone(0);
    m->cdTime = 1234;
    frames();
    ASSERT_TRUE(player::Tap(e, bt));
    frames();
    ExpectCleanLayout(e, backend, seen, "trader away");
    ASSERT_FALSE(e.FindWidget("MainScene/market")->VisibleInTree());
    e.Advance(12);  // the notice gone
    // Coins for the cheap entries only, and one material short of ten: green and red side by side.
    ColonyModel::Instance().SetCoins(25);
    for (int r = 0; r < 5; ++r) ColonyModel::Instance().SetResourse(r, r == 2 ? 9 : 40);
    m->SpawnTraider(0);
    frames();
    ASSERT_TRUE(player::Tap(e, bt));
    frames();
    ASSERT_TRUE(e.FindWidget("MainScene/market")->VisibleInTree());
    ExpectCleanLayout(e, backend, seen, "market buy");
    ASSERT_TRUE(player::Tap(e, "MainScene/market/body/tabs/tab1"));
    frames();
    ExpectCleanLayout(e, backend, seen, "market sell");
    ASSERT_TRUE(player::Tap(e, "MainScene/market/body/tabs/tab2"));
    frames();
    ExpectCleanLayout(e, backend, seen, "market items");
    ColonyModel::Instance().SetCoins(999);
    frames();
    ASSERT_TRUE(player::Tap(e, "MainScene/market/body/itemsPage/content/item0"));
    frames();
    ASSERT_TRUE(e.FindWidget("Overlay/modals/buyDialog"));
    ExpectCleanLayout(e, backend, seen, "market buy dialog");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/buyDialog/window/buttons/buyBt"));
    frames();
    ASSERT_TRUE(m->hasBought[0]);
    ExpectCleanLayout(e, backend, seen, "market bought");
    ASSERT_TRUE(player::Tap(e, "MainScene/market/body/header/close"));
    frames();
    m->OnTraderHasGone(0);
    frames();
    ASSERT_EQ(e.Modals().Count(), 0u) << e.Modals().Top()->Path();
}

// The random offer's card of each kind, faded in, on the colony and on the works tab.
void CheckRandomAd(Engine& e, HeadlessBackend& backend, std::set<std::string>& seen) {
    RandomAd* ad = RandomAd::Instance();
    ASSERT_NE(ad, nullptr);
    e.Advance(2);  // a construction video loaded
    ASSERT_TRUE(ConstructAd::Instance()->adIsReady);
    ColonyModel::Instance().SetRates(ColonyModel::Income::Work, {36000, 3600, 0, 0, 0, 0, 0, 0, 0, 0});
    const struct {
        RandomAd::AdType type;
        const char* state;
    } kinds[] = {{RandomAd::AdType::RESOURSES, "random offer materials"},
                 {RandomAd::AdType::DOUBLE_TAP, "random offer taps"},
                 {RandomAd::AdType::COINS, "random offer coins"}};
    for (const auto& k : kinds) {
        ad->StartOffer(k.type);
        e.Advance(0.5);
        ASSERT_TRUE(e.FindWidget("MainScene/randomAd")->VisibleInTree());
        ExpectCleanLayout(e, backend, seen, k.state);
    }
    ASSERT_TRUE(player::Tap(e, "MainScene/tabs/worksTab"));
    e.Advance(0.2);
    ExpectCleanLayout(e, backend, seen, "random offer over the works");
    ASSERT_TRUE(player::Tap(e, "MainScene/tabs/colonyTab"));
    e.Advance(RandomAd::kOfferSeconds);
    ASSERT_FALSE(e.FindWidget("MainScene/randomAd")->VisibleInTree());
}

// The cave menu between waves, on a cave screen handed a small cave: the market with one upgrade
// short of coins, the buy dialog, and the kit with more than a page in the stash, an item chosen
// (the selectors over the survivors), upgraded gear worn and a survivor fallen.
void CheckCaveMenu(Engine& e, HeadlessBackend& backend, std::set<std::string>& seen) {
    auto frames = [&e](int n = 2) {
        for (int i = 0; i < n; ++i) e.RunFrame(1.0 / 60.0);
    };
    Cave cave;
    cave.waveCount = 2;
    cave.stack.assign(2, {0});
    cave.startGold = 35;
    CaveTranslator* carrier = e.ActiveScene()->Add<CaveTranslator>();
    carrier->PrepareAttackTranslatorToBattle(cave, {}, {}, cave.startGold);
    e.LoadScene(caves::kCaveScene);
    frames(1);  // the screen without an expedition goes
    for (int i = 0; i < 600 && !(CaveBattleManager::Instance() && CaveBattleManager::Instance()->Ready()); ++i) frames(1);
    CaveBattleManager* battle = CaveBattleManager::Instance();
    ASSERT_TRUE(battle && battle->Ready());
    frames();
    ASSERT_TRUE(player::Tap(e, "CaveBattleScene/placer/caveMenu"));
    frames();
    ExpectCleanLayout(e, backend, seen, "cave market");
    ASSERT_TRUE(player::Tap(e, "CaveBattleScene/caveMenu/body/market/offer/weapons/item0"));
    frames();
    ExpectCleanLayout(e, backend, seen, "cave buy dialog");
    ASSERT_TRUE(player::Tap(e, "Overlay/modals/caveBuyDialog/window/buttons/buyBt"));
    auto* weapons = WeaponItemsManager::Instance();
    auto* armors = ArmorItemManager::Instance();
    for (int i = 0; i < 9; ++i)
        CaveStashLogic::Instance()->Add(i % 2 ? HeldItem(weapons->FindWeaponById(201 + i)) : HeldItem(armors->FindToolById(2101 + i / 2)));
    UnitPtr first = UnitsManager::Instance()->FindUnitById(100);
    first->weapon = weapons->FindWeaponById(236);
    first->armor = armors->FindToolById(2226);
    battle->SetHealth(0, 0.35f);
    battle->SetHealth(1, 0);
    ASSERT_TRUE(player::Tap(e, "CaveBattleScene/caveMenu/body/tabs/tab1"));
    ASSERT_TRUE(player::Tap(e, "CaveBattleScene/caveMenu/body/kit/stash/slots/slot2"));
    frames();
    ExpectCleanLayout(e, backend, seen, "cave kit");
    ASSERT_TRUE(player::Tap(e, "CaveBattleScene/caveMenu/body/header/close"));
    carrier->Destroy();  // the screens after this one start without an expedition
    frames();
}

// The cave battle with a hand-over: the first placement with the menu button, a later wave
// with a survivor out, and the end panel after a cleared cave and after a retreat.
void CheckCaveBattle(Engine& e, HeadlessBackend& backend, std::set<std::string>& seen) {
    for (bool win : {true, false}) {
        Cave cave;
        cave.waveCount = 2;
        cave.stack = {{0, 10, 20, 1}, {0, 1, 2, 10, 11, 20}};
        cave.startGold = 25;
        auto* carrier = e.ActiveScene()->Add<CaveTranslator>();
        carrier->PrepareAttackTranslatorToBattle(cave, {}, {}, cave.startGold);
        carrier->workLvl = 3;
        e.LoadScene(caves::kCaveScene);
        e.Advance(1);
        auto* m = CaveBattleManager::Instance();
        ASSERT_TRUE(m && m->Ready());
        if (win) ExpectCleanLayout(e, backend, seen, "cave placement");
        m->OnWaveEnd(true, {0.4f, 0, 1});
        e.Advance(0.5);
        if (win) ExpectCleanLayout(e, backend, seen, "cave second wave");
        m->OnWaveEnd(win, {0.4f, 0, 0.7f});
        e.Advance(1.5);  // the end panel faded in
        ExpectCleanLayout(e, backend, seen, win ? "cave cleared" : "cave lost");
        carrier->Destroy();
        e.RunFrame(1.0 / 60);
    }
}

TEST_P(ScreensInLanguageTest, EveryScreenLaysOutCleanlyAtPhoneSizes) {
    const Vec2 sizes[] = {{540, 960}, {720, 1560}, {1080, 2400}};
    RegisterScreens(*engine, {});
    std::vector<std::string> names = engine->SceneNames();
    std::set<std::string> seen;
    for (const char* lang : {GetParam().lang})  // one language an engine: the texts load once a run
        for (Vec2 size : sizes) {
            HeadlessBackend backend(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
            engine->SetBackend(&backend);
            engine->GetDevice().languageOverride = lang;
            // Each size opens a new colony: past 60 s a size's colony saves itself, the title
            // screen carries that save, and its dialogs would greet the next size.
            engine::StorageWriter::OfRun().Finish();
            for (const char* file : {"save.txt", "reserveSave.txt", "savesLog.txt"}) std::filesystem::remove(dataDir / file);
            for (LoadDataComponent* carried : engine->FindObjectsOfType<LoadDataComponent>()) carried->Destroy();
            Frame();
            for (const std::string& name : names) {
                SCOPED_TRACE(name + " at " + std::to_string(static_cast<int>(size.x)) + "x" +
                             std::to_string(static_cast<int>(size.y)) + " in " + lang);
                engine->LoadScene(name);
                Advance(0.3);
                ExpectCleanLayout(*engine, backend, seen, "settling");
                Advance(2.7);
                ASSERT_EQ(engine->ActiveSceneName(), name);
                ExpectCleanLayout(*engine, backend, seen, "as it opens");
                if (name == "StartScene") {
                    engine->Input().backPressed = true;  // the quit question
                    Frame();
                    ExpectCleanLayout(*engine, backend, seen, "asking to quit");
                    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/quitDialog/window/buttons/no"));
                    engine->FindWidget("StartScene/loading")->visible = true;
                    Advance(0.2);
                    ExpectCleanLayout(*engine, backend, seen, "loading");
                }
                if (name == "LevelScene") {
                    ExpectCleanLayout(*engine, backend, seen, "nothing to show");
                    OpenLevelMapWithCamps(*engine);
                    ExpectCleanLayout(*engine, backend, seen, "camps");
                    ASSERT_TRUE(player::Tap(*engine, "LevelScene/page/info/enemiesBox/waves/content/wave0/enemy3"));
                    Frame();
                    ExpectCleanLayout(*engine, backend, seen, "enemy card");
                    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/unitInfo/window/close"));
                    LevelSceneLogic::Instance()->OnLevelChoosed(3);  // a won camp: the replay note
                    Frame();
                    ExpectCleanLayout(*engine, backend, seen, "replay");
                }
                if (name == "MainScene") {
                    // The first-start cards put away: what follows opens with no dialog in front.
                    GameManager* first = GameManager::Instance();
                    ASSERT_NE(first, nullptr);
                    first->offerBetaReward = first->showNews = first->showWelcome = false;
                    Frame();
                    Frame();
                    ASSERT_EQ(engine->Modals().Count(), 0u);
                    MainMenuLogic::Instance()->OnMenuBtClick();
                    Frame();
                    ExpectCleanLayout(*engine, backend, seen, "main menu");
                    MainMenuLogic::Instance()->OnCloseBtClick();
                    ColonyModel::Instance().SetHealth(1);
                    GUIController::Instance()->OnHealingAlertClick();
                    Frame();
                    ExpectCleanLayout(*engine, backend, seen, "healing");
                    GUIController::Instance()->OnHealingBackClick();
                    Frame();
                    Frame();
                    // Each dialog of the shell in turn, then the pop-ups over the colony.
                    GameManager* gm = GameManager::Instance();
                    ASSERT_NE(gm, nullptr);
                    gm->offerBetaReward = false;
                    gm->showNews = true;
                    Frame();
                    ExpectCleanLayout(*engine, backend, seen, "news");
                    gm->showNews = false;
                    gm->showWelcome = true;
                    Frame();
                    Frame();
                    ExpectCleanLayout(*engine, backend, seen, "welcome");
                    gm->showWelcome = false;
                    gm->newGameAsked = true;
                    Frame();
                    Frame();
                    ExpectCleanLayout(*engine, backend, seen, "new game");
                    gm->newGameAsked = false;
                    SettingsManager::Instance()->panelShown = true;
                    Frame();
                    Frame();
                    ExpectCleanLayout(*engine, backend, seen, "settings");
                    // Moving the colony: the outcome's line in the panel, the question before an import.
                    ASSERT_TRUE(player::ScrollToShow(*engine, "Overlay/modals/settings/window/rows",
                                                     "Overlay/modals/settings/window/rows/content/move"));
                    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/settings/window/rows/content/move/exportBt"));
                    Frame();
                    ExpectCleanLayout(*engine, backend, seen, "colony exported");
                    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/settings/window/rows/content/move/importBt"));
                    Frame();
                    ExpectCleanLayout(*engine, backend, seen, "import question");
                    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/importColony/window/buttons/cancel"));
                    Frame();
                    SettingsManager::Instance()->panelShown = false;
                    Frame();
                    Frame();
                    ASSERT_EQ(engine->Modals().Count(), 0u);
                    ColonyModel::Instance().SetExp(1234);
                    ColonyModel::Instance().SetCoins(999999);
                    ASSERT_TRUE(player::Tap(*engine, "MainScene/resources/res3"));
                    ASSERT_TRUE(player::Tap(*engine, "MainScene/top/stats/level/expBt"));
                    gm->vkCardShown = true;
                    for (int i = 0; i < 10; ++i) Frame();  // faded in
                    ExpectCleanLayout(*engine, backend, seen, "pop-ups");
                    gm->vkCardShown = false;
                    CheckCharacterWindows(*engine, backend, seen);
                    CheckMessages(*engine, backend, seen);
                    OpenChests(*engine, backend, seen);
                    CheckRandomAd(*engine, backend, seen);  // before the threats stop the colony's time
                    OpenThreatDialogs(*engine, backend, seen);
                    CheckDailyReward(*engine, backend, seen);
                    CheckMarket(*engine, backend, seen);
                    CheckQuestPanel(*engine, backend, seen);
                    CheckAdverts(*engine, backend, seen);
                }
                if (name == "TestBattleScene") CheckAdverts(*engine, backend, seen);
                if (name == caves::kCaveScene) CheckCaveBattle(*engine, backend, seen);
                if (name == caves::kCaveScene) CheckCaveMenu(*engine, backend, seen);
            }
            engine->SetBackend(nullptr);
        }
    for (const std::string& prefix : kCheckedPaths)
        if (!seen.count(prefix) && prefix != "Overlay/saveNotice") ADD_FAILURE() << prefix << " was never on the screen";
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreensInLanguageTest, EveryLook(), LookName);

}  // namespace
