/*
 * Shows and drives the equipment screen for three survivors and the shared warehouse. Start builds
 * the widgets once and subscribes to kit changes; from then on Update polls InventoryLogic and
 * MainInventoryManager each frame while the screen is visible. Clicks don't change widgets
 * directly: they go to InventoryLogic, and the next Update shows the result. Two things are too
 * costly to redraw every frame: a survivor's kit is read again only when its dirty flag is set,
 * and the grid is rebuilt only when its item list differs. Open and Close keep the screen and its
 * entry on the modal stack in step.
 */
#include "app/views/equipment_view.h"
#include "app/views/view_texts.h"

#include <cmath>

#include "app/views/item_card.h"
#include "core/misc_func.h"
#include "economy/colony_lvl_manager.h"
#include "economy/content.h"
#include "items/character_inventory.h"
#include "items/inventory_logic.h"
#include "items/main_inventory_manager.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {

// Layout values of this screen, in canvas units.
constexpr float kSlot = 130;
constexpr float kPortrait = 90;
// Also the height of the detail area's text column and the picture size in the dismantle dialog,
// so changing it moves all three.
constexpr float kDetailIcon = 180;
constexpr int kGridColumns = 6;
// Both the cell size and the starting height of the scroll list, so the list has room for at least
// one row before it grows.
constexpr float kCell = 150;
constexpr float kDialogWidth = 860;
constexpr float kDialogHeight = 760;
// Height of one message line; Update doubles it to 88 when two messages are shown together.
constexpr float kMessageLine = 44;

// The slot order in a panel: weapon and armour on top, the two tools below.
const int kSlotOrder[4] = {InventoryLogic::WEAPON_SLOT, InventoryLogic::ARMOR_SLOT, InventoryLogic::TOOL_SLOT_0,
                           InventoryLogic::TOOL_SLOT_1};
// Pictures for empty slots, indexed by slot number as in ShowKit's worn array (two tools, weapon,
// armour), not by the display order of kSlotOrder.
const char* const kSlotEmpty[4] = {"emoji:🔧", "emoji:🔧", "emoji:✊", "emoji:👕"};

// Stays silent when no sound factory exists, so handlers can call it without a check.
void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}

std::string Percent(float v) { return std::to_string(static_cast<int>(v * 100)) + "%"; }

}  // namespace

// The order matters: health is read into baseHealth_ before any kit is drawn, while the portraits
// can only be set after BuildScreen has made the panels. Entries past the third are ignored
// because there are three panels, and the values already in baseHealth_ (60, 50, 55) serve as the
// fallback for health.
void EquipmentView::Start() {
    nlohmann::json data = ReadContent("characters.json");
    if (data.contains("characters"))
        for (size_t i = 0; i < data["characters"].size() && i < 3; ++i)
            baseHealth_[i] = ContentValue<int>(data["characters"][i], "health", baseHealth_[i]);
    BuildScreen();
    if (data.contains("characters"))
        for (size_t i = 0; i < data["characters"].size() && i < 3; ++i)
            chars_[i].panel->FindAs<Image>("head/portrait")->sprite =
                ContentValue<std::string>(data["characters"][i], "sprite", "emoji:🧑");
    ConnectKits();
}

// Called from Start and again from each Open, so it must be repeatable: a link already connected
// is left alone, which keeps one handler per survivor. Handlers only raise flags; the drawing
// waits for RefreshChars, so several changes within a frame cost one redraw, and changes made
// while the screen is hidden wait until it is visible.
void EquipmentView::ConnectKits() {
    for (CharacterInventory* inv : E().FindObjectsOfType<CharacterInventory>()) {
        // The code indexes the three-element arrays below, so anything outside 0 to 2 has to be
        // skipped here.
        if (inv->charCode < 0 || inv->charCode > 2) continue;
        const int c = inv->charCode;
        // A reference, so that the assignment below stores the connection in the member and the
        // next call finds it connected.
        engine::Connection& link = kitChanged_[static_cast<size_t>(c)];
        if (!link.Connected()) link = inv->kitChanged.Connect([this, c] { kitDirty_[static_cast<size_t>(c)] = true; });
    }
    // A tool's yield shown includes the colony's tool-income points.
    if (auto* colony = ColonyLvlManager::Instance(); colony && !bonusesChanged_.Connected())
        bonusesChanged_ = colony->bonusesChanged.Connect([this] { kitDirty_.fill(true); });
}

