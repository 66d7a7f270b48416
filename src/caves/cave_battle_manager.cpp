/*
 * Runs one cave expedition from the hand-over to the way home. Start takes the cave and coins from
 * the CaveTranslator, and SetUp waits for the catalogues, strips and dresses the three characters
 * and opens the first wave. From then on the battle engine reports kills and wave ends here, which
 * pay coins, carry health over and lead either to the next wave or to EndBattle. OnExitBattle
 * writes the outcome back into the translator and loads the main scene. The character records are
 * shared with the rest of the game, so their old contents are kept in before_ and put back in
 * OnDestroy.
 */
#include "caves/cave_battle_manager.h"

#include <algorithm>

#include "battle/battle_setup.h"
#include "battle/char_placer.h"
#include "battle/core_battle_manager.h"
#include "battle/units_manager.h"
#include "caves/cave_inventory_logic.h"
#include "caves/cave_market_logic.h"
#include "caves/cave_stash_logic.h"
#include "caves/cave_translator.h"
#include "characters/skill.h"
#include "items/armor_item_manager.h"
#include "items/colony_equipment.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

CaveBattleManager* CaveBattleManager::Instance() { return engine::Instance<CaveBattleManager>(); }

void CaveBattleManager::Awake() { tag = "CaveBattleManager"; }

// Only takes over what was handed in; whatever needs the unit, weapon and armour catalogues is
// left to SetUp, which can wait for them over several frames.
void CaveBattleManager::Start() {
    caveMarketLogic = CaveMarketLogic::Instance();
    caveInventoryLogic = CaveInventoryLogic::Instance();
    caveStashLogic = CaveStashLogic::Instance();
    caveTranslator = engine::E().FindObjectOfType<CaveTranslator>();
    if (caveTranslator) {
        cave = caveTranslator->cave;
        coinCount = caveTranslator->startCoins;
        // A screen left any other way than by the end panel counts as a loss with damage.
        caveTranslator->takenDamage = kStartDamage;
    }
    coreBattleManager = CoreBattleManager::Instance();
    if (coreBattleManager) coreBattleManager->battleManager = this;
    StartRoutine(SetUp());
}

void CaveBattleManager::OnDestroy() {
    // The records outlast the screen: a later colony battle must not fight with cave gear.
    for (Worn& w : before_) {
        // An entry is empty when ClearCharsItems never reached that character, as when the screen
        // closes before SetUp is through.
        if (!w.record) continue;
        w.record->weapon = w.weapon;
        w.record->armor = w.armor;
        w.record->activeSkill = w.activeSkill;
        w.record->passiveSkill = w.passiveSkill;
        w.record->statsBonus = w.statsBonus;
        // The pointer alone would not do: the bonus object is shared, so its figures are also set
        // back to the copy taken at the start.
        if (w.statsBonus) *w.statsBonus = w.bonus;
        w.record->sprite = w.sprite;
        w.record = nullptr;
    }
    // A screen closed with the menu open would otherwise leave the placer deaf to touches.
    if (auto* placer = CharPlacer::Instance()) placer->touchesBlocked = false;
}

int CaveBattleManager::CurrentWave() const { return caveTranslator ? caveTranslator->currentWave : 0; }

std::string CaveBattleManager::WaveLabel() const {
    // Until SetUp is through the bare index is shown; afterwards it counts from one, so index 0 of
    // 5 waves reads "1/5" after the word.
    if (!ready_) return Loc("wave") + std::to_string(CurrentWave());
    if (WaveCount() <= 0) return "";  // nothing was handed over to fight
    return Loc("wave") + " " + std::to_string(CurrentWave() + 1) + "/" + std::to_string(WaveCount());
}

