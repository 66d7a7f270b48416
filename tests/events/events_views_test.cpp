// The threats on the colony screen, by taps: the alert opens the defence dialog, its details
// show the waves, the fight leaves for the battle; a due event's dialog stays.
#include "app/player_tap.h"
#include "app/views/events_alert_view.h"
#include "battle/attack_translator.h"
#include "core/misc_func.h"
#include "economy/colony_fixture.h"
#include "events/event_generator.h"
#include "events/event_manager.h"
#include "quests/quest_manager.h"

namespace {

class EventsViewsTest : public ColonyTest {
protected:
    std::shared_ptr<Event> OpenWithEvent(int seconds) {
        engine->RegisterScene(EventManager::kBattleScene, [](engine::Scene&) {});
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
        // Off the colony clock's tick, which the counting down below reads second by second.
        Advance(0.5);
        Gm()->timeMove = 0;
        auto ev = std::make_shared<Event>();
        ev->time = Gm()->mainGameTime;
        ev->time.AddSeconds(seconds);
        ev->power = 20;
        ev->stack = {{1, 2}, {11}, {21, 22, 23}, {31}};
        EventManager::Instance()->listOfEvents = {ev};
        Frame();
        return ev;
    }
    std::string TextOf(const std::string& path) {
        auto* t = dynamic_cast<engine::Text*>(engine->FindWidget(path));
        return t ? t->text : "(none)";
    }
    bool Shown(const std::string& path) {
        engine::Widget* w = engine->FindWidget(path);
        return w && w->VisibleInTree();
    }
};

// Opened 3 min. 9 s. early, the dialog counts down; once the event is due its close button goes
// and the clock stays where the event stopped it.
TEST_F(EventsViewsTest, TheDefenceDialogCountsDownAndHoldsTheClockOnceDue) {
    auto ev = OpenWithEvent(189);
    Gm()->timeMove = 1;
    ASSERT_TRUE(player::Tap(*engine, "MainScene/colony/ground/eventsAlert/alert"));
    Frame();
    const std::string when = "Overlay/modals/defenceDialog/window/when";
    const std::string close = "Overlay/modals/defenceDialog/window/header/close";
    EXPECT_EQ(TextOf(when), Loc("event_alert_in") + ": " + MiscFunc::TimeToString(189));
    EXPECT_TRUE(Shown(close));
    Advance(60);
    EXPECT_EQ(TextOf(when), Loc("event_alert_in") + ": " + MiscFunc::TimeToString(129));
    Advance(300);  // past the event (the hour-long wait is the manager's test)
    EXPECT_EQ(TextOf(when), Loc("event_alert_now"));
    EXPECT_FALSE(Shown(close));
    EXPECT_LE(MiscFunc::GameTimeDifference(ev->time, Gm()->mainGameTime), 0);
    EXPECT_GE(MiscFunc::GameTimeDifference(ev->time, Gm()->mainGameTime), -1);
    EXPECT_EQ(EventManager::Instance()->listOfEvents.size(), 1u);
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/defenceDialog/window/buttons/fight"));
}

// The shield beside the plots: the dialog of a pending event, else when the next one comes, or
// that none is due before the events begin. Its note shows for a few seconds in the alert's place.
// While the first quests keep it locked it says which quest opens it, and opens nothing.
TEST_F(EventsViewsTest, TheEventsButtonAlwaysAnswers) {
    enum State { kLocked, kNoneYet, kBetween, kPending };
    for (State state : {kLocked, kNoneYet, kBetween, kPending}) {
        SCOPED_TRACE(state);
        OpenWithEvent(5000);  // beyond the alert's hour
        auto* em = EventManager::Instance();
        auto* eg = EventGenerator::Instance();
        auto* quests = QuestManager::Instance();
        ASSERT_NE(quests, nullptr);
        if (state == kLocked) {
            Advance(2);  // the first quest starts once the texts are read
            ASSERT_TRUE(quests->quest);
            ASSERT_TRUE(player::Tap(*engine, "MainScene/colony/ground/eventsAlert/eventsBt"));
            Frame();
            EXPECT_FALSE(em->defenceIsOpened);
            EXPECT_FALSE(Shown("MainScene/colony/ground/eventsAlert/alert"));
            auto* notice = dynamic_cast<engine::Text*>(engine->FindWidget("MainScene/topMessage/frame/line0"));
            ASSERT_NE(notice, nullptr);
            EXPECT_TRUE(Shown("MainScene/topMessage"));
            EXPECT_EQ(notice->text, quests->ButtonRequirement(QuestManager::EVENTS_BT));
            EXPECT_NE(notice->text.find(Loc("q3Name")), std::string::npos) << notice->text;
            continue;
        }
        quests->StartQuest(3);  // past the quest of the first attack: the button is open
        if (state != kPending) em->listOfEvents.clear();
        if (state == kBetween) {
            // The last event was fought ten seconds after its time: the next is made a margin
            // later and set its lead ahead.
            eg->isEnable = eg->eventsBtEnabled = true;
            eg->attackEventTime = Gm()->mainGameTime;
            eg->attackEventTime.AddSeconds(-10);
        }
        Frame();
        const std::string alert = "MainScene/colony/ground/eventsAlert/alert";
        EXPECT_FALSE(Shown(alert));
        ASSERT_TRUE(player::Tap(*engine, "MainScene/colony/ground/eventsAlert/eventsBt"));
        Frame();
        if (state == kPending) {
            EXPECT_TRUE(em->defenceIsOpened);
            EXPECT_TRUE(Shown("Overlay/modals/defenceDialog/window/header/close"));
            continue;
        }
        EXPECT_FALSE(em->defenceIsOpened);
        ASSERT_TRUE(Shown(alert));
        std::string expected = state == kNoneYet ? Loc("events_none_yet")
                                                 : Loc("events_next_in") + " " + MiscFunc::TimeToString(651);
        EXPECT_EQ(TextOf(alert + "/text"), expected);
        Advance(EventsAlertView::kNoteSeconds + 0.5);
        EXPECT_FALSE(Shown(alert));
    }
}

// A lost camp attack and a lost defence each have their own defeat texts.
TEST_F(EventsViewsTest, TheDefeatPanelTellsACampFromADefence) {
    for (bool camp : {true, false}) {
        SCOPED_TRACE(camp);
        auto ev = OpenWithEvent(-5);
        auto* em = EventManager::Instance();
        std::shared_ptr<Threat> threat = ev;
        if (camp) {
            auto attack = std::make_shared<Attack>();
            attack->ind = 2;
            threat = attack;
        }
        // Home from the fight: the colony screen opens again with no dialog up.
        em->defenceIsOpened = false;
        em->defenceEvent = nullptr;
        engine->Modals().Clear();
        auto* carrier = engine->ActiveScene()->Add<AttackTranslator>();
        carrier->threat = threat;
        carrier->isBack = true;
        carrier->takenDamage = 1;
        em->OnResultManualBattle(threat);
        Frame();
        const std::string panel = "Overlay/modals/failCanvas/window/";
        ASSERT_TRUE(Shown(panel + "message"));
        EXPECT_EQ(TextOf(panel + "title"), Loc(camp ? "camp_fail_title" : "fail_title"));
        EXPECT_EQ(TextOf(panel + "message"), Loc(camp ? "camp_fail_text" : "fail_text"));
        // The event still due after a camp comes next, behind the result of the fight.
        EXPECT_EQ(engine->Modals().WaitingNames(), camp ? std::vector<std::string>{"defenceDialog"} : std::vector<std::string>{});
        ASSERT_TRUE(player::Tap(*engine, panel + "ok"));
        Frame();
        EXPECT_FALSE(em->failShown);
        EXPECT_EQ(Shown("Overlay/modals/defenceDialog"), camp);
    }
}

TEST_F(EventsViewsTest, TheAlertOpensTheDefenceDialogWhichClosesWhileTheEventIsAhead) {
    auto ev = OpenWithEvent(900);
    ASSERT_TRUE(player::Tap(*engine, "MainScene/colony/ground/eventsAlert/alert"));
    Frame();
    auto* em = EventManager::Instance();
    EXPECT_TRUE(em->defenceIsOpened);
    auto* text = dynamic_cast<engine::Text*>(engine->FindWidget("Overlay/modals/defenceDialog/window/damage/value"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "-2");
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/defenceDialog/window/buttons/details"));
    Frame();
    // Wave 3 shows three pictures and hides the other five.
    EXPECT_TRUE(engine->FindWidget("Overlay/modals/enemyDialog/window/waves/content/wave2/pics/pic2")->visible);
    EXPECT_FALSE(engine->FindWidget("Overlay/modals/enemyDialog/window/waves/content/wave2/pics/pic3")->visible);
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/enemyDialog/window/header/close"));
    Frame();
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/defenceDialog/window/header/close"));
    Frame();
    EXPECT_FALSE(em->defenceIsOpened);
    EXPECT_EQ(engine->Modals().Count(), 0u);
}

TEST_F(EventsViewsTest, ADueEventKeepsItsDialogUntilTheFight) {
    auto ev = OpenWithEvent(1);
    Gm()->timeMove = 1;
    Advance(2);
    auto* em = EventManager::Instance();
    ASSERT_TRUE(em->defenceIsOpened);
    EXPECT_FALSE(engine->FindWidget("Overlay/modals/defenceDialog/window/header/close")->visible);
    // The back key closes it, and it opens again.
    engine->Input().backPressed = true;
    Frame();
    Frame();
    EXPECT_TRUE(engine->FindWidget("Overlay/modals/defenceDialog"));
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/defenceDialog/window/buttons/fight"));
    Advance(1);
    EXPECT_EQ(engine->ActiveSceneName(), EventManager::kBattleScene);
    ASSERT_TRUE(AttackTranslator::Instance());
    EXPECT_EQ(AttackTranslator::Instance()->threat, ev);
}

}  // namespace