// Makes the widgets once, with most texts left empty for Update to fill in the current language.
// Some widget names are looked up later ("head/portrait" in Start, "info" in RefreshDetail), so
// renaming them here breaks those lookups.
void EquipmentView::BuildScreen() {
    const Theme& th = Theme::Current();
    Panel& root = GetScene()->Root();
    views::ScreenFrame frame = views::MakeScreenFrame(root, "equipment", "emoji:🎒", th.space.s);
    screen = frame.screen;
    title_ = frame.title;
    Widget* body = frame.body;
    Widget* header = frame.header;
    capacity_ = UiKit::MakeLabel(*header, "capacity", "", th.font.caption, th.height.normal, th.colour.textDim);
    capacity_->size.x = 200;
    Button* close = UiKit::MakeActionButton(*header, "close", "✖", th.colour.panelLight, th.height.normal);
    // The logic is told first, then the view hides itself; the back key's handler in Open follows
    // the same order.
    close->onClick.AddListener([this] {
        if (auto* inv = InventoryLogic::Instance()) inv->OnCloseClick();
        Close();
    });

    // The three survivors.
    Widget* row = UiKit::MakeRow(*body, "chars", th.space.s);
    row->layout.align = Align::Stretch;
    // The fixed part is 90 for the portrait plus 2 × 130 for the slots, 350 units; the gap between
    // slot rows, four scaled text lines and the spacing come on top.
    row->size.y = kPortrait + kSlot * 2 + th.space.xs + 4 * views::Scaled(40) + th.space.s * 7;  // the lines grow with the texts
    for (int c = 0; c < 3; ++c) {
        CharPanel& cp = chars_[static_cast<size_t>(c)];
        cp.panel = row->Add<Panel>("char" + std::to_string(c));
        cp.panel->grow = 1;
        cp.panel->color = th.colour.panel;
        cp.panel->radius = th.radius.large;
        cp.panel->Column(th.space.xs, Insets::All(th.space.s));
        cp.panel->layout.align = Align::Stretch;
        Widget* head = UiKit::MakeRow(*cp.panel, "head", th.space.xs);
        head->size.y = kPortrait;
        Image* portrait = head->Add<Image>("portrait", "emoji:🧑");
        portrait->size = {kPortrait, kPortrait};
        cp.name = UiKit::MakeLabel(*head, "name", "", th.font.body, kPortrait);
        cp.name->align = Text::Align::Left;
        cp.name->bold = true;
        cp.name->grow = 1;
        Widget* slots = cp.panel->Add<Widget>("slots");
        slots->Grid(2, th.space.xs);
        slots->layout.cellHeight = kSlot;
        slots->size.y = kSlot * 2 + th.space.xs;
        for (int k = 0; k < 4; ++k) {
            // k is only the position on screen; slot is the number that InventoryLogic and the
            // arrays slots and icons use. Mixing them would put a picture on the wrong button.
            int slot = kSlotOrder[k];
            Button* b = slots->Add<Button>("slot" + std::to_string(slot));
            b->size = {kSlot, kSlot};
            b->color = th.colour.panelDark;
            b->radius = th.radius.normal;
            Panel* icon = ItemCard::MakeIcon(*b, "icon", kSlot - th.space.xs * 2);
            cp.slots[static_cast<size_t>(slot)] = b;
            cp.icons[static_cast<size_t>(slot)] = icon;
            // Both numbers are captured by value, since the loop variables are gone when the click
            // comes.
            b->onClick.AddListener([c, slot] {
                if (auto* inv = InventoryLogic::Instance()) inv->SelectSlot(c, slot);
            });
        }
        // Makes one left-aligned figure line in the current survivor's panel; it is used only
        // within this pass of the loop, so capturing by reference is fine.
        auto line = [&](const std::string& name, Color colour) {
            Text* t = UiKit::MakeLabel(*cp.panel, name, "", th.font.caption, views::Scaled(40), colour);
            t->align = Text::Align::Left;
            return t;
        };
        cp.hp = line("hp", th.colour.text);
        cp.attack = line("attack", th.colour.text);
        cp.defence = line("defence", th.colour.text);
        cp.tools = line("tools", th.colour.good);
        cp.tools->size.y = th.font.caption * 2.6f;  // a line for each tool
    }

    message_ = UiKit::MakeLabel(*body, "message", "", th.font.caption, kMessageLine, th.colour.bad);

    // The detail area of the selected slot or stored item.
    Panel* detail = body->Add<Panel>("detail");
    // The picture plus a margin above and below, matching the inset that the row inside is given.
    detail->size.y = kDetailIcon + th.space.m * 2;
    detail->color = th.colour.panel;
    detail->radius = th.radius.large;
    Widget* drow = UiKit::MakeRow(*detail, "row", th.space.m);
    drow->Fill(Insets::All(th.space.m));
    detailIcon_ = ItemCard::MakeIcon(*drow, "icon", kDetailIcon);
    Widget* dcol = UiKit::MakeColumn(*drow, "info", th.space.xs);
    dcol->grow = 1;
    dcol->size.y = kDetailIcon;
    // name, figures and buttons fill the picture's height, no more
    detailName_ = UiKit::MakeLabel(*dcol, "name", "", th.font.body, 44);
    detailName_->align = Text::Align::Left;
    detailName_->bold = true;
    detailFigures_ = UiKit::MakeLabel(*dcol, "figures", "", th.font.caption, 40, th.colour.textDim);
    detailFigures_->align = Text::Align::Left;
    Widget* buttons = UiKit::MakeRow(*dcol, "buttons", th.space.s);
    buttons->size.y = th.height.small;
    buttons->layout.align = Align::Stretch;
    actionBt_ = UiKit::MakeActionButton(*buttons, "actionBt", "", th.colour.good);
    destroyBt_ = UiKit::MakeActionButton(*buttons, "destroyBt", "", th.colour.bad);
    combineBt_ = UiKit::MakeActionButton(*buttons, "combineBt", "", th.colour.accent);
    for (Button* b : {actionBt_, destroyBt_, combineBt_}) {
        b->grow = 1;
        b->label->fontSize = th.font.caption;
        b->label->Fill(Insets::Sym(th.space.xs, 0));
    }
    // One button serves both equipping and taking off; RefreshDetail labels it from equipMode, and
    // the logic gets the same call in both cases.
    actionBt_->onClick.AddListener([] {
        Click();
        if (auto* inv = InventoryLogic::Instance()) inv->OnEquipBtClick();
    });
    // The logic must handle the click first: OpenDestroyDialog opens nothing unless
    // destroyDialogOpen is set, and it reads the refund amounts from the logic too.
    destroyBt_->onClick.AddListener([this] {
        if (auto* inv = InventoryLogic::Instance()) inv->OnDestroyItemClick();
        OpenDestroyDialog();
    });
    combineBt_->onClick.AddListener([] {
        Click();
        if (auto* inv = InventoryLogic::Instance()) inv->OnCombineClick();
    });
    detailHint_ = UiKit::MakeLabel(*detail, "hint", "", th.font.body, 100, th.colour.textDim);
    // The left inset is margin, picture and gap (180 plus twice the medium space), so the hint
    // begins beside the picture instead of over it.
    detailHint_->Fill(Insets{kDetailIcon + th.space.m * 2, th.space.m, th.space.m, th.space.m});

    // The warehouse grid.
    gridTitle_ = UiKit::MakeLabel(*body, "gridTitle", "", th.font.body, 56);
    gridTitle_->align = Text::Align::Left;
    gridTitle_->bold = true;
    Widget* content = nullptr;
    ScrollView* scroll = UiKit::MakeScrollList(*body, "warehouse", &content);
    scroll->grow = 1;
    scroll->size.y = kCell;
    content->Grid(kGridColumns, th.space.s);
    content->layout.cellHeight = kCell;
    // Lets the content grow with its rows, so that a long warehouse can scroll inside the fixed
    // viewport.
    content->layout.fitContent = true;
    grid_ = content;
    // Attached to the scroll view, not to the grid, because RefreshGrid clears all the grid's
    // children and would take this label with them.
    gridEmpty_ = UiKit::MakeLabel(*scroll, "empty", "", th.font.body, 160, th.colour.textDim);
    gridEmpty_->Pin(kHorizontal | kTop, {th.space.m, th.space.m, th.space.m, 0});
}

