/*
 * Builds styled widgets under a given parent in two ways. The makers that take x and y put each
 * piece at explicit coordinates through Place, while the later ones take sizes and gaps from the
 * current theme and leave the position to the container's layout. OpenModal pushes a dialog on the
 * modal stack and can tie a life to its backdrop; BindClose later looks that life up by the same
 * backdrop, so it has to be called after OpenModal and with the panel that it returned.
 */
#include "ui/ui_kit.h"

#include <memory>

#include "platform/scene.h"
#include "ui/dialog_window.h"

using namespace engine;

namespace UiKit {

void Place(Widget& w, float x, float y, float width, float height) {
    w.pins = kNoEdge;  // an explicit place wins over pins
    w.anchor = {0, 0};
    w.pivot = {0, 0};
    w.pos = {x, y};
    w.size = {width, height};
}

Panel* MakePanel(Widget& parent, const std::string& name, float x, float y, float w, float h, Color color,
                 float radius) {
    Panel* p = parent.Add<Panel>(name);
    Place(*p, x, y, w, h);
    p->color = color;
    p->radius = radius;
    return p;
}

Text* MakeText(Widget& parent, const std::string& name, const std::string& text, float x, float y, float w, float h,
               float fontSize, Color color, Text::Align align) {
    Text* t = parent.Add<Text>(name, text);
    Place(*t, x, y, w, h);
    t->fontSize = fontSize;
    t->color = color;
    t->align = align;
    return t;
}

Image* MakeImage(Widget& parent, const std::string& name, const std::string& sprite, float x, float y, float w,
                 float h) {
    Image* i = parent.Add<Image>(name, sprite);
    Place(*i, x, y, w, h);
    return i;
}

Button* MakeButton(Widget& parent, const std::string& name, const std::string& caption, float x, float y, float w,
                   float h, Color color, const std::string& iconSprite) {
    Button* b = parent.Add<Button>(name);
    Place(*b, x, y, w, h);
    b->color = color;
    b->disabledColor = Theme::Current().colour.disabled;
    float textX = 16;
    if (!iconSprite.empty()) {
        // The icon is a square with 10 units free above and below. A 200 by 100 button gives side
        // 80: with a caption the icon sits at x 14 and the text starts at 100, 84 wide; without
        // one the icon is centred at x 60.
        float side = h - 20;
        b->picture = MakeImage(*b, "icon", iconSprite, caption.empty() ? (w - side) / 2 : 14, 10, side, side);
        textX = caption.empty() ? 0 : side + 20;
    }
    // Only a button with an icon and no caption gets no label here, so code that changes the
    // caption later must check for that. The font follows the height, 42 for a height of 100, and
    // stops growing at 44.
    if (!caption.empty() || iconSprite.empty()) {
        b->label = MakeText(*b, "label", caption, textX, 6, w - textX - 16, h - 12, std::min(44.f, h * 0.42f));
        b->label->bold = true;
    }
    return b;
}

Image* MakeBar(Widget& parent, const std::string& name, float x, float y, float w, float h, Color fillColor) {
    // The given name goes to the track, but the fill is what is returned, since callers change its
    // fillAmount; the track is its parent.
    Image* track = MakeImage(parent, name, "", x, y, w, h);
    track->color = Color::Rgb(16, 18, 24);
    track->radius = h / 2;
    Image* fill = MakeImage(*track, "fill", "", 0, 0, w, h);
    fill->color = fillColor;
    fill->fill = Image::Fill::Horizontal;
    fill->radius = h / 2;
    return fill;
}

Panel* MakeDialog(Widget& parent, const std::string& name, float w, float h) {
    Panel* back = MakePanel(parent, name, 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight, Palette::backdrop, 0);
    // Under any other parent the backdrop keeps the fixed canvas size given above.
    if (!parent.Parent()) back->Fill();  // on a screen's root: the whole screen, however tall
    back->raycastTarget = true;
    Panel* window = back->Add<Panel>("window");
    window->anchor = window->pivot = {0.5f, 0.5f};
    window->size = {w, h};
    window->color = Palette::panel;
    window->border = Palette::panelLight;
    window->radius = 36;
    window->raycastTarget = true;
    return back;
}

Widget* MakeColumn(Widget& parent, const std::string& name, float gap, Insets padding) {
    Widget* c = parent.Add<Widget>(name);
    // Any negative gap means the theme's, so 0 remains usable for children that touch. The theme
    // is read once, here: a later Theme::Apply does not alter a column already built.
    c->Column(gap < 0 ? Theme::Current().space.s : gap, padding);
    c->layout.align = Align::Stretch;
    return c;
}

Widget* MakeRow(Widget& parent, const std::string& name, float gap, Insets padding) {
    Widget* r = parent.Add<Widget>(name);
    r->Row(gap < 0 ? Theme::Current().space.s : gap, padding);
    r->layout.align = Align::Center;
    return r;
}

ScrollView* MakeScrollList(Widget& parent, const std::string& name, Widget** content, float gap) {
    ScrollView* view = parent.Add<ScrollView>(name);
    view->Fill();
    Widget* column = MakeColumn(*view, "content", gap);
    // The bottom edge stays unpinned so that fitContent can set the height from the items; pinned
    // there too, the column would be tied to the view's height.
    column->Pin(kHorizontal | kTop);
    column->layout.fitContent = true;
    if (content) *content = column;
    return view;
}

Text* MakeLabel(Widget& parent, const std::string& name, const std::string& text, float fontSize, float height,
                Color color) {
    Text* t = parent.Add<Text>(name, text);
    t->size = {100, height};
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

Button* MakeActionButton(Widget& parent, const std::string& name, const std::string& caption, Color color,
                         float width) {
    const Theme& th = Theme::Current();
    Button* b = parent.Add<Button>(name);
    b->size = {width > 0 ? width : 100, th.height.normal};
    b->color = color;
    b->disabledColor = th.colour.disabled;
    b->radius = th.radius.normal;
    b->label = b->Add<Text>("label", caption);
    b->label->Fill(Insets::Sym(th.space.s, th.space.xs));
    b->label->fontSize = th.font.body;
    b->label->bold = true;
    return b;
}

Panel* OpenModal(ModalStack& modals, const std::string& name, float w, float h, std::function<void()> onClose,
                 std::optional<WindowLife> life) {
    const Theme& th = Theme::Current();
    // Set before each Push, so a palette switched since the last dialog shows on this one.
    modals.backdrop = th.colour.backdrop;
    Panel* back = nullptr;
    if (life) {
        // Closed by any way, the dialog's life goes with it.
        auto self = std::make_shared<Panel*>(nullptr);
        // The callback needs the panel that Push has yet to return, so it shares a holder that is
        // filled right after. When the life itself ends the dialog, End has already detached it,
        // Of finds nothing and only onClose is left to run. The leading :: is needed because UiKit
        // has a function named DialogWindow that hides the class.
        back = modals.Push(name, [self, onClose = std::move(onClose)] {
            if (::DialogWindow* dw = ::DialogWindow::Of(*self)) dw->Detach();
            if (onClose) onClose();
        });
        *self = back;
        ModalStack* stack = &modals;
        ::DialogWindow::Attach(
            *back, *life, [stack, back] { stack->Close(back); }, [stack, back] { stack->Hide(back); },
            [stack, back] { stack->Reopen(back); });
    } else {
        back = modals.Push(name, std::move(onClose));
    }
    Panel* window = back->Add<Panel>("window");
    window->anchor = window->pivot = {0.5f, 0.5f};
    window->size = {w, h};
    window->color = th.colour.panel;
    window->border = th.colour.panelLight;
    window->radius = th.radius.large;
    window->raycastTarget = true;
    window->Column(th.space.m, Insets::All(th.space.l));
    window->layout.align = Align::Stretch;
    return back;
}

// Finds the panel by its name, so the "window" given in MakeDialog and OpenModal must stay the
// same as here.
Panel* DialogWindow(Panel* dialog) { return dialog ? dialog->FindAs<Panel>("window") : nullptr; }

void BindClose(ModalStack& modals, Panel* dialog, Button* bt) {
    if (!bt || !dialog) return;
    // Going through the life lets a click respect the waiting time and hide the dialog instead of
    // closing it when isDestroyable is false.
    if (::DialogWindow* dw = ::DialogWindow::Of(dialog)) {
        dw->AddCloseButton(bt);
        return;
    }
    // Also reached when a life was asked for but Attach found no screen: the button then closes
    // the dialog at once. The listener keeps a bare pointer to the stack, which must outlive the
    // button.
    ModalStack* stack = &modals;
    bt->onClick.AddListener([stack, dialog] { stack->Close(dialog); });
}

}  // namespace UiKit
