/*
 * Builds the bar with coins, health, level, clock and recovery timer and keeps it current. Health
 * and coins are redrawn on the ColonyModel's change signal; the rest is polled in Update, where
 * shown_ holds the values last drawn so that a text is rebuilt only when its value differs. Update
 * also opens and closes the new-game question to follow GameManager::newGameAsked and takes the
 * experience popup away when its time is up. The level bar and the popup run on unscaled time,
 * apart from the game's own clock.
 */
#include "app/views/colony_top_bar_view.h"

#include <algorithm>

#include "app/views/view_texts.h"
#include "characters/skills_and_bonus_manager.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "ui/settings_manager.h"
#include "ui/sound_factory.h"
#include "ui/pictures.h"

using namespace engine;

namespace {
// Widths of the parts of the bar that do not share the room left over.
constexpr float kCoinsWidth = 170;
constexpr float kLevelWidth = 300;
constexpr float kClockWidth = 270;
constexpr float kTimerWidth = 150;
// The level thus starts from 300 * 0.5 = 150 and grows from there.
constexpr float kLeast = 0.5f;  // the share of its width the level keeps at least
constexpr float kExpPopupWidth = 300;

void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}
}  // namespace

void ColonyTopBarView::Awake() {
    const Theme& th = Theme::Current();
    Panel& root = GetScene()->Root();

    top = root.Add<Panel>("top");
    top->color = th.colour.panel;
    top->radius = th.radius.normal;
    // Two rows and three gaps: above, between and below them. With rows of 60 and a space of 10
    // that makes 2 * 60 + 3 * 10 = 150, so a third row would need this sum changed.
    top->size = {100, 2 * th.height.small + 3 * th.space.s};
    top->Pin(kHorizontal | kTop, {th.space.m, th.space.m, th.space.m, 0});
    top->Column(th.space.s, Insets::All(th.space.s));
    top->layout.align = Align::Stretch;
    top->noOverlap = true;

    // Coins, health, level, settings.
    Widget* stats = UiKit::MakeRow(*top, "stats", th.space.s);
    stats->size = {100, th.height.small};
    views::Picture(*stats, "coinIcon", pictures::kCoin, th.height.small * 0.8f);
    coinText = UiKit::MakeLabel(*stats, "coins", "0", th.font.title, th.height.small, th.colour.gold);
    // Coins, health and level share what the row leaves, from a least width each, so a larger
    // UI scale narrows them instead of pushing the gear off the screen.
    coinText->size.x = kCoinsWidth;
    // Half the grow of health and level, so the coins get half as much of the spare width: of 250
    // left over, 50 against 100 and 100.
    coinText->grow = 0.5f;
    coinText->align = Text::Align::Left;
    coinText->bold = true;
    // An empty slot has no width of its own; fitContent widens it by whatever is put in.
    coinAdSlot = stats->Add<Widget>("coinAd");
    coinAdSlot->size = {0, th.height.small};
    coinAdSlot->Row(0);
    coinAdSlot->layout.fitContent = true;

    views::Picture(*stats, "healthIcon", pictures::kHealth, th.height.small * 0.8f);
    Widget* health = UiKit::MakeColumn(*stats, "health", th.space.xs);
    health->size = {0, th.height.small};
    health->grow = 1;
    health->layout.justify = Justify::Center;
    healthBar = views::Bar(*health, "healthBar", th.height.small * 0.55f, th.colour.bad);
    // Added to the bar's parent, not to the bar, so the figure spans the full track however short
    // the fill is.
    healthText = healthBar->Parent()->Add<Text>("healthText");
    healthText->Fill();
    healthText->fontSize = th.font.caption;
    healthText->bold = true;
    healthIcone = views::Bar(*health, "healthRecovery", th.space.xs, th.colour.good);

    Widget* level = UiKit::MakeColumn(*stats, "level", th.space.xs);
    level->size = {kLevelWidth * kLeast, th.height.small};
    level->grow = 1;
    level->layout.justify = Justify::Center;
    lvlText = UiKit::MakeLabel(*level, "lvl", "", th.font.body, th.font.body * 1.2f);
    lvlText->align = Text::Align::Left;
    lvlText->bold = true;
    lvlBarBg = views::Bar(*level, "lvlBarBg", th.height.bar, engine::Color::Rgb(60, 80, 130));
    // Shares the parent of lvlBarBg, so the two lie on one track. The back one jumps to the true
    // progress and this one runs after it; see StepLevelBar.
    lvlBar = lvlBarBg->Parent()->Add<Image>("lvlBar");
    lvlBar->Widget::Fill();
    lvlBar->color = th.colour.accent;
    lvlBar->fill = Image::Fill::Horizontal;
    lvlBar->radius = th.height.bar / 2;
    // The whole level block takes the tap that shows the experience.
    expLineBt = level->Add<Button>("expBt");
    // Keeps the button out of the column, where it would take a place of its own below the bar.
    // Filled over the block with a fully transparent colour, it catches the tap while the text and
    // bars stay visible.
    expLineBt->ignoreLayout = true;
    expLineBt->Fill();
    expLineBt->color = {0, 0, 0, 0};
    expLineBt->onClick.AddListener([this] { OnExpLineClick(); });

    Button* gear = stats->Add<Button>("settingsBt");
    gear->size = {th.height.small, th.height.small};
    gear->color = th.colour.panelLight;
    gear->radius = th.radius.normal;
    gear->picture = gear->Add<Image>("icon", "emoji:⚙️");
    gear->picture->Widget::Fill(Insets::All(th.space.s));
    gear->onClick.AddListener([] {
        if (auto* settings = SettingsManager::Instance()) settings->OnSettingsBtClick();
    });

    // The clock, the health timer, a new game.
    Widget* status = UiKit::MakeRow(*top, "status", th.space.s);
    status->size = {100, th.height.small};
    views::Picture(*status, "clockIcon", "emoji:🕒", th.height.small * 0.7f);
    clockText = UiKit::MakeLabel(*status, "clock", "", th.font.body, th.height.small);
    clockText->size.x = kClockWidth;
    clockText->align = Text::Align::Left;
    healthAlertCanvas = status->Add<Panel>("healthInfo");
    healthAlertCanvas->size = {100, th.height.small};
    healthAlertCanvas->grow = 1;
    healthAlertCanvas->color = th.colour.panelDark;
    healthAlertCanvas->radius = th.radius.small;
    healthAlertCanvas->Row(th.space.s, Insets::Sym(th.space.s, 0));  // two lines of the caption fit
    healthAlertCanvas->layout.align = Align::Stretch;
    // It reads "full" at full health, else the time to the next point.
    healthTimerLabel = UiKit::MakeLabel(*healthAlertCanvas, "label", "", th.font.caption, th.height.small,
                                        th.colour.textDim);
    healthTimerLabel->grow = 1;
    healthTimerLabel->align = Text::Align::Left;
    healthTimerText = UiKit::MakeLabel(*healthAlertCanvas, "time", "", th.font.body, th.height.small);
    healthTimerText->size.x = kTimerWidth;
    healthTimerText->align = Text::Align::Right;

    Button* newGame = status->Add<Button>("newGameBt");
    newGame->size = {th.height.small, th.height.small};
    newGame->color = th.colour.panelLight;
    newGame->radius = th.radius.normal;
    newGame->picture = newGame->Add<Image>("icon", "emoji:🔄");
    newGame->picture->Widget::Fill(Insets::All(th.space.s));
    newGame->onClick.AddListener([] {
        Click();
        if (auto* gm = GameManager::Instance()) gm->OnNewGameClick();
    });
    // Other kinds of change are ignored here, and a change to the same values stops at the checks
    // in ShowHealth and ShowCoins.
    modelChanged_ = ColonyModel::Instance().changed.Connect([this](ColonyModel::Change c) {
        if (c == ColonyModel::Change::Health) ShowHealth();
        if (c == ColonyModel::Change::Coins) ShowCoins();
    });
    // The signal only tells of later changes, so both figures are drawn once here.
    ShowHealth();
    ShowCoins();
}

