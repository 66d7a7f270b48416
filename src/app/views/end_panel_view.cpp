/*
 * Shows how a battle ended and offers the ways on, for three kinds of battle. With a manager set,
 * the wave battle's events open and close a simple dialog. Without one, Update polls the colony's
 * or the cave's battle each frame: FollowEnd decides when a panel is due, SetEndBattleCanvas or
 * SetCaveEndCanvas builds it on OpenEndWindow, and the sync methods then keep its buttons current.
 * Both share endBattleCanvas and its button pointers, which are valid only while that dialog is
 * open. The closing_ flag tells a closing by the code from one by the player.
 */
#include "app/views/end_panel_view.h"

#include <cstdlib>

#include "battle/auto_battle_manager.h"
#include "battle/battle_localization.h"
#include "battle/core_battle_manager.h"
#include "battle/sandbox_battle_manager.h"
#include "caves/cave_battle_manager.h"
#include "core/battle_ad.h"
#include "core/threat.h"
#include "platform/engine.h"
#include "quests/reward.h"
#include "ui/localization_manager.h"
#include "ui/pictures.h"
#include "ui/sound_factory.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {
// The height serves the wave dialog alone; the battle end panel is opened with 0 and fits its
// content.
constexpr float kWidth = 860, kHeight = 700;
constexpr float kTileSide = 150;  // a number tile's picture

// A label's text, or its key until the battle's labels are read.
std::string Label(std::string BattleLocalization::*field, const char* key) {
    // The caller names the field by a pointer to member, so one function serves all the labels,
    // with the localized key as the fallback.
    auto* labels = BattleLocalization::Instance();
    return labels && labels->ready ? labels->*field : Loc(key);
}
}  // namespace

void EndPanelView::Start() {
    // Indexed by resource: 0 to 10 are the first eleven pictures and 11 is the coin, so the order
    // must match that of a reward's counts.
    resSprites.assign(pictures::kResourses.begin(), pictures::kResourses.begin() + 11);
    resSprites.push_back(pictures::kCoin);  // a reward's counts end with the coins
    // Without a manager there are no wave events to listen to, and Update polls the other battles
    // instead.
    if (!manager) return;
    manager->onWaveEnded.AddListener([this](bool win) { ShowEnd(win); });
    manager->onWaveStarted.AddListener([this] { Close(); });
}

// Harmless when nothing is open, so ShowEnd and the buttons call it freely.
void EndPanelView::Close() {
    if (endDialog) E().Modals().Close(endDialog);
    endDialog = nullptr;
}

// Builds the wave battle's result anew at the end of each wave, closing the previous dialog first
// so that two never stack.
void EndPanelView::ShowEnd(bool win) {
    using namespace UiKit;
    const Theme& th = Theme::Current();
    if (auto* s = SoundFactory::Instance()) s->StopBattleSound();
    Close();
    endDialog = OpenModal(E().Modals(), "end", kWidth, kHeight, [this] { endDialog = nullptr; });
    Panel* window = DialogWindow(endDialog);
    endTitle = MakeLabel(*window, "title", Loc(win ? "victory" : "defeat"), th.font.heading, 110,
                         win ? th.colour.gold : th.colour.bad);
    endTitle->bold = true;
    // A win with no wave left has a text of its own.
    bool all = win && manager->finished;
    endText = MakeLabel(*window, "text", Loc(all ? "battle_all_waves" : win ? "victory_text" : "defeat_text"),
                        th.font.body, 100);
    auto* core = CoreBattleManager::Instance();
    endExp = MakeLabel(*window, "exp", pictures::Glyph(pictures::kExp) + " " + pictures::ExpFigure(core ? core->expGained : 0),
                       th.font.title, 70, th.colour.gold);
    endExp->grow = 1;
    nextBt = MakeActionButton(*window, "next", Loc("battle_next_wave"), th.colour.good);
    nextBt->onClick.AddListener([this] {
        // Closed before the battle goes on, here and in the retry below, so the result does not
        // stay over the new wave.
        Close();
        manager->NextWave();
    });
    retryBt = MakeActionButton(*window, "retry", Loc("try_again"), th.colour.accent);
    retryBt->onClick.AddListener([this] {
        Close();
        manager->Restart();
    });
    // One of the two shows at a time: next after a win with waves to come, retry after a defeat
    // and also after the last wave is won.
    nextBt->visible = win && !manager->finished;
    retryBt->visible = !nextBt->visible;
    backBt = MakeActionButton(*window, "back", Loc("back"), th.colour.panelLight);
    backBt->onClick.AddListener([] { E().LoadScene("StartScene"); });
    if (auto* s = SoundFactory::Instance()) win ? s->InvokeWinSound() : s->InvokeLoseSound();
}

