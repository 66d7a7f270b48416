/*
 * Keeps where the three characters stand before a wave and hands those cells to the battle engine.
 * Cells are numbered row by row over three rows, and -1 means off the field. SetPlaces must size
 * the grid before walls and barriers can close cells in it. Characters are then placed by drag, by
 * tapping a card and then a cell, or at random, and the ready click closes the placement.
 */
#include "battle/char_placer.h"

#include <algorithm>

#include "battle/core_battle_manager.h"
#include "platform/engine.h"
#include "ui/sound_factory.h"

CharPlacer* CharPlacer::Instance() { return engine::Instance<CharPlacer>(); }

void CharPlacer::SetPlaces() {
    auto* core = CoreBattleManager::Instance();
    if (!core) return;
    closed_.assign(static_cast<size_t>(3 * core->xBattleGround), false);
}

void CharPlacer::Init(std::array<float, 3> healths, float recovery) {
    currentHp = healths;
    hpRecovery = recovery;
    deadCharsCount = 0;
    charMoved = -1;
    // Only the fallen are taken off the field here; the others keep the cells they had.
    for (int c = 0; c < 3; ++c)
        if (healths[static_cast<size_t>(c)] == 0) {
            charPositions[static_cast<size_t>(c)] = -1;
            ++deadCharsCount;
        }
    open_ = true;
}

float CharPlacer::StartHealth(int c) const {
    float h = currentHp[static_cast<size_t>(c)];
    // Recovery gives back a share of the missing health: 0.4 with a recovery of 0.5 starts at 0.4
    // + 0.6 * 0.5 = 0.7.
    return h + (1 - h) * hpRecovery;
}

bool CharPlacer::Closed(int cell) const {
    // The range is tested first, so a cell off the grid, -1 included, counts as closed and is
    // never used as an index.
    return cell < 0 || cell >= PlaceCount() || closed_[static_cast<size_t>(cell)];
}

void CharPlacer::SetWallEffect(bool wall, int xBattleGround) {
    for (size_t i = 0; i < closed_.size(); ++i) {
        // With four cells to a row, a wall closes cells 8 and up, the third row. Every cell is
        // rewritten, so the barriers have to be applied again or they would open.
        bool close = wall && static_cast<int>(i) >= 2 * xBattleGround;
        if (std::find(barrierPos.begin(), barrierPos.end(), static_cast<int>(i)) != barrierPos.end()) close = true;
        closed_[i] = close;
    }
}

void CharPlacer::RemoveByBarriers(const std::vector<int>& list) {
    barrierPos = list;
    for (int i : list)
        if (i >= 0 && i < PlaceCount()) closed_[static_cast<size_t>(i)] = true;
}

bool CharPlacer::BarrierCheck(int i) const { return std::find(barrierPos.begin(), barrierPos.end(), i) == barrierPos.end(); }

bool CharPlacer::CheckPos(int i) const {
    return std::find(charPositions.begin(), charPositions.end(), i) == charPositions.end();
}

void CharPlacer::RemoveChar(int c) { charPositions[static_cast<size_t>(c)] = -1; }

bool CharPlacer::PlaceChar(int c, int cell) {
    // Closed must come before CheckPos, which would find -1 among the unplaced characters. A
    // refused move leaves the character where it was.
    if (c < 0 || c > 2 || Closed(cell) || !CheckPos(cell)) return false;
    RemoveChar(c);
    charPositions[static_cast<size_t>(c)] = cell;
    return true;
}

bool CharPlacer::StartEnabled() const {
    int unplaced = static_cast<int>(std::count(charPositions.begin(), charPositions.end(), -1));
    // With one character fallen, {-1, 4, 7} may start (1 == 1) but {-1, -1, 7} may not (2 against
    // 1).
    return unplaced == deadCharsCount;
}

void CharPlacer::BeginDrag(int c) {
    if (c < 0 || c > 2) return;
    charMoved = c;
    // Lifting a character frees its cell, so it can be dropped back there; after a refused drop it
    // stays off the field.
    if (charPositions[static_cast<size_t>(c)] != -1) RemoveChar(c);
    if (auto* s = SoundFactory::Instance()) s->InvokeSoftClickSound();
}

void CharPlacer::EndDrag(int cell, bool completed, bool overOwnCard) {
    int c = charMoved;
    charMoved = -1;
    if (c < 0) return;
    if (cell >= 0 && completed) PlaceChar(c, cell);
    // Released over its own card, the drag counts as a tap, and PlaceChosen finishes the move.
    if (cell < 0 && overOwnCard) tapChosen = c;
}

bool CharPlacer::PlaceChosen(int cell) {
    if (tapChosen < 0 || Closed(cell)) return false;
    PlaceChar(tapChosen, cell);
    tapChosen = -1;
    return true;
}

void CharPlacer::OnRandomClick() {
    if (touchesBlocked) return;
    if (auto* s = SoundFactory::Instance()) s->InvokeClickSound();
    charMoved = -1;
    for (int c = 0; c < 3; ++c) {
        int cell;
        while (true) {
            cell = engine::E().Rand().Range(0, 11);
            bool heldByOther = false;
            for (int o = 0; o < 3; ++o)
                if (o != c && charPositions[static_cast<size_t>(o)] == cell) heldByOther = true;
            // A character may draw its own old cell again, but not one another character still
            // holds, even if that one is yet to be redrawn.
            if (BarrierCheck(cell) && !heldByOther) break;
        }
        charPositions[static_cast<size_t>(c)] = cell;
    }
    OnReadyClickClick();
}

void CharPlacer::OnReadyClickClick() {
    if (touchesBlocked) return;
    charMoved = -1;
    tapChosen = -1;
    open_ = false;
    if (auto* core = CoreBattleManager::Instance()) core->OnBattleStartClick(charPositions);
}

nlohmann::ordered_json CharPlacer::Dump() const {
    nlohmann::ordered_json j;
    j["charPositions"] = charPositions;
    j["deadCharsCount"] = deadCharsCount;
    j["barrierPos"] = barrierPos;
    j["startEnabled"] = StartEnabled();
    j["open"] = open_;
    j["touchesBlocked"] = touchesBlocked;
    return j;
}
