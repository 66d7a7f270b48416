/*
 * Builds the build menu's dialog and keeps it in step with BuildMenu, which holds the state and
 * carries out the commands. Update drives it all: it closes the dialog when the menu is hidden,
 * otherwise opens it if needed, calls Show when the menu's revision has moved on, and then Refresh
 * on each pass. Show writes what belongs to the building and makes the cost lines; Refresh writes
 * the stock counts, colours and button states into them, so it has to come after Show.
 */
#include "app/views/build_menu_view.h"

#include "economy/build_menu.h"
#include "economy/resourses_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/ui_kit.h"
#include "ui/pictures.h"

using namespace engine;

namespace {
constexpr float kWindowWidth = 940;
constexpr float kPictureSide = 300;   // the building's picture
constexpr float kHillSide = 90;       // the mine's hill in its corner
constexpr float kIconSide = 64;       // a material's picture, the coin, the hourglass
constexpr float kLabelWidth = 220;    // "Build time", "Price"

Text* Label(Widget& parent, const std::string& name, const std::string& text, float font, float height,
            Color colour = Theme::Current().colour.text, Text::Align align = Text::Align::Left) {
    Text* t = UiKit::MakeLabel(parent, name, text, font, height, colour);
    t->align = align;
    return t;
}

Image* Icon(Widget& parent, const std::string& name, const std::string& sprite, float side) {
    Image* i = parent.Add<Image>(name, sprite);
    i->size = {side, side};
    return i;
}

// A laid-out button: a picture and a caption beside it.
Button* IconButton(Widget& parent, const std::string& name, const std::string& icon, const std::string& caption,
                   Color colour) {
    const Theme& th = Theme::Current();
    Button* b = UiKit::MakeActionButton(parent, name, caption, colour);
    b->size.y = th.height.large;
    b->Row(th.space.s, Insets::Sym(th.space.m, th.space.xs));
    b->layout.align = Align::Center;
    b->layout.justify = Justify::Center;
    b->picture = Icon(*b, "icon", icon, kIconSide);
    b->label->pins = kNoEdge;  // the row places it after the picture
    // The button's height less the row's padding above and below, so the caption fits inside it.
    b->label->size.y = th.height.large - 2 * th.space.xs;
    b->label->grow = 1;
    // The caption was made together with the button, before the picture; moving it behind the
    // picture among the children gives the row the order picture, caption.
    b->label->BringToFront();
    return b;
}
}  // namespace

BuildMenuView* BuildMenuView::Instance() { return engine::Instance<BuildMenuView>(); }

void BuildMenuView::Update() {
    BuildMenu* menu = BuildMenu::Instance();
    if (!menu || !menu->shown) {
        if (root) E().Modals().Close(root);  // its onClose forgets the widgets
        return;
    }
    if (!root) Open(*menu);
    // Closing sets shownRevision_ back to 0, so a reopened dialog gets its texts even if the
    // revision has not moved since. This relies on an open menu having a revision other than 0.
    if (shownRevision_ != menu->revision) Show(*menu);
    Refresh(*menu);
}

