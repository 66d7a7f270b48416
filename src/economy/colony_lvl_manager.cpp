/*
 * Turns colony level-ups into rewards and lets the player spend the points they bring. OnGetLevel
 * adds a point, restarts the fireworks, passes the new caps to BuildingsManager and may add a
 * chest. The dialog then runs from OnBonusClick through OnOptionClick to OnRewardAccepted, which
 * moves one point from freePoints to spendPoints, applies the option and refreshes the values
 * derived from the bonuses. spendPoints doubles as the position in the option table, so changing
 * it shifts every later choice.
 */
#include "economy/colony_lvl_manager.h"

#include "core/top_message_manager.h"
#include "core/colony_threats.h"
#include "core/counter.h"
#include "economy/buildings_manager.h"
#include "economy/colony_links.h"
#include "economy/economy_bonus_source.h"
#include "economy/resourses_manager.h"
#include "economy/skill_links.h"
#include "economy/works.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

ColonyLvlManager* ColonyLvlManager::Instance() { return engine::Instance<ColonyLvlManager>(); }

namespace {

// The last battle level the colony has won, -1 for none (the enemy catalogue keeps it).
int LastCompletedLvl() {
    auto* levels = engine::Instance<IColonyLevels>();
    return levels ? levels->LastCompletedLvl() : -1;
}

}  // namespace

void ColonyLvlManager::Start() { buildingsManager = BuildingsManager::Instance(); }

void ColonyLvlManager::Update() {
    lvlUpBtShown = freePoints > 0;
    if (lvlUpBtShown) freePointsText = std::to_string(freePoints);
}

// The last requirement met decides the cap: if only the first three entries are at or below lvl,
// the cap is 3. A building with no requirement met gets 0.
std::array<int, 6> ColonyLvlManager::GetMaxLvls(int lvl) const {
    std::array<int, 6> out{};
    for (int b = 0; b < 6; ++b) {
        const auto& req = Constants::LvlReqOf(b);
        for (int j = 0; j < 10; ++j)
            if (req[j] <= lvl) out[b] = j + 1;
    }
    return out;
}

void ColonyLvlManager::OnGetLevel(int lvl) {
    // Every level gained brings one bonus point: levels 1..25 give the 25 the options cover,
    // and none comes beyond them.
    if (spendPoints + freePoints < kOptionPoints) freePoints += 1;
    // Raising the revision makes a show still waiting from an earlier level-up stop at its next
    // check, so two coroutines never both write fireworksLaunched.
    ++fireworksRevision;
    fireworksLaunched = 0;
    StartRoutine(Fireworks(fireworksRevision));
    if (auto* sound = SoundFactory::Instance()) sound->InvokeLvlUpSound();
    if (auto* bm = BuildingsManager::Instance()) bm->SetMaxLvls(GetMaxLvls(lvl));
    // The chest goes to the chest stock; a screen without one has no chest to give.
    if (lvl >= 3 && lvl <= 25)
        if (auto* chests = engine::Instance<IColonyChests>(); chests && chests->AddChest(0))
            Message(Loc("chest_received"));
}

engine::Routine ColonyLvlManager::Fireworks(unsigned revision) {
    for (int i = 0; i < kFireworks && revision == fireworksRevision; ++i) {
        fireworksLaunched = i + 1;
        // Real seconds keep the show going when game time is slowed or stopped.
        co_await engine::WaitForSecondsRealtime(kFireworkGap);
    }
}

void ColonyLvlManager::Message(const std::string& text) {
    lastMessage = text;
    if (auto* notices = TopMessageManager::Instance()) notices->StartMessage({text});
}

// Opening the dialog clears any earlier mark, so a choice left from a closed dialog does not carry
// over. Nothing is spent here.
void ColonyLvlManager::OnBonusClick() {
    if (freePoints <= 0) return;
    dialogShown = true;
    optionChosen = false;
    std::string n = std::to_string(spendPoints + 1);
    leveltext = Loc("level_reached") + " " + n;
    acceptText = Loc("accept");
    optionsLeft = spendPoints < kOptionPoints;
    if (!optionsLeft) {
        // Nothing left to choose: said plainly, and the point can be put away.
        chooseBonusText = Loc("bonus_options_used_up");
        optionText1.clear();
        optionText2.clear();
        // Accepting requires a mark, so one is set here without a click; ApplyOption then reaches
        // its default branch and the point is used up with no bonus.
        optionChosen = true;
        return;
    }
    chooseBonusText = Loc("chooseBonus");
    optionText1 = Loc("option" + n + "1");
    optionText2 = Loc("option" + n + "2");
}

