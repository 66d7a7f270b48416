// The threats on the colony screen, by taps: the alert opens the defence dialog, its details
// show the waves, the fight leaves for the battle; a due event's dialog stays.
#include "app/player_tap.h"
#include "battle/attack_translator.h"
#include "economy/colony_fixture.h"
#include "events/event_manager.h"

namespace {

class EventsViewsTest : public ColonyTest {
protected:
    std::shared_ptr<Event> OpenWithEvent(int seconds) {
        engine->RegisterScene(EventManager::kBattleScene, [](engine::Scene&) {});
        Open("MainScene");
        player::DismissFirstStartCards(*engine);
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
};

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
