#pragma once
// Item pictures and captions shared by the workshop and the equipment screens, so an
// item looks the same wherever it is shown: its picture on a tile coloured by tier, a
// tier chip and the upgrade stars.
#include <string>

#include "items/item.h"
#include "platform/widgets.h"

namespace ItemCard {

// The item's name in the player's language with its upgrade stars.
std::string Name(const Item& item);
// The tile colour of a tier (SIMPLE .. HYPER).
engine::Color TierColour(int tier);
// "I" .. "VI": the tier chip's caption.
std::string TierMark(int tier);
// The figures the player compares: damage and speed, defences and armour, or a tool's
// income with the material it yields and its unit ("🪵 +3.3 per min · active").
std::string Figures(const Item& item);
// A worn tool's bonus in short: "🪵 +3.3/min", "🪵 +5/h", "🪵 +5 👆" (tap power).
std::string ToolBonus(const Tool& tool);
// The resource icon of a resource index.
std::string ResourceSprite(int res);
// The same as a glyph to put in a caption (empty when the icon is no emoji).
std::string ResourceGlyph(int res);

// A square tile of side `side` named `name`: picture, tier chip, upgrade badge. Returns the tile;
// Set() fills it again for another item (none shows an empty slot with `emptySprite`).
engine::Panel* MakeIcon(engine::Widget& parent, const std::string& name, float side);
void SetIcon(engine::Panel* tile, const HeldItem& item, const std::string& emptySprite = "");

}  // namespace ItemCard
