#pragma once
// Small helpers the views share: captions that follow the language, and texts set only
// when what they show changed (so an unchanged frame draws nothing).
#include <string>

#include "core/top_message_manager.h"
#include "platform/engine.h"
#include "platform/widgets.h"
#include "ui/localization_manager.h"
#include "ui/localized_labels.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

namespace views {

// The texts are read: captions can be set now.
inline bool TextsReady() { return LocalizationManager::instance && LocalizationManager::instance->isReady; }

// A label whose text is the localized `key`: set now when the texts are read, else by
// the screen's LocalizedLabels once they are.
inline engine::Text* Caption(engine::Widget& parent, const std::string& name, const std::string& key, float fontSize,
                             float height, engine::Color colour = Theme::Current().colour.text) {
    engine::Text* t = UiKit::MakeLabel(parent, name, TextsReady() ? Loc(key) : "", fontSize, height, colour);
    if (!TextsReady())
        if (auto* labels = engine::E().FindObjectOfType<LocalizedLabels>()) labels->Add(t, key);
    return t;
}

// A button's caption by key, the same way.
inline engine::Button* KeyButton(engine::Widget& parent, const std::string& name, const std::string& key,
                                 engine::Color colour, float width = 0) {
    engine::Button* b = UiKit::MakeActionButton(parent, name, TextsReady() ? Loc(key) : "", colour, width);
    if (!TextsReady())
        if (auto* labels = engine::E().FindObjectOfType<LocalizedLabels>()) labels->Add(b->label, key);
    return b;
}

// A tap on a locked button: the top message says what opens it (once, however often it is tapped
// while the message shows or waits).
inline void TellLocked(const std::string& why) {
    auto* notices = TopMessageManager::Instance();
    if (!notices || why.empty() || notices->Has({why})) return;
    notices->StartMessage({why});
}

// A view's named size (a row's height, a label's box) at the theme's UI scale, so it grows
// and shrinks with the texts and pictures it holds.
inline float Scaled(float units) { return units * Theme::Current().scale; }

inline void SetText(engine::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

// A bar: a dark track named `name` whose child "fill" shows the share (returned).
inline engine::Image* Bar(engine::Widget& parent, const std::string& name, float height, engine::Color colour) {
    engine::Image* track = parent.Add<engine::Image>(name);
    track->size = {100, height};
    track->color = Theme::Current().colour.panelDark;
    track->radius = height / 2;
    engine::Image* fill = track->Add<engine::Image>("fill");
    fill->Widget::Fill();
    fill->color = colour;
    fill->fill = engine::Image::Fill::Horizontal;
    fill->radius = height / 2;
    return fill;
}

inline engine::Image* Picture(engine::Widget& parent, const std::string& name, const std::string& sprite, float side) {
    engine::Image* i = parent.Add<engine::Image>(name, sprite);
    i->size = {side, side};
    return i;
}

// A full-screen panel over the colony, hidden until opened, that takes the taps meant for
// what is under it: a column "body" whose first row "header" holds a picture and the title
// (which takes the room left; the caller adds its own buttons after it).
struct ScreenFrame {
    engine::Panel* screen = nullptr;
    engine::Widget* body = nullptr;
    engine::Widget* header = nullptr;
    engine::Text* title = nullptr;
};

inline ScreenFrame MakeScreenFrame(engine::Widget& root, const std::string& name, const std::string& icon,
                                   float bodyGap) {
    const Theme& th = Theme::Current();
    ScreenFrame f;
    f.screen = root.Add<engine::Panel>(name);
    f.screen->Fill();
    f.screen->color = th.colour.background;
    f.screen->radius = 0;
    f.screen->raycastTarget = true;  // the colony under it takes no taps
    f.screen->covers = true;
    f.screen->visible = false;
    f.body = UiKit::MakeColumn(*f.screen, "body", bodyGap);
    f.body->Fill(engine::Insets::All(th.space.m));
    f.header = UiKit::MakeRow(*f.body, "header", th.space.s);
    f.header->size.y = th.height.normal;
    Picture(*f.header, "icon", icon, th.height.normal);
    f.title = UiKit::MakeLabel(*f.header, "title", "", th.font.title, th.height.normal);
    f.title->align = engine::Text::Align::Left;
    f.title->bold = true;
    f.title->grow = 1;
    return f;
}

}  // namespace views
