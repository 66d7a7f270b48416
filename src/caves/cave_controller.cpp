#include "caves/cave_controller.h"

#include <algorithm>

#include "caves/cave_translator.h"
#include "characters/skill_manager.h"
#include "core/colony_startup.h"
#include "core/colony_state.h"
#include "core/top_message_manager.h"
#include "economy/boost_manager.h"
#include "economy/works.h"
#include "battle/units_manager.h"
#include "events/colony_navigation.h"
#include "events/event_generator.h"
#include "events/event_manager.h"
#include "persistence/save_load_logic.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "ui/localization_manager.h"
#include "ui/pictures.h"
#include "ui/sound_factory.h"

CaveController* CaveController::Instance() { return engine::Instance<CaveController>(); }

namespace {

void DestroyCaveTranslators() {
    for (engine::Behaviour* b : engine::E().FindObjectsWithTag(CaveTranslator::kTag)) b->Destroy();
}

uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The experience the colony takes from E earned below, with the experience boost's B percent:
// whole points of (B + 100) / 100 x E, in integers so 101 stays 101.
int BoostedExp(int earned) {
    auto* boosts = BoostManager::Instance();
    long long boost = boosts ? boosts->expBoost : 0;
    long long exp = (boost + 100) * static_cast<long long>(earned) / 100;
    return static_cast<int>(std::max(0LL, exp));
}

}  // namespace

void CaveController::Awake() {
    std::string error;
    mineCaves = caves::LoadCaves(error);
    if (!error.empty()) engine::Log::Error("Caves: " + error);
}

void CaveController::Start() {
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Caves, [this] { StartupBody(); });
}

void CaveController::StartupBody() {
    // A carrier that came back holds a result; one that never reached the cave holds none (the
    // cave screen did not run), so nothing of it is applied and the squad is simply home.
    if (auto* carrier = CaveTranslator::Instance()) {
        if (carrier->isBack) {
            OnResultManualBattle(*carrier);
        } else {
            engine::Log::Error("Caves: a carrier for cave " + std::to_string(carrier->workLvl) +
                               " that never came back from the cave; it is dropped with no result");
            DestroyCaveTranslators();
        }
    }
    GenerateMineCaves();
    ready = true;
}

void CaveController::GenerateMineCaves() {
    auto* units = UnitsManager::Instance();
    if (!units) {
        engine::Log::Error("Caves: no enemy catalogue on this screen; the caves have no waves");
        return;
    }
    // A stream of the caves' own, seeded by the moment and the draw: other waves each start, and
    // the rules' stream (the trader's offer, the chests, the events) stays where it was.
    const uint64_t draw = Mix(static_cast<uint64_t>(engine::E().Clock().Now().ticks) ^ Mix(++draws_));
    for (size_t k = 0; k < mineCaves.size(); ++k) {
        Cave& c = mineCaves[k];
        engine::Random rand(Mix(draw ^ static_cast<uint64_t>(k)));
        c.stack = EventGenerator::CustomStacksByPower(static_cast<float>(c.stratPower), static_cast<float>(c.powerDelta),
                                                      c.waveCount, units, rand);
    }
}

void CaveController::StartCaveBattle(int work) {
    ColonyResult r = InitCaveMineBattle(work);
    lastRefusal = r ? "" : r.reason;
    if (!r) engine::Log::Info("Caves: the cave of work " + std::to_string(work) + " is not entered: " + r.reason);
}

ColonyResult CaveController::InitCaveMineBattle(int caveInd) { return StartCave(caveInd); }

