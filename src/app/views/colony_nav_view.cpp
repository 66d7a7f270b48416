/*
 * Builds the strip of buttons over the bottom of the colony and keeps the main menu, the healing
 * dialog, the loading cover and the tutorial highlight in step with their managers. Taps call the
 * managers; change signals set dirty flags, and Update turns these into a Sync or a ShowHealth.
 * The dialogs thus follow the managers' own fields, and one closed from the screen reports back
 * through its close callback. Awake must come before the first Update, which uses the buttons made
 * there without checking them.
 */
#include "app/views/colony_nav_view.h"

#include "app/views/colony_view.h"
#include "app/views/main_tabs_view.h"
#include "app/views/view_texts.h"
#include "core/colony_model.h"
#include "core/statistics_logic.h"
#include "events/colony_navigation.h"
#include "events/main_menu_logic.h"
#include "quests/quest_manager.h"
#include "ui/encyclopedy_logic.h"
#include "ui/ui_focus_manager.h"

using namespace engine;

namespace {

// Shared by the main menu and the healing dialog.
constexpr float kMenuWidth = 820;
// Room for the five round buttons beside it (menu, healing, survivors, level-up, chests).
constexpr float kAttackWidth = 240;

Button* RoundButton(Widget& parent, const std::string& name, const std::string& icon, Color colour) {
    const Theme& th = Theme::Current();
    Button* b = parent.Add<Button>(name);
    b->size = {ColonyNavView::kButtonSide, ColonyNavView::kButtonSide};
    b->color = colour;
    b->radius = th.radius.round;
    b->picture = b->Add<Image>("icon", icon);
    // Widget::Fill is named in full because Image has a nested type called Fill that hides the
    // method.
    b->picture->Widget::Fill(Insets::All(th.space.m));
    return b;
}

}  // namespace

void ColonyNavView::Awake() {
    const Theme& th = Theme::Current();
    Panel& root = GetScene()->Root();
    // A strip of its own just above the tab bar: the colony and the works give it their bottom.
    float room = kButtonSide + th.space.s;
    // The room is added to the margin already there, and a part that is not found is skipped. Both
    // parts must therefore be in the root before this runs, or they will reach under the strip.
    for (const char* part : {"colony", "works"})
        if (Widget* w = root.Find(part)) w->margin.bottom += room;
    nav = root.Add<Widget>("nav");
    nav->size = {100, kButtonSide};
    const Insets colony = ColonyView::Room();
    // The sides and the bottom come from ColonyView::Room(), so changing those insets moves the
    // strip along with the colony.
    nav->Pin(kHorizontal | kBottom, {colony.left, 0, colony.right, colony.bottom});
    nav->Row(th.space.s);  // five round buttons and the attack fit a narrow screen at any UI scale
    nav->layout.align = Align::Center;
    menuBt = RoundButton(*nav, "menuBt", "emoji:📜", th.colour.panelLight);
    healingAlertBt = RoundButton(*nav, "healingAlertBt", "emoji:🩹", th.colour.bad);
    // The survivors' and the level-up buttons go here (their views add them).
    colonyBts = nav->Add<Widget>("colonyBts");
    // Starts with no width and grows with the buttons put in, so an empty row costs nothing but
    // its spacing.
    colonyBts->size = {0, kButtonSide};
    colonyBts->Row(th.space.s);
    colonyBts->layout.fitContent = true;
    Widget* gap = nav->Add<Widget>("gap");
    gap->size = {0, kButtonSide};  // only the room the buttons leave
    // Takes up the spare width and so pushes the attack button to the right end.
    gap->grow = 1;
    attackBt = views::KeyButton(*nav, "attackBt", "attack", th.colour.bad, kAttackWidth);
    attackBt->size.y = kButtonSide;
    attackBt->label->fontSize = th.font.title;
    attackBt->label->bold = true;
    menuBt->onClick.AddListener([] {
        if (auto* m = MainMenuLogic::Instance()) m->OnMenuBtClick();
    });
    healingAlertBt->onClick.AddListener([] {
        if (auto* g = GUIController::Instance()) g->OnHealingAlertClick();
    });
    attackBt->onClick.AddListener([] {
        // Locked by the quests: the tap says what opens it.
        if (auto* q = QuestManager::Instance(); q && !q->ButtonEnabled(QuestManager::ATTACK_BT)) {
            views::TellLocked(q->ButtonRequirement(QuestManager::ATTACK_BT));
            return;
        }
        if (auto* g = GUIController::Instance()) g->OnAttackClick();
    });
}

