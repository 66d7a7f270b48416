/*
 * Runs the level map: takes the level list from UnitsManager, keeps the position of the draggable
 * row, shows the chosen level and leaves for the battle or the main scene. Drags, taps and the
 * snap act on firstBtX, from which CenteredIndex derives the level in the middle, while
 * OnLevelChoosed fills everything shown for the chosen one. Start needs an AttackTranslator and at
 * least one level; otherwise it sets problem and neither builds the row nor starts the clock. The
 * two revision counters mark rebuilt data for the view, and leaving_ lets a single exit through.
 */
#include "events/level_scene_logic.h"

#include <algorithm>
#include <cmath>

#include "battle/attack_translator.h"
#include "battle/unit_info.h"
#include "battle/units_manager.h"
#include "core/practice_logic.h"
#include "core/threat.h"
#include "events/level_map_controls.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "quests/reward.h"
#include "ui/localization_manager.h"
#include "ui/settings_manager.h"
#include "ui/sound_factory.h"

using namespace engine;

LevelSceneLogic* LevelSceneLogic::Instance() { return engine::Instance<LevelSceneLogic>(); }

// Without a UnitsManager the earlier values stay. The initial -1 for lastCompletedLvl means
// nothing is won, which makes index 0 the next level to win.
void LevelSceneLogic::ReadProgress() {
    if (UnitsManager* units = UnitsManager::Instance()) {
        lastCompletedLvl = units->lastCompletedLvl;
        colonyHealth = units->colonyHealth;
    }
}

void LevelSceneLogic::Start() {
    // The row's snap and its rebuild run on game time, whatever the colony left the clock at.
    E().SetTimeScale(1);
    UnitsManager* units = UnitsManager::Instance();
    attacks1.clear();
    if (units)
        for (const auto& level : units->levels) {
            // The size is tested before the push, so the list can reach 200 entries, indices 0 to
            // 199. Ending at a gap instead of skipping it keeps vector index and level index
            // equal.
            if (!level || static_cast<int>(attacks1.size()) > kLastIndex) break;  // the list ends at the first gap
            attacks1.push_back(level);
        }
    // The Attack objects are shared with UnitsManager, so the index written here is seen there
    // too.
    for (size_t i = 0; i < attacks1.size(); ++i) attacks1[i]->ind = static_cast<int>(i);
    ReadProgress();

    if (auto* settings = SettingsManager::Instance()) {
        attackScenePractice = settings->settingsState.attackScenePractice;
        practiceMode = settings->settingsState.practiceMode;
        if (auto* music = E().FindObjectOfType<AudioController>()) {
            // The scale is stored as well as applied: a music volume of 0.5 plays here at 0.1.
            music->musicScale = 0.2f;
            music->SetVolume(settings->settingsState.musicVolume * music->musicScale);
        }
    }

    // Without levels or a carrier the map has nothing to send the colony into: say so and
    // leave only the way back.
    if (!AttackTranslator::Instance()) problem = "level_map_no_carrier";
    else if (attacks1.empty()) problem = "level_map_no_levels";
    // OnLevelChoosed keeps attackEnabled false while problem is set, and OnBackClick does not look
    // at problem, so the way back still works.
    if (!problem.empty()) {
        Log::Error("Level map: " + std::string(attacks1.empty() ? "no levels" : "no battle carrier") +
                   "; only the way back is open");
        return;
    }
    // Opens on the next level to win: with ten levels, -1 gives 0, 4 gives 5, and 9 stays at 9
    // because of the clamp.
    int centre = std::clamp(lastCompletedLvl + 1, 0, LevelCount() - 1);
    // Must be set before RebuildRow, which takes its centre from this position.
    firstBtX = -kButtonStep * static_cast<float>(centre);
    firstWon = lastCompletedLvl >= 0;
    RebuildRow();
    // The same path as a tap, click sound included.
    OnLevelChoosed(centre);
    StartRoutine(ClockStep());
    // The map's own practice panel, while the practice runs and until the map has been left once.
    if (practiceMode && !attackScenePractice)
        if (auto* practice = PracticeLogic::Instance()) practice->StartAttackScenePractice();
}