// Does nothing until BuildScreen has run. Calling it while already open is harmless to the stack:
// the backGuard check prevents a second entry.
void EquipmentView::Open() {
    if (!screen) return;
    Click();
    ConnectKits();  // a survivor made after this screen
    screen->visible = true;
    screen->BringToFront();
    if (!backGuard) {
        backGuard = E().Modals().PushGuard("equipmentScreen", [this] {
            // Cleared before Close runs, so Close doesn't try to close the stack entry whose
            // handler is running.
            backGuard = nullptr;
            if (auto* inv = InventoryLogic::Instance()) inv->OnCloseClick();
            Close();
        });
    }
    // With no item shown yet, selects the last survivor and slot again so the detail area and the
    // grid have something to follow.
    if (auto* inv = InventoryLogic::Instance(); inv && !inv->shownItem) inv->SelectSlot(inv->charInd, inv->itemInd);
}

// The dialog goes before the guard because it was pushed on top of it. Each pointer is tested
// first, so closing an already closed screen does no more than hide it again.
void EquipmentView::Close() {
    if (destroyDialog) E().Modals().Close(destroyDialog);
    if (backGuard) E().Modals().Close(backGuard);
    if (screen) screen->visible = false;
}

// Needs a selected item and the logic's destroyDialogOpen flag, both settled by the click handler
// before this call; otherwise it leaves without opening anything.
void EquipmentView::OpenDestroyDialog() {
    auto* inv = InventoryLogic::Instance();
    if (!inv || !inv->destroyDialogOpen || !inv->LastSelected) return;
    const Theme& th = Theme::Current();
    // Starts unanswered, so any way of closing other than the two buttons counts as a refusal in
    // the close handler below.
    destroyAnswered_ = false;
    destroyDialog = UiKit::OpenModal(E().Modals(), "destroyDialog", kDialogWidth, kDialogHeight, [this] {
        // The backdrop, the back key or "no": the item stays.
        if (!destroyAnswered_)
            if (auto* logic = InventoryLogic::Instance()) logic->OnDestroyCanvasBgClick();
        destroyDialog = nullptr;
    });
    Panel* w = UiKit::DialogWindow(destroyDialog);
    UiKit::MakeLabel(*w, "title", Loc("destroy_title"), th.font.title, 80)->bold = true;
    Widget* iconRow = UiKit::MakeRow(*w, "iconRow");
    iconRow->size.y = kDetailIcon;
    iconRow->layout.justify = Justify::Center;
    ItemCard::SetIcon(ItemCard::MakeIcon(*iconRow, "icon", kDetailIcon), inv->LastSelected);
    UiKit::MakeLabel(*w, "name", ItemCard::Name(*inv->LastSelected), th.font.body, 56);
    UiKit::MakeLabel(*w, "refundTitle", Loc("destroy_refund"), th.font.caption, 44, th.colour.textDim);
    Widget* refund = UiKit::MakeRow(*w, "refund", th.space.m);
    refund->size.y = 56;
    refund->layout.justify = Justify::Center;
    for (int r = 0; r < 6; ++r) {
        // Only resources that give something back get a picture and number: a refund of 0, 5, 0,
        // 0, 0, 0 shows a single "+5".
        if (inv->destroyRefund[static_cast<size_t>(r)] <= 0) continue;
        Widget* pair = UiKit::MakeRow(*refund, "res" + std::to_string(r), th.space.xs);
        pair->size = {140, 56};
        pair->Add<Image>("icon", ItemCard::ResourceSprite(r))->size = {47, 47};
        Text* t = UiKit::MakeLabel(*pair, "count", "+" + std::to_string(inv->destroyRefund[static_cast<size_t>(r)]),
                                   th.font.caption, 56, th.colour.good);
        t->size.x = 0;  // the pair's room beside the picture
        t->grow = 1;
        t->align = Text::Align::Left;
    }
    Widget* spacer = w->Add<Widget>("spacer");
    spacer->grow = 1;
    // Zero height of its own, but it grows, which pushes the buttons to the bottom of the window.
    spacer->size.y = 0;
    Widget* buttons = UiKit::MakeRow(*w, "buttons", th.space.m);
    buttons->size.y = th.height.normal;
    buttons->layout.align = Align::Stretch;
    Button* no = UiKit::MakeActionButton(*buttons, "no", Loc("no"), th.colour.panelLight);
    no->grow = 1;
    no->onClick.AddListener([this] {
        Click();
        // Set before the dialog closes; otherwise the close handler would also report a dismissal
        // to the logic after this answer.
        destroyAnswered_ = true;
        if (auto* logic = InventoryLogic::Instance()) logic->OnDestroyAcceptClick(false);
        if (destroyDialog) E().Modals().Close(destroyDialog);
    });
    Button* yes = UiKit::MakeActionButton(*buttons, "yes", Loc("destroy"), th.colour.bad);
    yes->grow = 1;
    yes->onClick.AddListener([this] {
        Click();
        // As for "no": the answer is recorded first so that closing isn't taken for a dismissal
        // after the item has been accepted for dismantling.
        destroyAnswered_ = true;
        if (auto* logic = InventoryLogic::Instance()) logic->OnDestroyAcceptClick(true);
        if (destroyDialog) E().Modals().Close(destroyDialog);
    });
}

