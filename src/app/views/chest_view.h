#pragma once
#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

// The chests: the round button in the colony's strip with the count of chests waiting (it
// pulses while there are any), the chest panel with its open button, and the opening scene
// where the chest springs open and the prize card fades in, taken with one tap.
class ChestView : public engine::Behaviour {
public:
    static constexpr float kButtonSide = 130;
    static constexpr float kFadeSeconds = 0.5f;  // the prize card fades in: +0.02 every 0.01 s
    static constexpr float kOpenSeconds = 0.35f; // the chest springs open

    engine::Widget* host = nullptr;  // the row the button sits in (the colony's strip)
    engine::Button* chestBt = nullptr;
    engine::Text* chestBtCount = nullptr;
    engine::Panel* chestCanvas = nullptr;      // the chest panel, while open
    engine::Text* _chestCountText = nullptr;
    engine::Button* openBt = nullptr;
    engine::Text* openRequirement = nullptr;
    engine::Button* adBt = nullptr;            // a chest for an advert
    engine::Panel* openChestCanvas = nullptr;  // the opening scene, while open
    engine::Image* chestOpenImage = nullptr;
    engine::Panel* openReward = nullptr;       // the prize card, fading in

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void OpenPanel();
    void OpenScene();
    void Refresh();
    void Animate();
    engine::Connection changed_;
    bool dirty_ = true;
    unsigned shownRevision_ = 0;
    double openedAt_ = -1;  // real time the opening scene opened; -1 once its animation is over
};
