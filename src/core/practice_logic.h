#pragma once
#include <array>
#include <deque>
#include <vector>

#include "core/colony_model.h"
#include "core/colony_prompts.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

// The guided practice: nine explanation panels that lead a new player through the colony's
// first screens, and one panel each for the level map and the battle screen. A panel fades in
// part by part, then its button takes it away. Rules only: the practice view draws the panel
// from these fields and calls the commands.
//
// The step and whether the practice runs live in the settings record (the settings manager's,
// when the screen has one), so a practice left half way goes on after a restart.
class PracticeLogic : public engine::Behaviour, public IPracticeSteps {
public:
    static PracticeLogic* Instance();

    // The panels; the first nine are the steps in their order.
    enum PanelId {
        kNone = -1,
        expLvl = 0,
        quest,
        work,
        craftBot,
        craftItem,
        craftBt,
        inventBot,
        inventEquip,
        inventCombine,
        lvl,     // the level map's own panel
        battle,  // the battle screen's own panel
        kPanelCount,
    };
    static constexpr int kSteps = 9;
    // Game seconds between two parts fading in (the battle's panel goes slower).
    static constexpr double kPartPause = 0.8;
    static constexpr double kBattlePartPause = 1.5;
    // Opacity per real second: +0.02 every 0.01 s in, -0.08 every 0.01 s out.
    static constexpr float kFadeInPerSecond = 2.0f;
    static constexpr float kFadeOutPerSecond = 8.0f;

    static int PartCount(int panel);
    static double PartPause(int panel) { return panel == battle ? kBattlePartPause : kPartPause; }
    // Steps whose button asks for the next step; the others wait for what the player does.
    static bool LeadsOn(int panel);

    // The next step and whether the practice runs: the settings record's, or this screen's own
    // where there is no settings manager.
    int PracticeInd() const;
    bool PracticeMode() const;

    // The panel on show and its fade, as the view draws it.
    int shown = kNone;
    std::vector<float> partOpacity;  // one per part of the shown panel, 0..1
    bool buttonEnabled = false;      // every part has come in
    bool fadingOut = false;
    float opacity = 1;               // the whole panel's, falling while it fades out
    bool held = false;               // the view cannot show it yet (a dialog in front): its clock waits
    unsigned revision = 0;           // counts panels shown: the view builds each one afresh

    // A panel showed or went away, or the step moved.
    engine::Signal<> changed;

    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // Shows step `ind` when its condition holds, then the step moves on; any other does nothing.
    // Steps 0 to 2 always show; a later one only as the next step of a running practice.
    void StartPractice(int ind) override;
    void StartAttackScenePractice();
    void StartBattleScenePractice();
    // The welcome offer's answer: yes starts the practice from its first step, no declines it.
    void Welcome(bool accepted);
    // From the settings panel: the practice again from the start, the map's and the battle's
    // panels included.
    void Restart();

    // The panel's button: refused until every part has come in. The panel fades out; a step that
    // leads on asks for the next one, which shows once this one has gone.
    ColonyResult OnPanelBtClick();
    // The back key: the panel goes at once, leading on as its button would.
    void ClosePanel();
    // The view says whether it can show the panel now.
    void Hold(bool h) { held = h; }
    // A panel is on show or waits to be.
    bool Busy() const { return shown != kNone || !queue_.empty(); }
    const std::deque<int>& Queue() const { return queue_; }

private:
    void SetState(int ind, bool mode);
    void Request(int panel);
    void Show(int panel);
    void Hide();
    void Focus(int panel);
    int practiceInd_ = 0;
    bool practiceMode_ = false;
    double elapsed_ = 0;  // game seconds since the shown panel began (real ones while the clock stands)
    std::deque<int> queue_;
};
