// The workshop and the equipment screens, driven by taps as a player makes them: a saw
// crafted from the list lands in the queue, a worn saw raises the colony's income, the
// dismantle and combine actions answer on screen, and both screens lay out cleanly at
// the phone sizes in both languages.
#include <filesystem>

#include "app/known_layout_issues.h"
#include "app/player_tap.h"
#include "app/views/equipment_view.h"
#include "app/views/item_card.h"
#include "app/screens.h"
#include "characters/skills_and_bonus_manager.h"
#include "economy/resourses_manager.h"
#include "items/character_inventory.h"
#include "items/craft_logic.h"
#include "items/inventory_logic.h"
#include "items/main_inventory_manager.h"
#include "platform/engine_fixture.h"
#include "platform/headless/headless_backend.h"
#include "platform/layout_check.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/services/rewarded_video.h"
#include "ui/localization_manager.h"
#include "ui/theme.h"

using namespace engine;

namespace {

constexpr int kSaw = 1000;  // the simplest saw: ACTIVE income of SIMPLE

// Fixture for tests that play the item screens on a headless backend. The fixture owns the backend
// and hands the engine only a raw pointer, so the pointer is cleared before the backend is
// destroyed, both here and on every restart. SDL is started once for the whole suite and shared by
// its tests.
class ItemsScreensTest : public EngineTest {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(InitSdl(false, error)) << error;
    }
    static void TearDownTestSuite() { QuitSdl(); }
    void TearDown() override {
        // The engine is detached first, since it would otherwise hold a pointer to a destroyed
        // backend while the base class tears down.
        if (engine) engine->SetBackend(nullptr);
        backend.reset();
        EngineTest::TearDown();
    }

    // A fresh engine on the colony screen at this size and language, past the first-start cards.
    void StartColony(Vec2 size, const std::string& lang) {
        // A test may call this more than once (the layout test does so six times), so the previous
        // run is taken down first: detach, free the backend, then the engine. The null check
        // covers a call made when no engine exists.
        if (engine) engine->SetBackend(nullptr);
        backend.reset();
        engine.reset();
        // Emptied only after the old engine is gone, so that whatever it wrote, even while being
        // destroyed, cannot carry over into the new game.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Engine::Config config;
        config.dataPath = dataDir.string();
        config.assetsPath = AssetsPath();
        engine = std::make_unique<Engine>(config);
        engine->GetDevice().openUrlsForReal = false;
        // Set before any scene loads, so the first screen is already built in this language.
        // Problems() reads the same field back to choose the alphabet it checks against.
        engine->GetDevice().languageOverride = lang;
        backend = std::make_unique<HeadlessBackend>(static_cast<int>(size.x), static_cast<int>(size.y), AssetsPath());
        engine->SetBackend(backend.get());
        RegisterScreens(*engine, {});
        engine->LoadScene("MainScene");
        Advance(2);
        player::DismissFirstStartCards(*engine);
        Advance(0.5);
    }
    // A missing widget counts as not shown, so a false answer means either hidden or absent.
    bool Shown(const std::string& path) {
        Widget* w = engine->FindWidget(path);
        return w && w->VisibleInTree();
    }
    // Reads the text whether or not the widget is visible. When the path leads to no Text widget,
    // the placeholder carries the path, so a failed comparison names it instead of crashing on
    // null.
    std::string TextAt(const std::string& path) {
        auto* t = dynamic_cast<Text*>(engine->FindWidget(path));
        return t ? t->text : "<no text " + path + ">";
    }
    void Rich() {
        auto* res = ResoursesManager::Instance();
        // A fatal assertion in a helper returns from the helper only; the calling test goes on to
        // its next line.
        ASSERT_NE(res, nullptr);
        // The stock is written through ColonyModel, while the tests read it back from
        // ResoursesManager::resoursesCount. The six indices are the same six the dismantle test
        // compares.
        for (int r = 0; r < 6; ++r) ColonyModel::Instance().SetResourse(r, 100000);
    }
    // What the layout check finds under `path` (checked from its screen's root, as it is drawn).
    std::vector<std::string> Problems(const std::string& path) {
        // A frame is run first so that the check sees the layout after the latest tap or change of
        // stock.
        Frame();
        Widget* w = engine->FindWidget(path);
        // A missing widget is reported as a problem of its own; an empty list would let a wrong
        // path pass as a clean layout.
        if (!w) return {"no widget " + path};
        Widget* root = w;
        while (root->Parent()) root = root->Parent();
        std::vector<std::string> out;
        Script alphabet = layout_known::AlphabetOf(engine->GetDevice().languageOverride);
        // The whole tree is checked, then cut down to issues whose path starts with the given one,
        // since rfind at position 0 matches only at the start. The match is on text, so
        // "MainScene/craft" takes in "MainScene/craft/body" and everything below it. Issues listed
        // as known are dropped.
        for (const LayoutIssue& i : CheckLayout(*root, player::VisibleCanvas(*engine), backend->Measure(), 0.5f, alphabet))
            if (i.path.rfind(path, 0) == 0 && !layout_known::IsKnown(i)) out.push_back(i.ToString());
        return out;
    }
    // Everything shown under `path` lies inside the widget's own rectangle.
    void ExpectContained(const std::string& path, const std::string& state) {
        Frame();
        Widget* w = engine->FindWidget(path);
        ASSERT_TRUE(w && w->VisibleInTree()) << path;
        std::vector<std::string> out;
        // The widget's own rectangle is passed where a caller would otherwise give the visible
        // screen, so the collector lists what sticks out of this widget.
        player::CollectOffScreen(*w, w->WorldRect(), out);
        // Each offender is a non-fatal failure, so one run lists them all, and `state` tells apart
        // repeated checks of the same path.
        for (const std::string& p : out) ADD_FAILURE() << state << ": " << p << " hangs outside " << path;
    }
    void Shot(const std::string& name) {
        const char* dir = std::getenv("COLONY_SHOTS");
        // Without COLONY_SHOTS, or with it empty, no picture is written and nothing is checked, so
        // calls can be left in the tests at no cost.
        if (!dir || !*dir) return;
        Frame();
        std::string error;
        EXPECT_TRUE(backend->SaveScreenshot(std::string(dir) + "/" + name + ".png", error)) << error;
    }
    std::unique_ptr<HeadlessBackend> backend;
};

