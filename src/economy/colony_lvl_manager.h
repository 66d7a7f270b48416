#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/colony_economy.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

class BuildingsManager;

// The colony level's rewards (building caps, fireworks, a chest) and the colony's bonus
// points: one point per level gained, each spent in the bonus dialog on one of two options
// that raise the six colony bonuses the economy and the characters read. The options cover
// 25 points, the 25 levels: points stop there, and a point beyond them (an older save's) is
// spent on nothing, as the dialog says.
class ColonyLvlManager : public engine::Behaviour, public IColonyLevelUp {
public:
    struct BattleBonus {
        int damageBonus = 0;
        int defenceBonus = 0;
        int towerDamage = 0;
        int wallDefence = 0;
    };
    static constexpr int kFireworks = 4;
    static constexpr float kFireworkGap = 0.6f;  // real seconds between two fireworks
    static constexpr int kEssence = 10;  // the essence counter
    static constexpr int kOptionPoints = 25;  // points the option table covers

    static ColonyLvlManager* Instance();

    int healthBonus = 0;
    int workCountBonus = 0;
    int workTapBonus = 0;
    int buildSpeedBonus = 0;
    int craftSpeedBonus = 0;
    int toolIncomeBonus = 0;
    int selectedOption = 0;
    int freePoints = 0;
    int spendPoints = 0;
    BuildingsManager* buildingsManager = nullptr;

    // The bonus dialog as the view shows it.
    bool dialogShown = false;
    // Both options can be taken from the start; the marked one (`selectedOption`) is shown chosen
    // once one is, and the accept button is enabled then.
    bool optionChosen = false;
    bool optionsLeft = true;    // false past the 25th point: no option to mark, the dialog says so
    std::string leveltext, optionText1, optionText2, chooseBonusText, acceptText;
    // The level-up button shows while points are free, with their number.
    bool lvlUpBtShown = false;
    std::string freePointsText;
    // Fireworks launched by the last level-up (0..4): the view sets one off at place i when this passes i.
    int fireworksLaunched = 0;
    unsigned fireworksRevision = 0;  // counts level-ups, so a second one restarts the show
    std::string lastMessage;         // the last top message this manager raised
    // A point was spent: the six bonuses may have moved (the worn kit reads the health bonus).
    engine::Signal<> bonusesChanged;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    void OnGetLevel(int lvl) override;
    // Level caps of the six buildings at colony level `lvl`.
    std::array<int, 6> GetMaxLvls(int lvl) const;
    const BattleBonus* GetBattleBonus() const { return nullptr; }

    void OnBonusClick();
    void OnOptionClick(int ind);
    // Spends one point on the marked option; false (nothing spent) without a free point or a mark.
    bool OnRewardAccepted();
    void OnCloseClick();
    // Applies the option of the point spent after `n` others (the option table), nothing from 25 on.
    void ApplyOption(int n, int option);
    void RegretSkills();
    // The essence the skill reset pays back for battle levels 0..lastCompletedLvl.
    static int RefundFor(int lastCompletedLvl);

private:
    engine::Routine Fireworks(unsigned revision);
    void Recompute();
    void Message(const std::string& text);
};
