#include "app/views/placer_view.h"

#include <algorithm>

#include "app/views/battle_view.h"
#include "app/views/view_texts.h"
#include "battle/char_placer.h"
#include "battle/core_battle_manager.h"
#include "battle/units_manager.h"
#include "caves/cave_battle_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {
const Color kOpenCell{0.35f, 0.85f, 0.45f, 0.28f};
const Color kTakenCell{0.35f, 0.85f, 0.45f, 0.5f};
constexpr float kButtonsWidth = 300;
constexpr float kHintHeight = 56;
constexpr float kCaveMenuWidth = 330;
// From this height of the panel on (a tall phone) the cards lie one under the other, each
// a row with a large face, and the buttons go across the bottom: three cards side by side
// would stretch into pillars with small faces.
constexpr float kStackedFrom = 700;
}  // namespace

void PlacerView::Start() {
    using namespace UiKit;
    const Theme& th = Theme::Current();
    Scene* scene = GetScene();
    auto* placer = CharPlacer::Instance();
    if (!scene || !placer) return;
    Panel& root = scene->Root();

    // The panel under the board: the hint across the top, the cards and the buttons in a row.
    panel = MakePanel(root, "placer", 0, 0, 0, 0, th.colour.panel, th.radius.large);
    panel->grow = 1;
    hintHeight_ = views::Scaled(kHintHeight);
    plaseCharText = MakeLabel(*panel, "hint", "", th.font.body, hintHeight_, th.colour.textDim);
    plaseCharText->ignoreLayout = true;
    plaseCharText->Pin(kHorizontal | kTop, {th.space.m, th.space.m, th.space.m, 0});
    for (int c = 0; c < 3; ++c) {
        Panel* card = MakePanel(*panel, "char" + std::to_string(c), 0, 0, 0, 0, th.colour.panelLight, th.radius.normal);
        card->grow = 1;
        card->raycastTarget = true;  // tapped or dragged from
        MakeImage(*card, "picture", placer->charSprites[static_cast<size_t>(c)], 0, 0, 0, 0);
        Widget* info = MakeColumn(*card, "info", th.space.xs);
        info->layout.fitContent = true;
        info->layout.justify = Justify::Center;
        charNames[static_cast<size_t>(c)] = MakeLabel(*info, "name", "", th.font.caption, views::Scaled(40));
        healthFills[static_cast<size_t>(c)] = views::Bar(*info, "health", 18, th.colour.good);
        // The mark of a placed character, over the card's corner.
        Text* mark = MakeLabel(*card, "placed", "", th.font.caption, views::Scaled(44), th.colour.gold);
        mark->ignoreLayout = true;
        mark->Pin(kHorizontal | kTop, {th.space.xs, th.space.xs, th.space.xs, 0});
        mark->bold = true;
        placedMarks[static_cast<size_t>(c)] = mark;
        charsColliders[static_cast<size_t>(c)] = card;
    }
    Widget* buttons = MakeColumn(*panel, "buttons", th.space.s);
    buttons->layout.align = Align::Stretch;
    randomBt = MakeActionButton(*buttons, "random", "", th.colour.accent);
    randomBt->grow = 1;
    randomBt->size.y = 0;  // the two share the panel's height, however little the board leaves
    randomBt->label->Fill(Insets::Sym(th.space.xs, 0));  // its caption has the most to say
    randomBt->onClick.AddListener([] {
        if (auto* p = CharPlacer::Instance()) p->OnRandomClick();
    });
    startBt = MakeActionButton(*buttons, "start", "", th.colour.good);
    startBt->grow = 1;
    startBt->size.y = 0;
    startBt->onClick.AddListener([] {
        if (auto* snd = SoundFactory::Instance()) snd->InvokeClickSound();
        if (auto* p = CharPlacer::Instance()) p->OnReadyClickClick();
    });
    if (CaveBattleManager::Instance()) {
        // The cave menu between waves, beside the hint: the buttons' column has no room for a third.
        hintHeight_ = th.height.small;
        plaseCharText->size.y = hintHeight_;
        plaseCharText->Pin(kHorizontal | kTop, {th.space.m, th.space.m, th.space.m + kCaveMenuWidth + th.space.s, 0});
        caveMenuBt = MakeActionButton(*panel, "caveMenu", "", th.colour.gold, kCaveMenuWidth);
        caveMenuBt->ignoreLayout = true;
        caveMenuBt->size.y = hintHeight_;
        caveMenuBt->Pin(kTop | kRight, {0, th.space.m, th.space.m, 0});
        caveMenuBt->onClick.AddListener([] {
            if (auto* m = CaveBattleManager::Instance()) m->OnOpenCaveUIClick();
        });
    }

    Arrange(false);

    // The cells the characters may stand on, and the characters on them, above the board.
    auto* placement = root.Add<Widget>("placement");
    placement->ignoreLayout = true;
    Place(*placement, 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight);
    cellRoot = placement->Add<Widget>("cells");
    Place(*cellRoot, 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight);
    placeRoot = placement->Add<Widget>("markers");
    Place(*placeRoot, 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight);
}

