#include "app/views/item_card.h"

#include <cmath>

#include "core/misc_func.h"
#include "economy/resourses_manager.h"
#include "items/inventory_logic.h"
#include "items/tool_items_manager.h"
#include "ui/localization_manager.h"
#include "ui/theme.h"
#include "ui/pictures.h"

using namespace engine;

namespace ItemCard {

namespace {
// The mark sizes as shares of the tile.
constexpr float kChipShare = 0.34f;
constexpr float kPictureShare = 0.72f;
// Smaller tiles carry the tier by their colour only: the chip's caption would not fit.
constexpr float kChipMinTile = 100;

std::string BaseKey(const std::string& name) {
    std::string key = name;
    while (!key.empty() && key.back() == '*') key.pop_back();
    return key;
}
}  // namespace

std::string Name(const Item& item) {
    std::string key = BaseKey(item.name);
    std::string stars(item.name.size() - key.size(), '*');
    // The catalogue puts the names into the player's language once the texts are in; a
    // name that is still a key is looked up here.
    std::string text = key.empty() ? std::string() : Loc(key);
    if (text == LocalizationManager::missingTextString) text = key;
    if (!stars.empty()) text += stars.size() == 1 ? " +1" : " +2";
    return text;
}

Color TierColour(int tier) {
    static const Color colours[] = {Color::Rgb(92, 88, 80),  Color::Rgb(150, 98, 52), Color::Rgb(96, 104, 116),
                                    Color::Rgb(70, 110, 150), Color::Rgb(120, 80, 160), Color::Rgb(170, 60, 90)};
    if (tier < 0) tier = 0;
    if (tier > 5) tier = 5;
    return colours[tier];
}

std::string TierMark(int tier) {
    static const char* marks[] = {"I", "II", "III", "IV", "V", "VI"};
    return tier >= 0 && tier <= 5 ? marks[tier] : "";
}

std::string ResourceGlyph(int res) {
    std::string s = ResourceSprite(res);
    const std::string prefix = "emoji:";
    return s.rfind(prefix, 0) == 0 ? s.substr(prefix.size()) : std::string();  // a file name is no caption
}

// What the colony's tool-income factor adds to a tool's yield, as the tool catalogue reads it.
static int IncomeBonus(const Tool& tool) {
    auto* tools = ToolItemsManager::Instance();
    return tools ? tools->IncomeBonus(tool) : 0;
}

std::string ResourceSprite(int res) {
    if (auto* r = ResoursesManager::Instance()) return r->GetResourseSprite(res);
    return "";
}

std::string Figures(const Item& item) {
    using MiscFunc::OneDecimal;
    if (auto* w = dynamic_cast<const Weapon*>(&item)) {
        return Loc(w->melee ? "melee_attack" : "range_attack") + "  ⚔️" + OneDecimal(w->damage.GetSum()) + "  ⏱" +
               OneDecimal(w->attackSpeed);
    }
    if (auto* a = dynamic_cast<const Armor*>(&item)) {
        static const char* kinds[] = {"light_armor", "medium_armor", "heavy_armor"};
        auto pc = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; };
        return Loc(kinds[a->armorType]) + "  🛡" + std::to_string(a->armorPower) + "  " + pc(a->defence.slash) + " " +
               pc(a->defence.piersing) + " " + pc(a->defence.smash);
    }
    if (auto* t = dynamic_cast<const Tool*>(&item)) {
        // What it yields first, so two saws of different materials read apart.
        const ToolIncome& in = t->toolIncome;
        std::string glyph = ResourceGlyph(in.resType);
        std::string lead = glyph.empty() ? "+" : glyph + " +";
        int count = in.count + IncomeBonus(*t);
        switch (in.type) {
            case ToolIncome::ACTIVE:
                return lead + OneDecimal(count / 3600.0 * 60.0) + " " + Loc("per_min") + " · " + Loc("active");
            case ToolIncome::IDLE:
                return lead + std::to_string(count) + " " + Loc("per_hour") + " · " + Loc("idle");
            case ToolIncome::TAP:  // tap power, not units: say so
                return lead + std::to_string(count) + " " + Loc("tap_power_bonus");
        }
    }
    return "";
}

std::string ToolBonus(const Tool& tool) {
    const ToolIncome& in = tool.toolIncome;
    int count = in.count + IncomeBonus(tool);
    std::string glyph = ResourceGlyph(in.resType);
    std::string lead = glyph.empty() ? "+" : glyph + " +";
    switch (in.type) {
        case ToolIncome::ACTIVE: return lead + MiscFunc::OneDecimal(count / 60.0) + Loc("per_min_short");
        case ToolIncome::IDLE: return lead + std::to_string(count) + Loc("per_hour_short");
        case ToolIncome::TAP: return lead + std::to_string(count) + " 👆";  // the works tab's picture of tap power
    }
    return lead + std::to_string(count);
}

Panel* MakeIcon(Widget& parent, const std::string& name, float side) {
    const Theme& th = Theme::Current();
    Panel* tile = parent.Add<Panel>(name);
    tile->size = {side, side};
    tile->radius = th.radius.normal;
    tile->color = th.colour.panelDark;
    Image* pic = tile->Add<Image>("picture");
    pic->size = {side * kPictureShare, side * kPictureShare};
    Panel* chip = tile->Add<Panel>("tier");
    chip->Anchor(0, 1);
    chip->size = {side * kChipShare * 1.3f, side * kChipShare};
    chip->radius = th.radius.small;
    chip->color = th.colour.panelDark;
    Text* mark = chip->Add<Text>("mark");
    mark->Fill();
    mark->fontSize = th.font.caption;
    mark->bold = true;
    // The upgrade badge: one mark for the first upgrade, two for the second.
    Widget* badge = tile->Add<Widget>("upgrade");
    badge->Anchor(1, 0);
    badge->size = {side * kChipShare * 2, side * kChipShare};
    badge->Row(0);
    badge->layout.justify = Justify::End;
    for (const char* star : {"star1", "star2"}) badge->Add<Image>(star, pictures::kUpgrade)->size = {side * kChipShare, side * kChipShare};
    return tile;
}

void SetIcon(Panel* tile, const HeldItem& item, const std::string& emptySprite) {
    if (!tile) return;
    const Theme& th = Theme::Current();
    auto* pic = tile->FindAs<Image>("picture");
    auto* chip = tile->FindAs<Panel>("tier");
    Widget* badge = tile->Find("upgrade");
    bool filled = item && !item->sprite.empty();
    tile->color = filled ? TierColour(item->tier) : th.colour.panelDark;
    pic->sprite = filled ? item->sprite : emptySprite;
    pic->visible = !pic->sprite.empty();  // a blank sprite would draw a plain square
    pic->opacity = filled ? 1.f : 0.35f;
    chip->visible = filled && tile->size.x >= kChipMinTile * th.scale;  // its caption grows with the UI scale
    if (filled) chip->FindAs<Text>("mark")->text = TierMark(item->tier);
    int up = filled ? InventoryLogic::UpgradeBadge(item->name) : 0;
    badge->visible = up > 0;
    badge->Find("star2")->visible = up == 2;
}

}  // namespace ItemCard