// ---------------------------------------------------------------- the colony's battle

void EndPanelView::Update() {
    // The wave battle reports through events, so polling is left to the other two. The colony's
    // battle comes first if both managers exist.
    if (manager) return;
    if (auto* m = AutoBattleManager::Instance()) SyncColony(*m);
    else if (auto* c = CaveBattleManager::Instance()) SyncCave(*c);
}

// Puts up the cover for the way home. FollowEnd calls it once, since loadCanvas stays set
// afterwards.
void EndPanelView::ShowLoadCanvas() {
    const Theme& th = Theme::Current();
    // On the screen, not the overlay: it goes with the screen.
    Scene* scene = GetScene();
    if (!scene) return;
    loadCanvas = UiKit::MakePanel(scene->Root(), "loadCanvas", 0, 0, 0, 0, th.colour.background, 0);
    loadCanvas->ignoreLayout = true;
    loadCanvas->Fill();
    loadCanvas->raycastTarget = true;
    loadCanvas->covers = true;
    auto* text = UiKit::MakeLabel(*loadCanvas, "text", Label(&BattleLocalization::loading, "loading"), th.font.title,
                                  th.height.large, th.colour.textDim);
    text->Pin(kHorizontal, {0, 0, 0, 0});
    text->anchor = text->pivot = {0.5f, 0.5f};
}

// The common state machine of both polled battles; returns true in the frame when the caller must
// build an end panel. An end with revision 3, after 2 was seen, gives true; the next frame finds 3
// seen and the panel open, and gives false. A missing panel gives true again while the battle
// counts as ended.
bool EndPanelView::FollowEnd(bool loading, bool ended, unsigned endRevision) {
    if (loading) {
        // On the way home: the loading cover over everything.
        if (!loadCanvas) {
            // The end panel goes first, so that it does not lie over the cover.
            CloseBattleEndCanvas();
            ShowLoadCanvas();
        }
        return false;
    }
    if (!ended) {
        // The battle is running, perhaps after a restart: the old result goes, and its revision is
        // noted as seen.
        if (endBattleCanvas) CloseBattleEndCanvas();
        endSeen_ = endRevision;
        return false;
    }
    if (endSeen_ != endRevision || !endBattleCanvas) {
        endSeen_ = endRevision;
        return true;
    }
    return false;
}

// Opens the colony's end panel when it is due, then refreshes its buttons every frame.
void EndPanelView::SyncColony(AutoBattleManager& m) {
    if (FollowEnd(m.loading, m.ended, m.endRevision))
        SetEndBattleCanvas(m.win, m.expGained, m.restartBtShown, m.threat ? m.threat->reward : nullptr);
    // Past this line the battle has ended and FollowEnd has seen to an open panel, so the buttons
    // below exist. Without this return they would be null during the fight and the loading.
    if (m.loading || !m.ended) return;
    // Doubles the figures once per panel; doubledSeen_ stops the next frames from doing it again.
    if (m.rewardDoubled && !doubledSeen_) UpdateReward();
    // The buttons follow the battle, the advert ones the video.
    auto* ad = engine::Instance<IExpAd>();
    // With no advert object the video counts as not ready, and the advert buttons stay visible but
    // disabled.
    bool videoReady = ad && ad->RewardReady();
    rewardBt->visible = m.rewardBtShown && m.win;
    rewardBt->interactable = videoReady;
    restartBt->visible = m.restartBtShown;
    noDamageBt->visible = m.noDamageBtShown;
    noDamageBt->interactable = videoReady;
}

