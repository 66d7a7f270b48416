// Events arriving, the defence dialog, and the battle's result applied back in the colony.
#include "core/misc_func.h"
#include "events_fixture.h"
#include "quests/reward.h"

namespace {

class EventManagerTest : public EventsTest {
protected:
    // A carrier back from a battle over `threat`, as the battle screen leaves it.
    AttackTranslator* Returned(std::shared_ptr<Threat> threat, bool won, int exp, int damage = 0) {
        auto* carrier = engine->ActiveScene()->Add<AttackTranslator>();
        carrier->threat = std::move(threat);
        carrier->isBack = true;
        carrier->isWin = won;
        carrier->expGained = exp;
        carrier->takenDamage = damage;
        return carrier;
    }
    int Carriers() { return static_cast<int>(engine->FindObjectsWithTag(AttackTranslator::kTag).size()); }
};

TEST_F(EventManagerTest, AnEventIsWarnedWithinTwoMinutes) {
    Open();
    Gm()->timeMove = 0;
    auto near = AddEvent(119);
    auto far = AddEvent(121);
    Frame();
    EXPECT_TRUE(near->delayed);
    EXPECT_FALSE(far->delayed);
    EXPECT_TRUE(Em()->alertShown);
    EXPECT_EQ(Em()->alertSeconds, 119);
}

// The views follow the manager's signals: each tells a change once, when it happens, and a
// frame that changes nothing tells nothing.
TEST_F(EventManagerTest, ChangesAreToldOnceWhenTheyHappenNotEveryFrame) {
    Open();
    Gm()->timeMove = 1;
    int dialogs = 0, alert = 0;
    engine::Connection d = Em()->dialogsChanged.Connect([&] { ++dialogs; });
    engine::Connection a = Em()->alertChanged.Connect([&] { ++alert; });
    AddEvent(600);
    Advance(5.0);  // 300 frames, five seconds of the colony's clock
    EXPECT_TRUE(Em()->alertShown);
    EXPECT_GE(alert, 5);
    EXPECT_LE(alert, 7) << "once a second of time left, not once a frame";
    EXPECT_EQ(dialogs, 0);
    Em()->OnAttackAlertClick();
    EXPECT_EQ(dialogs, 1);
    Frame();
    EXPECT_EQ(dialogs, 1);
    Em()->CloseDefenceDialog();
    EXPECT_EQ(dialogs, 2);
    int before = alert;
    Em()->OnEventsBtClick();  // an event is pending: its dialog again
    EXPECT_EQ(dialogs, 3);
    Em()->CloseDefenceDialog();
    Em()->listOfEvents.clear();
    Frame();
    EXPECT_FALSE(Em()->alertShown);
    Em()->OnEventsBtClick();  // nothing pending: the note
    EXPECT_EQ(dialogs, 4);
    EXPECT_EQ(alert, before + 2) << "the alert went, then the note came";
}

TEST_F(EventManagerTest, ClosestEventKeepsTheEarlierOfEqualOnesAndSkipsCompleted) {
    Open();
    Gm()->timeMove = 0;
    auto a = AddEvent(500);
    auto b = AddEvent(300);
    auto c = AddEvent(300);
    EXPECT_EQ(Em()->GetClosestEvent(), b.get());
    b->completed = true;
    EXPECT_EQ(Em()->GetClosestEvent(), c.get());
    // The first event stands whatever its state.
    c->completed = true;
    a->completed = true;
    EXPECT_EQ(Em()->GetClosestEvent(), a.get());
    Em()->listOfEvents.clear();
    EXPECT_EQ(Em()->GetClosestEvent(), nullptr);
}

TEST_F(EventManagerTest, ADueEventStopsTheClockAndWaitsForAnOpenDialog) {
    Open();
    auto ahead = AddEvent(1000, 20);
    auto due = AddEvent(2);
    Em()->OnAttackAlertClick();  // the player looks at the nearest one first
    ASSERT_TRUE(Em()->defenceIsOpened);
    EXPECT_EQ(Em()->defenceEvent, due);
    Em()->CloseDefenceDialog();
    ASSERT_FALSE(Em()->defenceIsOpened);
    // Opened from the alert for the far one, the dialog holds the due one back, and the clock
    // stops at it all the same.
    Em()->DoEvent(ahead, true);
    EXPECT_EQ(Em()->defenceText, "-2");
    Advance(3);
    EXPECT_EQ(Em()->defenceEvent, ahead);
    EXPECT_TRUE(Em()->defenceByAlert);
    EXPECT_EQ(Gm()->timeMove, 0);
    EXPECT_EQ(engine->TimeScale(), 0);
    Em()->CloseDefenceDialog();
    Frame();
    EXPECT_EQ(Em()->defenceEvent, due);
    EXPECT_FALSE(Em()->defenceByAlert);
    EXPECT_EQ(Gm()->timeMove, 0);
    EXPECT_EQ(engine->TimeScale(), 0);
    // A due event's dialog does not close: the way on is the fight.
    Em()->CloseDefenceDialog();
    EXPECT_TRUE(Em()->defenceIsOpened);
    int clock = Gm()->mainGameTime.GetSeconds();
    Advance(5);
    EXPECT_EQ(Gm()->mainGameTime.GetSeconds(), clock);
}

// Opened from the alert 3 min. 9 s. early and left open for an hour: the clock stops at the
// event, nothing more comes, and the dialog turns into the due event's, with no way but the fight.
TEST_F(EventManagerTest, ADialogOpenedEarlyHoldsTheClockAtItsEvent) {
    Open();
    Eg()->isEnable = true;
    auto ev = AddEvent(189);
    Eg()->attackEventTime = ev->time;
    Em()->OnAttackAlertClick();
    ASSERT_TRUE(Em()->defenceByAlert);
    EXPECT_EQ(Em()->defenceSeconds, 189);
    Advance(60);
    EXPECT_EQ(Em()->defenceSeconds, 129);  // counts down while open
    Advance(3600);
    EXPECT_EQ(Em()->listOfEvents.size(), 1u);
    float d = MiscFunc::GameTimeDifference(ev->time, Gm()->mainGameTime);
    EXPECT_LE(d, 0);
    EXPECT_GE(d, -1);
    EXPECT_EQ(Em()->defenceEvent, ev);
    EXPECT_FALSE(Em()->defenceByAlert);
    EXPECT_LE(Em()->defenceSeconds, 0);
    EXPECT_EQ(Gm()->timeMove, 0);
    EXPECT_EQ(engine->TimeScale(), 0);
    Em()->CloseDefenceDialog();
    EXPECT_TRUE(Em()->defenceIsOpened);

    // Asked for from the alert once due, the dialog is the due one's at once.
    Em()->defenceIsOpened = false;
    Em()->DoEvent(ev, true);
    EXPECT_FALSE(Em()->defenceByAlert);
}

// Back from the background with the event due, the catch-up leaves the clock where it stood.
TEST_F(EventManagerTest, TheCatchUpNeverWindsTheClockBackToADueEvent) {
    struct Case {
        int eventAt;
        bool delayed;
    } cases[] = {{-5, true}, {-5, false}, {30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.eventAt << " " << c.delayed);
        Open();
        Gm()->timeMove = 0;
        auto ev = AddEvent(c.eventAt);
        ev->delayed = c.delayed;
        int clock = Gm()->mainGameTime.GetSeconds();
        Gm()->StartFromLoadedData(100);
        EXPECT_EQ(Gm()->mainGameTime.GetSeconds(), clock);
    }
}

// Every result is saved as soon as it is applied: a camp or an event, won, lost or left.
TEST_F(EventManagerTest, EveryResultIsSavedWithItsChangesApplied) {
    enum Kind { kCamp, kEvent, kLeft };
    struct Case {
        Kind kind;
        bool won;
        int lastLvl, essence, exp, health;
    } cases[] = {
        {kCamp, true, 0, 5, 30, 5},
        {kCamp, false, -1, 0, 15, 3},
        {kEvent, true, -1, 2, 30, 5},
        {kEvent, false, -1, 2, 15, 3},
        {kLeft, false, -1, 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.won);
        Open();
        Gm()->timeMove = 0;
        ColonyModel::Instance().SetHealth(5);
        Units()->lastCompletedLvl = -1;
        int essence = Res()->resoursesCount[10];
        int exp = Gm()->colonyExp;
        // What the colony holds at the moment of each save.
        struct Seen {
            int lastLvl, essence, exp, health;
            size_t events;
        };
        std::vector<Seen> seen;
        auto* state = State();
        state->onSave = [&] {
            seen.push_back({Units()->lastCompletedLvl, Res()->resoursesCount[10] - essence, Gm()->colonyExp - exp,
                            Gm()->health, Em()->listOfEvents.size()});
        };
        if (c.kind == kLeft) {
            auto left = AddEvent(-30);
            Em()->takenDamage = 2;
            Em()->leaveEventTime = left->time;
            Em()->OnLeaveBattle();
        } else {
            std::shared_ptr<Threat> threat;
            if (c.kind == kCamp) {
                auto camp = Lg()->levels[0];
                camp->ind = 0;
                camp->essenceCount = 5;
                camp->reward = nullptr;
                threat = camp;
            } else {
                threat = AddEvent(-10);
            }
            Em()->OnResultManualBattle(Returned(threat, c.won, 30, 2)->threat);
        }
        state->onSave = nullptr;
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].lastLvl, c.lastLvl);
        EXPECT_EQ(seen[0].essence, c.essence);
        EXPECT_EQ(seen[0].exp, c.exp);
        EXPECT_EQ(seen[0].health, c.health);
        EXPECT_EQ(seen[0].events, 0u);
    }
}