void PlacerView::Arrange(bool stacked) {
    const Theme& th = Theme::Current();
    stacked_ = stacked;
    const Insets pad{th.space.m, th.space.m + hintHeight_ + th.space.s, th.space.m, th.space.m};
    Widget* buttons = panel->Find("buttons");
    if (stacked) {
        panel->Column(th.space.m, pad);
        buttons->Row(th.space.m);
        buttons->size.y = th.height.large;
        buttons->grow = 0;
    } else {
        panel->Row(th.space.m, pad);
        buttons->Column(th.space.s);
        buttons->size.x = views::Scaled(kButtonsWidth);
    }
    panel->layout.align = Align::Stretch;
    buttons->layout.align = Align::Stretch;
    for (size_t c = 0; c < charsColliders.size(); ++c) {
        Panel* card = charsColliders[c];
        Widget* picture = card->Find("picture");
        Widget* info = card->Find("info");
        if (stacked) {
            // A row: the face as tall as the card (Update sizes it), the name and health beside it.
            card->Row(th.space.m, Insets::All(th.space.s));
            card->layout.align = Align::Center;
            picture->grow = 0;
            info->grow = 1;
            charNames[c]->align = Text::Align::Left;
            charNames[c]->fontSize = th.font.title;
            charNames[c]->size.y = th.font.title * 1.3f;
        } else {
            card->Column(th.space.xs, Insets::All(th.space.s));
            card->layout.align = Align::Stretch;
            picture->grow = 1;
            picture->size = {0, 0};
            info->grow = 0;
            charNames[c]->align = Text::Align::Center;
            charNames[c]->fontSize = th.font.caption;
            charNames[c]->size.y = views::Scaled(40);
        }
    }
}

Image* PlacerView::Marker(const std::string& name, int c, Vec2 at) {
    auto* bv = BattleView::Instance();
    float px = bv ? bv->CellPx() : 120;
    auto* placer = CharPlacer::Instance();
    auto* img = placeRoot->Add<Image>(name, placer->charSprites[static_cast<size_t>(c)]);
    img->anchor = {0, 0};
    img->pivot = {0.5f, 0.5f};
    img->size = {px * 0.8f, px * 0.8f};
    img->pos = at;
    return img;
}

int PlacerView::PlaceCellAt(Vec2 canvas) const {
    auto* placer = CharPlacer::Instance();
    for (size_t i = 0; i < placeCells_.size(); ++i)
        if (!placer->Closed(static_cast<int>(i)) && placeCells_[i]->WorldRect().Contains(canvas))
            return static_cast<int>(i);
    return -1;
}

void PlacerView::HandleTouches() {
    auto* placer = CharPlacer::Instance();
    if (!placer->IsOpen() || placer->touchesBlocked) return;
    for (const auto& touch : E().Input().touches) {
        switch (touch.phase) {
            case TouchPhase::Began: {
                // A character chosen with a tap goes to the next open cell tapped.
                if (placer->tapChosen >= 0 && placer->PlaceChosen(PlaceCellAt(touch.position))) break;
                for (int c = 0; c < 3; ++c) {
                    Widget* card = charsColliders[static_cast<size_t>(c)];
                    if (!card->VisibleInTree() || !card->WorldRect().Contains(touch.position)) continue;
                    placer->BeginDrag(c);
                    dragAt_ = touch.position;
                    break;
                }
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary: dragAt_ = touch.position; break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                int c = placer->charMoved;
                bool overCard = c >= 0 && charsColliders[static_cast<size_t>(c)]->WorldRect().Contains(touch.position);
                placer->EndDrag(PlaceCellAt(touch.position), touch.phase == TouchPhase::Ended, overCard);
                break;
            }
        }
    }
}