// Adds a picture with a number under it and files the number in expGainedObjs, which is how
// UpdateReward later finds it.
Text* EndPanelView::Tile(Widget& row, const std::string& name, const std::string& sprite, const std::string& number) {
    const Theme& th = Theme::Current();
    Panel* tile = UiKit::MakePanel(row, name, 0, 0, kTileSide + 2 * th.space.m, kTileSide + th.height.normal + 2 * th.space.s,
                                   th.colour.panelDark, th.radius.normal);
    tile->Column(th.space.xs, Insets::All(th.space.s));
    tile->layout.align = Align::Center;
    UiKit::MakeImage(*tile, "picture", sprite, 0, 0, kTileSide, kTileSide);
    Text* n = UiKit::MakeLabel(*tile, "number", number, th.font.title, th.height.normal, th.colour.gold);
    n->bold = true;
    n->size.x = kTileSide + th.space.m;
    expGainedObjs.push_back(n);
    return n;
}

// The shared start of both end panels: clears away the old one, opens an empty window and returns
// it to be filled. goHome is what the back key does on this panel.
Panel* EndPanelView::OpenEndWindow(std::function<void()> goHome) {
    CloseBattleEndCanvas();
    expGainedObjs.clear();
    doubledSeen_ = false;
    endBattleCanvas = UiKit::OpenModal(E().Modals(), "battleEnd", kWidth, 0, [this, goHome] {
        // The widgets go with the dialog, so every pointer into it is dropped before goHome runs.
        endBattleCanvas = nullptr;
        winCanvas = defeatCanvas = nullptr;
        rewardBt = restartBt = noDamageBt = backBt = nullptr;
        expGainedObjs.clear();
        // The back key on the end panel is the way home.
        if (!closing_) goHome();
    });
    endBattleCanvas->color.a = 0;  // fades in
    Panel* window = UiKit::DialogWindow(endBattleCanvas);
    window->layout.fitContent = true;
    return window;
}