// Makes the widgets once per opening, with most texts left empty for Show and Refresh. The
// listeners hold the menu by reference, so it has to outlive the dialog.
void BuildMenuView::Open(BuildMenu& menu) {
    const Theme& th = Theme::Current();
    root = UiKit::OpenModal(E().Modals(), "buildMenu", kWindowWidth, 0, [this, &menu] {
        // Only root and the cost lines are forgotten here. The other widget pointers keep their
        // old values, so they may be used only while root is set; Open assigns them again.
        root = nullptr;
        resReqObjs.clear();
        shownRevision_ = 0;
        // When Update closes the dialog the menu is already hidden, and the check keeps the close
        // command from running a second time.
        if (menu.shown) menu.OnCloseClick();  // closed by the back key
    });
    Panel* w = UiKit::DialogWindow(root);
    w->layout.fitContent = true;

    Widget* header = UiKit::MakeRow(*w, "header");
    header->size.y = th.height.normal;
    Widget* titles = UiKit::MakeColumn(*header, "titles", th.space.xs);
    // The titles take the width left over, which pushes the close button to the far end of the
    // header.
    titles->grow = 1;
    titles->size.y = th.height.normal;
    nameText = Label(*titles, "name", "", th.font.title, 60);
    nameText->bold = true;
    levelText = Label(*titles, "lvl", "", th.font.body, 44, th.colour.gold);
    Button* close = IconButton(*header, "close", "emoji:✖️", "", th.colour.panelLight);
    close->size = {th.height.normal, th.height.normal};
    // The icon alone marks this button; its empty caption is hidden so that it claims no part of
    // the small square.
    close->label->visible = false;
    close->onClick.AddListener([&menu] { menu.OnCloseClick(); });

    Widget* about = UiKit::MakeRow(*w, "about", th.space.m);
    about->size.y = kPictureSide;
    about->layout.align = Align::Stretch;
    Panel* pictureBg = about->Add<Panel>("pictureBg");
    pictureBg->size = {kPictureSide, kPictureSide};
    pictureBg->color = Color::Rgb(58, 72, 60);
    pictureBg->radius = th.radius.large;
    buildImage = pictureBg->Add<Image>("picture");
    buildImage->Widget::Fill(Insets::All(th.space.m));
    hillImage = pictureBg->Add<Image>("hill", "emoji:⛰️");
    hillImage->Anchor(1, 1).Size(kHillSide, kHillSide).At(-th.space.xs, -th.space.xs);
    discription = Label(*about, "discription", "", th.font.body, kPictureSide, th.colour.textDim);
    discription->grow = 1;

    Panel* next = w->Add<Panel>("next");
    next->color = th.colour.panelDark;
    next->radius = th.radius.normal;
    next->Column(th.space.s, Insets::All(th.space.m));
    next->layout.align = Align::Stretch;
    next->layout.fitContent = true;
    nextLvlText = Label(*next, "title", Loc(nextLvlKey), th.font.title, 60);
    nextLvlText->bold = true;
    bonusText = Label(*next, "bonus", "", th.font.body, 50, th.colour.good);
    // Time and price share this one parent, so Show can hide both with a single flag when the
    // building is at its cap.
    detailsRoot = UiKit::MakeColumn(*next, "details", th.space.s);
    detailsRoot->layout.fitContent = true;
    Widget* timeRow = UiKit::MakeRow(*detailsRoot, "timeRow");
    timeRow->size.y = kIconSide;
    Label(*timeRow, "timeLabel", Loc("build_time"), th.font.caption, kIconSide, th.colour.textDim)->size.x = kLabelWidth;
    Icon(*timeRow, "timeIcon", "emoji:⏳", kIconSide);
    timeText = Label(*timeRow, "time", "", th.font.body, kIconSide);
    timeText->grow = 1;
    Label(*detailsRoot, "priceLabel", Loc("price"), th.font.caption, 40, th.colour.textDim);
    resReqRoot = UiKit::MakeColumn(*detailsRoot, "price", th.space.xs);
    resReqRoot->layout.fitContent = true;
    // Placed beside detailsRoot and not inside it, because it is shown just when the details are
    // hidden.
    lvlReqObj = Label(*next, "lvlReq", "", th.font.title, 2 * th.height.normal, th.colour.bad, Text::Align::Center);

    Widget* buttons = UiKit::MakeRow(*w, "buttons", th.space.m);
    buttons->size.y = th.height.large;
    buttonsRoot = buttons;
    buildBt = IconButton(*buttons, "buildBt", "emoji:🔨", Loc("build"), th.colour.good);
    buildBt->grow = 1;
    buildBt->onClick.AddListener([&menu] { menu.OnBuildClick(); });
    instantBuildBt = IconButton(*buttons, "instantBt", pictures::kCoin, Loc("instant_build"), th.colour.accent);
    instantBuildBt->grow = 1;
    instantBuildBt->onClick.AddListener([&menu] { menu.OnInstantBuildClick(); });
    // Added after the icon and caption, so the price comes last in the button's row. Its text
    // comes from Show and its colour from Refresh.
    coinCount = Label(*instantBuildBt, "price", "", th.font.title, kIconSide, th.colour.gold, Text::Align::Center);
    coinCount->size.x = 2 * kIconSide;
    coinCount->bold = true;
    // Under the buttons while the coins fall short: where they come from.
    coinsHint = Label(*w, "coinsHint", "", th.font.caption, 2 * th.font.caption * 1.3f, th.colour.textDim,
                      Text::Align::Center);
    coinsHint->visible = false;
}