// Advances the shown clock by one second and rebuilds the row around wherever a drag or snap has
// brought it. MoveRow and the snap do not rebuild buttonsList themselves, so the window of buttons
// catches up here.
Routine LevelSceneLogic::ClockStep() {
    for (;;) {
        co_await WaitForSeconds(1);
        timeNow.SetSeconds(timeNow.Seconds() + 1);
        RebuildRow();
    }
}

int LevelSceneLogic::CenteredIndex() const {
    if (attacks1.empty()) return 0;
    // Rounds to the nearest button: -440 gives 2 and -450 gives 3. The clamp is needed because
    // MoveRow allows half a step beyond each end, where 90 would round to -1.
    int c = static_cast<int>(std::lround(-firstBtX / kButtonStep));
    return std::clamp(c, 0, LevelCount() - 1);
}

void LevelSceneLogic::RebuildRow() {
    ReadProgress();
    int c0 = CenteredIndex();
    currentId = startPoint = c0;
    buttonsList.clear();
    int last = std::min(kLastIndex, LevelCount() - 1);
    // Centre 20 keeps indices 10 to 29, centre 3 keeps 1 to 12. Index 0 is left out here and has
    // its won mark in firstWon. With lastCompletedLvl at 4, index 4 is big and won, 5 is open and
    // 6 onwards is locked.
    for (int k = std::max(1, c0 - kRowBefore); k <= std::min(last, c0 + kRowAfter); ++k)
        buttonsList.push_back({k, (k + 1) % 5 == 0, k > lastCompletedLvl + 1, k <= lastCompletedLvl});
    firstWon = lastCompletedLvl >= 0;
    ++rowRevision;
}

void LevelSceneLogic::Update() {
    if (!problem.empty()) return;
    // The enemy card is put away by its own button or the back key.
    if (auto* info = UnitInfo::Instance(); unitInfoId >= 0 && (!info || !info->shown)) unitInfoId = -1;
    // Follows the row every frame, so the value set by a tap lasts only until the next update. The
    // level on show and up for battle is chosen, which the row's movement alone does not change.
    currentId = startPoint = CenteredIndex();
}