engine::Routine CaveBattleManager::SetUp() {
    co_await engine::WaitForSecondsRealtime(0.1);
    // The catalogues build when they start.
    for (;;) {
        auto* units = UnitsManager::Instance();
        auto* weapons = WeaponItemsManager::Instance();
        auto* armors = ArmorItemManager::Instance();
        // Units are required, so this waits for as long as their manager is absent or unbuilt. A
        // weapon or armour manager may be absent, but one that exists has to be built first.
        if (units && units->IsBuilt() && (!weapons || weapons->IsBuilt()) && (!armors || armors->IsBuilt())) break;
        co_await engine::NextFrame();
    }
    // InitWave indexes the stack unchecked, so a cave of 5 waves with only 4 drawn is refused
    // here; more drawn than needed is fine.
    bool wavesMissing = cave.stack.empty() || cave.waveCount <= 0 ||
                        static_cast<int>(cave.stack.size()) < cave.waveCount;
    if (!caveTranslator || wavesMissing) {
        // Nothing to fight: say so and let the player go home with nothing changed.
        startError = !caveTranslator ? "no cave was handed to the cave battle"
                                     : "the cave has " + std::to_string(cave.stack.size()) + " waves drawn of " +
                                           std::to_string(cave.waveCount);
        engine::Log::Error("Cave: " + startError);
        ready_ = true;
        // startError has to be set before this call, as EndBattle reads it to withhold both ad
        // buttons.
        EndBattle(false, 0);
        // Start has already charged kStartDamage; it is taken back because no fight took place.
        if (caveTranslator) caveTranslator->takenDamage = 0;
        co_return;
    }
    currentHp = {1, 1, 1};
    // Keeps the index inside the stack: with 5 waves a handed-over 7 becomes 4, the last one.
    caveTranslator->currentWave = std::clamp(caveTranslator->currentWave, 0, WaveCount() - 1);
    // Must come before GiveCharacters: the snapshot taken here has to hold the skills, sprite and
    // bonuses which that call overwrites.
    ClearCharsItems();
    GiveCharacters();
    ready_ = true;
    if (caveMarketLogic) caveMarketLogic->GenerateItems();
    changed.Emit();
    // Looked up again, since the manager may not have existed yet when Start ran.
    coreBattleManager = CoreBattleManager::Instance();
    if (!coreBattleManager) co_return;
    coreBattleManager->battleManager = this;
    coreBattleManager->CreateBattleGround();
    InitWave();
}

void CaveBattleManager::ClearCharsItems() {
    auto* units = UnitsManager::Instance();
    if (!units) return;
    auto* weapons = WeaponItemsManager::Instance();
    auto* armors = ArmorItemManager::Instance();
    WeaponPtr bare = weapons ? weapons->FindWeaponById(ItemCodes::kBareHands) : nullptr;
    ArmorPtr none = armors ? armors->FindToolById(ItemCodes::kNoArmor) : nullptr;
    for (int c = 0; c < 3; ++c) {
        UnitPtr rec = units->FindUnitById(100 + c);
        // The record's own id is compared too, so a lookup that answers with some other record
        // never gets changed.
        if (!rec || rec->ind != 100 + c) continue;
        Worn& w = before_[static_cast<size_t>(c)];
        // Only the first call takes the snapshot; a second one would save the bare hands as the
        // character's real kit, and OnDestroy would then put those back.
        if (!w.record) {
            w = {rec,         rec->weapon, rec->armor, rec->activeSkill, rec->passiveSkill,
                 rec->statsBonus, rec->statsBonus ? *rec->statsBonus : StatsBonus{}, rec->sprite};
        }
        // The catalogue's records themselves: the battle engine and the inventory tell them by code.
        rec->weapon = bare ? HeldWeapon(bare) : HeldWeapon();
        rec->armor = none ? HeldArmor(none) : HeldArmor();
    }
}

// Dresses the stripped characters with the skills and sprites the translator carries. An empty
// charSprite leaves the record's own sprite in place.
void CaveBattleManager::GiveCharacters() {
    auto* units = UnitsManager::Instance();
    if (!units || !caveTranslator) return;
    SkillCatalogue skills = SkillCatalogue::Load();
    ColonyEquipment* colony = ColonyEquipment::Find();
    for (int c = 0; c < 3; ++c) {
        UnitPtr rec = units->FindUnitById(100 + c);
        if (!rec || rec->ind != 100 + c) continue;
        const CharacterStatsData& stats = caveTranslator->charStats[static_cast<size_t>(c)];
        GiveChosenSkills(*rec, stats, skills, c);
        if (!stats.charSprite.empty()) rec->sprite = stats.charSprite;
        // The class and the colony's bonuses come along; the colony's kit does not. A record of
        // its own so that putting back the old one leaves the colony's figures as they were.
        rec->statsBonus = std::make_shared<StatsBonus>();
        // The figures are assigned into the new object, so later changes to them do not reach the
        // colony's equipment. A character with nothing set there keeps a default bonus.
        if (colony && colony->worn[static_cast<size_t>(c)].set) *rec->statsBonus = colony->worn[static_cast<size_t>(c)].bonus;
    }
    // The placer holds sprites of its own, so it is given the same ones to match the records.
    if (auto* placer = CharPlacer::Instance())
        for (int c = 0; c < 3; ++c)
            if (const auto& s = caveTranslator->charStats[static_cast<size_t>(c)].charSprite; !s.empty())
                placer->charSprites[static_cast<size_t>(c)] = s;
}

// Opens the wave CurrentWave() points at, so the index must be moved on before the call. Placement
// comes last because it works on the battle InitBattle has just set up.
void CaveBattleManager::InitWave() {
    if (!coreBattleManager) return;
    // Never a wall in a cave.
    coreBattleManager->InitBattle(cave.stack[static_cast<size_t>(CurrentWave())], false, 0, false);
    waveShown = true;
    changed.Emit();
    Place();
}