// Runs once per revision, not on each pass, since it throws the cost lines away and makes them
// anew. The counts are left empty here; Update calls Refresh straight afterwards to fill them.
void BuildMenuView::Show(const BuildMenu& menu) {
    const Theme& th = Theme::Current();
    shownRevision_ = menu.revision;
    nameText->text = menu.name;
    levelText->text = menu.level;
    discription->text = menu.discription;
    buildImage->sprite = menu.sprite;
    hillImage->visible = menu.hill;
    bonusText->text = menu.bonus;
    bonusText->visible = !menu.bonus.empty();
    detailsRoot->visible = !menu.maxed;
    lvlReqObj->visible = menu.maxed;
    buttonsRoot->visible = !menu.maxed;  // the requirement in words, no dead buttons
    lvlReqObj->text = menu.requirement;
    timeText->text = menu.time;
    coinCount->text = std::to_string(menu.instantPrice);
    resReqRoot->ClearChildren();
    // These pointers lead to the children just cleared, so they have to go before new lines are
    // added.
    resReqObjs.clear();
    auto* res = ResoursesManager::Instance();
    // One line is made per cost, in the same order, so resReqObjs[i] belongs to menu.costs[i];
    // Refresh pairs them by that index.
    for (const BuildMenu::Cost& c : menu.costs) {
        Panel* line = resReqRoot->Add<Panel>("res" + std::to_string(c.resourse));
        line->size.y = kIconSide + th.space.xs;
        line->color = th.colour.panel;
        line->radius = th.radius.small;
        line->Row(th.space.s, Insets::Sym(th.space.s, th.space.xs / 2));
        line->layout.align = Align::Center;
        // Without a resource manager the line is still made, only with no sprite name, so the
        // indices keep matching.
        Icon(*line, "icon", res ? res->GetResourseSprite(c.resourse) : "", kIconSide - th.space.xs);
        Label(*line, "count", "", th.font.body, kIconSide)->grow = 1;
        resReqObjs.push_back(line);
    }
}

void BuildMenuView::Refresh(const BuildMenu& menu) {
    const Theme& th = Theme::Current();
    // Bounded by both lists, so a cost list that changes length before the next Show is not read
    // past its end.
    for (size_t i = 0; i < resReqObjs.size() && i < menu.costs.size(); ++i) {
        const BuildMenu::Cost& c = menu.costs[i];
        auto* count = resReqObjs[i]->FindAs<Text>("count");
        // The price comes first and the stock in brackets: a price of 20 with 15 in stock reads
        // "x20  (15)".
        count->text = "x" + std::to_string(c.price) + "  (" + std::to_string(c.have) + ")";
        count->color = c.Short() ? th.colour.bad : th.colour.text;
    }
    coinCount->color = menu.coinsEnough ? th.colour.gold : th.colour.bad;
    // At the cap the buttons are hidden, so a hint about missing coins would have nothing to refer
    // to.
    coinsHint->visible = !menu.maxed && !menu.coinsEnough;
    // Assigned only when it differs, as this runs on each pass while the menu is open.
    if (coinsHint->text != menu.coinsHint) coinsHint->text = menu.coinsHint;
    buildBt->interactable = menu.canBuild;
    instantBuildBt->interactable = menu.canInstantBuild;
}