void ColonyTopBarView::ShowHealth() {
    const ColonyModel& m = ColonyModel::Instance();
    if (m.Health() == shown_.health && m.MaxHealth() == shown_.maxHealth) return;
    shown_.health = m.Health();
    shown_.maxHealth = m.MaxHealth();
    // The casts keep the fraction: 45 of 60 gives 0.75, where whole numbers would give 0. A
    // maximum of 0 means an empty bar and no division.
    healthBar->fillAmount = m.MaxHealth() > 0 ? static_cast<float>(m.Health()) / static_cast<float>(m.MaxHealth()) : 0.f;
    healthText->text = std::to_string(m.Health()) + "/" + std::to_string(m.MaxHealth());
}

void ColonyTopBarView::ShowCoins() {
    const int coins = ColonyModel::Instance().Coins();
    if (coins == shown_.coins) return;
    shown_.coins = coins;
    coinText->text = std::to_string(coins);
}

void ColonyTopBarView::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The popup may already be out of the tree, hence the check for a parent. The pointer is
    // cleared either way, so the next frames skip this.
    if (expPopup_ && engine::E().Time().unscaledTime >= expPopupUntil_) {
        if (expPopup_->Parent()) expPopup_->Parent()->RemoveChild(expPopup_);
        expPopup_ = nullptr;
    }
    // The question is handled before the check of "ready", so it can appear and be answered while
    // the game is not ready. Until the texts are there nothing opens, and the next frame tries
    // again.
    if (!gm->newGameAsked && newGameDialog_) engine::E().Modals().Close(newGameDialog_);
    if (gm->newGameAsked && !newGameDialog_ && views::TextsReady()) OpenNewGameDialog();
    if (!gm->ready) return;
    // Texts are rebuilt only when what they show changed: most frames change nothing.
    const bool texts = views::TextsReady();
    // Level 24 still shows its progress; from 25 on the -1 tells StepLevelBar to empty both bars.
    // It stands before the texts check because the bars need no texts and have to move each frame.
    StepLevelBar(gm->colonyLvl > 24 ? -1.f : gm->GetLevelProgress());
    // Everything below records in shown_ what it draws. Leaving before that keeps the old record,
    // so the change is still noticed once the texts are ready.
    if (!texts) return;
    // Whole minutes: 3725 seconds give 62, and the text is next rebuilt at 3780, when this becomes
    // 63.
    int clock = gm->mainGameTime.GetSeconds() / 60;  // the clock shows minutes
    if (clock != shown_.clockMinutes) {
        shown_.clockMinutes = clock;
        views::SetText(clockText, Loc("day_word") + " " + std::to_string(gm->mainGameTime.Day()) + "  " +
                                      gm->mainGameTime.GetStringTime());
    }
    if (gm->colonyLvl != shown_.lvl) {
        shown_.lvl = gm->colonyLvl;
        lvlText->text = Loc("lvl") + ". " + std::to_string(gm->colonyLvl);
    }

    // The health timer: full health waits for nothing; otherwise the time to the next point.
    if (auto* bonus = SkillsAndBonusManager::Instance()) {
        bool full = bonus->HealthFull();
        bool recovers = bonus->HealthRecovers();
        // Without recovery the whole timer panel is hidden and its texts are left alone.
        if (healthAlertCanvas->visible != recovers) healthAlertCanvas->visible = recovers;
        if (recovers) {
            // Full health is kept as -1, which differs from a wait of 0 seconds, so moving between
            // the two still redraws both the label and the time.
            int seconds = full ? -1 : bonus->SecondsToNextHealthPoint();
            if (seconds != shown_.timerSeconds) {
                shown_.timerSeconds = seconds;
                views::SetText(healthTimerLabel, Loc(full ? "health_full" : "health_next"));
                views::SetText(healthTimerText, full ? std::string() : MiscFunc::TimeToString(seconds));
            }
        }
        // Outside the check above, so the thin recovery bar follows its value even while the timer
        // panel is hidden.
        float recovery = bonus->HealthRecoveryFill();
        if (healthIcone->fillAmount != recovery) healthIcone->fillAmount = recovery;
    }
}

