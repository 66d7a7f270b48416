/*
 * Builds the screen where a camp is chosen and keeps it in step with LevelSceneLogic, which holds
 * the state. Awake creates the fixed widgets once; Update compares the logic's revisions, map and
 * scroll position with the last shown values and runs just the step whose value changed: ShowMap,
 * RebuildButtons, PlaceButtons or ShowLevel. Clicks, drags and taps go to the logic or to
 * ChooseScroll, and their effect comes back through those same values. Setting a shown value to
 * 1e9 forces its step to run again. A problem reported by the logic replaces the normal refresh
 * with a dialog.
 */
#include "app/views/level_map_view.h"

#include <cmath>

#include "app/views/view_texts.h"
#include "battle/units_manager.h"
#include "events/level_map_controls.h"
#include "events/level_scene_logic.h"
#include "ui/pictures.h"

using namespace engine;

namespace {

constexpr float kCardWidth = 880;
constexpr float kDecorSide = 96;
constexpr float kWaveTitleWidth = 150;
constexpr float kValueWidth = 150;
constexpr size_t kWavesShown = 4;

// The three maps: ground colour and what grows on it.
struct MapLook {
    Color ground;
    const char* decor[4];
};
// Indexed by the logic's map number, so the order of the looks matters. The pictures are dealt out
// by i % 4: of 22 decorations the first two pictures get six each and the last two five.
const MapLook kMaps[LevelSceneLogic::kMapCount] = {
    {Color::Rgb(46, 74, 52), {"emoji:🌲", "emoji:🌳", "emoji:🪨", "emoji:🏕️"}},
    {Color::Rgb(92, 78, 52), {"emoji:🌵", "emoji:🪨", "emoji:🏜️", "emoji:⛺"}},
    {Color::Rgb(60, 66, 84), {"emoji:⛰️", "emoji:🌲", "emoji:❄️", "emoji:🏚️"}},
};
constexpr int kDecorCount = 22;

Button* ArrowButton(Widget& parent, const std::string& name, const std::string& icon) {
    const Theme& th = Theme::Current();
    Button* b = parent.Add<Button>(name);
    b->size = {th.height.normal, th.height.normal};
    b->color = th.colour.panelLight;
    b->radius = th.radius.normal;
    b->picture = b->Add<Image>("icon", icon);
    b->picture->Widget::Fill(Insets::All(th.space.m));
    return b;
}

// A bold figure of fixed width, so a longer number does not push its neighbours; it stays on one
// line and is empty until ShowLevel fills it.
Text* Value(Widget& parent, const std::string& name, float width) {
    const Theme& th = Theme::Current();
    Text* t = UiKit::MakeLabel(parent, name, "", th.font.title, th.height.small);
    t->size.x = width;
    t->bold = true;
    t->wrap = false;
    return t;
}


}  // namespace

