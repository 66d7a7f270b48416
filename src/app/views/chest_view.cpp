/*
 * Keeps the chest button, the chest panel and the opening scene in step with `ChestManager`. The
 * manager's `changed` signal marks the view dirty, and the next `Update` with texts ready runs
 * `Refresh`, which compares the manager's two shown flags with the modals open here and opens or
 * closes them to match. Buttons call the manager, and the modals' close callbacks report back to
 * it, so it holds the state and this view follows. `Animate` runs from `Update` apart from that
 * and moves the scene by real time.
 */
#include "app/views/chest_view.h"

#include <algorithm>

#include "ads/chest_ad.h"
#include "app/views/view_texts.h"
#include "quests/chest_manager.h"
#include "ui/pictures.h"
#include "ui/sound_factory.h"

using namespace engine;

namespace {
constexpr float kWindowWidth = 820;
constexpr float kChestSide = 260;   // the chest on the panel and on the opening scene
constexpr float kPrizeSide = 170;   // the prize's picture on its card
// The animator flag behind the button's pulse; `Refresh` sets it and `Dump` reads it back.
constexpr const char* kFocus = "Focus";

// What the prize is, in words: the material's name, essence or the colony's experience.
std::string PrizeName(const ChestManager::Prize& p) {
    // Types other than essence and experience count as materials, whose text key is built from the
    // number: `res` 4 looks up "res4".
    switch (p.type) {
        case ChestManager::RewardType::ESSENCE: return Loc("chest_essence");
        case ChestManager::RewardType::EXP: return Loc("chest_exp");
        default: return Loc("res" + std::to_string(p.res));
    }
}
}  // namespace

// `host` must be set and `ChestManager` must exist before this runs, since the parent is chosen
// and the signal connected here once.
void ChestView::Start() {
    const Theme& th = Theme::Current();
    // Beside the survivors' and the level-up buttons.
    Widget& at = host ? *host : static_cast<Widget&>(GetScene()->Root());
    chestBt = at.Add<Button>("chestBt");
    chestBt->size = {kButtonSide, kButtonSide};
    chestBt->color = th.colour.panelLight;
    chestBt->radius = kButtonSide / 2;
    chestBt->Column(0, Insets::All(th.space.xs));
    chestBt->layout.align = Align::Center;
    chestBt->layout.justify = Justify::Center;
    // The picture takes about half of the round button so that the count fits beneath it in the
    // same column.
    chestBt->picture = views::Picture(*chestBt, "icon", pictures::Chest(0), kButtonSide / 2 - th.space.xs);
    chestBtCount = UiKit::MakeLabel(*chestBt, "count", "0", th.font.body, 44);
    chestBtCount->bold = true;
    chestBtCount->size.x = kButtonSide;
    chestBt->onClick.AddListener([] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        if (auto* c = ChestManager::Instance()) c->OnChestBtClick();
    });
    // The handler just sets a flag. Several changes within a frame then cost one `Refresh`, and no
    // modal is opened or closed in the middle of the manager's own call.
    if (auto* c = ChestManager::Instance()) changed_ = c->changed.Connect([this] { dirty_ = true; });
}

void ChestView::Update() {
    auto* c = ChestManager::Instance();
    if (!c) return;
    // The flag stays set while the texts are loading, so a change from that time is still shown
    // once they are ready.
    if (dirty_ && views::TextsReady()) {
        dirty_ = false;
        Refresh();
    }
    // `adBt` keeps its old value after the panel closes, so `chestCanvas` has to be tested before
    // the button is touched. The advert's state is polled here because it does not set `dirty_`.
    if (chestCanvas && adBt) {
        auto* ad = ChestAD::Instance();
        bool shown = ad && ad->chestBtShown;
        if (adBt->visible != shown) adBt->visible = shown;
    }
    Animate();
}