TEST_F(ItemsScreensTest, ASawCraftedByTapsIsQueuedAndShownOverTheColony) {
    StartColony({720, 1560}, "en");
    Rich();
    auto* craft = CraftLogic::Instance();
    ASSERT_NE(craft, nullptr);
    ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/workshopBt"));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/tabs/tab3"));
    // The tab's index becomes the workshop's state, and this is the tab whose list holds item1000,
    // the saw tapped next.
    EXPECT_EQ(craft->firstState, 3);
    EXPECT_TRUE(Shown("MainScene/craft/body/queue/empty")) << "the empty queue says so";
    ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/list/content/item1000"));
    ASSERT_NE(engine->FindWidget("Overlay/modals/craftDialog"), nullptr);
    // Taken before the craft is ordered, so the later check can show that it cost something. Only
    // a drop is required, not an exact price.
    int simple = ResoursesManager::Instance()->resoursesCount[0];
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/craftDialog/window/buttons/craftBt"));
    Frame();
    EXPECT_EQ(engine->FindWidget("Overlay/modals/craftDialog"), nullptr) << "a queued craft closes the dialog";
    // itemCode is the queue, with one code per craft waiting or under way. Comparing the whole
    // vector also proves that the single tap queued the saw once.
    ASSERT_EQ(craft->itemCode, std::vector<int>{kSaw});
    EXPECT_LT(ResoursesManager::Instance()->resoursesCount[0], simple);
    EXPECT_TRUE(Shown("MainScene/craft/body/queue/row/info/buttons/cancel"));
    EXPECT_FALSE(Shown("MainScene/craft/body/queue/empty"));

    // The speed-up advert: each video watched fills one of its dots.
    ASSERT_TRUE(Shown("MainScene/craft/body/queue/row/info/buttons/adBt"));
    RewardedVideo& video = RewardedVideo::Shared(*engine);
    video.videoLength = 2;  // shorter than the 15 s craft
    // The advert has to load before its button can be used, so the clock is moved past the load
    // delay with a small margin.
    Advance(video.loadDelay + 0.2);
    ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/queue/row/info/buttons/adBt"));
    // The video runs its full length before it is closed, and only then is the point expected.
    // Together the waits stay well under the craft's 15 seconds, so the row is still in the queue
    // when its dots are read.
    Advance(video.videoLength + 0.2);
    video.Close();
    Advance(0.2);
    EXPECT_EQ(craft->adButton.points, 1);
    // rfind at position 0 returns 0 only if the text begins with the filled dot, so this checks
    // that the first dot is the one filled.
    EXPECT_EQ(TextAt("MainScene/craft/body/queue/row/info/buttons/adBt/dots").rfind("●", 0), 0u)
        << TextAt("MainScene/craft/body/queue/row/info/buttons/adBt/dots");

    // Two more fill the queue; the dialog then refuses a fourth and says why.
    for (int i = 0; i < 2; ++i) {
        // With the saw already queued, two more make three, the queue's limit.
        ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/list/content/item1000"));
        ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/craftDialog/window/buttons/craftBt"));
    }
    EXPECT_EQ(craft->itemCode.size(), 3u);
    ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/list/content/item1000"));
    Frame();
    // The dialog still opens on a full queue; it is the craft button that cannot be tapped, and
    // Tap reports that by returning false.
    EXPECT_FALSE(player::Tap(*engine, "Overlay/modals/craftDialog/window/buttons/craftBt")) << "a full queue";
    EXPECT_FALSE(TextAt("Overlay/modals/craftDialog/window/refusal").empty());
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/craftDialog/window/buttons/close"));

    // Closing the workshop shows the item in progress over the colony; a tap there opens it again.
    ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/header/close"));
    // The widget sits inside the workshop button and shows the craft in progress, so it can be
    // tapped only while something is queued.
    ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/workshopBt/craftWidget"));
    EXPECT_TRUE(Shown("MainScene/craft"));
    // Cancel refunds the head and starts the next.
    ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/queue/row/info/buttons/cancel"));
    // Three were queued, so cancelling the head leaves two.
    EXPECT_EQ(craft->itemCode.size(), 2u);

    // The back key closes the dialog first, then the workshop, and the game keeps running.
    ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/list/content/item1000"));
    // One press is followed by two frames. The dialog must be gone and the workshop still open
    // after both, so a single press may close only one layer.
    engine->Input().backPressed = true;
    Frame();
    Frame();
    EXPECT_EQ(engine->FindWidget("Overlay/modals/craftDialog"), nullptr);
    EXPECT_TRUE(Shown("MainScene/craft"));
    engine->Input().backPressed = true;
    Frame();
    EXPECT_FALSE(Shown("MainScene/craft"));
    // The second press is used up by closing the workshop; it must not also count as a request to
    // leave the game.
    EXPECT_FALSE(engine->QuitRequested());
}