// Creates the widgets with empty texts; Update fills them once the logic exists. The order of
// creation is also the stacking order: the map comes first to lie behind the page, and the drag
// handle comes last in its row to lie over the camps.
void LevelMapView::Awake() {
    const Theme& th = Theme::Current();
    Panel& root = GetScene()->Root();

    // The map behind everything: a ground and its decorations, panned by the camera.
    mapBg = root.Add<Panel>("mapBg");
    mapBg->Fill();
    mapBg->radius = 0;
    mapBg->color = kMaps[0].ground;
    mapPicture = mapBg->Add<Widget>("map");
    mapPicture->Fill();
    for (int i = 0; i < kDecorCount; ++i) {
        Image* d = mapPicture->Add<Image>("decor" + std::to_string(i), kMaps[0].decor[i % 4]);
        d->size = {kDecorSide, kDecorSide};
        // Measured from the top left corner, as ShowMap places the decorations by plain canvas
        // coordinates.
        d->anchor = d->pivot = {0, 0};
        d->opacity = 0.55f;
    }

    Widget* page = UiKit::MakeColumn(root, "page", th.space.m, Insets::All(th.space.m));
    page->Fill();
    page->layout.align = Align::Stretch;

    // Header: the map arrows around the chosen camp's title.
    // Room for the title and a note of two lines (the replay note says what a replay changes),
    // three at a larger UI scale.
    const float noteLines = th.scale > 1 ? 3 : 2;
    Panel* header = page->Add<Panel>("header");
    header->size = {100, th.height.large + th.font.caption * 1.2f * (noteLines - 1)};
    header->color = th.colour.panel;
    header->radius = th.radius.large;
    header->Row(th.space.s, Insets::Sym(th.space.s, th.space.s));
    header->layout.align = Align::Center;
    Button* left = ArrowButton(*header, "mapLeft", "emoji:◀️");
    Widget* titles = UiKit::MakeColumn(*header, "titles", 0);
    titles->grow = 1;
    titles->size.y = header->size.y - 2 * th.space.s;
    titles->layout.align = Align::Stretch;
    titles->layout.justify = Justify::Center;
    levelText = UiKit::MakeLabel(*titles, "levelText", "", th.font.title, th.font.title * 1.3f);
    levelText->bold = true;
    UiKit::MakeLabel(*titles, "note", "", th.font.caption, th.font.caption * 1.3f * noteLines, th.colour.textDim);
    Button* right = ArrowButton(*header, "mapRight", "emoji:▶️");
    // The listeners look the logic up at click time and hold no pointer to it, so a click without
    // a logic does nothing.
    left->onClick.AddListener([] {
        if (auto* logic = LevelSceneLogic::Instance()) logic->OnMapChangeClick(-1);
    });
    right->onClick.AddListener([] {
        if (auto* logic = LevelSceneLogic::Instance()) logic->OnMapChangeClick(1);
    });

    // The row of camps: buttons placed from the logic's first button, a handle over them takes the finger.
    row = page->Add<Panel>("row");
    row->size = {100, kRowHeight};
    row->color = {0, 0, 0, 0.25f};
    row->radius = th.radius.large;
    row->clipChildren = true;
    Image* marker = row->Add<Image>("centre");
    marker->size = {kBigButtonSide + th.space.m, kRowHeight - th.space.s};
    marker->color = {1, 1, 1, 0.12f};
    marker->radius = th.radius.large;
    buttonsRoot = row->Add<Widget>("buttons");
    buttonsRoot->Fill();
    drag = row->Add<DragHandle>("drag");
    drag->Fill();
    drag->onDragBegin.AddListener([this](Vec2 p) {
        pressAt_ = p;
        dragMoved_ = 0;
        if (auto* scroll = ChooseScroll::Instance()) scroll->OnBeginDrag();
    });
    drag->onDrag.AddListener([this](Vec2 d) {
        // Adds up the sideways path, not the distance from the start: 30 to the right and 30 back
        // counts as 60, so a swipe that returns to its start is not taken for a tap. Vertical
        // movement does not count.
        dragMoved_ += std::fabs(d.x);
        if (auto* scroll = ChooseScroll::Instance()) scroll->OnDrag(d.x);
    });
    drag->onDragEnd.AddListener([this](Vec2 p) {
        LevelSceneLogic* logic = LevelSceneLogic::Instance();
        // Runs for taps too, since OnBeginDrag was called when the finger went down and the two
        // must stay paired.
        if (auto* scroll = ChooseScroll::Instance()) scroll->OnEndDrag();
        if (!logic || dragMoved_ >= kTapSlack) return;
        // A tap: the camp under the finger.
        Rect r = row->WorldRect();
        float x = p.x - (r.x + r.w / 2) - logic->firstBtX;
        // x is the distance from the first camp's centre, and rounding picks the nearest camp: 2.3
        // steps to the right gives index 2, 2.6 gives 3. The index is not limited to existing
        // camps here; 0.6 of a step to the left of the first gives -1, so OnLevelTap has to cope
        // with any number.
        logic->OnLevelTap(static_cast<int>(std::lround(x / LevelSceneLogic::kButtonStep)));
    });

    // The chosen camp: its waves in a list, then the reward, essence and damage.
    Panel* info = page->Add<Panel>("info");
    info->layout.fitContent = true;
    info->color = th.colour.panel;
    info->radius = th.radius.large;
    info->Column(th.space.s, Insets::All(th.space.m));
    info->layout.align = Align::Stretch;
    Text* enemiesTitle = enemiesTitle_ = UiKit::MakeLabel(*info, "enemiesTitle", "", th.font.body, th.height.small);
    enemiesTitle->align = Text::Align::Left;
    enemiesTitle->bold = true;
    Widget* box = info->Add<Widget>("enemiesBox");
    box->size.y = kEnemySide;
    UiKit::MakeScrollList(*box, "waves", &enemiesRoot, th.space.s);
    // The map shows between the camp's panels.
    Widget* spacer = page->Add<Widget>("spacer");
    spacer->size = {0, 0};  // only what the panels leave
    spacer->grow = 1;

    Panel* footer = page->Add<Panel>("footer");
    footer->color = th.colour.panel;
    footer->radius = th.radius.large;
    footer->Column(th.space.s, Insets::All(th.space.m));
    footer->layout.align = Align::Stretch;
    footer->layout.fitContent = true;

    Widget* rewardRow = UiKit::MakeRow(*footer, "rewardRow", th.space.s);
    rewardRow->size.y = th.height.normal;
    rewardRow->layout.align = Align::Center;
    Text* rewardLabel = rewardLabel_ = UiKit::MakeLabel(*rewardRow, "rewardLabel", "", th.font.body, th.height.small);
    rewardLabel->grow = 1;
    rewardLabel->align = Text::Align::Left;
    rewardImg = views::Picture(*rewardRow, "rewardImg", "", th.height.normal - th.space.s);
    rewardImg->visible = false;
    rewardCount = UiKit::MakeLabel(*rewardRow, "rewardCount", "", th.font.body, th.height.normal);
    rewardCount->size.x = kValueWidth;
    rewardCount->align = Text::Align::Left;
    essenceRoot = rewardRow->Add<Panel>("essence");
    // Wide enough for "+20 эссенции" on one line.
    essenceRoot->size = {2 * kValueWidth + th.height.small, th.height.small};
    essenceRoot->color = th.colour.panelDark;
    essenceRoot->radius = th.radius.normal;
    essenceRoot->Row(th.space.xs, Insets::Sym(th.space.s, th.space.xs));
    essenceRoot->layout.align = Align::Center;
    essenceRoot->visible = false;
    views::Picture(*essenceRoot, "icon", pictures::kEssence, th.height.small - 2 * th.space.s);
    essenceText = UiKit::MakeLabel(*essenceRoot, "count", "", th.font.body, th.height.small - th.space.s);
    essenceText->grow = 1;

    Widget* damageRow = UiKit::MakeRow(*footer, "damageRow", th.space.s);
    damageRow->size.y = th.height.normal;
    damageRow->layout.align = Align::Center;
    resAtDefeatText = UiKit::MakeLabel(*damageRow, "resAtDefeatText", "", th.font.caption, th.height.normal);
    resAtDefeatText->grow = 1;
    resAtDefeatText->align = Text::Align::Left;
    damageText = Value(*damageRow, "damageText", kValueWidth * 0.7f);
    // What the colony has now, said in words over the figure, beside what a defeat would take.
    Widget* health = UiKit::MakeColumn(*damageRow, "health", 0);
    health->size = {kValueWidth * 1.4f, th.height.normal};
    health->layout.justify = Justify::Center;
    healthLabel_ = views::Caption(*health, "label", "colony_health_now", th.font.caption, th.font.caption * 1.4f,
                                  th.colour.textDim);
    heatlhText = Value(*health, "heatlhText", kValueWidth * 1.4f);
    // Takes the height the label leaves, so the two together fill the damage row exactly.
    heatlhText->size.y = th.height.normal - healthLabel_->size.y;

    Widget* buttons = UiKit::MakeRow(*footer, "buttons", th.space.m);
    buttons->size.y = th.height.large;
    buttons->layout.align = Align::Stretch;
    backBt = views::KeyButton(*buttons, "backBt", "back", th.colour.panelLight, 300);
    attackBt = views::KeyButton(*buttons, "attackBt", "to_battle", th.colour.bad);
    attackBt->grow = 1;
    attackBt->label->fontSize = th.font.title;
    backBt->onClick.AddListener([] {
        if (auto* logic = LevelSceneLogic::Instance()) logic->OnBackClick();
    });
    attackBt->onClick.AddListener([] {
        if (auto* logic = LevelSceneLogic::Instance()) logic->OnBattleClick();
    });
}

