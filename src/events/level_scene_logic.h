#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/game_time.h"
#include "platform/basics.h"
#include "platform/behaviour.h"
#include "ui/pictures.h"

class Attack;

// The level map: a row of numbered camps that the player drags, the chosen camp's waves,
// reward, essence and the colony damage on defeat, the attack and the way back. The row is
// kept as the x of the first level's button (`firstBtX`); the view places the buttons from it.
class LevelSceneLogic : public engine::Behaviour {
public:
    static constexpr float kButtonStep = 180;  // between two level buttons
    static constexpr int kLastIndex = 199;     // the row never goes past level 200
    static constexpr int kRowBefore = 10, kRowAfter = 9;  // buttons kept around the centre
    static constexpr int kMapCount = 3;
    static constexpr int kWaveSlots = 8;

    static LevelSceneLogic* Instance();

    struct LevelButton {
        int index = 0;  // level index; its label is index + 1
        bool big = false;     // every fifth level
        bool locked = false;  // beyond the next level to win: grey
        bool won = false;     // the won mark shows
        bool operator==(const LevelButton&) const = default;
    };

    enum class RewardKind { None, Weapon, Tool, Resource, Exp };

    int map = 0;
    bool practiceMode = false, attackScenePractice = false;
    std::vector<std::shared_ptr<Attack>> attacks1;  // the levels that exist, index = level index
    std::vector<std::string> resSprites;            // reward pictures by resource index
    std::vector<std::string> expSprites{pictures::kExp};
    int currentId = 0;
    int startPoint = 0;
    GameTime timeNow;
    bool inDrag = false, stopBend = false;
    engine::Color greenHealth{0.35f, 0.8f, 0.4f, 1}, redHealth{0.9f, 0.3f, 0.3f, 1};

    // The row.
    float firstBtX = 0;   // x of level 1's button; the centred level sits at x = 0
    bool firstWon = false;  // level 1's won mark
    std::vector<LevelButton> buttonsList;  // around the centre, level index 0 excepted
    unsigned rowRevision = 0;              // counts rebuilds: the view remakes its buttons

    // The chosen level as shown.
    int chosen = -1;
    std::string levelText, damageText, heatlhText, resAtDefeatText;
    bool healthCovers = false;  // green texts when true, red otherwise
    std::vector<std::vector<int>> waves;  // enemy ids per wave, at most kWaveSlots shown each
    RewardKind rewardKind = RewardKind::None;
    std::string rewardImg, rewardCount;
    int essenceCount = 0;
    bool essenceShown = false;
    bool attackEnabled = false;
    unsigned revision = 0;  // counts choices: the view refills the wave panels

    // The enemy card opened from a wave picture (-1: closed).
    int unitInfoId = -1;
    // Set when the screen cannot show levels: the message key; the view offers the way back.
    std::string problem;
    bool loadScreenShown = false;  // the loading screen covers the screen on the way out
    int lastCompletedLvl = -1;     // as the enemy catalogue says, read on every choice
    int colonyHealth = 0;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    int LevelCount() const { return static_cast<int>(attacks1.size()); }
    // The level at the centre of the row, within the levels that exist.
    int CenteredIndex() const;
    void RebuildRow();
    void OnLevelChoosed(int ind);
    void OnBattleClick();
    void OnBackClick();
    void Save();
    void OnBeginGrag();
    void OnStopGrag();
    void OnMapChangeClick(int direction);
    // A tap on a level button: the row snaps to it and shows it.
    void OnLevelTap(int ind);
    void OnEnemyClick(int wave, int slot);
    void OnUnitInfoClose() { unitInfoId = -1; }
    // Moves the row by `dx`, kept between the first and the last level.
    void MoveRow(float dx);

private:
    engine::Routine ClockStep();
    engine::Routine BackRoutine();
    void ReadProgress();
    bool leaving_ = false;
};
