// The quest chain's rules: what each task kind asks, the checks on the colony's changes, the
// hand-in that pays and moves on, the first quest's guidance and the threat buttons' lock.
#include "core/colony_prompts.h"
#include "events/events_fixture.h"
#include "items/character_inventory.h"
#include "items/main_inventory_manager.h"
#include "quests/quest_manager.h"
#include "quests/reward.h"
#include "quests/task.h"

namespace {

// The guided practice, recording the steps it is asked for.
class FakePractice : public engine::Behaviour, public IPracticeSteps {
public:
    // Only records the step, so a test can compare the whole list and catch a step that is asked
    // twice, out of order or not at all.
    void StartPractice(int ind) override { steps.push_back(ind); }
    std::vector<int> steps;
};

// A reward that notes when it is paid, beside the real ones.
class NotedReward : public IReward {
public:
    // The log is borrowed, not owned: the vector must outlive the reward. Several rewards may
    // share one log, which is how their order of payment is seen.
    NotedReward(std::vector<std::string>* log_, std::string name_) : log(log_), name(std::move(name_)) {}
    std::string GetRewardString() const override { return name; }
    Quest::RewardType GetRewardType() const override { return Quest::RewardType::EXP_REWARD; }
    // Name and title go into one entry, such as "first@" followed by the title, so a single list
    // comparison checks the order, the number of payments and the title passed.
    void GetReward(const std::string& title) override { log->push_back(name + "@" + title); }
    std::vector<std::string>* log;
    std::string name;
};

// Fixture for the quest chain on top of the events fixture. SetUp only registers the scene; a case
// must call OpenQuests before any other helper, because they all reach managers that live in that
// scene.
class QuestsTest : public EventsTest {
protected:
    void SetUp() override {
        EventsTest::SetUp();
        engine->RegisterScene("Quests", [](engine::Scene& s) {
            using namespace ColonyManagers;
            s.Add<CountingState>();
            // The recorder has to be in the scene as a behaviour, since Practice() looks it up
            // there by type.
            s.Add<FakePractice>();
            Add(s, kColony | kProduction | kItems | kBoosts | kThreats | kQuests);
        });
    }

public:  // the cases' set-ups call these
    // A new colony: the game manager starts the first quest once the texts are read.
    void OpenQuests() {
        // A quest start waits for the texts, so loading alone is not enough. The two frames and
        // two seconds leave time for the texts to be read and for quest 0 to begin.
        engine->LoadScene("Quests");
        Frame();
        Frame();
        Advance(2);
    }
    QuestManager* Qm() { return QuestManager::Instance(); }
    MainInventoryManager* Wh() { return MainInventoryManager::Instance(); }
    // The index is not checked: characters run from 0 to 2, as in Bare().
    CharacterInventory* Kit(int c) { return Wh()->charInventories[static_cast<size_t>(c)]; }
    FakePractice* Practice() { return engine->FindObjectOfType<FakePractice>(); }
    // Returns a copy, and an empty list when the quest has no saved state. The quest itself is
    // dereferenced unchecked, so it must not be null here.
    std::vector<bool> Flags() { return Qm()->quest->tasksState.value_or(std::vector<bool>{}); }
    // Empties the warehouse and the kits.
    void Bare() {
        // Works on the list directly and leaves waitingItems as they are.
        Wh()->mainItemList.clear();
        for (int c = 0; c < 3; ++c)
            for (int slot = 0; slot < 4; ++slot) Kit(c)->Empty(slot);
    }
    // ASSERT inside a helper only returns from the helper. A refused item marks the case as
    // failed, but the case itself runs on.
    void Give(int code, int times = 1) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(Wh()->GiveItemById(code)) << code;
    }
    // The item is made from its code and put straight on the character, so it need not be in the
    // warehouse first. Slots and item kinds have to match, otherwise Wear refuses and the helper
    // fails.
    void WearNew(int c, int slot, int code) { ASSERT_TRUE(Kit(c)->Wear(slot, MainInventoryManager::GetItemById(code))); }
    // Quest 0 afresh on a colony without timber (a new one brings enough for the first task).
    void FirstQuestWithoutTimber() {
        // The timber goes before the quest starts. In the other order the start would find it and
        // mark the first task, and a met task stays met after the timber is gone.
        ColonyModel::Instance().SetResourse(0, 0);
        Qm()->StartQuest(0);
        // Drops the step recorded while the colony opened, so that later comparisons hold only
        // what happens after this restart.
        Practice()->steps.clear();
        ASSERT_EQ(Flags(), (std::vector<bool>{false, false, false}));
    }
    // Every task of quest 0 met, as a player does it: timber, a tool made, the tool worn.
    void MeetFirstQuest() {
        // Sets the stock to 10 rather than adding 10. Each of the three changes is checked as it
        // happens, so the quest is complete when the helper returns, with no frame in between.
        ColonyModel::Instance().SetResourse(0, 10);
        Give(1000);
        WearNew(0, 0, 1000);
    }
};