// Fills the colony's end panel. A null reward is allowed: neither cast below matches it, and the
// experience tile stands alone.
void EndPanelView::SetEndBattleCanvas(bool win, int expGained, bool restart, const std::shared_ptr<IReward>& reward) {
    using namespace UiKit;
    const Theme& th = Theme::Current();
    Panel* window = OpenEndWindow([] {
        if (auto* m = AutoBattleManager::Instance()) m->OnExitBattleClick();
    });
    endTitle = MakeLabel(*window, "title", win ? Label(&BattleLocalization::victory, "victory")
                                               : Label(&BattleLocalization::defeat, "defeat"),
                         th.font.heading, 110, win ? th.colour.gold : th.colour.bad);
    endTitle->bold = true;
    // A camp the squad could not take is no colony that fell: its defeat reads apart.
    auto* battle = AutoBattleManager::Instance();
    // The cast gives null for another kind of threat and for none at all, so both fall back to the
    // colony's defeat text.
    bool camp = battle && dynamic_cast<const Attack*>(battle->threat.get());
    endText = MakeLabel(*window, "text", win    ? Label(&BattleLocalization::victory_text, "victory_text")
                                         : camp ? Loc("camp_defeat_text")
                                                : Label(&BattleLocalization::defeat_text, "defeat_text"),
                        th.font.body, 90);
    winCanvas = MakeRow(*window, "winCanvas", th.space.l);
    winCanvas->layout.justify = Justify::Center;
    winCanvas->size.y = kTileSide + th.height.normal + 2 * th.space.s;
    // Both the tiles' row and the broken heart are built, and the result picks which one is
    // visible.
    winCanvas->visible = win;
    defeatCanvas = MakeLabel(*window, "defeatCanvas", "💔", th.font.heading, 130);
    defeatCanvas->visible = !win;
    if (win) {
        Tile(*winCanvas, "expTile", pictures::kExp, pictures::ExpFigure(expGained));
        if (auto* res = dynamic_cast<const ResourseReward*>(reward.get()); res && res->resCounts) {
            // The resource the advert doubles: the first the reward pays.
            int first = res->GetResInd();
            // A negative index means there is no resource to show, so no tile is added.
            if (first >= 0) {
                // A resource beyond the known pictures still shows its number, with an empty
                // picture name.
                std::string sprite = first < static_cast<int>(resSprites.size()) ? resSprites[static_cast<size_t>(first)] : "";
                Tile(*winCanvas, "rewardTile", sprite, std::to_string((*res->resCounts)[static_cast<size_t>(first)]));
            }
        } else if (auto* xp = dynamic_cast<const ExpReward*>(reward.get())) {
            Tile(*winCanvas, "rewardTile", pictures::kExp, pictures::ExpFigure(xp->expCount));
        }
    }
    Widget* buttons = MakeColumn(*window, "buttons", th.space.s);
    buttons->layout.align = Align::Stretch;
    buttons->layout.fitContent = true;
    rewardBt = MakeActionButton(*buttons, "rewardBt", "🎬 " + Label(&BattleLocalization::x2_exp, "x2_exp"), th.colour.gold);
    restartBt = MakeActionButton(*buttons, "restartBt", Label(&BattleLocalization::try_again, "try_again"), th.colour.accent);
    noDamageBt = MakeActionButton(*buttons, "noDamageBt", "🎬 " + Label(&BattleLocalization::no_damage_for_ad, "no_damage_for_ad"),
                                  th.colour.gold);
    backBt = MakeActionButton(*buttons, "backBt", Label(&BattleLocalization::back, "back"), th.colour.panelLight);
    // The first state of the buttons: a win offers the doubling, a defeat either the restart or
    // the advert against damage, not both. SyncColony sets them again from the manager's own
    // flags.
    rewardBt->visible = win;
    restartBt->visible = !win && restart;
    noDamageBt->visible = !win && !restart;
    rewardBt->onClick.AddListener([] {
        if (auto* m = AutoBattleManager::Instance()) m->OnExitBattleClickRewarded();
    });
    // The same call as the doubling button: the manager is told only that the rewarded way out was
    // taken.
    noDamageBt->onClick.AddListener([] {
        if (auto* m = AutoBattleManager::Instance()) m->OnExitBattleClickRewarded();
    });
    restartBt->onClick.AddListener([] {
        if (auto* m = AutoBattleManager::Instance()) m->OnRestart();
    });
    backBt->onClick.AddListener([] {
        if (auto* m = AutoBattleManager::Instance()) m->OnExitBattleClick();
    });
    StartRoutine(FadeIn());
}

// ---------------------------------------------------------------- the cave

void EndPanelView::SyncCave(CaveBattleManager& m) {
    // Works as SyncColony does, but restartBt is left alone, as it is null in a cave.
    if (FollowEnd(m.loading, m.ended, m.endRevision)) SetCaveEndCanvas(m);
    if (m.loading || !m.ended) return;
    if (m.rewardDoubled && !doubledSeen_) UpdateReward();
    auto* ad = engine::Instance<IExpAd>();
    bool videoReady = ad && ad->RewardReady();
    rewardBt->visible = m.doubleExpBtShown;
    rewardBt->interactable = videoReady;
    noDamageBt->visible = m.noDamageBtShown;
    noDamageBt->interactable = videoReady;
}

