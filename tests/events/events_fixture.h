#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/colony_managers.h"
#include "battle/attack_translator.h"
#include "battle/units_manager.h"
#include "core/colony_state.h"
#include "core/counting_state.h"
#include "core/game_manager.h"
#include "economy/boost_manager.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/resourses_manager.h"
#include "events/event_generator.h"
#include "events/event_manager.h"
#include "events/level_generator.h"
#include "platform/engine_fixture.h"
#include "quests/reward_manager.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

// The threats' managers with the colony around them, without widgets, on the virtual clock.
class EventsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene("Threats", [](engine::Scene& s) {
            s.Add<CountingState>();
            ColonyManagers::Add(s, ColonyManagers::kColony | ColonyManagers::kBoosts | ColonyManagers::kThreats);
        });
        errorSink = engine::Log::SetSink([this](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        });
    }
    void TearDown() override {
        engine::Log::SetSink(errorSink);
        EngineTest::TearDown();
    }
    void Open() {
        engine->LoadScene("Threats");
        Frame();
        Frame();  // the screen's objects start, and the colony's start-up runs
        // The colony clock ticks every second from its start; half a second on, the tests'
        // whole-second advances never end on a tick.
        Advance(0.5);
    }
    // An event `seconds` ahead of the colony's clock, with one wave of one zombie.
    std::shared_ptr<Event> AddEvent(int seconds, int power = 4) {
        auto ev = std::make_shared<Event>();
        ev->time = Gm()->mainGameTime;
        ev->time.AddSeconds(seconds);
        ev->power = power;
        ev->essenceCount = 2;
        ev->stack = {{0}, {0}, {0}, {0}};
        Em()->listOfEvents.push_back(ev);
        return ev;
    }
    bool Logged(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    GameManager* Gm() { return GameManager::Instance(); }
    EventManager* Em() { return EventManager::Instance(); }
    EventGenerator* Eg() { return EventGenerator::Instance(); }
    LevelGenerator* Lg() { return LevelGenerator::Instance(); }
    UnitsManager* Units() { return UnitsManager::Instance(); }
    ResoursesManager* Res() { return ResoursesManager::Instance(); }
    CountingState* State() { return engine->FindObjectOfType<CountingState>(); }

    std::vector<std::string> errors;
    engine::Log::Sink errorSink;
};