// Makes one camp; index counts from 0 and the caption from 1, so index 4 reads "5". It is a plain
// Panel without a click listener because the drag handle above it works out taps. The caller sets
// whether the "won" tick shows and where the camp stands.
Panel* LevelMapView::LevelButton(Widget& parent, int index, bool big) {
    const Theme& th = Theme::Current();
    float side = big ? kBigButtonSide : kButtonSide;
    Panel* b = parent.Add<Panel>("lvl" + std::to_string(index));
    b->size = {side, side};
    b->color = big ? th.colour.gold : th.colour.accent;
    b->border = th.colour.text;
    b->radius = th.radius.round;
    Text* label = b->Add<Text>("label", std::to_string(index + 1));
    label->Widget::Fill(Insets::All(th.space.s));
    label->fontSize = big ? th.font.heading * 0.8f : th.font.title;
    label->bold = true;
    label->wrap = false;
    Image* won = b->Add<Image>("won", "emoji:✅");
    won->size = {side * 0.36f, side * 0.36f};
    won->anchor = won->pivot = {1, 0};
    return b;
}

void LevelMapView::RebuildButtons(LevelSceneLogic& logic) {
    const Theme& th = Theme::Current();
    // Noted before the early return below, so an unchanged list is compared once per revision and
    // not on each frame.
    shownRow_ = logic.rowRevision;
    // The row is rebuilt every second; most of the time it holds the same buttons.
    if (firstBt && shownButtons_ == logic.buttonsList && shownFirstWon_ == logic.firstWon) return;
    shownButtons_ = logic.buttonsList;
    shownFirstWon_ = logic.firstWon;
    for (Panel* b : buttons_) buttonsRoot->RemoveChild(b);
    buttons_.clear();
    // The first camp is made once and kept outside buttons_, so the clearing above does not remove
    // it; only its tick changes.
    if (!firstBt) firstBt = LevelButton(*buttonsRoot, 0, false);
    firstBt->Find("won")->visible = logic.firstWon;
    for (const auto& lb : logic.buttonsList) {
        Panel* b = LevelButton(*buttonsRoot, lb.index, lb.big);
        b->Find("won")->visible = lb.won;
        if (lb.locked) {
            b->color = {0.5f, 0.5f, 0.5f, 0.5f};
            b->border = th.colour.textDim;
        }
        buttons_.push_back(b);
    }
    // New buttons have no position yet. This value differs from any real firstBtX, so PlaceButtons
    // runs later in the same Update even if the row has not scrolled.
    placedX_ = 1e9f;
}