// Fills the panel for one level and decides whether it may be fought. Progress is read before the
// texts because the health figure, its colour and attackEnabled all depend on it.
void LevelSceneLogic::OnLevelChoosed(int ind) {
    if (attacks1.empty()) return;
    // Once the last level is won the next one does not exist: the last one shows.
    ind = std::clamp(ind, 0, LevelCount() - 1);
    ReadProgress();
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    const Attack& level = *attacks1[static_cast<size_t>(ind)];
    currentId = ind;
    chosen = ind;
    unitInfoId = -1;

    levelText = Loc("camp") + " " + std::to_string(ind + 1);
    // Integer division drops the fraction: power 100 shows -14, and the colony then needs at least
    // 14 health. The checks on healthCovers and attackEnabled divide the same way, so the three
    // must change together.
    damageText = std::to_string(-level.power / 7);
    heatlhText = "(" + std::to_string(colonyHealth) + ")";
    healthCovers = colonyHealth >= level.power / 7;
    resAtDefeatText = Loc("resultAtDefeat");

    waves.clear();
    for (const auto& wave : level.stack) {
        // Copies at most the first eight ids in their order, so a slot index in OnEnemyClick
        // points into this shortened list.
        std::vector<int> shown(wave.begin(), wave.begin() + std::min<size_t>(wave.size(), kWaveSlots));
        waves.push_back(std::move(shown));
    }

    rewardKind = RewardKind::None;
    rewardImg.clear();
    rewardCount.clear();
    // A level without a reward keeps the None and empty values set just above.
    if (const IReward* r = level.reward.get()) {
        switch (r->GetRewardType()) {
        case Quest::RewardType::ITEM_REWARD: {
            // The casts in this switch are unchecked and rely on GetRewardType matching the
            // object's real class.
            int id = static_cast<const ItemReward*>(r)->itemId;
            // The id alone tells the two kinds apart: below 1000 is looked up as a weapon, 1000
            // and above as a tool.
            if (id < 1000) {
                rewardKind = RewardKind::Weapon;
                if (auto* weapons = WeaponItemsManager::Instance())
                    if (auto w = weapons->FindWeaponById(id)) rewardImg = w->sprite;
                // Covers a missing manager, an unknown id and an item without a sprite alike.
                if (rewardImg.empty()) rewardImg = "emoji:🗡️";
            } else {
                rewardKind = RewardKind::Tool;
                if (auto* tools = ToolItemsManager::Instance())
                    if (auto t = tools->FindToolById(id)) rewardImg = t->sprite;
                if (rewardImg.empty()) rewardImg = "emoji:🔧";
            }
            break;
        }
        case Quest::RewardType::RESOURSE_REWARD: {
            const auto* res = static_cast<const ResourseReward*>(r);
            rewardKind = RewardKind::Resource;
            // Only the first non-zero resource is shown: counts of 0, 0, 50, 20 give picture 2 and
            // the text 50. If resSprites is shorter than that, the count appears without a
            // picture.
            if (res->resCounts)
                for (size_t i = 0; i < res->resCounts->size(); ++i)
                    if ((*res->resCounts)[i] != 0) {
                        if (i < resSprites.size()) rewardImg = resSprites[i];
                        rewardCount = std::to_string((*res->resCounts)[i]);
                        break;
                    }
            break;
        }
        case Quest::RewardType::EXP_REWARD:
            rewardKind = RewardKind::Exp;
            rewardImg = expSprites.empty() ? "" : expSprites.front();
            rewardCount = pictures::ExpFigure(static_cast<const ExpReward*>(r)->expCount);
            break;
        default:
            break;
        }
    }

    essenceCount = level.essenceCount;
    essenceShown = level.essenceCount != 0;
    // With lastCompletedLvl at 4 and power 100, indices up to 5 can be fought, given 14 health or
    // more. Levels already won stay open.
    attackEnabled = problem.empty() && ind <= lastCompletedLvl + 1 && colonyHealth >= level.power / 7;
    ++revision;
}

void LevelSceneLogic::OnBattleClick() {
    if (leaving_ || chosen < 0 || chosen >= LevelCount()) return;
    OnLevelChoosed(chosen);  // the rule again, with the colony as it is now
    if (!attackEnabled) return;
    AttackTranslator* carrier = AttackTranslator::Instance();
    if (!carrier) return;
    // Saved only once the attack is allowed, so a refused click does not mark the tutorial as
    // seen.
    Save();
    if (currentId > 999) return;
    const auto& level = attacks1[static_cast<size_t>(chosen)];
    level->type = Threat::ThreatType::ATTACK;
    // The battle's level travels in the carrier and has to be in place before the scene load is
    // requested.
    carrier->threat = level;
    leaving_ = true;
    loadScreenShown = true;
    E().LoadSceneAsync("TestBattleScene");
}

void LevelSceneLogic::OnBackClick() {
    if (leaving_) return;
    leaving_ = true;
    Save();
    // The battle path keeps the carrier for its level; the way back has none to hand over and
    // destroys it.
    if (AttackTranslator* carrier = AttackTranslator::Instance()) carrier->Destroy();
    loadScreenShown = true;
    StartRoutine(BackRoutine());
}

Routine LevelSceneLogic::BackRoutine() {
    // Real time, so the wait does not depend on the time scale. Further clicks during this second
    // are stopped by leaving_.
    co_await WaitForSecondsRealtime(1);
    E().LoadScene("MainScene");
}