TEST_F(ItemsScreensTest, ASawPutOnByTapsRaisesTheIncomeAndComesBackOnTakingOff) {
    StartColony({720, 1560}, "ru");
    auto* wh = MainInventoryManager::Instance();
    auto* bonus = SkillsAndBonusManager::Instance();
    ASSERT_TRUE(wh && bonus);
    ASSERT_TRUE(wh->GiveItemById(kSaw));
    Frame();
    // The baseline is read after the saw is in the warehouse, so the later rise can come only from
    // wearing it, not from owning it.
    int before = bonus->resActiveIncoming[0];
    ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/equipmentBt"));
    // Order matters in these taps: the slot is chosen first, then the item from the warehouse, and
    // the action button then joins the two.
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/chars/char0/slots/slot0"));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/warehouse/content/cell0"));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/detail/row/info/buttons/actionBt"));
    Advance(0.2);
    EXPECT_EQ(InventoryLogic::Instance()->Inventory(0)->charTools[0]->itemCode, kSaw);
    EXPECT_GT(bonus->resActiveIncoming[0], before) << "a worn saw yields";
    // The only saw has moved from the warehouse to the survivor; had it been copied, the warehouse
    // would not be empty.
    EXPECT_TRUE(Shown("MainScene/equipment/body/warehouse/empty"))
        << "the warehouse says it is empty";

    // The worn saw is shown in its slot; taking it off puts it back in the warehouse.
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/chars/char0/slots/slot0"));
    // The same button that put the saw on takes it off, because the chosen slot is now filled.
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/detail/row/info/buttons/actionBt"));
    Advance(0.2);
    EXPECT_EQ(wh->CountOfItemInWarehouse(kSaw), 1);
    // Exactly the old figure, not merely a lower one: a bonus left behind or taken away twice
    // would show here.
    EXPECT_EQ(bonus->resActiveIncoming[0], before);
}

