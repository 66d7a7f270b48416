#pragma once
#include <string>
#include <vector>

#include "items/item.h"
#include "platform/widgets.h"

// The buy dialog the colony's trader and the cave market share: the item's name, its picture,
// its figures, the price, a line for why it cannot be bought (hidden until there is one), and
// the close and buy buttons, which the shop binds to its own commands.
struct BuyDialog {
    engine::Text* price = nullptr;
    engine::Text* refusal = nullptr;
    engine::Button* close = nullptr;
    engine::Button* buy = nullptr;

    // Fills the window of a dialog just opened.
    static BuyDialog Build(engine::Panel& window, const HeldItem& item, const std::vector<std::string>& figures,
                           const std::string& price);
    // A weapon's damage and attack interval, an armour's defences (as percentages, or as the
    // plain fractions the cave shows) and points, a tool's yield.
    static std::vector<std::string> FigureLines(const Item& item, bool defencesAsPercent);
};