void ColonyNavView::OpenMenu() {
    const Theme& th = Theme::Current();
    menu_ = UiKit::OpenModal(E().Modals(), "mainMenu", kMenuWidth, 0, [this] {
        // Both pointers go before the manager is called, so nothing reaches the closed dialog.
        // skillsBt_ also stands guard for skillsHint_: Sync touches the hint only while the button
        // is set.
        menu_ = nullptr;
        skillsBt_ = nullptr;
        // A canvas still set means the dialog was closed from the screen and the manager does not
        // know yet. When the manager closed the menu first, the field is empty and it is not told
        // twice.
        if (auto* m = MainMenuLogic::Instance(); m && m->mainMenuCanvas) m->OnCloseBtClick();
    });
    Panel* w = UiKit::DialogWindow(menu_);
    w->layout.fitContent = true;
    w->layout.align = Align::Stretch;
    views::Caption(*w, "title", "main_menu_title", th.font.title, th.height.small)->bold = true;
    skillsBt_ = views::KeyButton(*w, "skillsBt", "skill_tree", th.colour.good);
    skillsBt_->onClick.AddListener([this] {
        if (auto* m = MainMenuLogic::Instance()) m->OnSkillsBtClick();
        CloseMenuIfDone();
    });
    skillsHint_ = views::Caption(*w, "skillsHint", "skill_tree_locked", th.font.caption, th.height.small,
                                 th.colour.textDim);
    Button* settings = views::KeyButton(*w, "settingsBt", "settings", th.colour.accent);
    settings->onClick.AddListener([this] {
        if (auto* m = MainMenuLogic::Instance()) m->OnSettingsBtClick();
        CloseMenuIfDone();
    });
    Button* stats = views::KeyButton(*w, "statsBt", "statistic", th.colour.accent);
    stats->onClick.AddListener([this] {
        // The menu manager is told to close before the statistics are asked for, so that
        // CloseMenuIfDone can find mainMenuCanvas empty and take the menu down in the same tap.
        if (auto* m = MainMenuLogic::Instance()) m->OnCloseBtClick();
        if (auto* s = StatisticsLogic::Instance()) s->OnStatsBtClick();
        CloseMenuIfDone();
    });
    Button* glossary = views::KeyButton(*w, "glossaryBt", "glossary", th.colour.accent);
    glossary->onClick.AddListener([this] {
        if (auto* m = MainMenuLogic::Instance()) m->OnCloseBtClick();
        if (auto* e = EncyclopedyLogic::Instance()) e->OnEcOpenClick();
        CloseMenuIfDone();
    });
    Button* close = views::KeyButton(*w, "close", "close", th.colour.panelLight);
    // Nothing opens after this one, so the dialog can wait for Sync to close it and needs no
    // CloseMenuIfDone.
    close->onClick.AddListener([] {
        if (auto* m = MainMenuLogic::Instance()) m->OnCloseBtClick();
    });
}

// A button that leads on closes the menu at once: the dialog it leads to opens on top of the
// stack later in the frame, and closing the menu then would close it too.
void ColonyNavView::CloseMenuIfDone() {
    // While the manager still holds mainMenuCanvas the menu stays open, so a tap that did not lead
    // on leaves it in place. Without a manager it closes.
    MainMenuLogic* m = MainMenuLogic::Instance();
    if (menu_ && (!m || !m->mainMenuCanvas)) E().Modals().Close(menu_);
}

void ColonyNavView::OpenHealing() {
    const Theme& th = Theme::Current();
    healing_ = UiKit::OpenModal(E().Modals(), "healingDialog", kMenuWidth, 0, [this] {
        healing_ = nullptr;
        healingHealth_ = nullptr;
        // The same rule as in the menu: the manager hears of the closing only if it still believes
        // the dialog is open.
        if (auto* g = GUIController::Instance(); g && g->healingDialog) g->OnHealingBackClick();
    });
    Panel* w = UiKit::DialogWindow(healing_);
    w->layout.fitContent = true;
    w->layout.align = Align::Stretch;
    views::Caption(*w, "title", "healing_title", th.font.title, th.height.small)->bold = true;
    views::Caption(*w, "text", "healing_text", th.font.body, th.font.body * 6);
    // Made empty; Sync calls ShowHealth right after opening to put the figure in.
    healingHealth_ = UiKit::MakeLabel(*w, "health", "", th.font.title, th.height.small, th.colour.bad);
    Button* back = views::KeyButton(*w, "back", "back", th.colour.panelLight);
    back->onClick.AddListener([] {
        if (auto* g = GUIController::Instance()) g->OnHealingBackClick();
    });
}

void ColonyNavView::ApplyFocus() {
    UiFocusManager* focus = UiFocusManager::Instance();
    if (!focus) return;
    // Pairs a widget's path with whether it should be highlighted now. The equipment tab lights up
    // for either of two flags, so it stays lit until both are off.
    const std::pair<const char*, bool> targets[] = {
        {"colony/ground/plot1/plotBt", focus->warehouseBt},
        // The tools are worn from the equipment screen too.
        {"tabs/equipmentBt", focus->inventoryBt || focus->toolsBt},
        {"tabs/workshopBt", focus->craftBt},
    };
    // The paths are looked up anew each frame, so a widget that is missing now gets its flag once
    // it exists. The flag is written only when it differs, which leaves a running animation alone.
    for (const auto& [path, on] : targets)
        if (Widget* w = GetScene()->Root().Find(path); w && w->animator.GetBool(UiFocusManager::kFlag) != on)
            w->animator.SetBool(UiFocusManager::kFlag, on);
}