// Codes 111 and 1100 are the upgraded items in the cases below, 11 and 1000 the plain ones.
constexpr int kWeapon = 11, kWeaponUp = 111, kTool = 1000, kToolUp = 1100, kArmor = 2001;
// Slot 1 takes a tool as well, which the case with two tools on one character relies on.
constexpr int kToolSlot = 0, kWeaponSlot = 2, kArmorSlot = 3;

// The tasks are built with the table, before any row changes the colony, so a row passes only if
// the check reads the colony when it is called and not when the task is made.
TEST_F(QuestsTest, ItemTasksCountStoredAndWornItemsOfTheirKind) {
    OpenQuests();
    using T = ItemTask::ItemType;
    // Two forms of the task are used. With a count after the text, stored and worn items are added
    // up: one stored and one worn weapon make 2. With true as the second argument, wearers are
    // counted and the count comes last: two tools on character 0 give 1 wearer, short of 2.
    struct Case {
        const char* name;
        ItemTask task;
        std::function<void(QuestsTest&)> colony;
        bool met;
    } cases[] = {
        {"a stored tool", ItemTask(T::TOOL, "", 1, true), [](QuestsTest& t) { t.Give(kTool); }, true},
        {"no tool", ItemTask(T::TOOL, "", 1, true), [](QuestsTest& t) { t.Give(kWeapon); }, false},
        {"a stored and a worn weapon make two", ItemTask(T::WEAPON, "", 2, true),
         [](QuestsTest& t) { t.Give(kWeapon); t.WearNew(1, kWeaponSlot, kWeapon); }, true},
        {"a stored tool is not worn", ItemTask(T::TOOL, true, "", true, 1), [](QuestsTest& t) { t.Give(kTool); }, false},
        {"a worn tool", ItemTask(T::TOOL, true, "", true, 1), [](QuestsTest& t) { t.WearNew(2, kToolSlot, kTool); }, true},
        {"two tools on one character are one wearer", ItemTask(T::TOOL, true, "", true, 2),
         [](QuestsTest& t) { t.WearNew(0, 0, kTool); t.WearNew(0, 1, kTool); }, false},
        {"two armed characters", ItemTask(T::WEAPON, true, "", true, 2),
         [](QuestsTest& t) { t.WearNew(0, kWeaponSlot, kWeapon); t.WearNew(1, kWeaponSlot, kWeapon); }, true},
        {"a plain weapon is not upgraded", ItemTask(T::WEAPON, "", 1, true, true), [](QuestsTest& t) { t.Give(kWeapon, 3); }, false},
        {"a stored upgraded weapon", ItemTask(T::WEAPON, "", 1, true, true), [](QuestsTest& t) { t.Give(kWeaponUp); }, true},
        {"a worn upgraded tool", ItemTask(T::TOOL, "", 1, true, true), [](QuestsTest& t) { t.WearNew(1, kToolSlot, kToolUp); }, true},
        {"worn armour", ItemTask(T::ARMOR, true, "", true, 1), [](QuestsTest& t) { t.WearNew(0, kArmorSlot, kArmor); }, true},
        {"an optional task is met with nothing", ItemTask(T::WEAPON, "", 5, false), [](QuestsTest&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one colony. Without this the tool stored by the first row would still be
        // there and meet the task of the second, which expects none.
        Bare();
        c.colony(*this);
        EXPECT_EQ(c.task.CheckComlete(), c.met);
    }
}

TEST_F(QuestsTest, EquipBuildAttackAndResourceTasksReadTheColonyNow) {
    OpenQuests();
    ColonyModel& model = ColonyModel::Instance();
    Bare();
    // Asks for two wearers of this very code, so the first worn tool gives 1 of 2 and fails, and
    // the second character's tool completes it.
    EquipTask twoSaws(kTool, "", 2, true);
    WearNew(0, kToolSlot, kTool);
    EXPECT_FALSE(twoSaws.CheckComlete());
    WearNew(1, kToolSlot, kTool);
    EXPECT_TRUE(twoSaws.CheckComlete());
    // Nobody wears the upgraded tool, yet the task is met: the last argument makes it optional,
    // and that outweighs the count of 3.
    EXPECT_TRUE(EquipTask(kToolUp, "", 3, false).CheckComlete());

    model.SetBuildLvl(BuildingsManager::MINE, 1);
    // With the mine at level 1, asking for 1 is met and asking for 2 is not. Level 0 is met by a
    // wall that was never built, but not by building 9: an index outside the known buildings fails
    // even when nothing is asked of it.
    struct Build {
        int building, lvl;
        bool mandatory, met;
    } builds[] = {
        {BuildingsManager::MINE, 1, true, true},  {BuildingsManager::MINE, 2, true, false},
        {BuildingsManager::MINE, 2, false, false},  // optional or not, the level decides
        {BuildingsManager::WALL, 1, true, false}, {BuildingsManager::WALL, 0, true, true},
        {9, 0, true, false},                      // no such building
    };
    for (const Build& b : builds) {
        BuildTask task(b.building, b.lvl, "");
        // The constructor takes no such flag, so it is set afterwards. Unlike item, equip and
        // attack tasks, a build task gives the same answer either way.
        task.mandatory = b.mandatory;
        EXPECT_EQ(task.CheckComlete(), b.met) << b.building << " at " << b.lvl;
    }

    // Levels count from 0, so -1 stands for no camp beaten yet. Camp 0 is met once the value
    // reaches 0, while camp 3 still fails at 0.
    Units()->lastCompletedLvl = -1;
    AttackTask firstCamp(0, "");
    EXPECT_FALSE(firstCamp.CheckComlete());
    Units()->lastCompletedLvl = 0;
    EXPECT_TRUE(firstCamp.CheckComlete());
    EXPECT_FALSE(AttackTask(3, "").CheckComlete());
    AttackTask optional(3, "");
    optional.mandatory = false;
    EXPECT_TRUE(optional.CheckComlete());

    // Five of each of the first three counters. Asking {5, 6} then fails on the second entry, 6
    // against 5, and {5, 5, 5} passes because the exact amount is enough and counters beyond the
    // list are not asked for.
    for (int r = 0; r < 3; ++r) model.SetResourse(r, 5);
    struct Res {
        // Optional, so that a list that is absent can be told from one that is empty; both count
        // as met.
        std::optional<std::vector<int>> counts;
        bool met;
    } res[] = {
        {std::vector<int>{5, 5, 5}, true}, {std::vector<int>{5, 6}, false}, {std::vector<int>{0, 0, 0, 1}, false},
        {std::vector<int>{}, true},        {std::nullopt, true},  // none asked, or none saved
    };
    for (const Res& r : res) {
        ResourseTask task;
        task.resCounts = r.counts;
        // 99 in the message marks the row without a list.
        EXPECT_EQ(task.CheckComlete(), r.met) << (r.counts ? r.counts->size() : 99);
    }
}

TEST_F(QuestsTest, AnEventTaskWaitsForTheQuestEventToLeaveTheClock) {
    OpenQuests();
    // A new colony may already have events, so the list is compared with its size at this point
    // and not with a fixed number.
    size_t before = Em()->listOfEvents.size();
    auto ev = std::make_shared<Event>();
    ev->stack = {{0}};
    // Building the task has side effects: it marks the event as a quest event and puts it into the
    // event manager's list.
    EventTask task(ev, "");
    EXPECT_EQ(ev->type, Threat::ThreatType::QUEST);
    ASSERT_EQ(Em()->listOfEvents.size(), before + 1);
    EXPECT_FALSE(task.CheckComlete());
    // A second task takes the quest event that is there instead of adding its own.
    EventTask again(std::make_shared<Event>(), "");
    // Both tasks now point at the same event, which is why taking that one event off the list
    // completes both of them below.
    EXPECT_EQ(again.event, ev);
    EXPECT_EQ(Em()->listOfEvents.size(), before + 1);
    // Removes the event from the list only; this test and the tasks still hold it. The check
    // therefore has to look at the list, not at whether the event still exists.
    std::erase(Em()->listOfEvents, ev);
    EXPECT_TRUE(task.CheckComlete());
    EXPECT_TRUE(again.CheckComlete());
}

TEST_F(QuestsTest, TheFirstQuestIsMetByTheColonysChangesAndSpendingDoesNotUndoIt) {
    OpenQuests();
    ASSERT_TRUE(Qm()->quest);
    EXPECT_EQ(Qm()->quest->id, 0);
    EXPECT_TRUE(Flags()[0]) << "a new colony's timber meets the first task at once";
    // The opening check has already met the first task, so the quest is started again without
    // timber to see each of the three flags turn in its own step.
    FirstQuestWithoutTimber();
    EXPECT_EQ(Qm()->QuestName(), Loc("q1Name"));
    auto lines = Qm()->TaskLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, Loc("q1t1"));
    EXPECT_EQ(lines[2].text, Loc("q1t3"));
    EXPECT_EQ(Qm()->RewardLine(), Loc("reward") + ":\n" + Loc("q1_reward"));
    int told = 0;
    // Connected after the restart, so the signals of the quest's own start are not counted and
    // told begins at 0.
    auto seen = Qm()->changed.Connect([&] { ++told; });

    // No frame runs between a change and its check: the signals carry it.
    ColonyModel::Instance().SetResourse(0, 10);
    EXPECT_EQ(Flags(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(told, 1);
    // Pays exactly the 10 timber that met the task, leaving 0, so the flag can only stay true
    // because it was kept.
    ASSERT_TRUE(ColonyModel::Instance().Pay(ColonyModel::Materials(std::vector<int>{10})));
    EXPECT_EQ(ColonyModel::Instance().Resourse(0), 0);
    EXPECT_TRUE(Flags()[0]) << "spending the timber keeps the task met";
    EXPECT_TRUE(Qm()->TaskLines()[0].done);

    Give(kTool);
    EXPECT_EQ(Flags(), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(Qm()->questCompleted);
    // A refused hand-in must return false and leave the quest where it is.
    EXPECT_FALSE(Qm()->OnGetRewardBtClick()) << "refused while a task is open";
    EXPECT_EQ(Qm()->quest->id, 0);

    // The tool just given is the last entry. It is held in a local of its own, so it stays usable
    // if wearing it takes it off the list.
    HeldItem saw = Wh()->mainItemList.back();
    ASSERT_TRUE(Kit(0)->Wear(kToolSlot, saw));
    EXPECT_EQ(Flags(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(Qm()->questCompleted);
    EXPECT_FALSE(Qm()->firstQuestDoneShown);
    Frame();
    // One more change makes the manager check a quest that is already complete; the sound must not
    // play again.
    ColonyModel::Instance().SetResourse(0, 30);  // found complete once: one sound
    // The cast is unchecked: it holds only while the test engine runs on the silent audio.
    const auto& played = static_cast<engine::SilentAudio&>(engine->Audio()).History();
    EXPECT_EQ(std::count(played.begin(), played.end(), "questComplete"), 1);
    // Just over the one-second delay; right after completion the flag was still false.
    Advance(1.1);
    EXPECT_TRUE(Qm()->firstQuestDoneShown) << "the guidance's last screen comes a second later";
    Qm()->CloseFirstQuestDone();
    EXPECT_FALSE(Qm()->firstQuestDoneShown);
}

// Step 3 goes with making the tool and step 6 with wearing it. Each is asked when the quest
// reaches that state, not at every change while it stays there.
TEST_F(QuestsTest, TheGuidanceAsksForEachPracticeStepOnceAsTheFirstQuestMoves) {
    OpenQuests();
    EXPECT_EQ(Practice()->steps, (std::vector<int>{3})) << "a new colony has its timber: on to the tool";
    FirstQuestWithoutTimber();
    // The restart makes the quest pass through this state again, so step 3 is asked afresh
    // although the opening had already asked it once.
    ColonyModel::Instance().SetResourse(0, 10);
    EXPECT_EQ(Practice()->steps, (std::vector<int>{3}));
    ColonyModel::Instance().SetResourse(1, 4);  // more changes in the same state ask nothing more
    ColonyModel::Instance().SetResourse(0, 12);
    EXPECT_EQ(Practice()->steps, (std::vector<int>{3}));
    Give(kTool);
    EXPECT_EQ(Practice()->steps, (std::vector<int>{3, 6}));
    // A weapon answers none of the open tasks, and neither it nor three seconds of waiting may
    // repeat step 6.
    Give(kWeapon);
    Advance(3);
    EXPECT_EQ(Practice()->steps, (std::vector<int>{3, 6}));
    WearNew(0, kToolSlot, kTool);
    EXPECT_EQ(Practice()->steps, (std::vector<int>{3, 6})) << "a quest that is done asks for no step";
}

TEST_F(QuestsTest, HandingInPaysEveryRewardInOrderAndStartsTheNextQuest) {
    OpenQuests();
    MeetFirstQuest();
    ASSERT_TRUE(Qm()->questCompleted);
    // Read right before the hand-in, so that the difference of 20 is the reward alone.
    int timber = ColonyModel::Instance().Resourse(0);
    ASSERT_TRUE(Qm()->OnGetRewardBtClick());
    EXPECT_EQ(ColonyModel::Instance().Resourse(0), timber + 20);
    EXPECT_EQ(RewardManager::Instance()->title, Loc("q_completed"));
    ASSERT_EQ(Qm()->quest->id, 1);
    EXPECT_FALSE(Qm()->questCompleted);
    EXPECT_EQ(Qm()->QuestName(), Loc("q2Name"));
    EXPECT_EQ(Qm()->TaskLines().size(), 2u);
    // A reward with an amount puts it before its text, here 100; the first quest's line had the
    // text only.
    EXPECT_EQ(Qm()->RewardLine(), Loc("reward") + ":\n100 " + Loc("q2_reward"));
    EXPECT_FALSE(Qm()->OnGetRewardBtClick());

    // Several rewards, paid in order through the rewards' own payment: an item into a full
    // warehouse waits there, experience comes with the colony's boost.
    std::vector<std::string> paid;
    // The id decides what follows: handing in quest 5 has to start quest 6.
    auto q = std::make_shared<Quest>(5, "test");
    // The null entry sits in the middle on purpose: it must be skipped, and the rewards behind it
    // must still be paid.
    q->rewards = {std::make_shared<NotedReward>(&paid, "first"), std::make_shared<ItemReward>(kTool, ""), nullptr,
                  std::make_shared<ExpReward>(40, ""), std::make_shared<NotedReward>(&paid, "last")};
    // Setting the quest directly bypasses StartQuest and its first check, so CheckTasks has to be
    // called by hand.
    Qm()->quest = q;
    Qm()->CheckTasks();  // no tasks: complete at once
    ASSERT_TRUE(Qm()->questCompleted);
    while (!Wh()->IsFull()) Give(kWeapon);
    int exp = Gm()->colonyExp, lvl = Gm()->colonyLvl;
    ASSERT_TRUE(Qm()->OnGetRewardBtClick());
    EXPECT_EQ(paid, (std::vector<std::string>{"first@" + Loc("q_completed"), "last@" + Loc("q_completed")}));
    // Only the tool waits: the filling loop stops as soon as the warehouse is full, so no weapon
    // was left over.
    EXPECT_EQ(Wh()->waitingItems, (std::vector<int>{kTool}));
    // Either may grow: a level-up can use up the experience and leave colonyExp lower than before.
    EXPECT_TRUE(Gm()->colonyExp > exp || Gm()->colonyLvl > lvl);
    EXPECT_EQ(Qm()->quest->id, 6);
}

// Ids start at 0, so the seventh quest is id 6. It needs both buildings at level 2, and the
// workshop alone leaves it open.
TEST_F(QuestsTest, AfterTheSeventhQuestThePlaceholderStaysForGood) {
    OpenQuests();
    Qm()->StartQuest(6);
    ASSERT_EQ(Qm()->quest->id, 6);
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::WORKSHOP, 2);
    EXPECT_FALSE(Qm()->questCompleted);
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::MINE, 2);
    ASSERT_TRUE(Qm()->questCompleted);
    ASSERT_TRUE(Qm()->OnGetRewardBtClick());
    ASSERT_TRUE(Qm()->quest);
    // The chain does not count on to 7, and the quest is not left null either.
    EXPECT_EQ(Qm()->quest->id, QuestManager::kPlaceholderId);
    EXPECT_EQ(Qm()->QuestName(), Loc("qNA"));
    EXPECT_TRUE(Qm()->TaskLines().empty());
    EXPECT_EQ(Qm()->RewardLine(), "");
    // A quest with an empty task list normally completes at its first check, as quest 5 does in
    // the hand-in test. The placeholder has no tasks too and must be excepted, whether the check
    // comes from a call, a change in the colony or passing time.
    Qm()->CheckTasks();
    ColonyModel::Instance().SetResourse(0, 500);
    Advance(2);
    EXPECT_FALSE(Qm()->questCompleted) << "the placeholder never completes";
    EXPECT_FALSE(Qm()->OnGetRewardBtClick());
    EXPECT_EQ(Qm()->quest->id, QuestManager::kPlaceholderId);
}

// A button opens through any of three things: its flag in evAtBtEnable, a quest past the first
// attack, or no quest at all. The test takes them one by one.
TEST_F(QuestsTest, TheThreatButtonsOpenForGoodWithTheSuddenAttackQuest) {
    OpenQuests();
    using B = QuestManager::EvAtBt;
    for (int ind : {0, 1}) {
        SCOPED_TRACE(ind);
        Qm()->StartQuest(ind);
        for (B bt : {B::EVENTS_BT, B::ATTACK_BT}) {
            EXPECT_FALSE(Qm()->ButtonEnabled(bt));
            // The requirement text has to name the third quest, so the player learns what opens
            // the button.
            EXPECT_NE(Qm()->ButtonRequirement(bt).find(Loc("q3Name")), std::string::npos) << Qm()->ButtonRequirement(bt);
        }
    }
    // Counts afresh at each call and steps over null entries in the list.
    auto sudden = [this] {
        return std::count_if(Em()->listOfEvents.begin(), Em()->listOfEvents.end(),
                             [](const auto& ev) { return ev && ev->type == Threat::ThreatType::SUDDEN; });
    };
    EXPECT_EQ(sudden(), 0);
    Qm()->StartQuest(2);
    // The attack comes through the event generator, so a frame runs before it is counted.
    Frame();
    EXPECT_EQ(sudden(), 1) << "the third quest brings its attack through the event generator";
    EXPECT_TRUE(Qm()->eventAlertShown);
    EXPECT_EQ(Qm()->evAtBtEnable, (std::vector<bool>{true, true}));
    for (B bt : {B::EVENTS_BT, B::ATTACK_BT}) {
        EXPECT_TRUE(Qm()->ButtonEnabled(bt));
        EXPECT_EQ(Qm()->ButtonRequirement(bt), "");
    }
    Qm()->OnEventAlertBtClick();
    EXPECT_FALSE(Qm()->eventAlertShown);
    Qm()->StartQuest(1);  // the flags keep them open (a new game's quest 1 would be locked)
    EXPECT_TRUE(Qm()->ButtonEnabled(B::ATTACK_BT));

    // Past the first attack, or with no quest at all (a colony from before the quests), the
    // buttons are open whatever the flags say.
    Qm()->evAtBtEnable.assign(2, false);
    Qm()->StartQuest(4);
    EXPECT_TRUE(Qm()->ButtonEnabled(B::EVENTS_BT));
    // Without a quest the button checks and the hand-in must still answer: open for the first,
    // refused for the second.
    Qm()->quest.reset();
    EXPECT_TRUE(Qm()->ButtonEnabled(B::EVENTS_BT));
    EXPECT_TRUE(Qm()->ButtonEnabled(B::ATTACK_BT));
    EXPECT_FALSE(Qm()->OnGetRewardBtClick());
}

TEST_F(QuestsTest, AQuestStartedBeforeTheTextsWaitsForThem) {
    OpenQuests();
    LocalizationManager::instance->isReady = false;
    Qm()->StartQuest(3);
    EXPECT_EQ(Qm()->quest->id, 0);
    Advance(4);
    EXPECT_EQ(Qm()->quest->id, 0);
    LocalizationManager::instance->isReady = true;
    Advance(1.6);
    ASSERT_EQ(Qm()->quest->id, 3);
    EXPECT_EQ(Qm()->TaskLines()[0].text, Loc("q4t1"));

    // A quest handed in while the next one waits for its texts is not paid twice.
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::WORKSHOP, 1);
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::MINE, 1);
    ASSERT_TRUE(Qm()->questCompleted);
    LocalizationManager::instance->isReady = false;
    int exp = Gm()->colonyExp, lvl = Gm()->colonyLvl;
    // Returns true and pays at once, although the next quest cannot begin yet.
    ASSERT_TRUE(Qm()->OnGetRewardBtClick());
    EXPECT_TRUE(Gm()->colonyExp > exp || Gm()->colonyLvl > lvl);
    // This change would trigger a check of quest 3, which is still the current one. If that marked
    // it complete again, the same reward could be collected a second time.
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::MINE, 2);
    EXPECT_EQ(Qm()->quest->id, 3);
    EXPECT_FALSE(Qm()->questCompleted);
    EXPECT_FALSE(Qm()->OnGetRewardBtClick());
    LocalizationManager::instance->isReady = true;
    Advance(1.6);
    EXPECT_EQ(Qm()->quest->id, 4);
}

// The save holds one flag for three tasks. The check brings the list to the length of the tasks,
// keeps the saved true and fills the rest with false, giving {true, false, false}.
TEST_F(QuestsTest, FlagsFollowTheTaskListWhateverTheSaveBrought) {
    OpenQuests();
    auto q = std::make_shared<Quest>(3, "saved");
    q->tasks = {std::make_shared<BuildTask>(BuildingsManager::MINE, 1, "mine"),
                std::make_shared<BuildTask>(BuildingsManager::WALL, 1, "wall"), nullptr};
    q->tasksState = std::vector<bool>{true};
    Qm()->quest = q;
    Qm()->CheckTasks();
    EXPECT_EQ(Flags(), (std::vector<bool>{true, false, false}));
    auto lines = Qm()->TaskLines();
    // Lines and flags are not numbered alike: three flags, but two lines. Behind a null task the
    // same index would mean different tasks.
    ASSERT_EQ(lines.size(), 2u);  // an empty entry has no line
    EXPECT_EQ(lines[1].text, "wall");
    EXPECT_FALSE(Qm()->questCompleted) << "an empty task is never met";
}

}  // namespace

#include "economy/colony_fixture.h"

namespace {

using QuestScreenTest = ColonyTest;

// On the colony screen a new game begins with the first quest, and its tasks follow the colony.
TEST_F(QuestScreenTest, ANewColonyBeginsTheChainAndItsTasksFollowTheColony) {
    Open("MainScene");
    Advance(2);
    auto* qm = QuestManager::Instance();
    ASSERT_TRUE(qm);
    ASSERT_TRUE(qm->quest);
    EXPECT_EQ(qm->quest->id, 0);
    EXPECT_EQ(qm->QuestName(), Loc("q1Name"));
    EXPECT_FALSE(qm->ButtonEnabled(QuestManager::ATTACK_BT));
    ASSERT_EQ(qm->TaskLines().size(), 3u);
    // The starting state matters: without it the check after the gift would also pass on a task
    // that was done from the beginning.
    EXPECT_FALSE(qm->TaskLines()[1].done);
    ASSERT_TRUE(MainInventoryManager::Instance()->GiveItemById(1000));
    // No frame runs after the gift, so here too the change itself has to carry the check.
    EXPECT_TRUE(qm->TaskLines()[1].done);
}

}  // namespace