// A camp the squad could not take is told apart from a colony broken into.
TEST_F(EventManagerTest, ALostCampIsNotALostDefence) {
    struct Case {
        bool camp;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camp);
        Open();
        Gm()->timeMove = 0;
        std::shared_ptr<Threat> threat;
        if (c.camp) {
            auto attack = std::make_shared<Attack>();
            attack->ind = 3;
            threat = attack;
        } else {
            threat = AddEvent(-10);
        }
        Em()->OnResultManualBattle(Returned(threat, false, 10, 1)->threat);
        EXPECT_TRUE(Em()->failShown);
        EXPECT_EQ(Em()->failCamp, c.camp);
    }
}

TEST_F(EventManagerTest, ExperienceOfAFightHalvesOnDefeatAndFollowsTheBoost) {
    struct Case {
        bool won;
        int boost;
        int exp;
        int added;
    } cases[] = {{false, 0, 25, 12}, {true, 0, 25, 25}, {true, 50, 25, 37}, {false, 50, 25, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.won << " " << c.boost);
        Open();
        if (c.boost) {
            ASSERT_TRUE(BoostManager::Instance()->UseBoost(3));  // the experience boost
            ASSERT_EQ(BoostManager::Instance()->expBoost, c.boost);
        }
        ColonyModel::Instance().SetHealth(5);
        int before = Gm()->colonyExp;
        auto attack = std::make_shared<Attack>();
        attack->ind = 1000;  // a daily attack: no level progress
        Em()->OnResultManualBattle(Returned(attack, c.won, c.exp, 2)->threat);
        EXPECT_EQ(Gm()->colonyExp - before, c.added);
        EXPECT_EQ(Em()->failShown, !c.won);
        EXPECT_EQ(Gm()->health, c.won ? 5 : 3);
        if (!c.won) {
            EXPECT_EQ(Em()->failDamageText, "-2");
        }
        Frame();
        EXPECT_EQ(Carriers(), 0);
    }
}

