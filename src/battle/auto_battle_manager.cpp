/*
 * Runs a battle from hand-over to exit. Start launches SetUp, which waits for the catalogues,
 * reads the threat and fits out the characters before the first wave starts on the core battle
 * manager. A wave's result comes in through OnWaveEnd, which either queues OnNewWave for the next
 * frame or calls EndBattle. From the end panel a restart goes back to the first wave, an advert
 * pays through OnAdEnded, and OnExitBattle writes the result and loads the colony. Wave number,
 * restart and damage live in the AttackTranslator, while health and the panel's flags live here.
 */
#include "battle/auto_battle_manager.h"

#include <algorithm>

#include "battle/attack_translator.h"
#include "battle/battle_setup.h"
#include "battle/char_placer.h"
#include "battle/core_battle_manager.h"
#include "battle/units_manager.h"
#include "characters/skill.h"
#include "characters/skill_manager.h"
#include "core/threat.h"
#include "items/colony_equipment.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "quests/reward.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

AutoBattleManager* AutoBattleManager::Instance() { return engine::Instance<AutoBattleManager>(); }

namespace {
// The first counter of a resource reward that pays something, or -1.
int FirstPaidResource(const ResourseReward& r) {
    if (!r.resCounts) return -1;
    for (size_t i = 0; i < r.resCounts->size(); ++i)
        if ((*r.resCounts)[i] != 0) return static_cast<int>(i);
    return -1;
}
}  // namespace

void AutoBattleManager::Awake() { tag = "AutoBattleManager"; }

void AutoBattleManager::Start() {
    attackTranslator = AttackTranslator::Instance();
    if (attackTranslator) hpRegen = attackTranslator->hpRecovery;
    coreBattleManager = CoreBattleManager::Instance();
    if (coreBattleManager) coreBattleManager->battleManager = this;
    StartRoutine(SetUp());
}

int AutoBattleManager::CurrentWave() const { return attackTranslator ? attackTranslator->currentWave : 0; }

int AutoBattleManager::WaveCount() const { return threat ? static_cast<int>(threat->stack.size()) : 0; }

std::string AutoBattleManager::WaveLabel() const { return Loc("wave") + " " + std::to_string(CurrentWave() + 1); }

engine::Routine AutoBattleManager::SetUp() {
    co_await engine::WaitForSecondsRealtime(0.1);
    // The catalogues build when they start.
    for (;;) {
        // Units must be present and built; a weapons manager is waited for only if one exists.
        // Both are looked up again every frame, since either may appear late.
        auto* units = UnitsManager::Instance();
        auto* weapons = WeaponItemsManager::Instance();
        if (units && units->IsBuilt() && (!weapons || weapons->IsBuilt())) break;
        co_await engine::NextFrame();
    }
    if (!attackTranslator || !attackTranslator->threat || attackTranslator->threat->stack.empty()) {
        // Nothing to fight: say so and let the player go home with nothing changed.
        startError = "no threat was handed to the battle";
        engine::Log::Error("Battle: " + startError);
        // The member threat is still null here, so EndBattle offers neither a restart nor the
        // no-damage advert.
        EndBattle(false, 0);
        if (attackTranslator) attackTranslator->takenDamage = 0;
        co_return;
    }
    currentHp = {1, 1, 1};
    hpRegen = attackTranslator->hpRecovery;
    threat = attackTranslator->threat;
    // The damage for the colony is fixed before the fight: power 100 gives 14. After a loss, a
    // finished advert sets it to 0.
    attackTranslator->takenDamage = threat->power / 7;
    // WaveCount reads threat, so threat must be assigned first. The empty stack was refused above,
    // which keeps the upper bound at 0 or more, as std::clamp requires. With three waves a stored
    // 5 becomes 2.
    attackTranslator->currentWave = std::clamp(attackTranslator->currentWave, 0, WaveCount() - 1);
    GiveCharacters();
    coreBattleManager = CoreBattleManager::Instance();
    if (!coreBattleManager) co_return;
    coreBattleManager->battleManager = this;
    coreBattleManager->CreateBattleGround();
    ready_ = true;
    InitFirstWave();
}

