/*
 * Lays out a bar of seven resource counters and a small tip that names the one tapped. The bar's
 * sizes come from the theme alone, so other views can ask where it ends without the bar itself
 * existing. Counts are rewritten when the colony model signals a resource change, while Update has
 * nothing to do but put the tip away when its time is up. Counter texts and remembered counts
 * share one index, the resource's number.
 */
#include "app/views/resource_bar_view.h"

#include <algorithm>

#include "app/views/view_texts.h"
#include "characters/skills_and_bonus_manager.h"
#include "economy/resourses_manager.h"

using namespace engine;

namespace {
constexpr float kTipWidth = 460;
// Below the top bar.
float BarTop(const Theme& th) { return th.space.m + 2 * th.height.small + 3 * th.space.s + th.space.s; }
}  // namespace

// Any scale above 1 switches to four columns; exactly 1 still gives seven.
int ResourceBarView::Columns() { return Theme::Current().scale > 1 ? 4 : 7; }

namespace {
// Division rounded up: seven columns give 13 / 7 = 1 row, four give 10 / 4 = 2.
int Rows() { return (7 + ResourceBarView::Columns() - 1) / ResourceBarView::Columns(); }
float CellHeight(const Theme& th) { return Rows() == 1 ? th.height.normal : th.height.small * 0.7f; }
// Two rows add up to two cells, one gap and the padding above and below. This must agree with the
// gap and insets given to the grid in Awake.
float BarHeight(const Theme& th) {
    return Rows() == 1 ? th.height.normal : Rows() * CellHeight(th) + (Rows() - 1) * th.space.xs + 2 * th.space.s;
}
}  // namespace

float ResourceBarView::Bottom() { return BarTop(Theme::Current()) + BarHeight(Theme::Current()); }

void ResourceBarView::Awake() {
    const Theme& th = Theme::Current();
    Panel& root = GetScene()->Root();
    // May be null; the cells then get an empty picture name.
    ResoursesManager* res = ResoursesManager::Instance();
    bar = root.Add<Panel>("resources");
    bar->color = th.colour.panelDark;
    bar->radius = th.radius.normal;
    bar->size = {100, BarHeight(th)};
    bar->Pin(kHorizontal | kTop, {th.space.m, BarTop(th), th.space.m, 0});
    bar->noOverlap = true;  // what the colony and the works lay out keeps below it
    if (Columns() == 7) bar->Row(th.space.s, Insets::Sym(th.space.s, th.space.s));
    else bar->Grid(Columns(), th.space.xs, Insets::Sym(th.space.s, th.space.s));
    bar->layout.align = Align::Stretch;
    bar->layout.cellHeight = Columns() == 7 ? 0 : CellHeight(th);
    for (int i : kShown) {
        // Each material is a button: its picture and count, a tap names it.
        Button* cell = bar->Add<Button>("res" + std::to_string(i));
        cell->size = {100, CellHeight(th)};
        cell->grow = 1;
        cell->color = {0, 0, 0, 0};
        cell->Row(th.space.xs);
        cell->layout.align = Align::Center;
        views::Picture(*cell, "icon" + std::to_string(i), res ? res->GetResourseSprite(i) : "", th.height.small * 0.6f);
        // The caption size leaves four digits room before the next picture.
        Text* count = UiKit::MakeLabel(*cell, "count" + std::to_string(i), "0", th.font.caption, th.height.small * 0.7f);
        count->size.x = 0;  // the room the picture leaves, however narrow the cell
        count->grow = 1;
        count->align = Text::Align::Left;
        count->wrap = false;
        // Slots 6 to 9 stay null, as kShown skips from 5 to 10. Loops over this array have to go
        // through kShown.
        resTexts[static_cast<size_t>(i)] = count;
        cell->onClick.AddListener([this, i] { ShowTip(i); });
    }
    countersChanged_ = ColonyModel::Instance().changed.Connect([this](ColonyModel::Change c) {
        if (c == ColonyModel::Change::Resourses) ShowCounts();
    });
    // The first fill: the remembered counts start at -1, so a count of 0 is also taken as changed.
    ShowCounts();
}

