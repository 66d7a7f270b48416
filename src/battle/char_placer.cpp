#include "battle/char_placer.h"

#include <algorithm>

#include "battle/core_battle_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"
#include "ui/ui_kit.h"

CharPlacer* CharPlacer::Instance() { return engine::Instance<CharPlacer>(); }

namespace {
const engine::Color kOpenCell{0.35f, 0.85f, 0.45f, 0.28f};
const engine::Color kTakenCell{0.35f, 0.85f, 0.45f, 0.5f};
}  // namespace

void CharPlacer::SetPlaces() {
    auto* core = CoreBattleManager::Instance();
    if (!core || !cellRoot) return;
    placeCells_.clear();
    closed_.clear();
    const int n = 3 * core->xBattleGround;
    float px = core->CellPx();
    for (int i = 0; i < n; ++i) {
        CellObject* cell = core->CellAt(i);
        auto* img = cellRoot->Add<engine::Image>("place" + std::to_string(i));
        img->anchor = {0, 0};
        img->pivot = {0.5f, 0.5f};
        img->size = {px - 10, px - 10};
        img->pos = cell ? core->WorldToCanvas(core->CellWorld(cell->cellPos)) : engine::Vec2{};
        img->color = kOpenCell;
        img->radius = 16;
        img->raycastTarget = true;  // a tap target: a chosen character goes here
        placeCells_.push_back(img);
        closed_.push_back(false);
    }
}

void CharPlacer::Init(std::array<float, 3> healths, float recovery) {
    for (auto*& m : charList) DestroyMarker(m);
    DestroyMarker(movedChar);
    currentHp = healths;
    hpRecovery = recovery;
    deadCharsCount = 0;
    for (int c = 0; c < 3; ++c) {
        engine::Widget* icon = charsColliders[static_cast<size_t>(c)];
        float h = healths[static_cast<size_t>(c)];
        if (h == 0) {
            if (icon) icon->visible = false;
            charPositions[static_cast<size_t>(c)] = -1;
            ++deadCharsCount;
            continue;
        }
        if (icon) {
            icon->visible = true;
            if (auto* fill = icon->FindAs<engine::Image>("health/fill")) fill->fillAmount = h + (1 - h) * recovery;
        }
        int pos = charPositions[static_cast<size_t>(c)];
        if (pos != -1) {
            auto* core = CoreBattleManager::Instance();
            CellObject* cell = core ? core->CellAt(pos) : nullptr;
            if (cell) charList[static_cast<size_t>(c)] = MakeMarker(c, core->WorldToCanvas(core->CellWorld(cell->cellPos)));
        }
    }
    if (panel) panel->visible = true;
    if (cellRoot) cellRoot->visible = true;
    open_ = true;
}

void CharPlacer::SetWallEffect(bool wall, int xBattleGround) {
    for (size_t i = 0; i < placeCells_.size(); ++i) {
        bool close = wall && static_cast<int>(i) >= 2 * xBattleGround;
        if (std::find(barrierPos.begin(), barrierPos.end(), static_cast<int>(i)) != barrierPos.end()) close = true;
        closed_[i] = close;
        placeCells_[i]->visible = !close;
    }
}

void CharPlacer::RemoveByBarriers(const std::vector<int>& list) {
    barrierPos = list;
    for (int i : list)
        if (i >= 0 && i < static_cast<int>(placeCells_.size())) {
            closed_[static_cast<size_t>(i)] = true;
            placeCells_[static_cast<size_t>(i)]->visible = false;
        }
}

bool CharPlacer::BarrierCheck(int i) const { return std::find(barrierPos.begin(), barrierPos.end(), i) == barrierPos.end(); }

bool CharPlacer::CheckPos(int i) const {
    return std::find(charPositions.begin(), charPositions.end(), i) == charPositions.end();
}

void CharPlacer::RemoveChar(int c) {
    charPositions[static_cast<size_t>(c)] = -1;
    DestroyMarker(charList[static_cast<size_t>(c)]);
}

bool CharPlacer::PlaceChar(int c, int cell) {
    if (c < 0 || c > 2 || cell < 0 || cell >= static_cast<int>(placeCells_.size())) return false;
    if (closed_[static_cast<size_t>(cell)] || !CheckPos(cell)) return false;
    RemoveChar(c);
    charPositions[static_cast<size_t>(c)] = cell;
    auto* core = CoreBattleManager::Instance();
    if (core)
        if (CellObject* cobj = core->CellAt(cell))
            charList[static_cast<size_t>(c)] = MakeMarker(c, core->WorldToCanvas(core->CellWorld(cobj->cellPos)));
    return true;
}

bool CharPlacer::StartEnabled() const {
    int unplaced = static_cast<int>(std::count(charPositions.begin(), charPositions.end(), -1));
    return unplaced == deadCharsCount;
}