TEST_F(EventManagerTest, AWonEventPaysItsEssenceIsRemovedAndSaved) {
    Open();
    Gm()->timeMove = 0;
    auto other = AddEvent(5000);
    auto fought = AddEvent(-10);
    auto twin = AddEvent(-10);  // the same moment: it goes too
    int essence = Res()->resoursesCount[10];
    int saves = State()->saves;
    Em()->OnResultManualBattle(Returned(fought, true, 10)->threat);
    EXPECT_EQ(Res()->resoursesCount[10] - essence, 2);
    ASSERT_EQ(Em()->listOfEvents.size(), 1u);
    EXPECT_EQ(Em()->listOfEvents[0], other);
    // One save, with all of it applied.
    EXPECT_EQ(State()->saves - saves, 1);
}

TEST_F(EventManagerTest, AWonLevelMovesTheProgressPaysAndIsHalved) {
    Open();
    Units()->lastCompletedLvl = 9;
    auto level = Lg()->levels[7];
    level->ind = 7;
    level->reward = std::make_shared<ResourseReward>(std::vector<int>(10, 0), "");
    static_cast<ResourseReward&>(*level->reward).resCounts->at(2) = 30;
    int stone = Res()->resoursesCount[2];
    int essence = Res()->resoursesCount[10];
    int power = level->power;
    level->essenceCount = 5;
    Em()->OnResultManualBattle(Returned(level, true, 10)->threat);
    EXPECT_EQ(Units()->lastCompletedLvl, 9);
    EXPECT_EQ(Res()->resoursesCount[2] - stone, 30);
    EXPECT_EQ(Res()->resoursesCount[10] - essence, 5);
    EXPECT_EQ(level->power, power / 2);
    EXPECT_TRUE(RewardManager::Instance()->panelShown);

    // Level 12 won moves the progress; with no reward it is told and the rest still happens.
    auto next = Lg()->levels[12];
    next->ind = 12;
    next->reward = nullptr;
    errors.clear();
    Em()->OnResultManualBattle(Returned(next, true, 10)->threat);
    EXPECT_EQ(Units()->lastCompletedLvl, 12);
    EXPECT_TRUE(Logged("no reward"));
    EXPECT_EQ(next->essenceCount, 0);
}