// Moves the level bars towards the given share, 0 to 1, or empties them for a negative one. The
// back bar jumps there at once; the front bar takes kLvlBarSeconds. A share that changes during a
// run does not bend it: going from 0.2 to 0.6, a new 0.7 waits until 0.6 is reached and starts a
// run from there. It must be called each frame, since nothing else moves the bar.
void ColonyTopBarView::StepLevelBar(float share) {
    const double now = engine::E().Time().unscaledTime;
    if (share < 0) {
        // Past the last level both bars are empty, at once.
        levelBar_ = {};
    } else if (share != levelBar_.to && now - levelBar_.startedAt >= kLvlBarSeconds) {
        // The right side is worked out in full before the assignment, so Fill still reads the old
        // run and the new one starts where the bar stands.
        levelBar_ = {levelBar_.Fill(now), share, now};
    }
    float fill = levelBar_.Fill(now);
    // Turns the -1 of "past the last level" into an empty bar.
    float back = std::max(share, 0.f);
    if (lvlBar->fillAmount != fill) lvlBar->fillAmount = fill;
    if (lvlBarBg->fillAmount != back) lvlBarBg->fillAmount = back;
}

// The front bar's place at a given time, on a straight line between the two ends. From 0.9 to 0.1,
// as after a level-up, half the time gives 0.5: the bar runs backwards instead of wrapping round.
// Before the start it gives "from", after the end "to".
float ColonyTopBarView::LevelBar::Fill(double now) const {
    float t = static_cast<float>(std::clamp((now - startedAt) / kLvlBarSeconds, 0.0, 1.0));
    return std::clamp(from + (to - from) * t, 0.f, 1.f);
}