void LevelMapView::PlaceButtons(LevelSceneLogic& logic) {
    placedX_ = logic.firstBtX;
    float half = row->WorldRect().w / 2;
    auto place = [&](Panel* b, int index) {
        float x = logic.firstBtX + LevelSceneLogic::kButtonStep * static_cast<float>(index);
        // x is measured from the row's middle, and the check below needs the whole button inside:
        // in a row 1000 wide, a button 120 wide shows while x is between -440 and 440.
        b->pos = {x, 0};
        // Only whole buttons show: the row's edges cut none.
        b->visible = std::fabs(x) + b->size.x / 2 <= half;
    };
    if (firstBt) place(firstBt, 0);
    // buttons_ and buttonsList run in parallel, but a camp's place comes from its own index, since
    // the list may begin anywhere along the row.
    for (size_t i = 0; i < buttons_.size() && i < logic.buttonsList.size(); ++i)
        place(buttons_[i], logic.buttonsList[i].index);
}

// Fills the panels for the chosen camp and builds its wave list anew. Update calls it when the
// logic's revision changes, so a change to the data shown here needs a new revision to become
// visible.
void LevelMapView::ShowLevel(LevelSceneLogic& logic) {
    const Theme& th = Theme::Current();
    shownRevision_ = logic.revision;
    views::SetText(levelText, logic.levelText);
    // The note has no field of its own and is found by name beside levelText, so the name given in
    // Awake must stay the same.
    Text* note = static_cast<Text*>(levelText->Parent()->Find("note"));
    // With lastCompletedLvl at 4, camps 0 to 4 are replays, camp 5 is the next to fight and has no
    // note, and from 6 on they are locked.
    if (logic.chosen > logic.lastCompletedLvl + 1) views::SetText(note, Loc("level_locked"));
    else if (logic.chosen <= logic.lastCompletedLvl) views::SetText(note, Loc("level_replay"));
    else views::SetText(note, "");

    enemiesRoot->ClearChildren();
    UnitsManager* units = UnitsManager::Instance();
    // As tall as the waves up to a few; more scroll.
    float waveHeight = kEnemySide + 2 * th.space.xs;
    // At a larger UI scale the panels leave room for fewer.
    size_t rows = std::clamp<size_t>(logic.waves.size(), 1, th.scale > 1 ? kWavesShown / 2 : kWavesShown);
    // The second ancestor of enemiesRoot is the box that sets the list's visible height, so the
    // nesting made in Awake matters. Three waves take three wave heights and two gaps. An empty
    // list still counts as one row, which also keeps the unsigned rows - 1 from wrapping round.
    enemiesRoot->Parent()->Parent()->size.y =
        waveHeight * static_cast<float>(rows) + th.space.s * static_cast<float>(rows - 1);
    for (size_t g = 0; g < logic.waves.size(); ++g) {
        Panel* wave = enemiesRoot->Add<Panel>("wave" + std::to_string(g));
        wave->size = {100, kEnemySide + 2 * th.space.xs};
        wave->color = th.colour.panelDark;
        wave->radius = th.radius.normal;
        wave->Row(th.space.xs, Insets::Sym(th.space.s, th.space.xs));
        wave->layout.align = Align::Center;
        Text* title = UiKit::MakeLabel(*wave, "title", Loc("battle_wave") + " " + std::to_string(g + 1),
                                       th.font.caption, kEnemySide);
        title->size.x = kWaveTitleWidth;
        title->align = Text::Align::Left;
        const auto& ids = logic.waves[g];
        for (int j = 0; j < LevelSceneLogic::kWaveSlots; ++j) {
            Button* e = wave->Add<Button>("enemy" + std::to_string(j));
            e->size = {kEnemySide, kEnemySide};
            e->color = th.colour.panelLight;
            e->radius = th.radius.small;
            // Each wave gets kWaveSlots buttons, and those past its last enemy are hidden with no
            // picture. Enemies beyond the slots are not shown.
            e->visible = j < static_cast<int>(ids.size());
            std::string sprite;
            // The unit found is read at once, so the ids in the waves must be known to
            // UnitsManager.
            if (e->visible && units) sprite = units->FindUnitById(ids[static_cast<size_t>(j)])->sprite;
            e->picture = e->Add<Image>("picture", sprite);
            e->picture->Widget::Fill(Insets::All(th.space.xs));
            // The listener outlives the loop, so the wave and slot numbers are captured by value.
            int wg = static_cast<int>(g);
            e->onClick.AddListener([wg, j] {
                if (auto* l = LevelSceneLogic::Instance()) l->OnEnemyClick(wg, j);
            });
        }
    }

    rewardImg->sprite = logic.rewardImg;
    rewardImg->visible = !logic.rewardImg.empty();
    views::SetText(rewardCount, logic.rewardCount);
    rewardCount->visible = !logic.rewardCount.empty();
    essenceRoot->visible = logic.essenceShown;
    views::SetText(essenceText, pictures::EssenceFigure(logic.essenceCount));
    views::SetText(damageText, logic.damageText);
    // A defeat's cost is a loss whatever the colony holds; the health is green while it covers
    // the cost and red when it does not.
    views::SetText(heatlhText, std::to_string(logic.colonyHealth));
    damageText->color = logic.redHealth;
    heatlhText->color = logic.healthCovers ? logic.greenHealth : logic.redHealth;
    views::SetText(resAtDefeatText, logic.resAtDefeatText);
    attackBt->interactable = logic.attackEnabled;
}

