#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/widgets.h"

class IReward;
class SandboxBattleManager;
class AutoBattleManager;
class CaveBattleManager;

// The end of a battle, on the modal stack. The practice battle: victory or defeat of a wave,
// the experience, and the next wave, another try or the way back. The colony's battle: the
// win with its number tiles (experience, and the threat's reward) and the double-reward
// advert, or the defeat with one restart or the no-damage advert; the way home.
class EndPanelView : public engine::Behaviour {
public:
    SandboxBattleManager* manager = nullptr;
    engine::Panel* endDialog = nullptr;
    engine::Text* endTitle = nullptr;
    engine::Text* endText = nullptr;
    engine::Text* endExp = nullptr;
    engine::Button* nextBt = nullptr;
    engine::Button* retryBt = nullptr;
    engine::Button* backBt = nullptr;

    // ---- the colony's battle ----
    engine::Panel* endBattleCanvas = nullptr;  // the dialog's backdrop, fading in
    engine::Widget* winCanvas = nullptr;       // the number tiles
    engine::Widget* defeatCanvas = nullptr;
    std::vector<engine::Text*> expGainedObjs;  // the number of each tile
    std::vector<std::string> resSprites;       // one picture per resource
    engine::Button* rewardBt = nullptr;
    engine::Button* restartBt = nullptr;
    engine::Button* noDamageBt = nullptr;
    engine::Panel* loadCanvas = nullptr;

    void Start() override;
    void Update() override;

    void SetEndBattleCanvas(bool win, int expGained, bool restart, const std::shared_ptr<IReward>& reward);
    // Every number tile shows twice its number (the double-reward advert has paid).
    void UpdateReward();
    void CloseBattleEndCanvas();

private:
    // The panel follows its manager: the loading cover on the way home, closed while no battle has
    // ended; true when an end not shown yet is to be opened now.
    bool FollowEnd(bool loading, bool ended, unsigned endRevision);
    // The end panel's window, opened empty; `goHome` runs when the back key closes it.
    engine::Panel* OpenEndWindow(std::function<void()> goHome);
    void ShowEnd(bool win);
    void Close();
    void SyncColony(AutoBattleManager& m);
    // The cave's end: the result and the experience, no reward; the double-experience advert
    // after a win, the no-damage one after a defeat, and the way home.
    void SyncCave(CaveBattleManager& m);
    void SetCaveEndCanvas(const CaveBattleManager& m);
    void ShowLoadCanvas();
    engine::Text* Tile(engine::Widget& row, const std::string& name, const std::string& sprite, const std::string& number);
    engine::Routine FadeIn();
    unsigned endSeen_ = 0;
    bool doubledSeen_ = false;
    bool closing_ = false;  // the view closes the panel itself (the back key did not)
};
