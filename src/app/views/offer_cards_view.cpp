/*
 * Shows the offers GameManager has pending, one modal card at a time, and fades the social card in
 * and out. Each Update asks NextCard what is due, puts away an open card that no longer matches,
 * and opens the due one when none is open. The buttons close nothing themselves: they call
 * GameManager, whose flags decide what NextCard returns on the next frame. A card closed while its
 * flag is still set counts as turned down.
 */
#include "app/views/offer_cards_view.h"

#include <algorithm>

#include "app/views/view_texts.h"
#include "core/game_manager.h"
#include "ui/sound_factory.h"
#include "ui/pictures.h"

using namespace engine;

namespace {
constexpr float kCardWidth = 900;
constexpr float kCardHeight = 720;
constexpr float kSocialHeight = 150;
constexpr float kMarkerWidth = 120;

struct CardText {
    const char* name;
    const char* icon;
    const char* title;
    const char* text;
};
// The name ties the parts together: NextCard returns it, and Open looks it up here and picks the
// buttons by it. A new card needs a row here, a test in NextCard and its own cases in Open.
constexpr CardText kCards[] = {
    {"betaReward", "emoji:🎁", "beta_title", "beta_text"},
    {"news", "emoji:📰", "news_title", "news_text"},
    {"welcome", "emoji:👋", "welcome", "practice_offer"},
};
}  // namespace

void OfferCardsView::Awake() {
    const Theme& th = Theme::Current();
    Panel& root = GetScene()->Root();
    vkPanel = root.Add<Panel>("vkPanel");
    vkPanel->color = th.colour.panelLight;
    vkPanel->border = th.colour.accent;
    vkPanel->radius = th.radius.large;
    vkPanel->visible = false;
    vkPanel->anchor = vkPanel->pivot = {0, 0};
    vkPanel->Row(th.space.m, Insets::Sym(th.space.m, th.space.s));
    vkPanel->layout.align = Align::Center;
    views::Picture(*vkPanel, "icon", "emoji:👥", th.height.normal * 0.8f);
    Text* text = views::Caption(*vkPanel, "text", "vk_text", th.font.caption, views::Scaled(kSocialHeight) - 2 * th.space.s);
    text->grow = 1;
    text->align = Text::Align::Left;
    Button* vkBt = views::KeyButton(*vkPanel, "vkBt", "vk_join", th.colour.accent, views::Scaled(280));
    // The one-time reward, on the button's corner.
    Panel* marker = vkBt->Add<Panel>("reward");
    marker->anchor = marker->pivot = {1, 0};
    marker->size = {views::Scaled(kMarkerWidth), th.font.caption * 1.5f};
    marker->color = th.colour.gold;
    marker->radius = th.radius.round;
    // The amount is fixed text, not read from GameManager, so it has to agree with what is paid.
    Text* reward = marker->Add<Text>("text", "+50 " + pictures::Glyph(pictures::kCoin));
    reward->Fill();
    reward->fontSize = th.font.caption;
    reward->color = th.colour.panelDark;
    reward->bold = true;
    vkBt->onClick.AddListener([] {
        if (auto* gm = GameManager::Instance()) gm->OnVkBtClick();
    });
    vkRewardMarker = marker;
}

// The order of the tests is the priority: with showNews and showWelcome both set, the news comes
// first and the welcome waits. An empty name means no card, also until GameManager is ready.
std::string OfferCardsView::NextCard() const {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->ready) return "";
    if (gm->offerBetaReward) return "betaReward";
    if (gm->showNews) return "news";
    if (gm->showWelcome) return "welcome";
    return "";
}

void OfferCardsView::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // One card at a time: the next opens once the one before has closed.
    std::string next = NextCard();
    // A card is put away once it is on top again: closing it would close what lies above too.
    engine::ModalStack& modals = engine::E().Modals();
    // While another modal lies on top the condition fails, and it is tried again on each frame
    // until the card can go.
    if (open_ && next != openName_ && (modals.Top() == open_ || modals.IsWaiting(open_))) modals.Close(open_);
    // Not over the loading cover: the colony is to be seen behind the card.
    if (!coverGone_) {
        Widget* cover = GetScene()->Root().Find("loadCover");
        // Stays true once set: the cover is not searched for again, and one shown later would not
        // hold the cards back.
        coverGone_ = !cover || !cover->visible;
    }
    bool covered = !coverGone_;
    if (!open_ && !next.empty() && views::TextsReady() && !covered) Open(next);

    vkPanel->visible = gm->vkCardShown;
    // The card fades in while it shows and out while it leaves; hidden, it starts transparent.
    float opacity = 0;
    if (gm->vkCardShown) {
        // Unscaled time keeps the fade running when the game's time is slowed or stopped. Each
        // frame adds its share: with a fade of 0.5 s, a frame of 0.05 s moves the opacity by 0.1.
        // The clamp catches a long last step.
        float step = static_cast<float>(engine::E().Time().unscaledDeltaTime / GameManager::kVkCardFadeSeconds);
        opacity = std::clamp(vkPanel->opacity + (gm->vkCardLeaving ? -step : step), 0.f, 1.f);
    }
    if (vkPanel->opacity != opacity) vkPanel->opacity = opacity;
    vkRewardMarker->visible = !gm->vkReward;
    // Placed anew on each visible frame, so the card follows a change in the screen, the colony or
    // the tabs.
    if (vkPanel->visible) PlaceSocialCard();
}