void LevelMapView::OpenProblem(LevelSceneLogic& logic) {
    const Theme& th = Theme::Current();
    // Closing the dialog means leaving the screen, so the callback does the same as the back
    // button. The pointer is cleared first, as problem_ tells Update that a dialog is open.
    problem_ = UiKit::OpenModal(E().Modals(), "levelProblem", kCardWidth, 0, [this] {
        problem_ = nullptr;
        if (auto* l = LevelSceneLogic::Instance()) l->OnBackClick();
    });
    Panel* w = UiKit::DialogWindow(problem_);
    w->layout.fitContent = true;
    w->layout.align = Align::Stretch;
    UiKit::MakeLabel(*w, "text", Loc(logic.problem), th.font.body, th.font.body * 5);
    Button* back = views::KeyButton(*w, "back", "back", th.colour.accent);
    back->onClick.AddListener([] {
        if (auto* l = LevelSceneLogic::Instance()) l->OnBackClick();
    });
}

void LevelMapView::ShowMap(LevelSceneLogic& logic) {
    // The map: its look by index, its decorations wrapped around the screen's height.
    if (auto* camera = MapCameraControl::Instance()) {
        if (shownMap_ != logic.map) {
            shownMap_ = logic.map;
            const MapLook& look = kMaps[std::clamp(logic.map, 0, LevelSceneLogic::kMapCount - 1)];
            mapBg->color = look.ground;
            int i = 0;
            // The cast relies on mapPicture holding nothing but the decoration images from Awake.
            for (auto& c : mapPicture->Children()) static_cast<Image*>(c.get())->sprite = look.decor[i++ % 4];
            // Forces the placing below to run for the new map even if the camera has not moved.
            shownCameraY_ = 1e9f;
        }
        if (shownCameraY_ != camera->position.y) {
            shownCameraY_ = camera->position.y;
            Vec2 canvas = E().CanvasSize();
            float span = canvas.y - kDecorSide;
            int i = 0;
            for (auto& c : mapPicture->Children()) {
                // A fixed scatter per decoration, moved by the camera's height.
                float bx = std::fmod(173.0f * static_cast<float>(i) + 61, canvas.x - kDecorSide);
                // On a canvas 1920 high, span is 1824. With the camera at kMaxY, decoration 5
                // stands at 331 * 5 + 97 = 1752; with the camera 100 lower the sum is 1852, which
                // wraps to 28 at the other edge. Taking kDecorSide off the canvas keeps whole
                // pictures inside it. std::fmod keeps the sign of the sum, so camera heights up to
                // kMaxY give no negative positions.
                float by = std::fmod(331.0f * static_cast<float>(i) + 97 + (MapCameraControl::kMaxY - camera->position.y),
                                     span);
                c->pos = {bx, by};
                ++i;
            }
        }
    }
}

