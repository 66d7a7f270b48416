#include "caves/cave_controller.h"

#include "platform/engine.h"

CaveController* CaveController::Instance() { return engine::Instance<CaveController>(); }

void CaveController::Awake() {}
void CaveController::Start() {}
nlohmann::ordered_json CaveController::Dump() const { return {{"ready", ready}}; }
void CaveController::StartCaveBattle(int work) { (void)InitCaveMineBattle(work); }
void CaveController::GenerateMineCaves() {}
ColonyResult CaveController::InitCaveMineBattle(int caveInd) { return StartCave(caveInd); }
ColonyResult CaveController::StartCave(int) { return ColonyResult::No("not built yet"); }
void CaveController::OnResultManualBattle(CaveTranslator&) {}