void ColonyNavView::Start() {
    // A manager that is absent at this point is never connected. The first Update still syncs
    // without any signal, because both dirty flags start out true.
    if (auto* g = GUIController::Instance()) guiChanged_ = g->changed.Connect([this] { dirty_ = true; });
    if (auto* m = MainMenuLogic::Instance()) menuChanged_ = m->changed.Connect([this] { dirty_ = true; });
    // Of the quests' changes only the lock of the attack button matters here.
    if (auto* q = QuestManager::Instance())
        questChanged_ = q->changed.Connect([this] {
            auto* m = QuestManager::Instance();
            // The "!" binds before "!=", so this compares locked now with locked as last shown.
            // Once the quests enable the button while attackLocked_ is true, false differs from
            // true and a Sync follows; other quest changes pass by.
            if (m && !m->ButtonEnabled(QuestManager::ATTACK_BT) != attackLocked_) dirty_ = true;
        });
    healthChanged_ = ColonyModel::Instance().changed.Connect([this](ColonyModel::Change c) {
        if (c == ColonyModel::Change::Health) healthDirty_ = true;
    });
}

void ColonyNavView::Update() {
    // A dialog waits for the texts: the change stays marked until they are there.
    if (dirty_) dirty_ = !Sync();
    if (healthDirty_) {
        healthDirty_ = false;
        ShowHealth();
    }
    ApplyFocus();
}

// Makes the view match the managers. When one part has to wait for the texts the result is false
// and the whole method runs again next frame, so each step first checks whether its work is
// already done.
bool ColonyNavView::Sync() {
    ++syncs_;
    bool done = true;
    if (!ShowAttackLock()) done = false;
    GUIController* gui = GUIController::Instance();
    MainMenuLogic* menu = MainMenuLogic::Instance();
    // Closing first: closing a dialog closes the ones above it, so one opened this frame stays.
    if (healing_ && (!gui || !gui->healingDialog)) E().Modals().Close(healing_);
    if (menu_ && (!menu || !menu->mainMenuCanvas)) E().Modals().Close(menu_);
    if (gui) {
        // The cover is only raised here, never taken down. It goes to the front so that widgets
        // added to the root after it do not show above it.
        if (gui->loadScreen && loadScreen && !loadScreen->visible) {
            loadScreen->opacity = 1;
            loadScreen->visible = true;
            loadScreen->BringToFront();
        }
        if (gui->healingDialog && !healing_) {
            if (!views::TextsReady()) done = false;
            else {
                OpenHealing();
                // Needed at once, since healthDirty_ is set by a change of health and not by the
                // opening of this dialog.
                ShowHealth();
            }
        }
    }
    if (menu) {
        if (menu->mainMenuCanvas && !menu_) {
            if (!views::TextsReady()) done = false;
            else OpenMenu();
        }
        // Set only while the menu is open, including one opened a few lines above, so a fresh menu
        // gets its state in the same pass.
        if (skillsBt_) {
            skillsBt_->interactable = menu->mainSkillsButton;
            skillsHint_->visible = !menu->mainSkillsButton;
        }
    }
    return done;
}

// The colour follows the lock at once, while the label waits for the texts. With no quest manager
// the button counts as unlocked. attackLocked_ is stored even when the result is false; the retry
// then comes from dirty_, not from the quests' signal.
bool ColonyNavView::ShowAttackLock() {
    const Theme& th = Theme::Current();
    QuestManager* q = QuestManager::Instance();
    bool locked = q && !q->ButtonEnabled(QuestManager::ATTACK_BT);
    attackLocked_ = locked;
    attackBt->color = locked ? th.colour.disabled : th.colour.bad;
    if (!views::TextsReady()) return false;
    views::SetText(attackBt->label, (locked ? "🔒 " : "") + Loc("attack"));
    return true;
}

void ColonyNavView::ShowHealth() {
    // Counted along with Sync: the first Update adds 2, one for each method, and 3 if it also
    // opens the healing dialog.
    ++syncs_;
    const ColonyModel& colony = ColonyModel::Instance();
    GUIController* gui = GUIController::Instance();
    bool alert = gui && gui->HealingAlertShown();
    if (healingAlertBt->visible != alert) healingAlertBt->visible = alert;
    if (healingHealth_)
        views::SetText(healingHealth_,
                       "❤️ " + std::to_string(colony.Health()) + "/" + std::to_string(colony.MaxHealth()));
}

nlohmann::ordered_json ColonyNavView::Dump() const { return {{"syncs", syncs_}}; }
