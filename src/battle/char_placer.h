#pragma once
#include <array>
#include <vector>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The placement screen: the player drags the three characters onto the first rows.
class CharPlacer : public engine::Behaviour {
public:
    static CharPlacer* Instance();

    std::array<engine::Widget*, 3> charsColliders{};
    engine::Widget* cellRoot = nullptr;
    engine::Widget* placeRoot = nullptr;
    engine::Widget* movedChar = nullptr;
    std::array<engine::Widget*, 3> charList{};
    std::array<int, 3> charPositions{-1, -1, -1};
    int deadCharsCount = 0;
    std::vector<int> barrierPos;
    int charMoved = -1;
    int tapChosen = -1;  // a character chosen by a tap on its icon, placed by a tap on a cell
    engine::Button* startBt = nullptr;
    engine::Button* randomBt = nullptr;
    std::vector<engine::Widget*> units;
    std::array<float, 3> currentHp{1, 1, 1};
    float hpRecovery = 0;
    engine::Text* plaseCharText = nullptr;
    engine::Text* atRandomText = nullptr;
    engine::Text* toBatleText = nullptr;
    // The panel with the icons and the buttons; shown while placing.
    engine::Widget* panel = nullptr;
    // Pictures of the three characters.
    std::array<std::string, 3> charSprites{"emoji:🧔", "emoji:👩", "emoji:🧑"};

    void Init(std::array<float, 3> healths, float hpRecovery);
    void SetPlaces();
    void SetWallEffect(bool wall, int xBattleGround);
    void OnRandomClick();
    void OnReadyClickClick();
    void RemoveByBarriers(const std::vector<int>& list);
    bool BarrierCheck(int i) const;
    bool CheckPos(int i) const;
    void RemoveChar(int c);
    // Places a character directly (what a finished drag does).
    bool PlaceChar(int c, int cell);
    bool StartEnabled() const;
    bool IsOpen() const { return open_; }

    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void HandleTouches();
    engine::Widget* MakeMarker(int c, engine::Vec2 canvas);
    void DestroyMarker(engine::Widget*& w);
    int PlaceCellAt(engine::Vec2 canvas) const;
    std::vector<engine::Image*> placeCells_;
    std::vector<bool> closed_;
    bool open_ = false;
};