// Names and slot highlights are cheap and set every frame, so they follow language and selection
// at once; the kit's pictures and figures are redrawn only for a flagged survivor.
void EquipmentView::RefreshChars() {
    const Theme& th = Theme::Current();
    auto* inv = InventoryLogic::Instance();
    for (int c = 0; c < 3; ++c) {
        CharPanel& cp = chars_[static_cast<size_t>(c)];
        // The text keys count from 1: survivor 0 uses "char_name1".
        cp.name->text = Loc("char_name" + std::to_string(c + 1));
        for (int s = 0; s < 4; ++s) {
            // A slot is highlighted only while the logic has the warehouse open, and only for the
            // matching survivor and slot.
            bool selected = inv && inv->warehouseOpen && inv->charInd == c && inv->itemInd == s;
            cp.slots[static_cast<size_t>(s)]->color = selected ? th.colour.accent : th.colour.panelDark;
        }
        if (kitDirty_[static_cast<size_t>(c)]) {
            kitDirty_[static_cast<size_t>(c)] = false;
            ShowKit(c);
        }
    }
}

// Reads one survivor's inventory and rewrites its icons and four figure lines. Without the logic
// or that inventory the panel keeps what it showed.
void EquipmentView::ShowKit(int c) {
    const Theme& th = Theme::Current();
    auto* inv = InventoryLogic::Instance();
    CharacterInventory* ci = inv ? inv->Inventory(c) : nullptr;
    if (!ci) return;
    ++kitReads_;
    CharPanel& cp = chars_[static_cast<size_t>(c)];
    const StatsBonus& b = ci->statsBonus;
    // The order here defines what slot numbers 0 to 3 mean for the icons: first tool, second tool,
    // weapon, armour. It must agree with the InventoryLogic slot constants and kSlotEmpty.
    HeldItem worn[4] = {ci->charTools[0], ci->charTools[1], ci->charWeapon, ci->charArmor};
    for (int s = 0; s < 4; ++s) {
        const HeldItem& item = worn[s];
        // Bare hands and no armour read as empty slots.
        bool bare = item && (item->itemCode == ItemCodes::kBareHands || item->itemCode == ItemCodes::kNoArmor);
        ItemCard::SetIcon(cp.icons[static_cast<size_t>(s)], bare ? HeldItem() : item, kSlotEmpty[s]);
    }
    // The bonus is added to the survivor's base: 60 with a bonus of 15 shows 75.
    cp.hp->text = "❤️ " + std::to_string(baseHealth_[static_cast<size_t>(c)] + b.heatlhBonus);
    const Weapon& w = *ci->charWeapon;
    // The damage bonus is a factor on the sum of the damage kinds, not an addition: a sum of 12
    // with a factor of 1.5 gives 18. The second number comes from the bonus applied to this
    // weapon.
    cp.attack->text = "⚔️ " + MiscFunc::OneDecimal(w.damage.GetSum() * b.dmgBonus) + "  ⏱ " +
                      MiscFunc::OneDecimal(b.GetAs(w));
    const Armor& a = *ci->charArmor;
    // Real armour shows its power plus the bonus, then slash, piercing and smash protection in
    // percent. With none worn only the bonus remains: power 10 and bonus 2 show 12, without armour
    // 2.
    if (CharacterInventory::HasIcon(ci->charArmor) && a.itemCode != ItemCodes::kNoArmor)
        cp.defence->text = "🛡 " + std::to_string(a.armorPower + b.armorBonus) + "  " + Percent(a.defence.slash) + " " +
                           Percent(a.defence.piersing) + " " + Percent(a.defence.smash);
    else
        cp.defence->text = "🛡 " + std::to_string(b.armorBonus);
    std::string tools;
    for (const HeldTool& t : ci->charTools) {
        // Empty tool slots add no line, so one tool in the second slot still appears on the first
        // line.
        if (!CharacterInventory::HasIcon(t)) continue;
        if (!tools.empty()) tools += "\n";
        tools += ItemCard::ToolBonus(*t);
    }
    cp.tools->text = tools.empty() ? Loc("no_tools") : tools;
    cp.tools->color = tools.empty() ? th.colour.textDim : th.colour.good;
}