void PlacerView::Update() {
    auto* placer = CharPlacer::Instance();
    auto* core = CoreBattleManager::Instance();
    auto* bv = BattleView::Instance();
    if (!panel || !placer || !core || !bv) return;
    const Theme& th = Theme::Current();
    Vec2 canvas = E().CanvasSize();
    for (Widget* w : {cellRoot->Parent(), cellRoot, placeRoot}) UiKit::Place(*w, 0, 0, canvas.x, canvas.y);

    // The open cells follow the grid.
    float px = bv->CellPx();
    if (static_cast<int>(placeCells_.size()) != placer->PlaceCount()) {
        cellRoot->ClearChildren();
        placeCells_.clear();
        for (int i = 0; i < placer->PlaceCount(); ++i) {
            auto* img = cellRoot->Add<Image>("place" + std::to_string(i));
            img->anchor = {0, 0};
            img->pivot = {0.5f, 0.5f};
            img->radius = th.radius.small;
            img->raycastTarget = true;  // a tap target: a chosen character goes here
            placeCells_.push_back(img);
        }
    }
    for (size_t i = 0; i < placeCells_.size(); ++i) {
        CellObject* cell = core->CellAt(static_cast<int>(i));
        placeCells_[i]->size = {px - 10, px - 10};
        placeCells_[i]->pos = cell ? bv->WorldToCanvas(core->CellWorld(cell->cellPos)) : Vec2{};
    }

    HandleTouches();

    bool open = placer->IsOpen();
    panel->visible = open;
    // The room the panel has: a tall phone stacks the cards.
    if (open) {
        if (bool stacked = panel->WorldRect().h >= kStackedFrom; stacked != stacked_) Arrange(stacked);
        if (stacked_) {
            float side = 0;
            for (Panel* card : charsColliders)
                if (card->visible) side = std::max(0.f, card->WorldRect().h - 2 * th.space.s);
            for (Panel* card : charsColliders) card->Find("picture")->size = {side, side};
        }
    }
    cellRoot->Parent()->visible = open;
    for (size_t i = 0; i < placeCells_.size(); ++i) {
        placeCells_[i]->visible = !placer->Closed(static_cast<int>(i));
        placeCells_[i]->color = placer->CheckPos(static_cast<int>(i)) ? kOpenCell : kTakenCell;
    }

    // The characters on their cells and the one under the finger: made again only when who
    // is shown changes, else moved in place (a board left alone redraws nothing).
    std::vector<std::pair<std::string, int>> shown;  // marker name, character
    std::vector<Vec2> at;
    if (open) {
        for (int c = 0; c < 3; ++c) {
            int pos = placer->charPositions[static_cast<size_t>(c)];
            if (CellObject* cell = pos >= 0 ? core->CellAt(pos) : nullptr) {
                shown.push_back({"marker" + std::to_string(c), c});
                at.push_back(bv->WorldToCanvas(core->CellWorld(cell->cellPos)));
            }
        }
        if (placer->charMoved >= 0) {
            shown.push_back({"dragged", placer->charMoved});
            at.push_back(dragAt_);
        }
    }
    if (shown != markersShown_) {
        placeRoot->ClearChildren();
        dragged_ = nullptr;
        for (size_t m = 0; m < shown.size(); ++m) {
            Image* img = Marker(shown[m].first, shown[m].second, at[m]);
            if (shown[m].first == "dragged") dragged_ = img;
        }
        markersShown_ = std::move(shown);
    } else {
        for (size_t m = 0; m < at.size(); ++m) {
            Widget& marker = *placeRoot->Children()[m];
            marker.pos = at[m];
            marker.size = {px * 0.8f, px * 0.8f};
        }
    }

    // The cards: hidden for the fallen, marked and dimmed once placed, outlined when chosen by a tap.
    auto* units = UnitsManager::Instance();
    for (int c = 0; c < 3; ++c) {
        auto i = static_cast<size_t>(c);
        Panel* card = charsColliders[i];
        card->visible = !placer->Fallen(c);
        bool placed = placer->charPositions[i] >= 0;
        card->border = c == placer->tapChosen ? th.colour.gold : placed ? th.colour.good : Color{0, 0, 0, 0};
        card->color = placed ? th.colour.panelDark : th.colour.panelLight;
        if (auto* pic = card->FindAs<Image>("picture")) pic->opacity = placed ? 0.45f : 1;
        placedMarks[i]->visible = placed;
        placedMarks[i]->text = "✔ " + Loc("battle_placed");
        healthFills[i]->fillAmount = placer->StartHealth(c);
        if (units) {
            std::string name = units->FindUnitById(100 + c)->name;
            const std::string& text = Loc(name);
            charNames[i]->text = text == LocalizationManager::missingTextString ? name : text;
        }
    }
    plaseCharText->text = Loc("battle_place_chars");
    randomBt->label->text = "🎲 " + Loc("battle_at_random_fight");
    startBt->label->text = "⚔️ " + Loc("to_battle");
    // After the touches, so the button reflects the placement made in this frame.
    startBt->interactable = placer->StartEnabled() && !placer->touchesBlocked;
    if (caveMenuBt)
        if (auto* cave = CaveBattleManager::Instance()) {
            caveMenuBt->label->text = "🎒 " + Loc("cave_battle_menu");
            caveMenuBt->interactable = cave->MenuAvailable() && !cave->inMenu;
        }
}
