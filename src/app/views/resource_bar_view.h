#pragma once
#include <array>

#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

// The resource bar under the top bar: the six materials and essence, each a picture and
// its count. A tap on one tells its name and what it brings an hour.
class ResourceBarView : public engine::Behaviour {
public:
    static constexpr int kShown[7] = {0, 1, 2, 3, 4, 5, 10};
    static constexpr float kTipSeconds = 3;
    // Where the bar ends, from the top of the screen, at the theme's sizes.
    static float Bottom();
    // Seven counters in one row; at a larger UI scale their numbers need two rows of four.
    static int Columns();

    engine::Panel* bar = nullptr;
    std::array<engine::Text*, 11> resTexts{};

    void Awake() override;
    void Update() override;
    void ShowTip(int res);
    nlohmann::ordered_json Dump() const override;

private:
    engine::Panel* tip_ = nullptr;
    engine::Text* tipName_ = nullptr;
    engine::Text* tipRate_ = nullptr;
    int tipRes_ = -1;
    std::array<int, 11> shown_ = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // the counts the texts show
    // The counts are rewritten when the colony's counters change, not looked at every frame.
    void ShowCounts();
    engine::Connection countersChanged_;
    double tipUntil_ = 0;
};
