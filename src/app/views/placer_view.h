#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The placement of the characters: the open cells of the first rows, the cards to drag
// or tap, the dice that places at random and starts the fight, and the start button.
class PlacerView : public engine::Behaviour {
public:
    engine::Panel* panel = nullptr;
    engine::Widget* cellRoot = nullptr;
    engine::Widget* placeRoot = nullptr;
    std::array<engine::Panel*, 3> charsColliders{};
    std::array<engine::Text*, 3> charNames{};
    std::array<engine::Text*, 3> placedMarks{};
    std::array<engine::Image*, 3> healthFills{};
    engine::Text* plaseCharText = nullptr;
    engine::Button* randomBt = nullptr;
    engine::Button* startBt = nullptr;
    engine::Button* caveMenuBt = nullptr;  // the cave menu between waves, in the cave only

    void Start() override;
    void Update() override;

private:
    // Cards side by side with the buttons in a column beside them, or (a tall panel) the cards
    // one under the other with the buttons in a row below.
    void Arrange(bool stacked);
    void HandleTouches();
    int PlaceCellAt(engine::Vec2 canvas) const;
    engine::Image* Marker(const std::string& name, int c, engine::Vec2 at);
    std::vector<engine::Image*> placeCells_;
    engine::Image* dragged_ = nullptr;
    engine::Vec2 dragAt_;
    bool stacked_ = false;
    float hintHeight_ = 56;  // the hint's row, taller in the cave where the menu button shares it
    std::vector<std::pair<std::string, int>> markersShown_;  // the markers' names and characters
};