// Mirrors the logic's shownItem and its action flags each frame; the view decides nothing about
// which actions are allowed.
void EquipmentView::RefreshDetail() {
    auto* inv = InventoryLogic::Instance();
    if (!inv) return;
    HeldItem item = inv->shownItem;
    // An item without a sprite counts as nothing selected, which swaps the name, figures and
    // buttons for the hint.
    bool filled = item && !item->sprite.empty();
    bool bare = item && (item->itemCode == ItemCodes::kBareHands || item->itemCode == ItemCodes::kNoArmor);
    // Three cases: a real item is drawn as itself; bare hands or no armour are passed as an empty
    // item with their own sprite as the picture; with nothing to show the question mark is used.
    ItemCard::SetIcon(detailIcon_, filled && !bare ? item : HeldItem(), filled ? item->sprite : "emoji:❔");
    detailIcon_->Parent()->FindAs<Widget>("info")->visible = filled;
    detailHint_->visible = !filled;
    detailHint_->text = Loc("equip_hint");
    if (filled) {
        detailName_->text = ItemCard::Name(*item);
        detailFigures_->text = ItemCard::Figures(*item);
    }
    actionBt_->visible = inv->actionShown;
    actionBt_->label->text = Loc(inv->equipMode ? "equip" : "take_off");
    destroyBt_->visible = inv->destroyShown;
    destroyBt_->label->text = Loc("destroy");
    combineBt_->visible = inv->combineShown;
    combineBt_->label->text = Loc("combine");
}