void ColonyLvlManager::OnOptionClick(int ind) {
    if (!dialogShown) return;
    // Any index other than 0 counts as the second option.
    selectedOption = ind == 0 ? 0 : 1;
    optionChosen = true;
}

void ColonyLvlManager::OnCloseClick() { dialogShown = false; }

// The dialog closes even when nothing is spent. Clearing the mark means another call cannot spend
// a second point without a new choice.
bool ColonyLvlManager::OnRewardAccepted() {
    dialogShown = false;
    if (freePoints <= 0 || !optionChosen) return false;
    optionChosen = false;
    // Taken before the increment, because the table counts from 0 while the dialog's text keys
    // count from 1. With two points spent, the dialog shows option31 and option32, and case 2 is
    // applied.
    int n = spendPoints;
    freePoints -= 1;
    spendPoints += 1;
    ApplyOption(n, selectedOption);
    Recompute();
    return true;
}

void ColonyLvlManager::ApplyOption(int n, int option) {
    bool first = option == 0;
    switch (n) {
        // The conditional yields the chosen member itself, so += raises that bonus directly.
        case 0: case 1: case 6: case 14: case 15: case 18: case 19: case 24:
            (first ? workTapBonus : toolIncomeBonus) += 1;
            break;
        case 2: case 8: case 16: case 21: (first ? buildSpeedBonus : craftSpeedBonus) += 1; break;
        // In the health rows the option is not read: either choice adds the same amount. Together
        // these rows give 2 + 4 + 4 + 6 + 8 + 10 = 34.
        case 3: healthBonus += 2; break;
        case 4: case 10: case 22: (first ? toolIncomeBonus : workCountBonus) += 1; break;
        case 5: case 9: healthBonus += 4; break;
        case 7: case 12: case 20: (first ? workCountBonus : workTapBonus) += 1; break;
        case 11: healthBonus += 6; break;
        // This row acts once instead of raising a lasting bonus: the first option grants 50
        // essence, the second resets the skills.
        case 13:
            if (first) {
                if (ResoursesManager::Instance()) ColonyModel::Instance().Grant(kEssence, 50);
            } else {
                RegretSkills();
            }
            break;
        case 17: healthBonus += 8; break;
        case 23: healthBonus += 10; break;
        default: break;  // 25 and later points count but raise nothing
    }
}

// The signal comes last, so its listeners run after the speeds, bonuses and work rewards have been
// derived from the new points. Absent managers are skipped.
void ColonyLvlManager::Recompute() {
    if (auto* bonus = engine::Instance<IEconomyBonusSource>()) {
        bonus->CalculateCraftAndBuildSpeed();
        bonus->Recalculate();
    }
    if (auto* works = Works::Instance()) works->RecalculateReward();
    bonusesChanged.Emit();
}

// Every fifth level pays 20 and the others 5: levels 0 to 4 give 4 x 5 + 20 = 40. With -1, no
// level won, the loop does not run and the refund is 0.
int ColonyLvlManager::RefundFor(int lastCompletedLvl) {
    int refund = 0;
    for (int i = 0; i <= lastCompletedLvl; ++i) refund += (i + 1) % 5 == 0 ? 20 : 5;
    return refund;
}

// Essence is set to 0 before the refund, so the refund replaces the held amount instead of adding
// to it. Without a ResoursesManager the skills are still reset, but essence is untouched.
void ColonyLvlManager::RegretSkills() {
    auto* res = ResoursesManager::Instance();
    if (res) ColonyModel::Instance().SetResourse(kEssence, 0);
    if (auto* skills = engine::Instance<ISkillReset>()) skills->ResetClassesAndSkills();
    int last = LastCompletedLvl();
    if (res) ColonyModel::Instance().Grant(kEssence, RefundFor(last));
    engine::Log::Info("ColonyLvlManager: skills reset, " + std::to_string(RefundFor(last)) + " essence refunded");
}

nlohmann::ordered_json ColonyLvlManager::Dump() const {
    return {{"freePoints", freePoints},
            {"spendPoints", spendPoints},
            {"buildSpeedBonus", buildSpeedBonus},
            {"craftSpeedBonus", craftSpeedBonus},
            {"healthBonus", healthBonus},
            {"toolIncomeBonus", toolIncomeBonus},
            {"workCountBonus", workCountBonus},
            {"workTapBonus", workTapBonus},
            {"dialogShown", dialogShown},
            {"lvlUpBtShown", lvlUpBtShown},
            {"fireworksLaunched", fireworksLaunched},
            {"lastMessage", lastMessage}};
}
