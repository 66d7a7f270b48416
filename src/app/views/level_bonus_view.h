#pragma once
#include <array>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The colony level-up: the button that shows while bonus points are free, the bonus dialog
// with its two options, and the fireworks of a new level.
class LevelBonusView : public engine::Behaviour {
public:
    static constexpr float kButtonSide = 130;
    static constexpr float kFireworkLife = 0.9f;  // real seconds one firework shows
    static constexpr float kFireworkSide = 6 * 60;  // a firework at its full size (scale 60)

    engine::Widget* host = nullptr;  // the row the button sits in (the colony's strip)
    engine::Button* lvlUpBt = nullptr;
    engine::Text* freePointsText = nullptr;
    engine::Panel* levelBonusObj = nullptr;
    std::array<engine::Button*, 2> options{};
    std::array<engine::Image*, 2> optionMarks{};  // the tick on the chosen one
    engine::Button* acceptBt = nullptr;
    engine::Widget* fireworks = nullptr;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void OpenDialog();
    void Fireworks();
    struct Firework {
        engine::Image* image = nullptr;
        double bornAt = -1;
    };
    std::array<Firework, 4> fireworks_{};
    unsigned shownRevision_ = 0;
    int launched_ = 0;
};