// Title, empty notice and highlights are refreshed every frame, but the cell buttons are rebuilt
// only when the logic's filtered list differs from shownCells_.
void EquipmentView::RefreshGrid() {
    const Theme& th = Theme::Current();
    auto* inv = InventoryLogic::Instance();
    if (!inv) return;
    std::vector<HeldItem> items = inv->GridItems();
    static const char* titles[] = {"warehouse_tools", "warehouse_weapons", "warehouse_armor"};
    // Anything that is neither tools nor weapons takes the armour title.
    int t = inv->currentType == InventoryLogic::TOOLS ? 0 : inv->currentType == InventoryLogic::WEAPONS ? 1 : 2;
    gridTitle_->text = Loc(titles[t]) + " · " + std::to_string(items.size());
    gridEmpty_->visible = items.empty();
    gridEmpty_->text = Loc("warehouse_empty");
    if (items != shownCells_) {
        shownCells_ = items;
        // The buttons in cells_ are raw pointers into this grid, so both are emptied together
        // before new cells are added.
        grid_->ClearChildren();
        cells_.clear();
        for (size_t i = 0; i < items.size(); ++i) {
            HeldItem item = items[i];
            Button* cell = grid_->Add<Button>("cell" + std::to_string(i));
            cell->size = {kCell, kCell};
            cell->radius = th.radius.normal;
            ItemCard::SetIcon(ItemCard::MakeIcon(*cell, "icon", kCell - th.space.xs * 2), item);
            // The handler keeps its own copy of the item handle, as the local list is gone by the
            // time of the click.
            cell->onClick.AddListener([item] {
                if (auto* logic = InventoryLogic::Instance()) logic->OnWarehouseItemClick(item);
            });
            cells_.push_back(cell);
        }
    }
    // cells_ and shownCells_ have the same length and order, so one index serves both. The accent
    // appears only when the selected item can be equipped from the warehouse, not when a worn item
    // is selected for taking off.
    for (size_t i = 0; i < cells_.size(); ++i)
        cells_[i]->color = inv->LastSelected && inv->LastSelected == shownCells_[i] && inv->equipMode && inv->actionShown
                               ? th.colour.accent
                               : th.colour.panelDark;
}