// The equipment screen draws a survivor's kit again only when that kit tells a change: idle
// frames read no kit, and a saw put on by taps shows in its slot and figures on that frame.
TEST_F(ItemsScreensTest, TheEquipmentScreenReadsAKitOnlyWhenItChanges) {
    StartColony({720, 1560}, "en");
    auto* wh = MainInventoryManager::Instance();
    auto* view = engine->FindObjectOfType<EquipmentView>();
    ASSERT_TRUE(wh && view);
    ASSERT_TRUE(wh->GiveItemById(kSaw));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/equipmentBt"));
    Advance(0.5);
    // The view counts its own kit reads and publishes the count through Dump(), so the test can
    // see redundant work that leaves no trace on screen.
    auto reads = [&] { return view->Dump()["kitReads"].get<int>(); };
    const std::string tools = "MainScene/equipment/body/chars/char0/tools";
    EXPECT_EQ(TextAt(tools), Loc("no_tools"));
    // Taken after the screen has opened and settled, so the reads made on opening are part of the
    // baseline. The checks below look only at the difference from it.
    const int idle = reads();
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(reads(), idle);

    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/chars/char0/slots/slot0"));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/warehouse/content/cell0"));
    EXPECT_EQ(reads(), idle) << "choosing reads no kit";
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/detail/row/info/buttons/actionBt"));
    // The count grows by one, not by the number of survivors listed. No extra frame is run before
    // the check, so the tap itself must be enough to bring the row up to date.
    EXPECT_EQ(reads(), idle + 1) << "the one survivor whose kit changed";
    EXPECT_NE(TextAt(tools), Loc("no_tools"));
    EXPECT_NE(TextAt(tools).find("+"), std::string::npos) << TextAt(tools);
    // Idle again after the change: a kit that went on being reported as changed would raise the
    // count on each of these frames.
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(reads(), idle + 1);
}

TEST_F(ItemsScreensTest, DismantleAsksWithTheRefundAndCombineWarnsWhenShort) {
    StartColony({720, 1560}, "en");
    auto* wh = MainInventoryManager::Instance();
    auto* res = ResoursesManager::Instance();
    ASSERT_TRUE(wh->GiveItemById(kSaw));
    ASSERT_TRUE(wh->GiveItemById(kSaw));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/equipmentBt"));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/chars/char0/slots/slot0"));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/warehouse/content/cell0"));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/detail/row/info/buttons/combineBt"));
    // The warning below must contain 1, so with two saws held, three is the number a combine
    // needs. A refused combine must also leave both saws in place.
    EXPECT_EQ(wh->CountOfItemInWarehouse(kSaw), 2) << "two are not enough to combine";
    EXPECT_NE(TextAt("MainScene/equipment/body/message").find("1"), std::string::npos)
        << "the warning says how many more";

    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/warehouse/content/cell0"));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/detail/row/info/buttons/destroyBt"));
    ASSERT_NE(engine->FindWidget("Overlay/modals/destroyDialog"), nullptr);
    // "No" keeps the item.
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/destroyDialog/window/buttons/no"));
    Frame();
    EXPECT_EQ(wh->CountOfItemInWarehouse(kSaw), 2);
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/warehouse/content/cell0"));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/detail/row/info/buttons/destroyBt"));
    // The stock and the offered refund are copied while the dialog is open, before "yes" is
    // tapped, so the sum checked afterwards uses the refund the player was asked about.
    std::array<int, 6> stock{};
    for (int r = 0; r < 6; ++r) stock[static_cast<size_t>(r)] = res->resoursesCount[static_cast<size_t>(r)];
    std::array<int, 6> refund = InventoryLogic::Instance()->destroyRefund;
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/destroyDialog/window/buttons/yes"));
    Frame();
    EXPECT_EQ(wh->CountOfItemInWarehouse(kSaw), 1);
    // Every resource must rise by exactly its part of the refund, and those with a refund of 0
    // must stay as they were.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(res->resoursesCount[static_cast<size_t>(r)], stock[static_cast<size_t>(r)] + refund[static_cast<size_t>(r)]);

    // A full warehouse says so on the screen, and its count reads 100 of 100.
    while (!wh->IsFull()) ASSERT_TRUE(wh->GiveItemById(kSaw));
    // GiveItemById answers false once the warehouse is full, which is also why the filling loop
    // must test IsFull() first.
    EXPECT_FALSE(wh->GiveItemById(kSaw));
    Frame();
    EXPECT_NE(TextAt("MainScene/equipment/body/message").find(Loc("warehouse_full")), std::string::npos)
        << TextAt("MainScene/equipment/body/message");
    EXPECT_NE(TextAt("MainScene/equipment/body/header/capacity").find("100/100"), std::string::npos);
    // The layout is checked with all hundred places taken and the warning showing, when the screen
    // has the most to fit in.
    for (const std::string& p : Problems("MainScene/equipment")) ADD_FAILURE() << "full: " << p;
    Shot("equipment_full_en");
}

