/*
 * Looks up pictures by index, with a fallback for an index outside the table, and builds figure
 * captions from localized texts.
 */
#include "ui/pictures.h"

#include "ui/localization_manager.h"

namespace pictures {

namespace {
const std::string kNone;

std::string Figure(const char* key, int count) {
    std::string text = Loc(key);
    // to_string writes a minus itself, so only the plus is added: 12 gives "+12", 0 gives "+0" and
    // -3 gives "-3".
    std::string n = (count >= 0 ? "+" : "") + std::to_string(count);
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, n);
    return text;
}
}  // namespace

const std::string& Resourse(int ind) {
    return ind >= 0 && ind < static_cast<int>(kResourses.size()) ? kResourses[static_cast<size_t>(ind)] : kNone;
}

const std::string& Chest(int ind) {
    return ind >= 0 && ind < static_cast<int>(kChests.size()) ? kChests[static_cast<size_t>(ind)] : kChests[0];
}

std::string Glyph(const std::string& picture) {
    const std::string prefix = "emoji:";
    // rfind from position 0 tests only the start; a picture without the prefix comes back whole.
    return picture.rfind(prefix, 0) == 0 ? picture.substr(prefix.size()) : picture;
}

std::string ExpFigure(int count) { return Figure("figure_exp", count); }
std::string EssenceFigure(int count) { return Figure("figure_essence", count); }

}  // namespace pictures