// Skips all work while hidden. Otherwise it refreshes the panels first and then composes the
// single message line from the logic's and the warehouse's present state.
void EquipmentView::Update() {
    if (!screen || !screen->visible) return;
    const Theme& th = Theme::Current();
    title_->text = Loc("equipment");
    auto* wh = MainInventoryManager::Instance();
    auto* inv = InventoryLogic::Instance();
    if (wh) {
        capacity_->text = "📦 " + std::to_string(wh->mainItemList.size()) + "/" + std::to_string(MainInventoryManager::kCapacity);
        capacity_->color = wh->IsFull() ? th.colour.bad : th.colour.textDim;
    }
    RefreshChars();
    RefreshDetail();
    RefreshGrid();
    // What the player is told, as it is now: the combine warning or the last refusal, and a
    // full warehouse (with what waits for room).
    std::string msg;
    // The combine warning wins over the last refusal. It is shown as it stands, while the refusal
    // is a text key to look up; "warehouse_full" is left out there because the live check below
    // reports it.
    if (inv && !inv->combineWarning.empty()) msg = inv->combineWarning;
    else if (inv && !inv->lastMessage.empty() && inv->lastMessage != "warehouse_full") msg = Loc(inv->lastMessage);
    bool full = wh && wh->IsFull();
    // Counts the messages before they are joined: a refusal plus a full warehouse makes 2, which
    // gives a height of 88 and a text parted by a dot; with 0 the label is hidden.
    int lines = (msg.empty() ? 0 : 1) + (full ? 1 : 0);
    std::string fullText = Loc(wh && !wh->waitingItems.empty() ? "warehouse_full_item_waits" : "warehouse_full");
    if (full) msg = msg.empty() ? fullText : msg + " · " + fullText;
    message_->text = msg;
    message_->visible = lines > 0;
    message_->size.y = lines > 1 ? kMessageLine * 2 : kMessageLine;
    // A full warehouse colours the whole line as bad, even when another message is joined to it; a
    // message alone is gold.
    message_->color = full ? th.colour.bad : th.colour.gold;
}

// Besides the open state and cell count it reports kitReads, which should stay still while no kit
// changes, showing that kits aren't redrawn each frame.
nlohmann::ordered_json EquipmentView::Dump() const {
    return {{"open", screen && screen->visible}, {"cells", cells_.size()}, {"destroyDialog", destroyDialog != nullptr},
            {"kitReads", kitReads_}};
}