void LevelMapView::Update() {
    LevelSceneLogic* logic = LevelSceneLogic::Instance();
    if (!logic) return;
    if (loadScreen && loadScreen->visible != logic->loadScreenShown) {
        loadScreen->visible = logic->loadScreenShown;
        if (loadScreen->visible) loadScreen->BringToFront();
    }
    if (auto* loc = MapScreenLoc::Instance(); loc && loc->ready) {
        views::SetText(enemiesTitle_, loc->enemies);
        views::SetText(rewardLabel_, loc->reward);
    }
    // Comes before the problem check, so the map is drawn behind the problem dialog too.
    ShowMap(*logic);
    if (!logic->problem.empty()) {
        attackBt->interactable = false;
        // problem_ prevents a second dialog on the next frame. Opening waits for the load screen
        // to go and the texts to be ready, because OpenProblem reads its text once.
        if (!problem_ && !logic->loadScreenShown && views::TextsReady()) OpenProblem(*logic);
        return;
    }
    // The order matters: RebuildButtons may reset placedX_, and PlaceButtons must then run before
    // the new buttons are drawn.
    if (shownRow_ != logic->rowRevision) RebuildButtons(*logic);
    if (placedX_ != logic->firstBtX) PlaceButtons(*logic);
    if (shownRevision_ != logic->revision) ShowLevel(*logic);
    // Set on each normal frame after ShowLevel, so this has the last word: no attack can start
    // under the load screen, and the button comes back after a problem is gone.
    attackBt->interactable = logic->attackEnabled && !logic->loadScreenShown;

}

nlohmann::ordered_json LevelMapView::Dump() const {
    nlohmann::ordered_json shown = nlohmann::ordered_json::array();
    // Lists the camps from buttons_ that fit in the row; firstBt is kept apart and does not appear
    // here.
    for (Panel* b : buttons_)
        if (b->visible) shown.push_back(b->name);
    return {{"visibleButtons", shown}, {"problem", problem_ != nullptr}};
}
