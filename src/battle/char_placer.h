#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/behaviour.h"

// The placement of the three characters on the first rows before a wave. The placer view
// shows the cards and the cells and turns drags and taps into these commands.
class CharPlacer : public engine::Behaviour {
public:
    static CharPlacer* Instance();

    std::array<int, 3> charPositions{-1, -1, -1};
    int deadCharsCount = 0;
    std::vector<int> barrierPos;
    int charMoved = -1;  // the character being dragged
    int tapChosen = -1;  // a character chosen by a tap on its card, placed by a tap on a cell
    std::array<float, 3> currentHp{1, 1, 1};
    float hpRecovery = 0;
    // Pictures of the three characters.
    std::array<std::string, 3> charSprites{"emoji:🧔", "emoji:👩", "emoji:🧑"};
    // A menu over the placement (the cave's) has the touches: the cells, the cards and the
    // dice and start commands do nothing until it closes. The screen's manager sets it.
    bool touchesBlocked = false;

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

    // ---- what the cards and cells report ----
    // A finger went down on character c's card: it is lifted off its cell.
    void BeginDrag(int c);
    // The finger went up over `cell` (-1: none); `overOwnCard` when it is back on the card,
    // which chooses the character for a tap on a cell instead.
    void EndDrag(int cell, bool completed, bool overOwnCard);
    // A tap on a cell places the character chosen by a tap; false when none is chosen.
    bool PlaceChosen(int cell);

    bool Fallen(int c) const { return currentHp[static_cast<size_t>(c)] == 0; }
    // The health the character starts the wave with (what it had, plus the recovery).
    float StartHealth(int c) const;
    int PlaceCount() const { return static_cast<int>(closed_.size()); }
    bool Closed(int cell) const;

    nlohmann::ordered_json Dump() const override;

private:
    std::vector<bool> closed_;
    bool open_ = false;
};