// Relies on `Update` having checked the manager. The steps go in order: drop pointers to modals
// already closed, close what the manager no longer shows, open what it now shows, then fill in the
// panel's texts.
void ChestView::Refresh() {
    auto* c = ChestManager::Instance();
    // The button and the panel count the first kind of chest; an empty list counts as 0.
    int waiting = c->chestsCount.empty() ? 0 : c->chestsCount[0];
    views::SetText(chestBtCount, std::to_string(waiting));
    // Pulses while a chest waits; still, at full white, once none does.
    if (chestBt->animator.GetBool(kFocus) != (waiting > 0)) chestBt->animator.SetBool(kFocus, waiting > 0);

    ModalStack& modals = E().Modals();
    // A modal may have left the stack by another way. Forgetting it here keeps the code below from
    // closing it twice or writing to its widgets.
    if (chestCanvas && !modals.IsOpen(chestCanvas)) chestCanvas = nullptr;
    if (openChestCanvas && !modals.IsOpen(openChestCanvas)) openChestCanvas = nullptr;
    // The member is cleared before the modal is closed, so nothing run by the closing sees it as
    // still open. The manager's flag is already down, so the close callback does not call
    // `CloseMenu` again.
    if (!c->chestCanvasShown && chestCanvas) {
        Panel* old = chestCanvas;
        chestCanvas = nullptr;
        modals.Close(old);
    }
    // The card and the chest picture belong to the modal, so their pointers go with it, and
    // `openedAt_` at -1 stops `Animate` from using them.
    if (!c->openChestCanvasShown && openChestCanvas) {
        Panel* old = openChestCanvas;
        openChestCanvas = nullptr;
        openReward = nullptr;
        chestOpenImage = nullptr;
        openedAt_ = -1;
        modals.Close(old);
    }
    if (c->chestCanvasShown && !chestCanvas) OpenPanel();
    // A new `openRevision` rebuilds the scene even if one is up, so a second chest gets its own
    // prize and animation. It comes after the panel so that the scene is opened later than the
    // panel when both are due.
    if (c->openChestCanvasShown && (!openChestCanvas || shownRevision_ != c->openRevision)) OpenScene();
    if (chestCanvas) {
        views::SetText(_chestCountText, Loc("chest_count") + std::to_string(waiting));
        // An empty string means that the chest can be opened; otherwise the text is the reason,
        // and it both disables the button and appears below it.
        std::string why = c->OpenRequirement();
        openBt->interactable = why.empty();
        openRequirement->visible = !why.empty();
        views::SetText(openRequirement, why);
    }
}

