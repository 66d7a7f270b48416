#pragma once
#include <optional>
#include <string>

#include "platform/modal_stack.h"
#include "ui/window_life.h"
#include "platform/widgets.h"
#include "ui/theme.h"

// The game's look in one place: colours and the makers of panels, texts, buttons,
// bars and dialogs. Positions are the top-left corner inside the parent, in canvas units.
namespace UiKit {

namespace Palette {
inline const engine::Color background = engine::Color::Rgb(22, 24, 31);
inline const engine::Color panel = engine::Color::Rgb(38, 42, 54);
inline const engine::Color panelLight = engine::Color::Rgb(54, 60, 77);
inline const engine::Color panelDark = engine::Color::Rgb(29, 32, 41);
inline const engine::Color accent = engine::Color::Rgb(64, 112, 196);
inline const engine::Color good = engine::Color::Rgb(72, 160, 88);
inline const engine::Color bad = engine::Color::Rgb(196, 70, 64);
inline const engine::Color gold = engine::Color::Rgb(232, 182, 56);
inline const engine::Color text = engine::Color::Rgb(235, 235, 240);
inline const engine::Color textDim = engine::Color::Rgb(160, 165, 180);
inline const engine::Color backdrop{0, 0, 0, 0.6f};
}  // namespace Palette

engine::Panel* MakePanel(engine::Widget& parent, const std::string& name, float x, float y, float w, float h,
                         engine::Color color = Palette::panel, float radius = 24);
engine::Text* MakeText(engine::Widget& parent, const std::string& name, const std::string& text, float x, float y,
                       float w, float h, float fontSize = 40, engine::Color color = Palette::text,
                       engine::Text::Align align = engine::Text::Align::Center);
engine::Image* MakeImage(engine::Widget& parent, const std::string& name, const std::string& sprite, float x,
                         float y, float w, float h);
// A button with a caption child named "label" (and a picture child "icon" when given).
engine::Button* MakeButton(engine::Widget& parent, const std::string& name, const std::string& caption, float x,
                           float y, float w, float h, engine::Color color = Palette::accent,
                           const std::string& iconSprite = "");
// A bar: a dark track with a child "fill" (an Image with horizontal fill) to set fillAmount on.
engine::Image* MakeBar(engine::Widget& parent, const std::string& name, float x, float y, float w, float h,
                       engine::Color fillColor = Palette::good);
// A full-screen dim backdrop that swallows taps, with a centred panel child named "window".
engine::Panel* MakeDialog(engine::Widget& parent, const std::string& name, float w, float h);
engine::Panel* DialogWindow(engine::Panel* dialog);
// Places a widget by its top-left corner inside its parent.
void Place(engine::Widget& w, float x, float y, float width, float height);

// ---- laid-out pieces (sizes from the theme; the container places them) ----
// A column (or row) that places its children one after another with the theme's gap.
engine::Widget* MakeColumn(engine::Widget& parent, const std::string& name, float gap = -1,
                           engine::Insets padding = {});
engine::Widget* MakeRow(engine::Widget& parent, const std::string& name, float gap = -1, engine::Insets padding = {});
// A vertical scroll view filling its parent, with a column child "content" that grows with its items.
engine::ScrollView* MakeScrollList(engine::Widget& parent, const std::string& name, engine::Widget** content,
                                   float gap = -1);
// A text of a theme size (Theme::Current().font.body etc.) in a box of the given height.
engine::Text* MakeLabel(engine::Widget& parent, const std::string& name, const std::string& text, float fontSize,
                        float height, engine::Color color = Theme::Current().colour.text);
// A button of a theme height whose width its container decides (or `width` when given).
engine::Button* MakeActionButton(engine::Widget& parent, const std::string& name, const std::string& caption,
                                 engine::Color color = Theme::Current().colour.accent, float width = 0);
// A dialog on the modal stack: the dim backdrop (returned) takes every tap under it, its
// child "window" is a centred panel of this size with a column layout. With a life, the dialog
// lives, fades and closes (or hides) as ::DialogWindow says; without one it stays until closed.
engine::Panel* OpenModal(engine::ModalStack& modals, const std::string& name, float w, float h,
                         std::function<void()> onClose = {}, std::optional<WindowLife> life = std::nullopt);
// Makes `bt` a close button of the dialog: through its life when it has one (so it waits out
// destroyByClickTime), else straight through the stack.
void BindClose(engine::ModalStack& modals, engine::Panel* dialog, engine::Button* bt);

}  // namespace UiKit