// Rewrites only the texts whose number differs, as the signal does not tell which resource
// changed.
void ResourceBarView::ShowCounts() {
    const ColonyModel::Amounts& counts = ColonyModel::Instance().Resourses();
    for (int i : kShown) {
        auto k = static_cast<size_t>(i);
        if (shown_[k] == counts[k]) continue;
        shown_[k] = counts[k];
        resTexts[k]->text = std::to_string(shown_[k]);
    }
}

void ResourceBarView::Update() {
    // Unscaled time, so the tip's stay does not depend on the game's time scale.
    if (tip_ && engine::E().Time().unscaledTime >= tipUntil_) {
        tip_->visible = false;
        tipRes_ = -1;
    }
}

// Shows the tip for resource `i`, or hides it if it already shows that one. A tap on another
// resource moves the same tip there.
void ResourceBarView::ShowTip(int i) {
    const Theme& th = Theme::Current();
    if (tipRes_ == i && tip_ && tip_->visible) {  // a second tap puts it away
        tip_->visible = false;
        tipRes_ = -1;
        return;
    }
    // Built on the first tap and then kept; later it is just hidden and shown again.
    if (!tip_) {
        Panel& root = GetScene()->Root();
        tip_ = root.Add<Panel>("resTip");
        tip_->color = th.colour.panelLight;
        tip_->border = th.colour.accent;
        tip_->radius = th.radius.normal;
        tip_->anchor = tip_->pivot = {0, 0};
        tip_->size = {kTipWidth, th.font.title * 1.3f + th.font.body * 1.3f + 2 * th.space.s};
        tip_->Column(0, Insets::Sym(th.space.m, th.space.s));
        tip_->layout.align = Align::Stretch;
        tipName_ = UiKit::MakeLabel(*tip_, "name", "", th.font.title, th.font.title * 1.3f);
        tipName_->bold = true;
        tipRate_ = UiKit::MakeLabel(*tip_, "rate", "", th.font.body, th.font.body * 1.3f, th.colour.textDim);
    }
    tipRes_ = i;
    tip_->visible = true;
    tip_->BringToFront();
    views::SetText(tipName_, Loc("res" + std::to_string(i)));
    // Units an hour: production is counted in points a second, 3600 points to a unit.
    int perHour = 0;
    // A point a second is 3600 points an hour, thus one unit, so the sums need no conversion: 2
    // active and 3 from work make 5 an hour. Essence is number 10 and is kept out by the bound, so
    // it reads 0, as everything does without the manager.
    if (auto* bonus = SkillsAndBonusManager::Instance(); bonus && i < 10)
        perHour = bonus->resActiveIncoming[static_cast<size_t>(i)] + bonus->resWorkIncoming[static_cast<size_t>(i)];
    // The plus is added for gains alone; a loss brings its own minus and zero has no sign.
    views::SetText(tipRate_, (perHour > 0 ? "+" : "") + std::to_string(perHour) + " " + Loc("per_hour"));
    // Under the material it names, kept inside the bar's width.
    Rect cell = bar->Find("res" + std::to_string(i))->WorldRect();
    Rect b = bar->WorldRect();
    // With the bar at x 20 and 1000 wide, a cell at 20 of width 140 would put the tip at 90 - 230
    // = -140, which is clamped to 20; the right limit is 560. The bar must be at least as wide as
    // the tip, since std::clamp needs its lower bound not to exceed the upper.
    float x = std::clamp(cell.x + cell.w / 2 - kTipWidth / 2, b.x, b.x + b.w - kTipWidth);
    tip_->pos = {x, b.y + b.h + th.space.xs};
    // Each showing starts the full stay anew, also when the tip moves from one resource to
    // another.
    tipUntil_ = engine::E().Time().unscaledTime + kTipSeconds;
}

// The two texts are created together, so testing one covers both. The text remains after the tip
// is hidden; "tip" is then -1.
nlohmann::ordered_json ResourceBarView::Dump() const {
    return {{"tip", tipRes_}, {"tipText", tipName_ ? tipName_->text + " " + tipRate_->text : ""}};
}