ColonyResult CaveController::StartCave(int caveInd) {
    if (caveInd < 1 || caveInd > static_cast<int>(mineCaves.size()))
        return ColonyResult::No("no cave guards work " + std::to_string(caveInd));
    if (leaving) return ColonyResult::No("the squad is already on its way to a cave");
    if (!ready) return ColonyResult::No("the caves are not ready yet");
    auto* pipeline = SaveLoadLogic::Instance();
    // Before the colony is loaded there is nothing to carry to the cave and back.
    if (pipeline && !pipeline->hasLoaded) return ColonyResult::No("the colony is not loaded yet");
    auto* gui = GUIController::Instance();
    auto* events = EventManager::Instance();
    if ((gui && gui->leaving) || (events && events->leaving))
        return ColonyResult::No("the colony is already on its way out");
    const Cave& cave = mineCaves[static_cast<size_t>(caveInd - 1)];
    if (cave.stack.empty() || static_cast<int>(cave.stack.size()) != cave.waveCount)
        return ColonyResult::No("the cave of work " + std::to_string(caveInd) + " has no waves");
    if (!engine::E().HasScene(caves::kCaveScene))
        return ColonyResult::No(std::string("there is no ") + caves::kCaveScene + " to go to");
    auto* scene = engine::E().ActiveScene();
    if (!scene) return ColonyResult::No("no screen to hold the carrier");

    leaving = true;
    loading = true;
    // The colony's own loading cover, as on the way to the level map; and no second way out.
    if (gui) {
        gui->leaving = true;
        gui->loadScreen = true;
        gui->healingDialog = false;
        gui->changed.Emit();
    }
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();

    DestroyCaveTranslators();
    auto* carrier = scene->Add<CaveTranslator>();
    if (auto* skills = SkillManager::Instance()) charStats = skills->GetCharDatas();
    carrier->PrepareAttackTranslatorToBattle(cave, AttackTranslator::BattleBonus{}, charStats, cave.startGold);
    carrier->workLvl = caveInd;

    // The cave is fought at normal speed, and the exit's waits need the clock running.
    engine::E().SetTimeScale(1);
    if (pipeline) {
        pipeline->OnLeaving.AddListener([](bool ok) {
            if (!ok) engine::Log::Error("Caves: the colony could not be captured for the way to the cave");
        });
        pipeline->LeaveMainScene(caves::kCaveScene, true);
    } else {
        engine::E().LoadScene(caves::kCaveScene);
    }
    return ColonyResult::Done();
}

void CaveController::OnResultManualBattle(CaveTranslator& carrier) {
    const int exp = BoostedExp(carrier.expGained);
    const int work = carrier.workLvl;
    const bool won = carrier.isWin;
    int granted = exp;
    if (won) {
        if (auto* works = Works::Instance()) {
            if (ColonyResult r = works->CompleteMineCave(work); !r)
                engine::Log::Error("Caves: a cleared cave that opens nothing: " + r.reason);
        }
    } else {
        granted = exp / 2;
    }
    if (granted > 0) {
        if (ColonyResult r = ColonyModel::Instance().GrantExp(granted); !r)
            engine::Log::Error("Caves: the cave's experience is not taken: " + r.reason);
    }
    lastResult = {work, won, granted};
    // The carrier goes before the save: the result is the colony's now, and a second reading of
    // the carrier would pay it twice.
    DestroyCaveTranslators();
    if (auto* notices = TopMessageManager::Instance())
        notices->StartMessage({Loc(won ? "cave_result_won" : "cave_result_lost"), pictures::ExpFigure(granted)});
    if (auto* state = ColonyState::Instance()) state->SaveNow();
}

nlohmann::ordered_json CaveController::Dump() const {
    nlohmann::ordered_json caveList = nlohmann::ordered_json::array();
    for (const Cave& c : mineCaves)
        caveList.push_back({{"waveCount", c.waveCount},
                            {"startGold", c.startGold},
                            {"stratPower", c.stratPower},
                            {"powerDelta", c.powerDelta},
                            {"stack", c.stack}});
    return {{"ready", ready},
            {"leaving", leaving},
            {"loading", loading},
            {"lastRefusal", lastRefusal},
            {"lastResult", {{"workLvl", lastResult.workLvl}, {"isWin", lastResult.isWin}, {"exp", lastResult.exp}}},
            {"mineCaves", caveList}};
}
