/*
 * Shows queued notices one after another in a panel at the top of the screen. Start listens for
 * new ones; ShowNext takes one, builds its frame and labels and hands the panel to DialogWindow,
 * whose callback ends its life. That callback removes the panel and calls Gone, which sets next_
 * so that Update opens the following notice. While panel is set no second notice is taken, so the
 * pointer doubles as the busy flag.
 */
#include "app/views/top_message_view.h"

#include <algorithm>
#include <cmath>

#include "app/views/view_texts.h"
#include "core/top_message_manager.h"
#include "platform/text_layout.h"
#include "ui/dialog_window.h"

using namespace engine;

namespace {

struct Row {
    std::string text;
    size_t line;  // the notice's line it belongs to
};

// A line that does not fit the frame's width is broken where the renderer would break it, so
// each line drawn gets its own row and the panel grows by rows (without a renderer, as given).
std::vector<Row> Rows(const std::vector<std::string>& messages, float width, float fontSize, bool bold) {
    TextMeasure* measure = E().GetBackend() ? E().GetBackend()->Measure() : nullptr;
    float ppu = LayoutPass::PixelsPerUnit();
    // Text is measured in whole pixels, at least 1, so the width given to BreakLines is multiplied
    // by ppu too: a font of 30 units at 2 pixels per unit is measured at 60.
    int px = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    std::vector<Row> rows;
    for (size_t i = 0; i < messages.size(); ++i) {
        if (!measure || ppu <= 0) {
            rows.push_back({messages[i], i});
            continue;
        }
        for (const TextLine& l : BreakLines(messages[i], px, bold, width * ppu, true, *measure)) rows.push_back({l.text, i});
    }
    return rows;
}

}  // namespace

void TopMessageView::Start() {
    if (auto* notices = TopMessageManager::Instance()) {
        queued_ = notices->queued.Connect([this] {
            if (!panel) ShowNext();
        });
        ShowNext();  // what came before this view started
    }
}

void TopMessageView::ShowNext() {
    next_ = false;
    auto* notices = TopMessageManager::Instance();
    if (!notices || panel) return;
    message = notices->TakeNext();
    if (message.empty()) return;
    const Theme& th = Theme::Current();
    const float k = th.scale;
    Insets safe = E().SafeInsets();
    const float side = TopMessageManager::kSideMargins / 2;
    // The width left for text: the frame stands side in from both edges and each label th.space.m
    // inside it, so a change to either inset below must be made here too.
    const float lineWidth = E().CanvasSize().x - safe.left - safe.right - 2 * side - 2 * th.space.m;
    std::vector<Row> rows = Rows(message, lineWidth, th.font.body, true);

    Widget& root = GetScene()->Root();
    panel = root.Add<Widget>("topMessage");
    panel->Anchor(0.5f, 0);
    panel->Pin(kHorizontal, {safe.left, 0, safe.right, 0});
    panel->size.y = TopMessageManager::PanelHeight(rows.size()) * k;
    restY_ = safe.top + th.space.xl;
    panel->pos.y = safe.top;  // slides down from the top edge as it fades in
    frame = panel->Add<Panel>("frame");
    frame->Fill({side, 0, side, 0});
    frame->color = th.colour.panelDark;
    frame->border = th.colour.gold;
    frame->radius = th.radius.large;
    frame->opacity = 0;
    lines.clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The first line is the notice's title: gold, the rest plain.
        Text* t = UiKit::MakeLabel(*frame, "line" + std::to_string(i), rows[i].text, th.font.body,
                                   TopMessageManager::kLineHeight * k, rows[i].line == 0 ? th.colour.gold : th.colour.text);
        t->anchor = {0.5f, 0};
        t->pivot = {0.5f, 0.5f};
        t->Pin(kHorizontal, {th.space.m, 0, th.space.m, 0});
        t->pos.y = TopMessageManager::LineCentre(i) * k;
        t->bold = true;
        lines.push_back(t);
    }
    panel->BringToFront();
    shownAt_ = E().Time().unscaledTime;
    WindowLife life;
    life.lifeTime = kLifeSeconds;
    Widget* shown = panel;
    auto gone = [this, shown] {
        // A late call for a panel already replaced must not take down its successor.
        if (panel != shown) return;
        if (Widget* parent = shown->Parent()) parent->RemoveChild(shown);
        Gone();
    };
    // With no window attached nothing would end the notice, so it is taken down at once and the
    // queue moves on.
    if (!DialogWindow::Attach(*panel, life, gone)) gone();
}

void TopMessageView::Gone() {
    panel = nullptr;
    frame = nullptr;
    lines.clear();
    message.clear();
    if (auto* notices = TopMessageManager::Instance()) notices->ShownEnded();
    next_ = true;
}

void TopMessageView::Update() {
    if (next_) ShowNext();
    if (!panel) return;
    // Eases out: halfway through the 0.25 s, t is 0.5 and eased 0.75, so three quarters of the way
    // is done. Once t stays at 1 the values stop changing and nothing is written.
    float t = std::min(1.f, static_cast<float>((E().Time().unscaledTime - shownAt_) / kSlideSeconds));
    float eased = 1 - (1 - t) * (1 - t);
    float top = E().SafeInsets().top;
    float y = top + (restY_ - top) * eased;
    if (panel->pos.y != y) panel->pos.y = y;
    if (frame->opacity != eased) frame->opacity = eased;
}

nlohmann::ordered_json TopMessageView::Dump() const {
    auto* notices = TopMessageManager::Instance();
    std::string text;
    for (const std::string& m : message) text += (text.empty() ? "" : "\n") + m;
    auto rows = nlohmann::ordered_json::array();
    for (const Text* t : lines) rows.push_back(t->text);
    return {{"shown", panel != nullptr},
            {"text", text},
            {"lines", rows},
            {"height", panel ? panel->size.y : 0.f},
            {"waiting", notices ? notices->queue.size() : 0}};
}