void CharPlacer::OnRandomClick() {
    if (auto* s = SoundFactory::Instance()) s->InvokeClickSound();
    DestroyMarker(movedChar);
    for (auto* m : charList)
        if (m) m->visible = false;
    for (int c = 0; c < 3; ++c) {
        int cell;
        while (true) {
            cell = engine::E().Rand().Range(0, 11);
            bool heldByOther = false;
            for (int o = 0; o < 3; ++o)
                if (o != c && charPositions[static_cast<size_t>(o)] == cell) heldByOther = true;
            if (BarrierCheck(cell) && !heldByOther) break;
        }
        charPositions[static_cast<size_t>(c)] = cell;
    }
    OnReadyClickClick();
}

void CharPlacer::OnReadyClickClick() {
    for (auto*& m : charList) DestroyMarker(m);
    DestroyMarker(movedChar);
    charMoved = -1;
    tapChosen = -1;
    if (cellRoot) cellRoot->visible = false;
    if (panel) panel->visible = false;
    open_ = false;
    if (auto* core = CoreBattleManager::Instance()) core->OnBattleStartClick(charPositions);
}

engine::Widget* CharPlacer::MakeMarker(int c, engine::Vec2 canvas) {
    if (!placeRoot) return nullptr;
    auto* core = CoreBattleManager::Instance();
    float px = core ? core->CellPx() : 120;
    auto* img = placeRoot->Add<engine::Image>("marker" + std::to_string(c), charSprites[static_cast<size_t>(c)]);
    img->anchor = {0, 0};
    img->pivot = {0.5f, 0.5f};
    img->size = {px * 0.8f, px * 0.8f};
    img->pos = canvas;
    units.push_back(img);
    return img;
}

void CharPlacer::DestroyMarker(engine::Widget*& w) {
    if (!w) return;
    if (placeRoot) {
        units.erase(std::remove(units.begin(), units.end(), w), units.end());
        placeRoot->RemoveChild(w);
    }
    w = nullptr;
}

int CharPlacer::PlaceCellAt(engine::Vec2 canvas) const {
    for (size_t i = 0; i < placeCells_.size(); ++i)
        if (!closed_[i] && placeCells_[i]->WorldRect().Contains(canvas)) return static_cast<int>(i);
    return -1;
}

void CharPlacer::Update() {
    HandleTouches();
    // After the touches, so a button reflects the placement made in this frame.
    if (startBt) startBt->interactable = StartEnabled();
}

void CharPlacer::HandleTouches() {
    for (int c = 0; c < 3; ++c)
        if (auto* icon = dynamic_cast<engine::Panel*>(charsColliders[static_cast<size_t>(c)]))
            icon->border = c == tapChosen ? engine::Color::Rgb(232, 182, 56) : engine::Color{0, 0, 0, 0};
    for (size_t i = 0; i < placeCells_.size(); ++i)
        placeCells_[i]->color = CheckPos(static_cast<int>(i)) ? kOpenCell : kTakenCell;
    if (!open_) return;
    for (const auto& touch : engine::E().Input().touches) {
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                // A character chosen with a tap goes to the next open cell tapped.
                if (tapChosen >= 0) {
                    int cell = PlaceCellAt(touch.position);
                    if (cell >= 0) {
                        PlaceChar(tapChosen, cell);
                        tapChosen = -1;
                        break;
                    }
                }
                for (int c = 0; c < 3; ++c) {
                    engine::Widget* icon = charsColliders[static_cast<size_t>(c)];
                    if (!icon || !icon->VisibleInTree() || !icon->WorldRect().Contains(touch.position)) continue;
                    DestroyMarker(movedChar);
                    movedChar = MakeMarker(c, touch.position);
                    charMoved = c;
                    if (charPositions[static_cast<size_t>(c)] != -1) RemoveChar(c);
                    if (auto* s = SoundFactory::Instance()) s->InvokeSoftClickSound();
                    break;
                }
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                if (movedChar) movedChar->pos = touch.position;
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled: {
                int cell = PlaceCellAt(touch.position);
                int c = charMoved;
                DestroyMarker(movedChar);
                charMoved = -1;
                if (c >= 0 && cell >= 0 && touch.phase == engine::TouchPhase::Ended) PlaceChar(c, cell);
                // Let go on its own icon: the character waits for a tap on a cell.
                engine::Widget* icon = c >= 0 ? charsColliders[static_cast<size_t>(c)] : nullptr;
                if (icon && cell < 0 && icon->WorldRect().Contains(touch.position)) tapChosen = c;
                break;
            }
        }
    }
}

nlohmann::ordered_json CharPlacer::Dump() const {
    nlohmann::ordered_json j;
    j["charPositions"] = charPositions;
    j["deadCharsCount"] = deadCharsCount;
    j["barrierPos"] = barrierPos;
    j["startEnabled"] = StartEnabled();
    j["open"] = open_;
    return j;
}