TEST_F(ItemsScreensTest, AMessageSaysWhatIsTrueNow) {
    StartColony({720, 1560}, "en");
    Rich();
    auto* wh = MainInventoryManager::Instance();
    auto* craft = CraftLogic::Instance();
    // The workshop refuses a fourth craft; once the queue is emptied it says nothing of a full queue.
    ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/workshopBt"));
    // The queue is filled through the logic rather than by taps, which also makes the fourth
    // call's refusal directly visible as false.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(craft->OnCraftClick(kSaw));
    EXPECT_FALSE(craft->OnCraftClick(kSaw));
    Frame();
    EXPECT_EQ(TextAt("MainScene/craft/body/message"), Loc("craft_queue_full"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/queue/row/info/buttons/cancel"));
    Frame();
    ASSERT_TRUE(craft->itemCode.empty());
    // The message must be hidden altogether, not merely changed. Its text is printed on failure to
    // show which message stayed.
    EXPECT_FALSE(Shown("MainScene/craft/body/message")) << TextAt("MainScene/craft/body/message");
    ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/header/close"));

    // A worn saw cannot come off into a full warehouse; two dismantled, the warehouse is not full.
    ASSERT_TRUE(wh->GiveItemById(kSaw));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/equipmentBt"));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/chars/char0/slots/slot0"));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/warehouse/content/cell0"));
    // The saw leaves the warehouse when it is put on, so the filling loop that follows ends with a
    // hundred stored and one more worn.
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/detail/row/info/buttons/actionBt"));
    while (!wh->IsFull()) ASSERT_TRUE(wh->GiveItemById(kSaw));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/chars/char0/slots/slot0"));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/detail/row/info/buttons/actionBt"));
    EXPECT_EQ(InventoryLogic::Instance()->Inventory(0)->charTools[0]->itemCode, kSaw) << "kept on";
    Frame();
    EXPECT_NE(TextAt("MainScene/equipment/body/message").find(Loc("warehouse_full")), std::string::npos);
    // Two dismantled from a hundred leave 98, the count expected below, and the warning about a
    // full warehouse has to go with them.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/warehouse/content/cell0"));
        ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/detail/row/info/buttons/destroyBt"));
        ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/destroyDialog/window/buttons/yes"));
        Frame();
    }
    EXPECT_NE(TextAt("MainScene/equipment/body/header/capacity").find("98/100"), std::string::npos);
    EXPECT_EQ(TextAt("MainScene/equipment/body/message").find(Loc("warehouse_full")), std::string::npos)
        << TextAt("MainScene/equipment/body/message");
}