TEST_F(EventManagerTest, MissingCarrierOrThreatOnReturnIsToldAndTheStartGoesOn) {
    Open();
    errors.clear();
    Em()->OnResultManualBattle(std::make_shared<Event>());
    EXPECT_TRUE(Logged("no battle carrier"));

    // A carrier back with no threat, found by the start routine: the start still ends.
    engine->LoadScene("Threats");
    Frame();
    State()->newGame = false;
    Returned(nullptr, true, 10);
    Advance(1);
    EXPECT_TRUE(Em()->started);
    EXPECT_TRUE(Logged("without its threat"));
}

// Back from a fight over an event that is due: the result removes it before it can arrive again.
TEST_F(EventManagerTest, AFoughtEventDoesNotArriveAgainOnTheWayHome) {
    engine->LoadScene("Threats");
    Frame();
    State()->newGame = false;
    Gm()->mainGameTime = GameTime(0, 41, 12, 1);
    auto fought = std::make_shared<Event>();
    fought->time = GameTime(0, 40, 12, 1);
    fought->delayed = true;
    fought->essenceCount = 2;
    fought->stack = {{0}};
    auto delivered = std::make_shared<Event>(*fought);  // the list's copy comes from the save
    Em()->listOfEvents = {delivered};
    Returned(fought, true, 10);
    Advance(1.5);
    ASSERT_TRUE(Em()->started);
    // Only a next one, ten minutes ahead, may have come since.
    for (const auto& ev : Em()->listOfEvents) EXPECT_GT(ev->time.GetSeconds(), Gm()->mainGameTime.GetSeconds() + 500);
    EXPECT_FALSE(Em()->defenceIsOpened);
    EXPECT_EQ(Gm()->timeMove, 1);
    EXPECT_EQ(engine->TimeScale(), 1);
}