void OfferCardsView::PlaceSocialCard() {
    // In the free band between the colony and the tabs when the screen is tall enough;
    // on a short screen over the top bar, like a notice, so no plot's name is hidden.
    const Theme& th = Theme::Current();
    Panel& root = GetScene()->Root();
    Rect area = root.WorldRect();
    Rect at{area.x + th.space.m, area.y + th.space.m, area.w - 2 * th.space.m, views::Scaled(kSocialHeight)};
    Widget* colony = root.Find("colony");
    Widget* tabs = root.Find("tabs");
    if (colony && tabs) {
        Rect c = colony->WorldRect(), t = tabs->WorldRect();
        float room = t.y - (c.y + c.h);
        // With a card height of 150 and a space.s of 10, the band must be at least 170 high; one
        // of 250 puts the card (250 - 150) / 2 = 50 below the colony. If the tabs overlap the
        // colony, room is negative and the place at the top stays.
        if (room >= views::Scaled(kSocialHeight) + 2 * th.space.s) at.y = c.y + c.h + (room - views::Scaled(kSocialHeight)) / 2;
    }
    // The rectangles are in world coordinates and pos is relative to the root, so the root's
    // origin is taken off.
    vkPanel->pos = {at.x - area.x, at.y - area.y};
    vkPanel->size = {at.w, at.h};
}

void OfferCardsView::Open(const std::string& card) {
    const Theme& th = Theme::Current();
    const CardText* c = nullptr;
    for (const CardText& k : kCards)
        if (card == k.name) c = &k;
    // An unknown name opens nothing and leaves open_ null.
    if (!c) return;
    openName_ = card;
    // The callback holds its own copy of the name, because the reference passed in may be gone by
    // the time the card closes.
    open_ = UiKit::OpenModal(engine::E().Modals(), card, kCardWidth, kCardHeight, [this, card] {
        open_ = nullptr;
        openName_.clear();
        // Put away by the back key: the card counts as turned down.
        GameManager* gm = GameManager::Instance();
        if (!gm) return;
        // The flags are tested because this runs after a button too: an offer that the button's
        // command has settled is not answered a second time.
        if (card == "betaReward" && gm->offerBetaReward) gm->SkipBetaReward();
        if (card == "news" && gm->showNews) gm->CloseNews();
        if (card == "welcome" && gm->showWelcome) gm->OnWelcomeBtClick(false);
    });
    Panel* w = UiKit::DialogWindow(open_);
    views::Picture(*w, "icon", c->icon, th.height.large);
    Text* title = views::Caption(*w, "title", c->title, th.font.title, th.font.title * 1.5f);
    title->bold = true;
    Text* text = views::Caption(*w, "text", c->text, th.font.body, th.font.body * 3, th.colour.textDim);
    text->grow = 1;
    Widget* row = UiKit::MakeRow(*w, "buttons", th.space.m);
    row->size = {100, th.height.normal};
    row->layout.align = Align::Stretch;
    // Capturing by reference works because add is called only inside Open. The listeners live
    // longer, so they capture sound by value or nothing at all.
    auto add = [&](const std::string& name, const std::string& key, Color colour, std::function<void()> act) {
        Button* b = views::KeyButton(*row, name, key, colour);
        b->grow = 1;
        b->onClick.AddListener(std::move(act));
    };
    auto sound = [](bool coin) {
        if (auto* s = SoundFactory::Instance()) coin ? s->InvokeCoinSound() : s->InvokeClickSound();
    };
    if (card == "betaReward") {
        add("take", "beta_take", th.colour.good, [sound] {
            sound(true);
            if (auto* gm = GameManager::Instance()) gm->GetBetaReward();
        });
        add("skip", "beta_skip", th.colour.panelLight, [sound] {
            sound(false);
            if (auto* gm = GameManager::Instance()) gm->SkipBetaReward();
        });
    } else if (card == "news") {
        add("ok", "ok", th.colour.good, [sound] {
            sound(false);
            if (auto* gm = GameManager::Instance()) gm->CloseNews();
        });
    } else {
        // This branch takes every name other than the two above, so a further card without its own
        // branch would get the welcome card's answers.
        add("yes", "yes", th.colour.good, [] {
            if (auto* gm = GameManager::Instance()) gm->OnWelcomeBtClick(true);
        });
        add("no", "no", th.colour.panelLight, [] {
            if (auto* gm = GameManager::Instance()) gm->OnWelcomeBtClick(false);
        });
    }
}

// The card's name is empty while none is open.
nlohmann::ordered_json OfferCardsView::Dump() const {
    return {{"card", openName_}, {"socialCard", vkPanel && vkPanel->visible}};
}