TEST_F(ItemsScreensTest, AToolSaysWhatItYieldsAndInWhatUnit) {
    StartColony({720, 1560}, "en");
    auto* res = ResoursesManager::Instance();
    ASSERT_NE(res, nullptr);
    // Builds a tool with only its income set, so the texts checked below depend on nothing but
    // resource, type and count.
    auto tool = [](Constants::ResourseType yields, ToolIncome::IncomeType type, int count) {
        Tool t;
        t.toolIncome.resType = yields;
        t.toolIncome.type = type;
        t.toolIncome.count = count;
        return t;
    };
    // The first six characters of the sprite's name are cut off and the rest is what the texts
    // begin with. substr throws if the name is shorter than six.
    const std::string wood = res->GetResourseSprite(Constants::SIMPLE).substr(6);
    const std::string bronze = res->GetResourseSprite(Constants::BRONZE).substr(6);
    // Each row gives the long text of a card and the short one of a survivor. An ACTIVE count is
    // shown per minute to one decimal, so 200 becomes 200 / 60 = 3.33, written +3.3. IDLE and TAP
    // counts are shown as they stand, so 5 stays +5.
    struct Case {
        Tool tool;
        std::string figures, bonus;
    } cases[] = {
        {tool(Constants::SIMPLE, ToolIncome::ACTIVE, 200), wood + " +3.3 per min · active", wood + " +3.3/min"},
        {tool(Constants::BRONZE, ToolIncome::ACTIVE, 200), bronze + " +3.3 per min · active", bronze + " +3.3/min"},
        {tool(Constants::SIMPLE, ToolIncome::IDLE, 5), wood + " +5 per hour · idle", wood + " +5/h"},
        {tool(Constants::BRONZE, ToolIncome::TAP, 5), bronze + " +5 tap power", bronze + " +5 👆"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemCard::Figures(c.tool), c.figures);
        EXPECT_EQ(ItemCard::ToolBonus(c.tool), c.bonus);
    }
    // The workshop's card of a saw says it, as does the survivor who wears one.
    ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/workshopBt"));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/tabs/tab3"));
    EXPECT_EQ(TextAt("MainScene/craft/body/list/content/item1000/info/figures"),
              ItemCard::Figures(*MainInventoryManager::GetItemById(kSaw)));
    // The check above compares the card with the same function that fills it; this one ties the
    // text to the expected resource independently.
    EXPECT_EQ(TextAt("MainScene/craft/body/list/content/item1000/info/figures").rfind(wood + " +", 0), 0u);
    ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/header/close"));
    ASSERT_TRUE(MainInventoryManager::Instance()->GiveItemById(kSaw));
    ASSERT_TRUE(InventoryLogic::Instance()->Equip(0, InventoryLogic::TOOL_SLOT_0, MainInventoryManager::GetItemById(kSaw)));
    ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/equipmentBt"));
    Frame();
    // "/min" is the short unit of an ACTIVE tool, so the survivor's line is shown to use the short
    // form.
    EXPECT_NE(TextAt("MainScene/equipment/body/chars/char0/tools").find("/min"), std::string::npos)
        << TextAt("MainScene/equipment/body/chars/char0/tools");
}

