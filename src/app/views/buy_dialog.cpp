/*
 * Turns an item into lines of figures and lays out a purchase dialog around them. The two parts
 * are separate: a caller can get the lines from FigureLines or bring its own, then passes them to
 * Build with the price. Build fills the window from top to bottom and hands back the few widgets
 * the shop still has to work with.
 */
#include "app/views/buy_dialog.h"

#include <cmath>

#include "app/views/item_card.h"
#include "app/views/view_texts.h"
#include "core/misc_func.h"
#include "platform/engine_ui.h"

using namespace engine;

namespace {
constexpr float kIcon = 220;

// A plain number with at most two decimals: "0.13", "0.1", "2".
std::string Plain(float v) {
    // Rounds to hundredths first; to_string then writes six decimals, so 0.126 becomes "0.130000"
    // and is trimmed to "0.13".
    std::string s = std::to_string(std::lround(v * 100) / 100.0);
    // The decimal point stops the trimming, so 10 goes from "10.000000" to "10." and then "10",
    // never to "1".
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

// The item's real type picks the lines: two for a weapon or an armour, one for a tool, and an
// empty list for other items.
std::vector<std::string> BuyDialog::FigureLines(const Item& item, bool defencesAsPercent) {
    using MiscFunc::OneDecimal;
    std::vector<std::string> lines;
    if (auto* w = dynamic_cast<const Weapon*>(&item)) {
        lines.push_back("⚔️ " + Loc("battle_slash") + " " + OneDecimal(w->damage.slash) + " · " + Loc("battle_pierce") +
                        " " + OneDecimal(w->damage.piersing) + " · " + Loc("battle_smash") + " " +
                        OneDecimal(w->damage.smash));
        lines.push_back("⏱ " + Loc("battle_attack_speed") + " " + OneDecimal(w->attackSpeed) + " " +
                        Loc("battle_seconds"));
    } else if (auto* a = dynamic_cast<const Armor*>(&item)) {
        // A defence is a fraction: 0.125 shows as "13%" in percent form and as "0.13" in plain
        // form, both rounded half up.
        auto shown = [defencesAsPercent](float v) {
            return defencesAsPercent ? std::to_string(static_cast<int>(std::lround(v * 100))) + "%" : Plain(v);
        };
        lines.push_back("🛡 " + Loc("battle_slash") + " " + shown(a->defence.slash) + " · " + Loc("battle_pierce") + " " +
                        shown(a->defence.piersing) + " · " + Loc("battle_smash") + " " + shown(a->defence.smash));
        lines.push_back(Loc("battle_armor") + " " + std::to_string(a->armorPower));
    } else if (dynamic_cast<const Tool*>(&item)) {
        lines.push_back(ItemCard::Figures(item));
    }
    return lines;
}

// The item must not be empty, since its name is read through it. The returned pointers lead to
// widgets inside the window, so they are of use only while the dialog is open.
BuyDialog BuyDialog::Build(Panel& w, const HeldItem& item, const std::vector<std::string>& figures,
                           const std::string& price) {
    const Theme& th = Theme::Current();
    // The height follows the content, because the number of figure lines differs between items.
    w.layout.fitContent = true;
    w.layout.align = Align::Stretch;
    Text* name = UiKit::MakeLabel(w, "name", ItemCard::Name(*item), th.font.title, th.height.small);
    name->bold = true;
    Widget* iconRow = UiKit::MakeRow(w, "iconRow");
    iconRow->size.y = kIcon;
    iconRow->layout.justify = Justify::Center;
    ItemCard::SetIcon(ItemCard::MakeIcon(*iconRow, "icon", kIcon), item);
    Widget* lines = UiKit::MakeColumn(w, "figures", th.space.xs);
    lines->layout.fitContent = true;
    lines->layout.align = Align::Stretch;
    int line = 0;
    for (const std::string& text : figures)
        UiKit::MakeLabel(*lines, "line" + std::to_string(line++), text, th.font.body, views::Scaled(56), th.colour.textDim);
    BuyDialog d;
    d.price = UiKit::MakeLabel(w, "price", price, th.font.title, th.height.small);
    d.price->bold = true;
    // Made empty and hidden; the caller has to set the text and also make it visible.
    d.refusal = UiKit::MakeLabel(w, "refusal", "", th.font.caption, views::Scaled(50), th.colour.bad);
    d.refusal->visible = false;
    Widget* buttons = UiKit::MakeRow(w, "buttons", th.space.m);
    buttons->size.y = th.height.normal;
    buttons->layout.align = Align::Stretch;
    // Neither button has a listener yet, so they do nothing until the caller adds one.
    d.close = UiKit::MakeActionButton(*buttons, "close", Loc("close"), th.colour.panelLight);
    d.close->grow = 1;
    d.buy = UiKit::MakeActionButton(*buttons, "buyBt", Loc("market_buy"), th.colour.good);
    d.buy->grow = 1;
    return d;
}