void CaveBattleManager::Place() {
    if (!autoPlace) return;
    if (auto* placer = CharPlacer::Instance(); placer && coreBattleManager && coreBattleManager->usePlacer)
        placer->OnRandomClick();
}

// Settles a finished wave. Coming from health {1, 0.5, 0}, results of {0.4, 0, 1} leave {0.4, 0,
// 0}: whoever was already at 0 stays there whatever the engine reports. A call after the end is
// ignored, so no wave pays once the expedition is over.
void CaveBattleManager::OnWaveEnd(bool isWin, std::array<float, 3> healths) {
    if (ended) return;
    waveShown = false;
    // No recovery: each character goes on with what the wave left it; a fallen one stays out.
    for (size_t c = 0; c < 3; ++c) currentHp[c] = currentHp[c] <= 0 ? 0 : std::clamp(healths[c], 0.f, 1.f);
    // Paid before the result is looked at, so a lost wave earns its coins too.
    Earn(WaveCoins(CurrentWave()));
    int exp = coreBattleManager ? coreBattleManager->expGained : 0;
    if (!isWin) {
        EndBattle(false, exp);
        return;
    }
    // The index counts from zero: in a cave of 5 waves, index 4 gives 5 >= 5 and the cave is won.
    if (CurrentWave() + 1 >= WaveCount()) {
        EndBattle(true, exp);
        return;
    }
    wavePassedText = Loc("wave_passed") + " " + std::to_string(CurrentWave() + 1);
    ++wavePassedPlays;
    // The engine is still inside its tick: the next wave is set up on the next frame.
    StartRoutine(NextWaveLater());
}

engine::Routine CaveBattleManager::NextWaveLater() {
    co_await engine::NextFrame();
    OnNewWave();
}

// Runs a frame after OnWaveEnd, so the end of the battle and the wave limit are checked once more
// before anything is moved on.
void CaveBattleManager::OnNewWave() {
    if (!coreBattleManager || !caveTranslator || ended) return;
    if (CurrentWave() + 1 >= WaveCount()) return;
    // The market is restocked while CurrentWave() still names the wave just passed; moving this
    // below the increment would change the wave seen during the restock.
    if (caveMarketLogic) caveMarketLogic->GenerateItems();
    caveTranslator->currentWave += 1;
    caveTranslator->newWave = true;
    // The old wave is cleared before InitWave sets up the new one on the same battle manager.
    coreBattleManager->ClearBattle(false);
    InitWave();
}

// Pays for a kill by the power cost in the unit's catalogue record; an id without a record of its
// own pays nothing.
void CaveBattleManager::OnUnitKilled(int unitId) {
    auto* units = UnitsManager::Instance();
    UnitPtr rec = units ? units->FindUnitById(unitId) : nullptr;
    if (!rec || rec->ind != unitId) return;
    Earn(KillCoins(rec->powerCost));
}

// Fixes the result for the end panel without leaving the screen; OnExitBattle does that later. The
// doubling is offered only for a win that brought experience, the damage waiver only for a loss,
// and neither when the battle could not start.
void CaveBattleManager::EndBattle(bool isWin, int exp) {
    if (auto* s = SoundFactory::Instance()) {
        s->StopBattleSound();
        isWin ? s->InvokeWinSound() : s->InvokeLoseSound();
    }
    // Closing the menu also lifts the block on the placer, which would otherwise outlast the
    // fight.
    if (inMenu) OnCloseCaveUIClick();
    win = isWin;
    expGained = exp;
    ended = true;
    ++endRevision;
    rewardDoubled = false;
    adPaid_ = false;
    bool fought = startError.empty();
    doubleExpBtShown = fought && isWin && exp > 0;
    noDamageBtShown = fought && !isWin;
    changed.Emit();
}

// Only shows the ad; the reward waits for OnAdEnded. The button that belongs to the result must
// still be on offer.
void CaveBattleManager::OnExitBattleClickRewarded() {
    if (!ended || adPaid_ || loading) return;
    if (!(win ? doubleExpBtShown : noDamageBtShown)) return;
    if (auto* ad = engine::Instance<IExpAd>()) ad->ShowAd();
}

// Pays the ad's reward once per ending, with adPaid_ as the latch. After a win 40 experience
// becomes 80 and the panel stays open; after a loss the damage is waived and the screen is left at
// once.
void CaveBattleManager::OnAdEnded() {
    if (!ended || adPaid_ || !caveTranslator || loading) return;
    adPaid_ = true;
    if (win) {
        expGained *= 2;
        rewardDoubled = true;
        doubleExpBtShown = false;
        changed.Emit();
    } else {
        caveTranslator->takenDamage = 0;
        noDamageBtShown = false;
        OnExitBattle(false);
    }
}

