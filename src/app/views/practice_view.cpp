/*
 * Shows one step of the practice at a time as a modal dialog, with a gold frame round the widget
 * it explains. PracticeLogic holds the state: which step is shown, its revision, the opacities and
 * whether the button works. Update reads these every frame, closes or opens the dialog to match,
 * copies the values onto the widgets and then lets Place position the window and the frame. Taps
 * and the back key are reported to PracticeLogic, which in turn is put on hold while the texts are
 * not ready or another dialog is in front.
 */
#include "app/views/practice_view.h"

#include <algorithm>

#include "app/views/craft_view.h"
#include "app/views/equipment_view.h"
#include "app/views/paragraph.h"
#include "app/views/view_texts.h"
#include "core/practice_logic.h"
#include "items/inventory_logic.h"

using namespace engine;

namespace {

constexpr float kWidth = 900;
constexpr float kRingWidth = 8;   // the frame's bars
// Wider than kRingWidth, so the bars leave 2 units free round the target (10 - 8).
constexpr float kRingMargin = 10;  // between the frame and what it shows
// The screen shows through more than under a dialog: the player is to see what the panel explains.
constexpr float kBackdropShare = 0.6f;

// Title, texts and button captions are text keys, resolved only when the panel opens. The target
// is a widget path that Place looks up.
struct Content {
    const char* icon;
    const char* title;
    std::vector<const char*> texts;  // one fading part each, between the title and the button
    const char* target;              // the widget the frame goes round ("" none)
    const char* button;
};

// In the order of PracticeLogic's panels; each has PracticeLogic::PartCount parts:
// the title (with the frame), its texts, the button.
const Content& ContentOf(int panel) {
    static const Content kContents[PracticeLogic::kPanelCount] = {
        {"emoji:⭐", "top_panel", {"top_practice"}, "MainScene/top/stats/level", "next"},
        {"emoji:📜", "tasks_panel", {"tasks_practice"}, "MainScene/colony/ground/questStrip", "next"},
        {"emoji:⛏️", "resourses", {"resourse_practice"}, "MainScene/tabs/worksTab", "ok"},
        {"emoji:🛠️", "craft_panel", {"craft_practice"}, "MainScene/tabs/workshopBt", "practice_to_workshop"},
        {"emoji:🗂️", "practice_craft_tabs_title", {"practice_craft_tabs_text"}, "MainScene/craft/body/tabs", "ok"},
        {"emoji:🪚", "practice_craft_item_title", {"practice_craft_item_text"}, "MainScene/craft/body/list", "ok"},
        {"emoji:🎒", "inventory_panel", {"inventory_practice"}, "MainScene/tabs/equipmentBt", "practice_to_equipment"},
        {"emoji:🧑", "practice_equip_title", {"practice_equip_text"}, "MainScene/equipment/body/chars/char0", "ok"},
        {"emoji:✨", "practice_combine_title", {"practice_combine_text", "last_practice"},
         "MainScene/equipment/body/warehouse", "start"},
        {"emoji:🗺️", "attack_panel", {"attack_practice"}, "LevelScene/page/row", "ok"},
        {"emoji:⚔️", "battle_tutorial_title", {"battle_tutorial_text"}, "TestBattleScene/placer", "ok"},
    };
    // A number out of range falls back to the nearest panel: -1, the value of open_ when nothing
    // is open, gives the first.
    return kContents[std::clamp(panel, 0, PracticeLogic::kPanelCount - 1)];
}

// One side of the frame. The bar is pinned along its edges, so it stretches when Place resizes the
// ring and only its thickness stays at kRingWidth.
Widget* Bar(Widget& ring, const std::string& name, unsigned edges) {
    Panel* bar = ring.Add<Panel>(name);
    bar->color = Theme::Current().colour.gold;
    bar->radius = kRingWidth / 2;
    bar->size = {kRingWidth, kRingWidth};
    bar->Pin(edges);
    return bar;
}

}  // namespace