// Goes through SettingsManager when there is one. Otherwise the file is read, changed and
// replaced, which preserves the other settings; a file that does not exist starts from the
// defaults.
void LevelSceneLogic::Save() {
    // The map's tutorial has been seen: the flag goes into the settings file.
    if (auto* settings = SettingsManager::Instance()) {
        settings->settingsState.attackScenePractice = true;
        settings->SaveSettings();
    } else {
        std::string path = E().Files().DataFile(SettingsFile::kFileName);
        SettingsState state;
        std::string error;
        // A file that exists but cannot be read or parsed ends the save before the write, so
        // defaults do not replace it.
        if (Storage::Exists(path))
            if (auto text = Storage::ReadFile(path, 1 << 20); !text || !SettingsFile::Read(*text, state, error)) {
                Log::Error("Level map: the settings file is unreadable (" + error + "); it is left as it is");
                return;
            }
        state.attackScenePractice = true;
        if (!Storage::AtomicReplace(path, SettingsFile::Write(state), &error))
            Log::Error("Level map: cannot save the settings: " + error);
    }
    attackScenePractice = true;
}

// Takes the row away from the snap: the target is cleared at once, and stopBend makes FixedUpdate
// drop one set during the drag.
void LevelSceneLogic::OnBeginGrag() {
    inDrag = true;
    stopBend = true;
    if (auto* scroll = ScrollController::Instance()) scroll->target = -1;
}

void LevelSceneLogic::OnStopGrag() {
    inDrag = false;
    // Has to be cleared before SnapTo, or the next FixedUpdate would discard the new target.
    stopBend = false;
    if (attacks1.empty()) return;
    int c = CenteredIndex();
    currentId = c;
    if (auto* scroll = ScrollController::Instance()) scroll->SnapTo(c);
    OnLevelChoosed(c);
}

void LevelSceneLogic::OnLevelTap(int ind) {
    if (attacks1.empty() || inDrag) return;
    ind = std::clamp(ind, 0, LevelCount() - 1);
    // The row glides to the level over several fixed steps, while the panel below changes at once.
    if (auto* scroll = ScrollController::Instance()) scroll->SnapTo(ind);
    OnLevelChoosed(ind);
}

void LevelSceneLogic::MoveRow(float dx) {
    if (attacks1.empty()) return;
    // Half a button of slack at each end: ten levels allow -1710 to 90.
    float minX = -kButtonStep * static_cast<float>(LevelCount() - 1) - kButtonStep / 2;
    firstBtX = std::clamp(firstBtX + dx, minX, kButtonStep / 2);
}

void LevelSceneLogic::OnMapChangeClick(int direction) {
    // Stops at maps 0 and 2 without wrapping. A click at either end still calls ChangeMap, which
    // resets the height.
    map = std::clamp(map + direction, 0, kMapCount - 1);
    if (auto* camera = MapCameraControl::Instance()) camera->ChangeMap(map);
}

void LevelSceneLogic::OnEnemyClick(int wave, int slot) {
    if (wave < 0 || wave >= static_cast<int>(waves.size())) return;
    const auto& w = waves[static_cast<size_t>(wave)];
    if (slot < 0 || slot >= static_cast<int>(w.size())) return;
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    // Set before the unit is looked up; if no card is showing afterwards, Update puts it back to
    // -1.
    unitInfoId = w[static_cast<size_t>(slot)];
    auto* units = UnitsManager::Instance();
    UnitPtr enemy = units ? units->FindUnitById(unitInfoId) : nullptr;
    if (auto* info = UnitInfo::Instance(); info && enemy) info->OnUnitClick(*enemy);
}

nlohmann::ordered_json LevelSceneLogic::Dump() const {
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (const auto& b : buttonsList) buttons.push_back(b.index);
    return {{"levels", attacks1.size()},
            {"lastCompletedLvl", lastCompletedLvl},
            {"currentId", currentId},
            {"chosen", chosen},
            {"levelText", levelText},
            {"damageText", damageText},
            {"heatlhText", heatlhText},
            {"healthCovers", healthCovers},
            {"waves", waves.size()},
            {"rewardCount", rewardCount},
            {"essenceCount", essenceShown ? essenceCount : 0},
            {"attackEnabled", attackEnabled},
            {"firstWon", firstWon},
            {"buttons", buttons},
            {"map", map},
            {"attackScenePractice", attackScenePractice},
            {"unitInfoId", unitInfoId},
            {"problem", problem}};
}