void CaveBattleManager::OnExitBattleClick() { OnExitBattle(false); }

// The loading flag lets only the first call through, so repeated clicks cannot start a second
// scene load. The translator is filled before the load is asked for, as it carries the result to
// the next scene.
void CaveBattleManager::OnExitBattle(bool) {
    if (loading) return;
    loading = true;
    if (caveTranslator) {
        caveTranslator->isWin = win;
        caveTranslator->isBack = true;
        caveTranslator->expGained = expGained;
        caveTranslator->currentHp = currentHp;
    }
    changed.Emit();
    engine::E().LoadSceneAsync("MainScene");
}

// The menu belongs to the placement phase: once the placer has closed, it can no longer be opened.
bool CaveBattleManager::MenuAvailable() const {
    auto* placer = CharPlacer::Instance();
    return ready_ && !ended && !loading && placer && placer->IsOpen();
}

void CaveBattleManager::BlockPlacement(bool blocked) {
    if (auto* placer = CharPlacer::Instance()) {
        placer->touchesBlocked = blocked;
        // A drag or a tap-chosen character under the menu is dropped, not carried past it.
        if (blocked && placer->charMoved >= 0) placer->EndDrag(-1, false, false);
        if (blocked) placer->tapChosen = -1;
    }
}

void CaveBattleManager::OnOpenCaveUIClick() {
    if (inMenu || !MenuAvailable()) return;
    inMenu = true;
    BlockPlacement(true);
    if (auto* s = SoundFactory::Instance()) s->InvokeClickSound();
    changed.Emit();
}

void CaveBattleManager::OnCloseCaveUIClick() {
    if (!inMenu) return;
    inMenu = false;
    BlockPlacement(false);
    changed.Emit();
}

// Expects SetHealth to have raised the health already, because the placer is started anew from the
// whole currentHp array. The wall effect is switched off again to match a battle without a wall.
void CaveBattleManager::OnResurect() {
    // The revived character needs a cell: the placement opens again with the new health.
    if (auto* placer = CharPlacer::Instance(); placer && !ended && ready_) {
        placer->Init(currentHp, 0);
        if (coreBattleManager) placer->SetWallEffect(false, coreBattleManager->xBattleGround);
    }
    changed.Emit();
}

// Takes the whole price or nothing: with 12 coins a price of 12 leaves 0, while 13 is refused and
// leaves the 12 untouched. A price of zero goes through.
ColonyResult CaveBattleManager::Pay(int price) {
    if (price < 0) return ColonyResult::No("a price below zero");
    if (coinCount < price) return ColonyResult::No("not enough cave coins");
    coinCount -= price;
    changed.Emit();
    return ColonyResult::Done();
}

void CaveBattleManager::Earn(int coins) {
    if (coins <= 0) return;
    coinCount += coins;
    changed.Emit();
}

// The range test is written as a negation so that NaN, which fails both comparisons, is refused as
// well. Refusals leave the health as it was.
ColonyResult CaveBattleManager::SetHealth(int c, float fraction) {
    if (c < 0 || c > 2) return ColonyResult::No("no such character");
    // A sum of tenths may land a hair past 1: that is full health, anything further a mistake.
    if (!(fraction >= 0 && fraction <= 1.001f)) return ColonyResult::No("a health fraction outside 0..1");
    fraction = std::min(fraction, 1.f);
    auto i = static_cast<size_t>(c);
    // Has to be read before the new value is stored, or a revival from 0 would pass for ordinary
    // healing below.
    bool wasOut = currentHp[i] <= 0;
    currentHp[i] = fraction;
    // The placement's bars show the health bought at once; a revival reopens it (OnResurect).
    if (auto* placer = CharPlacer::Instance(); placer && placer->IsOpen() && !wasOut && fraction > 0)
        placer->currentHp[i] = fraction;
    changed.Emit();
    return ColonyResult::Done();
}

nlohmann::ordered_json CaveBattleManager::Dump() const {
    nlohmann::ordered_json j;
    j["ready"] = ready_;
    j["workLvl"] = caveTranslator ? caveTranslator->workLvl : 0;
    // Counted from one, as on the label, so it already reads 1 when there is no translator.
    j["currentWave"] = CurrentWave() + 1;
    j["waveCount"] = WaveCount();
    j["coinCount"] = coinCount;
    j["currentHp"] = currentHp;
    j["inMenu"] = inMenu;
    j["win"] = win;
    j["ended"] = ended;
    j["expGained"] = expGained;
    j["takenDamage"] = caveTranslator ? caveTranslator->takenDamage : 0;
    j["doubleExpBtShown"] = doubleExpBtShown;
    j["noDamageBtShown"] = noDamageBtShown;
    j["rewardDoubled"] = rewardDoubled;
    if (!startError.empty()) j["startError"] = startError;
    return j;
}