TEST_F(ItemsScreensTest, BothScreensLayOutCleanlyAtPhoneSizesInBothLanguages) {
    const Vec2 sizes[] = {{540, 960}, {720, 1560}, {1080, 2400}};
    for (const char* lang : {"ru", "en"})
        for (Vec2 size : sizes) {
            std::string tag = std::string(lang) + "_" + std::to_string(static_cast<int>(size.x)) + "x" +
                              std::to_string(static_cast<int>(size.y));
            // Six combinations run in one test, so each failure needs this tag to tell its size
            // and language. Layout problems are non-fatal and the run goes on, but a failed ASSERT
            // ends it for the remaining combinations too.
            SCOPED_TRACE(tag);
            StartColony(size, lang);
            // A dialog the colony cannot pay for marks the costs and locks its button.
            ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/workshopBt"));
            // Emptied after the workshop is open, so the list has to react to the change instead
            // of being built with it.
            for (int r = 0; r < 6; ++r) ColonyModel::Instance().SetResourse(r, 0);
            Frame();
            // Guards the itemsList[0] lookups below, which would read past the end of an empty
            // list.
            ASSERT_FALSE(CraftLogic::Instance()->itemsList.empty());
            ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/list/content/item" +
                                                 std::to_string(CraftLogic::Instance()->itemsList[0].item->itemCode)));
            Frame();
            EXPECT_FALSE(dynamic_cast<Button*>(engine->FindWidget("Overlay/modals/craftDialog/window/buttons/craftBt"))
                             ->interactable);
            for (const std::string& p : Problems("Overlay/modals/craftDialog")) ADD_FAILURE() << p;
            ExpectContained("Overlay/modals/craftDialog/window", "short");
            Shot("craft_dialog_short_" + tag);
            ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/craftDialog/window/buttons/close"));
            Rich();
            Frame();
            // The list follows the stock while it is open.
            const Text* cost = dynamic_cast<const Text*>(engine->FindWidget(
                "MainScene/craft/body/list/content/item" +
                std::to_string(CraftLogic::Instance()->itemsList[0].item->itemCode) + "/info/meta/cost0/count"));
            ASSERT_NE(cost, nullptr);
            // A cost that cannot be paid is marked with the theme's "bad" colour; a different red
            // component shows that the mark is gone.
            EXPECT_NE(cost->color.r, Theme::Current().colour.bad.r) << "the cost is affordable now";
            ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/header/close"));
            auto* wh = MainInventoryManager::Instance();
            // Includes the four codes equipped further down: a saw, 1020, 111 and 2102. The second
            // saw, 1110, 11 and 2001 remain, so the warehouse still has cells to lay out and tap
            // once the survivor is dressed.
            for (int code : {kSaw, kSaw, 1110, 1020, 11, 111, 2001, 2102}) wh->GiveItemById(code);
            ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/workshopBt"));
            // The loop ends on tab 3, which holds the saw, so item1000 can be tapped straight
            // after it without choosing a tab again.
            for (int tab = 0; tab < 4; ++tab) {
                ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/tabs/tab" + std::to_string(tab)));
                for (const std::string& p : Problems("MainScene/craft")) ADD_FAILURE() << "tab " << tab << ": " << p;
                Shot("craft_tab" + std::to_string(tab) + "_" + tag);
            }
            ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/list/content/item1000"));
            for (const std::string& p : Problems("Overlay/modals/craftDialog")) ADD_FAILURE() << p;
            ExpectContained("Overlay/modals/craftDialog/window", "affordable");
            Shot("craft_dialog_" + tag);
            ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/craftDialog/window/buttons/craftBt"));
            for (const std::string& p : Problems("MainScene/craft")) ADD_FAILURE() << "queue: " << p;
            Shot("craft_queue_" + tag);
            ASSERT_TRUE(player::Tap(*engine, "MainScene/craft/body/header/close"));
            for (const std::string& p : Problems("MainScene/tabs/workshopBt/craftWidget")) ADD_FAILURE() << "widget: " << p;
            // The widget covers the workshop button, inside the tab bar, and moves nothing on it.
            ExpectContained("MainScene/tabs/workshopBt", "crafting");
            ExpectContained("MainScene/tabs", "crafting");
            // Being inside the button is checked for the icon by itself, since the widget shares
            // the button with it and could displace it.
            Rect workshop = engine->FindWidget("MainScene/tabs/workshopBt")->WorldRect();
            EXPECT_TRUE(player::Inside(workshop, engine->FindWidget("MainScene/tabs/workshopBt/icon")->WorldRect()))
                << "the workshop's picture is pushed out of its button";
            Shot("craft_widget_" + tag);

            ASSERT_TRUE(player::Tap(*engine, "MainScene/tabs/equipmentBt"));
            auto* inv = InventoryLogic::Instance();
            // Four different slots of one survivor are filled directly through the logic, so the
            // screen is measured with a well-filled kit and without a long run of taps.
            ASSERT_TRUE(inv->Equip(0, InventoryLogic::TOOL_SLOT_0, MainInventoryManager::GetItemById(kSaw)));
            ASSERT_TRUE(inv->Equip(0, InventoryLogic::TOOL_SLOT_1, MainInventoryManager::GetItemById(1020)));
            ASSERT_TRUE(inv->Equip(0, InventoryLogic::WEAPON_SLOT, MainInventoryManager::GetItemById(111)));
            ASSERT_TRUE(inv->Equip(0, InventoryLogic::ARMOR_SLOT, MainInventoryManager::GetItemById(2102)));
            ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/chars/char0/slots/slot0"));
            ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/warehouse/content/cell0"));
            for (const std::string& p : Problems("MainScene/equipment")) ADD_FAILURE() << "selected: " << p;
            Shot("equipment_selected_" + tag);
            // The screen is measured a second time because tapping combine can change what it
            // shows, such as the warning about too few items.
            ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/detail/row/info/buttons/combineBt"));
            for (const std::string& p : Problems("MainScene/equipment")) ADD_FAILURE() << "equipment: " << p;
            Shot("equipment_" + tag);
            ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/warehouse/content/cell0"));
            // The dialog is left open at the end of the pass; the next StartColony builds a new
            // engine, so there is nothing to close.
            ASSERT_TRUE(player::Tap(*engine, "MainScene/equipment/body/detail/row/info/buttons/destroyBt"));
            for (const std::string& p : Problems("Overlay/modals/destroyDialog")) ADD_FAILURE() << "dismantle: " << p;
            Shot("destroy_dialog_" + tag);
        }
}

}  // namespace