// Tells whether the player can see the widget now. A null widget, as when the target's scene is
// not loaded, counts as out of sight.
bool PracticeView::InSight(const Widget* w) {
    if (!w || !w->VisibleInTree()) return false;
    // A full-screen panel added after it on the way up hides it (the workshop over the tabs).
    for (const Widget* node = w; node->Parent(); node = node->Parent()) {
        // Only siblings later in the list than this node can hide it, so a covering panel that
        // comes before it is passed over.
        const auto& siblings = node->Parent()->Children();
        bool after = false;
        for (const auto& s : siblings) {
            if (s.get() == node) {
                after = true;
                continue;
            }
            if (after && s->covers && s->visible) return false;
        }
    }
    return true;
}

void PracticeView::Update() {
    PracticeLogic* logic = PracticeLogic::Instance();
    if (!logic) return;
    bool wanted = logic->shown != PracticeLogic::kNone;
    // A new revision closes the dialog even when a panel is still wanted, and the code below then
    // opens the next one in the same call.
    if (panel && (!wanted || logic->revision != revision_)) Close();
    if (wanted && !panel) {
        if (!views::TextsReady()) {
            // Held until the texts are there: the paragraph heights are measured once, in Open,
            // from the final wording.
            logic->Hold(true);
            return;
        }
        Open(logic->shown);
    }
    if (!panel) return;
    // Behind another dialog it waits, and so do its parts.
    logic->Hold(E().Modals().IsWaiting(panel));
    // Both lists run in the same order: header, texts, button row. The panel with two texts has
    // four parts, its button row at index 3.
    for (size_t i = 0; i < parts.size() && i < logic->partOpacity.size(); ++i)
        if (parts[i]->opacity != logic->partOpacity[i]) parts[i]->opacity = logic->partOpacity[i];
    if (panel->opacity != logic->opacity) panel->opacity = logic->opacity;
    // The button goes dead as soon as the panel starts to fade out, so a second tap does not
    // count.
    bool live = logic->buttonEnabled && !logic->fadingOut;
    if (button->interactable != live) button->interactable = live;
    Place();
}

void PracticeView::Open(int shown) {
    const Theme& th = Theme::Current();
    PracticeLogic* logic = PracticeLogic::Instance();
    const Content& c = ContentOf(shown);
    open_ = shown;
    revision_ = logic->revision;
    // The callback drops every pointer into the dialog, whichever way it closes. closing_
    // separates the two ways: PracticeLogic is told only when the close did not come from Close().
    panel = UiKit::OpenModal(E().Modals(), "practice", kWidth, 0, [this] {
        panel = window = nullptr;
        ring = nullptr;
        button = nullptr;
        parts.clear();
        // The back key: the panel goes at once.
        if (!closing_)
            if (auto* l = PracticeLogic::Instance()) l->ClosePanel();
    });
    panel->color = th.colour.backdrop;
    panel->color.a *= kBackdropShare;
    window = UiKit::DialogWindow(panel);
    window->layout.fitContent = true;
    window->border = th.colour.gold;
    // Anchored to the top by its centre, so pos.y is the distance from the panel's top to the
    // window's middle, which is what Place computes.
    window->anchor = {0.5f, 0};
    window->pivot = {0.5f, 0.5f};
    parts.clear();

    // The ring is a child of the panel, not of the window, as it has to lie anywhere on the
    // screen.
    ring = panel->Add<Widget>("ring");
    ring->anchor = ring->pivot = {0, 0};
    ring->visible = false;
    Bar(*ring, "top", kHorizontal | kTop);
    Bar(*ring, "bottom", kHorizontal | kBottom);
    Bar(*ring, "left", kVertical | kLeft);
    Bar(*ring, "right", kVertical | kRight);

    const float inner = kWidth - 2 * th.space.l;
    Widget* header = UiKit::MakeRow(*window, "header", th.space.m);
    header->size.y = th.height.normal;
    views::Picture(*header, "icon", c.icon, th.height.normal);
    Text* title = UiKit::MakeLabel(*header, "title", Loc(c.title), th.font.title, th.height.normal, th.colour.gold);
    title->bold = true;
    title->align = Text::Align::Left;
    title->grow = 1;
    parts.push_back(header);
    for (size_t i = 0; i < c.texts.size(); ++i) {
        std::string text = Loc(c.texts[i]);
        float h = views::ParagraphHeight(text, th.font.body, inner);
        Text* t = UiKit::MakeLabel(*window, "text" + std::to_string(i), text, th.font.body, h);
        t->align = Text::Align::Left;
        parts.push_back(t);
    }
    Widget* buttons = UiKit::MakeRow(*window, "buttons", th.space.m);
    buttons->size.y = th.height.normal;
    buttons->layout.justify = Justify::End;
    button = views::KeyButton(*buttons, "button", c.button, th.colour.good, 0);
    button->size.x = std::max(th.height.normal * 3, inner / 2);
    button->interactable = false;
    button->onClick.AddListener([this] {
        // The move to the next screen is only noted here. Close carries it out once the dialog is
        // gone.
        auto* l = PracticeLogic::Instance();
        if (l && l->OnPanelBtClick()) leadPending_ = true;
    });
    parts.push_back(buttons);
    // Hidden until the first frame places them.
    for (Widget* p : parts) p->opacity = 0;
    if (ring) ring->opacity = 0;
}

