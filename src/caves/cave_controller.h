#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "caves/cave.h"
#include "characters/character_stats_data.h"
#include "core/colony_model.h"
#include "economy/colony_links.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

class CaveTranslator;

// The colony's caves: their waves, drawn at every colony start, the departure of the three
// characters into one of them, and the result when they come back (the work it guards opened,
// the colony's experience). No widget: the works view calls StartCaveBattle, the loading cover
// reads `loading`.
class CaveController : public engine::Behaviour, public ICaveBattles {
public:
    static CaveController* Instance();

    bool loading = false;  // the loading overlay, from the departure to the screen change
    bool leaving = false;  // a departure is under way: a second one is refused
    std::array<CharacterStatsData, 3> charStats{};
    std::vector<Cave> mineCaves;  // entry k - 1 guards mine work k
    bool ready = false;           // the waves are drawn (the start-up step has run)
    std::string lastRefusal;      // why the last departure was refused, empty when it went
    // The last result taken on this screen: which cave, cleared or not, the experience added.
    struct Result {
        int workLvl = 0;
        bool isWin = false;
        int exp = 0;
    } lastResult;

    void Awake() override;
    void Start() override;
    nlohmann::ordered_json Dump() const override;

    // ---- ICaveBattles: the cave button of mine work `work` (1..5) ----
    void StartCaveBattle(int work) override;

    void GenerateMineCaves();
    // Checks, then leaves for the cave of mine work caveInd (1..5); says why not.
    ColonyResult InitCaveMineBattle(int caveInd);
    ColonyResult StartCave(int caveInd);
    // The result the hand-over brought back: the cave cleared, the experience (halved on a loss).
    void OnResultManualBattle(CaveTranslator& carrier);

private:
    // The start-up step: a result brought back, then the caves' waves drawn.
    void StartupBody();
    engine::Connection startupStep_;
    uint64_t draws_ = 0;
};