// Builds the panel with an empty count and requirement; `Refresh`, which calls this, fills them in
// straight afterwards.
void ChestView::OpenPanel() {
    const Theme& th = Theme::Current();
    auto* c = ChestManager::Instance();
    chestCanvas = UiKit::OpenModal(E().Modals(), "chestPanel", kWindowWidth, 0, [this] {
        chestCanvas = nullptr;
        // Covers a close that did not start with the manager, such as the back key. The flag is
        // checked so that the manager is not told about a close it asked for.
        if (auto* m = ChestManager::Instance(); m && m->chestCanvasShown) m->CloseMenu();
    });
    Panel* w = UiKit::DialogWindow(chestCanvas);
    w->layout.fitContent = true;
    w->layout.align = Align::Stretch;
    Widget* header = UiKit::MakeRow(*w, "header", th.space.s);
    header->size.y = th.height.normal;
    Text* title = UiKit::MakeLabel(*header, "title", Loc("chests"), th.font.title, th.height.normal, th.colour.gold);
    title->bold = true;
    title->grow = 1;
    Button* close = UiKit::MakeActionButton(*header, "close", "✖", th.colour.panelLight, th.height.normal);
    close->onClick.AddListener([] {
        if (auto* m = ChestManager::Instance()) m->CloseMenu();
    });
    // The chest of the first kind: its picture, name and how many wait.
    Widget* chest = UiKit::MakeRow(*w, "chest", th.space.m);
    chest->size.y = kChestSide;
    chest->layout.align = Align::Center;
    // With no kinds defined the panel still opens, with a default picture and no name.
    const ChestManager::Chest* kind = c->chests.empty() ? nullptr : &c->chests[0];
    views::Picture(*chest, "picture", kind ? kind->sprite : pictures::Chest(0), kChestSide);
    Widget* about = UiKit::MakeColumn(*chest, "about", th.space.xs);
    about->grow = 1;
    about->size.y = kChestSide;
    about->layout.justify = Justify::Center;
    about->layout.align = Align::Stretch;
    Text* name = UiKit::MakeLabel(*about, "name", kind ? Loc(kind->name) : "", th.font.title, th.height.small);
    name->bold = true;
    name->align = Text::Align::Left;
    _chestCountText = UiKit::MakeLabel(*about, "count", "", th.font.body, th.height.small, th.colour.textDim);
    _chestCountText->align = Text::Align::Left;
    openBt = UiKit::MakeActionButton(*w, "openBt", Loc("chest_open"), th.colour.good);
    openBt->onClick.AddListener([] {
        if (auto* m = ChestManager::Instance()) m->OnChestOpenClick();
    });
    // Why the button does not open: said under it, never a dead button without a word.
    openRequirement = UiKit::MakeLabel(*w, "requirement", "", th.font.body, 2 * th.height.small, th.colour.textDim);
    // One more chest for an advert, offered while a video is loaded.
    adBt = UiKit::MakeActionButton(*w, "adBt", "🎬 " + Loc("chest_for_ad"), th.colour.gold);
    // Hidden until `Update` sees `chestBtShown`.
    adBt->visible = false;
    adBt->onClick.AddListener([] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        if (auto* ad = ChestAD::Instance()) ad->ShowAd();
    });
}

