#pragma once
#include <string>

#include "platform/widgets.h"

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

}  // namespace UiKit