// Runs once per battle, before the first wave; a restart does not repeat it. Relies on SetUp
// having checked attackTranslator.
void AutoBattleManager::GiveCharacters() {
    auto* units = UnitsManager::Instance();
    if (!units) return;
    SkillCatalogue skills = SkillCatalogue::Load();
    ColonyEquipment* colony = ColonyEquipment::Find();
    for (int c = 0; c < 3; ++c) {
        UnitPtr rec = units->FindUnitById(100 + c);
        // The three characters have the ids 100 to 102; a record with another ind is left
        // untouched.
        if (!rec || rec->ind != 100 + c) continue;
        const CharacterStatsData& stats = attackTranslator->charStats[static_cast<size_t>(c)];
        GiveChosenSkills(*rec, stats, skills, c);
        if (!stats.charSprite.empty()) rec->sprite = stats.charSprite;
        if (colony && colony->worn[static_cast<size_t>(c)].set) WearColonyKit(*rec, colony->worn[static_cast<size_t>(c)]);
    }
    if (auto* placer = CharPlacer::Instance())
        for (int c = 0; c < 3; ++c)
            if (const auto& s = attackTranslator->charStats[static_cast<size_t>(c)].charSprite; !s.empty())
                placer->charSprites[static_cast<size_t>(c)] = s;
}

void AutoBattleManager::InitFirstWave() {
    if (!coreBattleManager || !threat) return;
    // Only an event is fought behind the colony's wall.
    bool allowWall = threat->type == Threat::ThreatType::EVENT;
    const auto& stack = threat->stack[static_cast<size_t>(CurrentWave())];
    coreBattleManager->InitBattle(stack, false, attackTranslator->wallLvl, allowWall);
    OnWaveStarted();
    Place();
}

void AutoBattleManager::Place() {
    if (!autoPlace) return;
    if (auto* placer = CharPlacer::Instance(); placer && coreBattleManager && coreBattleManager->usePlacer)
        placer->OnRandomClick();
}

// A health of 0 is kept from the earlier wave: {1, 0, 0.5} with new healths {0.4, 1, 0} becomes
// {0.4, 0, 0}. A loss ends the battle at once, and so does passing the last wave.
void AutoBattleManager::OnWaveEnd(bool isWin, std::array<float, 3> healths) {
    if (ended) return;  // the battle is over; only a restart starts another wave
    waveShown = false;
    // A character who fell stays out for the rest of the battle.
    for (size_t c = 0; c < 3; ++c) currentHp[c] = currentHp[c] == 0 ? 0 : healths[c];
    if (!isWin) {
        EndBattle(false, coreBattleManager ? coreBattleManager->expGained : 0);
        return;
    }
    if (CurrentWave() + 1 >= WaveCount()) {
        EndBattle(true, coreBattleManager ? coreBattleManager->expGained : 0);
        return;
    }
    wavePassedText = Loc("wave_passed") + " " + std::to_string(CurrentWave() + 1);
    ++wavePassedPlays;
    // The engine is still inside its tick: the next wave is set up on the next frame.
    StartRoutine(NextWaveLater());
}

engine::Routine AutoBattleManager::NextWaveLater() {
    co_await engine::NextFrame();
    OnNewWave();
}

void AutoBattleManager::OnNewWave() {
    if (!coreBattleManager || !threat || !attackTranslator) return;
    if (CurrentWave() + 1 >= WaveCount()) return;
    // Raised before InitBattle, because CurrentWave picks the stack from it. The check above keeps
    // the index in range.
    attackTranslator->currentWave += 1;
    attackTranslator->newWave = true;
    coreBattleManager->ClearBattle(false);
    // Later waves get no wall, even in an event: level 0 and false.
    coreBattleManager->InitBattle(threat->stack[static_cast<size_t>(CurrentWave())], false, 0, false);
    OnWaveStarted();
    Place();
}