void PracticeView::Close() {
    int was = open_;
    closing_ = true;
    if (panel) E().Modals().Close(panel);
    closing_ = false;
    panel = window = nullptr;
    ring = nullptr;
    button = nullptr;
    parts.clear();
    open_ = -1;
    // Runs after the fields are reset, hence the copy in was: open_ is already -1 here.
    if (leadPending_) Lead(was);
    leadPending_ = false;
}

void PracticeView::Lead(int was) {
    // The two panels that point at a button of the tab bar lead through it, so the next panel
    // explains the screen it opens.
    if (was == PracticeLogic::craftBot) {
        if (auto* craft = E().FindObjectOfType<CraftView>()) craft->Open();
    } else if (was == PracticeLogic::inventBot) {
        if (auto* craft = E().FindObjectOfType<CraftView>()) craft->Close();
        if (auto* equipment = E().FindObjectOfType<EquipmentView>()) equipment->Open();
    }
}

void PracticeView::Place() {
    const Theme& th = Theme::Current();
    Rect canvas = panel->WorldRect();
    Rect win = window->WorldRect();
    // Looked up anew each frame, so a target that appears, moves or is rebuilt while the panel is
    // open is still followed.
    Widget* target = E().FindWidget(ContentOf(open_).target);
    bool seen = InSight(target);
    float cy = canvas.h / 2;
    if (seen) {
        Rect r = target->WorldRect();
        // In the panel's own coordinates and cut to its bounds. A target at x 4 and 100 wide gets
        // x = 0 and w = 120.
        float x = std::max(0.f, r.x - canvas.x - kRingMargin), y = std::max(0.f, r.y - canvas.y - kRingMargin);
        float w = std::min(canvas.w - x, r.w + 2 * kRingMargin), h = std::min(canvas.h - y, r.h + 2 * kRingMargin);
        if (ring->pos.x != x || ring->pos.y != y) ring->pos = {x, y};
        if (ring->size.x != w || ring->size.y != h) ring->size = {w, h};
        // The window in the larger free part, above or below what it explains.
        float above = r.y - canvas.y, below = canvas.y + canvas.h - (r.y + r.h);
        // The middle of the chosen part. On a canvas 1000 high, a target from 100 to 180 leaves
        // 100 above and 820 below, so cy = 180 + 410 = 590.
        cy = above >= below ? above / 2 : (r.y + r.h - canvas.y) + below / 2;
    }
    float half = win.h / 2 + th.space.m;
    // Keeps the whole window on the canvas with a margin. When it is too tall for that, both
    // limits become the canvas's middle, which centres it and keeps the lower limit from passing
    // the upper one.
    cy = std::clamp(cy, std::min(half, canvas.h / 2), std::max(canvas.h - half, canvas.h / 2));
    if (window->pos.y != cy) window->pos = {0, cy};
    if (ring->visible != seen) ring->visible = seen;
    // The frame has no opacity of its own in PracticeLogic and fades with the header.
    float ringOpacity = parts.empty() ? 1 : parts.front()->opacity;
    if (ring->opacity != ringOpacity) ring->opacity = ringOpacity;
}

nlohmann::ordered_json PracticeView::Dump() const {
    return {{"open", panel != nullptr}, {"ring", ring && ring->visible},
            {"buttonEnabled", button && button->interactable}};
}
