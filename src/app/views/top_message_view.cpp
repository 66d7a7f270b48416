#include "app/views/top_message_view.h"

#include <algorithm>

#include "app/views/view_texts.h"
#include "core/top_message_manager.h"

using namespace engine;

void TopMessageView::Start() {
    const Theme& th = Theme::Current();
    panel = GetScene()->Root().Add<Panel>("topMessage");
    panel->Anchor(0.5f, 0).Size(kWidth, 2 * th.height.normal).At(0, th.space.xl);
    panel->color = th.colour.panelDark;
    panel->border = th.colour.gold;
    panel->radius = th.radius.large;
    panel->Column(0, Insets::All(th.space.s));
    panel->layout.align = Align::Stretch;
    text = UiKit::MakeLabel(*panel, "text", "", th.font.title, 2 * th.height.normal - 2 * th.space.s, th.colour.gold);
    text->bold = true;
    panel->visible = false;
    if (auto* notices = TopMessageManager::Instance()) {
        queued_ = notices->queued.Connect([this] {
            if (!panel->visible) ShowNext();
        });
        ShowNext();  // what came before this view started
    }
}

void TopMessageView::ShowNext() {
    auto* notices = TopMessageManager::Instance();
    std::string message = notices ? notices->TakeNext() : std::string();
    if (message.empty()) {
        panel->visible = false;
        return;
    }
    // As tall as its lines: "available:" and each building it names.
    const Theme& th = Theme::Current();
    int lines = 1 + static_cast<int>(std::count(message.begin(), message.end(), '\n'));
    float lineHeight = th.font.title * 1.4f;
    float inner = std::max(2 * th.height.normal - 2 * th.space.s, lines * lineHeight);
    text->size.y = inner;
    panel->size.y = inner + 2 * th.space.s;
    text->text = message;
    panel->visible = true;
    panel->BringToFront();
    shownAt_ = E().Time().unscaledTime;
}

void TopMessageView::Update() {
    if (panel->visible && E().Time().unscaledTime - shownAt_ > kShowSeconds) ShowNext();
}

nlohmann::ordered_json TopMessageView::Dump() const {
    auto* notices = TopMessageManager::Instance();
    return {{"shown", panel && panel->visible},
            {"text", text ? text->text : ""},
            {"waiting", notices ? notices->queue.size() : 0}};
}