void ChestView::OpenScene() {
    const Theme& th = Theme::Current();
    auto* c = ChestManager::Instance();
    if (openChestCanvas) {
        Panel* old = openChestCanvas;
        openChestCanvas = nullptr;
        E().Modals().Close(old);
    }
    // Remembered so that a later `Refresh` for some other change leaves this scene and its
    // animation running.
    shownRevision_ = c->openRevision;
    openChestCanvas = UiKit::OpenModal(E().Modals(), "chestOpen", kWindowWidth, 0, [this] {
        // Put away with the back key: the prize is taken, as the take button does.
        openChestCanvas = nullptr;
        // The pointers are cleared before the manager is called, so `Animate` cannot reach widgets
        // of a closed modal. If the take button has already lowered the flag, the prize is not
        // asked for again.
        openReward = nullptr;
        chestOpenImage = nullptr;
        openedAt_ = -1;
        if (auto* m = ChestManager::Instance(); m && m->openChestCanvasShown) m->GetReward();
    });
    Panel* w = UiKit::DialogWindow(openChestCanvas);
    w->layout.fitContent = true;
    w->layout.align = Align::Center;
    Text* title = UiKit::MakeLabel(*w, "title", Loc("chest_prize"), th.font.title, th.height.normal, th.colour.gold);
    title->bold = true;
    title->size.x = kWindowWidth - 2 * th.space.m;
    // The chest springs open above the card.
    Widget* stage = w->Add<Widget>("stage");
    // The stage keeps the chest's full size while the picture inside grows, so the card below does
    // not move. The centred anchor and pivot make it grow from its middle.
    stage->size = {kChestSide, kChestSide};
    chestOpenImage = views::Picture(*stage, "chest", c->chests.empty() ? pictures::Chest(0) : c->chests[0].sprite,
                                    kChestSide);
    chestOpenImage->anchor = chestOpenImage->pivot = {0.5f, 0.5f};
    // The triggers count from 1: chest 0 fires "Open1".
    chestOpenImage->animator.SetTrigger("Open" + std::to_string(c->choosedChest + 1));
    // The prize card: the picture, the amount and what it is.
    ChestManager::Prize prize = c->Shown();
    openReward = w->Add<Panel>("rewardsOpenObj");
    openReward->color = th.colour.panelLight;
    openReward->radius = th.radius.normal;
    openReward->size.x = kWindowWidth - 2 * th.space.m;
    openReward->Row(th.space.m, Insets::All(th.space.m));
    openReward->layout.align = Align::Center;
    openReward->size.y = kPrizeSide + 2 * th.space.m;
    views::Picture(*openReward, "picture", ChestManager::PrizeSprite(prize), kPrizeSide);
    Widget* words = UiKit::MakeColumn(*openReward, "words", th.space.xs);
    words->grow = 1;
    words->size.y = kPrizeSide;
    words->layout.justify = Justify::Center;
    words->layout.align = Align::Stretch;
    // The height is what remains of the 170 after the line below and the gap, so the two labels
    // fill the column exactly.
    Text* amount = UiKit::MakeLabel(*words, "amount", "+" + std::to_string(prize.count), th.font.heading,
                                    kPrizeSide - th.height.small - th.space.xs, th.colour.gold);
    amount->bold = true;
    amount->align = Text::Align::Left;
    Text* what = UiKit::MakeLabel(*words, "what", PrizeName(prize), th.font.body, th.height.small);
    what->align = Text::Align::Left;
    openReward->opacity = 0;
    Button* take = UiKit::MakeActionButton(*w, "take", Loc("take"), th.colour.good);
    take->size.x = kWindowWidth - 2 * th.space.m;
    take->onClick.AddListener([] {
        if (auto* m = ChestManager::Instance()) m->GetReward();
    });
    // Unscaled time keeps the animation at its own pace whatever the game's time scale. The direct
    // call to `Animate` sets the small starting size at once, so the chest is not drawn full size
    // first.
    openedAt_ = E().Time().unscaledTime;
    Animate();
}

// The opening's look, on real time: the chest grows open, then the card fades in. Nothing
// moves once both are done, so the scene then draws nothing new.
void ChestView::Animate() {
    // A negative start time means that there is nothing to animate; the canvas check covers a
    // scene closed halfway.
    if (openedAt_ < 0 || !openChestCanvas) return;
    float t = static_cast<float>(E().Time().unscaledTime - openedAt_);
    float open = std::clamp(t / kOpenSeconds, 0.f, 1.f);
    // Grows from 70% to full size: 182 at the start, 221 halfway at 0.175 s, and 260 from 0.35 s
    // on.
    float side = kChestSide * (0.7f + 0.3f * open);
    chestOpenImage->size = {side, side};
    // +0.02 every 0.01 s, as whole steps.
    float fade = std::clamp(static_cast<float>(static_cast<int>(t / 0.01f)) * 0.02f, 0.f, 1.f);
    // At 0.126 s twelve whole steps have passed, which gives 0.24; full opacity comes at about 0.5
    // s, after the chest has finished growing.
    openReward->opacity = fade;
    // Both values are clamped to 1, so this is sure to be reached, and the last sizes are written
    // before the animation ends.
    if (open >= 1 && fade >= 1) openedAt_ = -1;
}

// `openBt` outlives its panel as a pointer, so `chestCanvas` is tested before the button is read.
// Without a scene the card's opacity is reported as 0.
nlohmann::ordered_json ChestView::Dump() const {
    return {{"count", chestBtCount ? chestBtCount->text : ""},
            {"pulsing", chestBt && chestBt->animator.GetBool(kFocus)},
            {"panel", chestCanvas != nullptr},
            {"openEnabled", openBt && chestCanvas && openBt->interactable},
            {"scene", openChestCanvas != nullptr},
            {"cardOpacity", openReward ? openReward->opacity : 0.f}};
}