// Fills the cave's end panel. Unlike the colony's, it shows the experience tile after a loss too,
// and it offers no restart.
void EndPanelView::SetCaveEndCanvas(const CaveBattleManager& m) {
    using namespace UiKit;
    const Theme& th = Theme::Current();
    Panel* window = OpenEndWindow([] {
        if (auto* c = CaveBattleManager::Instance()) c->OnExitBattleClick();
    });
    bool win = m.win;
    endTitle = MakeLabel(*window, "title", Loc(win ? "cave_battle_won" : "cave_battle_lost"), th.font.heading, 110,
                         win ? th.colour.gold : th.colour.bad);
    endTitle->bold = true;
    // A cave with nothing to fight says so rather than tell of a retreat.
    const char* text = !m.startError.empty() ? "cave_battle_none_text" : win ? "cave_battle_won_text" : "cave_battle_lost_text";
    // A start error is looked at before the result, so it decides the text even if win is set.
    endText = MakeLabel(*window, "text", Loc(text), th.font.body, 130);
    // The experience is all it pays; a loss brings half of it home.
    winCanvas = MakeRow(*window, "winCanvas", th.space.l);
    winCanvas->layout.justify = Justify::Center;
    winCanvas->size.y = kTileSide + th.height.normal + 2 * th.space.s;
    Tile(*winCanvas, "expTile", pictures::kExp, pictures::ExpFigure(m.expGained));
    Widget* buttons = MakeColumn(*window, "buttons", th.space.s);
    buttons->layout.align = Align::Stretch;
    buttons->layout.fitContent = true;
    rewardBt = MakeActionButton(*buttons, "rewardBt", "🎬 " + Label(&BattleLocalization::x2_exp, "x2_exp"), th.colour.gold);
    noDamageBt = MakeActionButton(*buttons, "noDamageBt", "🎬 " + Loc("cave_battle_no_damage"), th.colour.gold);
    backBt = MakeActionButton(*buttons, "backBt", Loc("cave_battle_home"), th.colour.panelLight);
    // No such button is made here; the null keeps the field from pointing at one of another panel.
    restartBt = nullptr;
    rewardBt->visible = m.doubleExpBtShown;
    noDamageBt->visible = m.noDamageBtShown;
    // Both advert buttons take the same way out, so one listener without captures serves them.
    for (Button* b : {rewardBt, noDamageBt})
        b->onClick.AddListener([] {
            if (auto* c = CaveBattleManager::Instance()) c->OnExitBattleClickRewarded();
        });
    backBt->onClick.AddListener([] {
        if (auto* c = CaveBattleManager::Instance()) c->OnExitBattleClick();
    });
    StartRoutine(FadeIn());
}

engine::Routine EndPanelView::FadeIn() {
    Panel* canvas = endBattleCanvas;
    // The panel can be closed or replaced during a wait, so the field is compared with the
    // remembered pointer before that pointer is used again.
    while (endBattleCanvas == canvas && canvas && canvas->color.a < 0.3f) {
        canvas->color.a = std::min(0.3f, canvas->color.a + 0.01f);
        co_await WaitForSecondsRealtime(0.02);
    }
    // The loop also ends when the panel is gone, hence the second test.
    if (endBattleCanvas == canvas && canvas)
        if (Panel* window = UiKit::DialogWindow(canvas)) window->animator.SetTrigger("Go");
}

// Doubles the numbers on the tiles in place, reading each back from its own text: "+40" becomes
// "+80", and a reward of "25" becomes "50".
void EndPanelView::UpdateReward() {
    // Marked first; the sync methods would otherwise double the figures again on every frame.
    doubledSeen_ = true;
    for (Text* t : expGainedObjs) {
        const std::string& s = t->text;
        bool plus = !s.empty() && s[0] == '+';
        // After the parse, end points at whatever follows the digits. If it has not moved there
        // were no digits, and the text is left alone.
        char* end = nullptr;
        long n = std::strtol(s.c_str() + (plus ? 1 : 0), &end, 10);
        if (end == s.c_str() + (plus ? 1 : 0)) continue;  // not a number
        // The right side is built in full before the assignment, which matters because end points
        // into the very text being replaced.
        t->text = (plus ? "+" : "") + std::to_string(2 * n) + end;  // the unit stays
    }
}

// Closes the panel on the code's behalf, without going home. Safe to call with none open.
void EndPanelView::CloseBattleEndCanvas() {
    // Raised around Close so that the dismissal callback can tell this from the back key, and
    // lowered at once, or the back key of the next panel would do nothing.
    closing_ = true;
    if (endBattleCanvas) E().Modals().Close(endBattleCanvas);
    closing_ = false;
    endBattleCanvas = nullptr;
    // Cleared here as well as in the callback, so no pointer is left whichever way the panel went.
    winCanvas = defeatCanvas = nullptr;
    rewardBt = restartBt = noDamageBt = nullptr;
    expGainedObjs.clear();
}