void AutoBattleManager::EndBattle(bool isWin, int exp) {
    if (auto* s = SoundFactory::Instance()) {
        s->StopBattleSound();
        isWin ? s->InvokeWinSound() : s->InvokeLoseSound();
    }
    win = isWin;
    expGained = exp;
    ended = true;
    ++endRevision;
    rewardDoubled = false;
    adPaid_ = false;
    // OnRestart clears the restart flag, so a hand-over allows one. A loss offers the restart
    // while it is left and the no-damage advert after that; a win offers the reward advert.
    bool restartLeft = attackTranslator && attackTranslator->restart && threat;
    rewardBtShown = isWin;
    restartBtShown = !isWin && restartLeft;
    noDamageBtShown = !isWin && !restartLeft && threat;
}

void AutoBattleManager::OnRestart() {
    if (!ended || win || !attackTranslator || !attackTranslator->restart || !coreBattleManager) return;
    wavePassedText.clear();
    rewardBtShown = true;
    restartBtShown = false;
    ended = false;
    // Full health also brings back characters who fell, whose 0 OnWaveEnd would otherwise keep.
    currentHp = {1, 1, 1};
    attackTranslator->restart = false;
    attackTranslator->currentWave = 0;
    attackTranslator->newWave = false;
    coreBattleManager->ClearBattle(true);
    InitFirstWave();
}

// Only shows the advert; the reward is paid when OnAdEnded is called. With no IExpAd present the
// click does nothing.
void AutoBattleManager::OnExitBattleClickRewarded() {
    if (!ended || adPaid_) return;
    if (auto* ad = engine::Instance<IExpAd>()) ad->ShowAd();
}

void AutoBattleManager::OnAdEnded() {
    if (!ended || adPaid_ || !attackTranslator) return;
    // Set before paying, so a second call cannot double the reward again.
    adPaid_ = true;
    if (win) {
        attackTranslator->addChest = true;
        expGained *= 2;
        if (threat && threat->reward) {
            // The doubling changes the reward inside the threat, which the hand-over shares, so it
            // travels home with it. Counts {0, 50, 20} become {0, 100, 20}.
            if (auto* res = dynamic_cast<ResourseReward*>(threat->reward.get())) {
                int i = FirstPaidResource(*res);
                if (i >= 0) (*res->resCounts)[static_cast<size_t>(i)] *= 2;
            } else if (auto* xp = dynamic_cast<ExpReward*>(threat->reward.get())) {
                xp->expCount *= 2;
            }
        }
        rewardDoubled = true;
        rewardBtShown = false;
    } else {
        // A loss leaves for the colony at once, while a win keeps the panel open with the doubled
        // numbers.
        attackTranslator->takenDamage = 0;
        OnExitBattle(false);
    }
}

void AutoBattleManager::OnExitBattleClick() {
    if (loading) return;
    if (auto* ads = engine::Instance<IBattleInterstitial>()) {
        // The callback may run after this object is gone, so it looks the manager up again instead
        // of capturing this.
        ads->ShowListAd([] {
            if (auto* m = AutoBattleManager::Instance()) m->OnExitBattle(false);
        });
        return;
    }
    OnExitBattle(false);
}

void AutoBattleManager::OnExitBattle(bool) {
    if (loading) return;
    // Set first, so that a click and an advert's callback together load the scene once.
    loading = true;
    if (auto* banner = engine::Instance<IBattleBanner>()) banner->HideAd();
    if (attackTranslator) {
        attackTranslator->isWin = win;
        attackTranslator->isBack = true;
        attackTranslator->expGained = expGained;
    }
    engine::E().LoadSceneAsync("MainScene");
}

nlohmann::ordered_json AutoBattleManager::Dump() const {
    nlohmann::ordered_json j;
    j["ready"] = ready_;
    j["currentWave"] = CurrentWave() + 1;
    j["waveCount"] = WaveCount();
    j["win"] = win;
    j["ended"] = ended;
    j["expGained"] = expGained;
    j["currentHp"] = currentHp;
    j["hpRegen"] = hpRegen;
    j["restart"] = attackTranslator ? attackTranslator->restart : false;
    j["takenDamage"] = attackTranslator ? attackTranslator->takenDamage : 0;
    j["rewardBtShown"] = rewardBtShown;
    j["restartBtShown"] = restartBtShown;
    j["noDamageBtShown"] = noDamageBtShown;
    j["rewardDoubled"] = rewardDoubled;
    if (!startError.empty()) j["startError"] = startError;
    return j;
}