void ColonyTopBarView::OnExpLineClick() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const Theme& th = Theme::Current();
    Panel& root = GetScene()->Root();
    // A second tap replaces the popup and starts its time again, so two never lie on top of each
    // other.
    if (expPopup_ && expPopup_->Parent()) expPopup_->Parent()->RemoveChild(expPopup_);
    // Over the bar, in the root's frame: "Lvl. N" above it stays in view, and so does the
    // health timer under the bar.
    Rect block = expLineBt->WorldRect();
    // The parent is the track, whose place and size do not depend on how full the bar is.
    Rect bar = lvlBarBg->Parent()->WorldRect();
    Rect caption = lvlText->WorldRect();
    const float h = th.font.caption * 1.5f;
    // Centred on the bar but never above the lower edge of the caption. With the caption ending at
    // 136, the bar's middle at 150 and a height of 42, centring gives 129, so 136 is used.
    float y = std::max(caption.y + caption.h, bar.y + bar.h / 2 - h / 2);
    // Centred on the level block: for a block at 400 that is 200 wide, x is 400 + 100 - 150 = 350.
    expPopup_ = UiKit::MakePanel(root, "expPopup", block.x + block.w / 2 - kExpPopupWidth / 2, y, kExpPopupWidth, h,
                                 th.colour.panelLight, th.radius.normal);
    Text* text = expPopup_->Add<Text>("text", gm->ExpText());
    text->Fill(Insets::Sym(th.space.s, 0));
    text->fontSize = th.font.caption;
    text->bold = true;
    // The popup does not remove itself; Update compares this moment with the same unscaled time.
    expPopupUntil_ = engine::E().Time().unscaledTime + kExpPopupSeconds;
}

void ColonyTopBarView::OpenNewGameDialog() {
    const Theme& th = Theme::Current();
    newGameDialog_ = UiKit::OpenModal(engine::E().Modals(), "newGameDialog", 900, 0, [this] {
        // Cleared first, so Update does not try to close the dialog again. newGameAsked is still
        // true only when no button has answered, and then the manager is told.
        newGameDialog_ = nullptr;
        // Closed by the back key or the backdrop: the same as "cancel".
        if (auto* gm = GameManager::Instance(); gm && gm->newGameAsked) gm->OnCloseNewGameDialog();
    });
    Panel* w = UiKit::DialogWindow(newGameDialog_);
    w->layout.fitContent = true;  // as tall as it needs at any UI scale
    views::Picture(*w, "icon", "emoji:🔄", th.height.large)->preserveAspect = true;
    Text* title = views::Caption(*w, "title", "new_game_title", th.font.title, th.font.title * 1.4f);
    title->bold = true;
    views::Caption(*w, "text", "new_game_text", th.font.body, th.font.body * 4.5f, th.colour.textDim);
    Widget* row = UiKit::MakeRow(*w, "buttons", th.space.m);
    row->size = {100, th.height.normal};
    row->layout.align = Align::Stretch;
    Button* accept = views::KeyButton(*row, "accept", "new_game_accept", th.colour.bad);
    Button* cancel = views::KeyButton(*row, "cancel", "cancel", th.colour.panelLight);
    accept->grow = cancel->grow = 1;
    // Both buttons leave the dialog open and only answer the manager; Update closes it when
    // newGameAsked is false.
    accept->onClick.AddListener([] {
        if (auto* gm = GameManager::Instance()) gm->OnAcceptNewGame();
    });
    cancel->onClick.AddListener([] {
        Click();
        if (auto* gm = GameManager::Instance()) gm->OnCloseNewGameDialog();
    });
}

nlohmann::ordered_json ColonyTopBarView::Dump() const {
    // Health and coins are read from the labels, so the dump tells what the bar shows and not what
    // the model holds. Before Awake has made the labels they are reported as empty.
    return {{"coins", coinText ? coinText->text : ""},
            {"health", healthText ? healthText->text : ""},
            {"expPopup", expPopup_ != nullptr},
            {"newGameDialog", newGameDialog_ != nullptr}};
}