TEST_F(EventManagerTest, OldAndEmptyEventsAreClearedAtStart) {
    Open();
    Gm()->timeMove = 0;
    auto twoDays = AddEvent(-2 * 86400);
    auto hours23 = AddEvent(-23 * 3600);
    auto noWaves = AddEvent(3000);
    noWaves->stack.clear();
    auto emptyFirst = AddEvent(3000);
    emptyFirst->stack = {{}, {1}};
    Em()->listOfEvents.push_back(nullptr);
    auto kept = AddEvent(3000);
    // Handled as on the next start of the screen.
    hours23->completed = true;
    Em()->ClearOldEvents();
    Em()->KillNullEvents();
    EXPECT_EQ(Em()->listOfEvents, (std::vector<std::shared_ptr<Event>>{hours23, kept}));
}

TEST_F(EventManagerTest, AFightLeftEarlyCostsHealthOnceAndDropsItsEvent) {
    struct Case {
        int attackInd;
        size_t eventsLeft;
    } cases[] = {{-1, 1}, {4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attackInd);
        engine->LoadScene("Threats");
        Frame();
        Em()->takenDamage = 3;
        Em()->attackInd = c.attackInd;
        Advance(1);
        ASSERT_TRUE(Em()->started);
        // Delivered before the start, the left fight's event is matched by its time.
        Gm()->timeMove = 0;
        ColonyModel::Instance().SetHealth(5);
        auto left = AddEvent(-30);
        AddEvent(900);
        Em()->takenDamage = 3;
        Em()->leaveEventTime = left->time;
        Em()->OnLeaveBattle();
        EXPECT_EQ(Gm()->health, 2);
        EXPECT_TRUE(Em()->failShown);
        EXPECT_EQ(Em()->failDamageText, "-3");
        EXPECT_EQ(Em()->failMessage, Loc("fled_battle"));
        EXPECT_EQ(Em()->failCamp, c.attackInd != -1);  // a camp left early is no defence lost
        EXPECT_EQ(Em()->listOfEvents.size(), c.eventsLeft);
        EXPECT_EQ(Em()->takenDamage, 0);
        Em()->OnFailOkClick();
        EXPECT_FALSE(Em()->failShown);
    }
}

TEST_F(EventManagerTest, TheFightButtonLeavesForTheBattleWithACarrier) {
    engine->RegisterScene(EventManager::kBattleScene, [](engine::Scene&) {});
    Open();
    auto ev = AddEvent(-1, 20);
    Frame();
    ASSERT_EQ(Em()->defenceEvent, ev);
    ASSERT_EQ(engine->TimeScale(), 0);
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::WALL, 2);
    ColonyModel::Instance().SetBuildLvl(BuildingsManager::TRAINING_GROUND, 4);
    EXPECT_TRUE(Em()->DoManualBttle(ev));
    Advance(0.5);
    EXPECT_EQ(engine->ActiveSceneName(), EventManager::kBattleScene);
    auto* carrier = AttackTranslator::Instance();
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->threat, ev);
    EXPECT_EQ(carrier->wallLvl, 2);
    EXPECT_FLOAT_EQ(carrier->hpRecovery, 0.4f);
    EXPECT_EQ(engine->TimeScale(), 1);
}

// A carrier that never reached its battle (the colony opened again first) starts it again; one
// for the level map holds no threat until a level is chosen.
TEST_F(EventManagerTest, AHeldBattleStartsAgainAndTheMapGetsAnEmptyCarrier) {
    engine->RegisterScene(EventManager::kBattleScene, [](engine::Scene&) {});
    Open();
    Em()->SetAttackTranslator();
    Frame();
    ASSERT_EQ(Carriers(), 1);
    EXPECT_FALSE(AttackTranslator::Instance()->threat);

    AttackTranslator::Instance()->Destroy();
    engine->LoadScene("Threats");
    Frame();
    State()->newGame = false;
    auto held = std::make_shared<Event>();
    held->stack = {{0}};
    auto* carrier = engine->ActiveScene()->Add<AttackTranslator>();
    carrier->threat = held;
    Advance(1.5);
    EXPECT_EQ(engine->ActiveSceneName(), EventManager::kBattleScene);
    ASSERT_EQ(Carriers(), 1);
    EXPECT_EQ(AttackTranslator::Instance()->threat, held);
}

}  // namespace
