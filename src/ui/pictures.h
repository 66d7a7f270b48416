#pragma once
#include <array>
#include <string>

// The one picture of each thing the colony counts or is paid. Every screen draws these, so a
// picture means one thing wherever it shows.
namespace pictures {

inline const std::string kExp = "emoji:⭐";
inline const std::string kCoin = "emoji:🪙";
inline const std::string kEssence = "emoji:✨";
// The cave coins an expedition earns and spends: worth nothing outside the cave.
inline const std::string kCaveCoin = "emoji:📀";
inline const std::string kHealth = "emoji:❤️";
// The colony's level-up bonus waiting to be taken, and an upgrade (a building's or an item's).
inline const std::string kLevelUp = "emoji:🏅";
inline const std::string kUpgrade = "emoji:⬆️";
// The counters by index: the six materials, reagents, batteries, cloth, fuel, essence; then health.
inline const std::array<std::string, 12> kResourses = {
    "emoji:🪵", "emoji:🧱", "emoji:🔩", "emoji:⚙️", "emoji:💠", "emoji:💎",
    "emoji:🧪", "emoji:🔋", "emoji:🧵", "emoji:🛢️", kEssence, kHealth};
// The three chests, smallest first.
inline const std::array<std::string, 3> kChests = {"emoji:🎁", "emoji:🧰", "emoji:👑"};

// The counter's picture, or "" past the table.
const std::string& Resourse(int ind);
// The chest's picture; an unknown chest shows as the smallest.
const std::string& Chest(int ind);
// The glyph of a picture, to stand inside a caption ("✨ 30").
std::string Glyph(const std::string& picture);

// Figures with their unit, in the player's language: "+12 XP", "+5 essence".
std::string ExpFigure(int count);
std::string EssenceFigure(int count);

}  // namespace pictures
