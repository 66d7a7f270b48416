/*
 * Draws the random offer as a tappable card and keeps it in step with RandomAd, which is polled
 * each frame rather than listened to. Awake builds both faces of the card, the reward and the
 * triple-tap boost, and Fill later chooses between them. Update moves the card when the works tab
 * opens or closes, refills it for a new offer revision, runs the fade and shortens the time bar. A
 * tap is passed on to RandomAd; the card leaves when the offer's shown flag falls.
 */
#include "app/views/random_ad_view.h"

#include <algorithm>
#include <string>

#include "ads/random_ad.h"
#include "app/views/colony_nav_view.h"
#include "app/views/colony_view.h"
#include "app/views/view_texts.h"
#include "ui/pictures.h"
#include "ui/sound_factory.h"

using namespace engine;

namespace {
double Now() { return E().Time().RealtimeSinceStartup(); }
}  // namespace

void RandomAdView::Awake() {
    const Theme& th = Theme::Current();
    // These locals hide the class constants of the same name, so the sizes below use the scaled
    // values.
    const float kPictureSide = views::Scaled(RandomAdView::kPictureSide);
    const float kWatchWidth = views::Scaled(RandomAdView::kWatchWidth);
    Panel& root = GetScene()->Root();
    card = root.Add<Button>("randomAd");
    card->ignoreLayout = true;
    // The height adds up what the column holds: the body row, the gap, the time bar of half a
    // caption and the padding above and below. A change to any of those has to be made here too.
    card->size = {views::Scaled(kCardWidth), kPictureSide + th.font.caption / 2 + th.space.xs + 2 * th.space.s};
    card->color = th.colour.accent;
    card->radius = th.radius.large;
    card->Column(th.space.xs, Insets::All(th.space.s));
    card->layout.align = Align::Stretch;
    // Null when there is no such tab, in which case the card keeps its colony place.
    works_ = root.Find("works");  // the works tab, built before this view
    Place();

    Widget* body = UiKit::MakeRow(*card, "body", th.space.s);
    body->size.y = kPictureSide;
    body->layout.align = Align::Center;
    _resObj = UiKit::MakeRow(*body, "resObj", th.space.s);
    _resObj->grow = 1;
    _resObj->size.y = kPictureSide;
    _resObj->layout.align = Align::Center;
    resPicture = views::Picture(*_resObj, "picture", pictures::kCoin, kPictureSide);
    Widget* figures = UiKit::MakeColumn(*_resObj, "figures", 0);
    figures->grow = 1;
    figures->size.y = kPictureSide;
    figures->layout.justify = Justify::Center;
    figures->layout.align = Align::Stretch;
    countText = UiKit::MakeLabel(*figures, "count", "", th.font.title, kPictureSide * 0.55f, th.colour.gold);
    countText->bold = true;
    resName = UiKit::MakeLabel(*figures, "name", "", th.font.caption, kPictureSide * 0.45f);

    _tapObj = UiKit::MakeRow(*body, "tapObj", th.space.s);
    _tapObj->grow = 1;
    _tapObj->size.y = kPictureSide;
    _tapObj->layout.align = Align::Center;
    views::Picture(*_tapObj, "picture", "emoji:👆", kPictureSide);
    Text* taps = views::Caption(*_tapObj, "text", "random_ad_taps", th.font.body, kPictureSide, th.colour.gold);
    taps->bold = true;
    taps->grow = 1;
    _tapObj->visible = false;

    // What a tap does.
    Panel* watch = body->Add<Panel>("watch");
    watch->size = {kWatchWidth, kPictureSide};
    watch->color = th.colour.panelDark;
    watch->radius = th.radius.normal;
    watch->Row(th.space.xs, Insets::Sym(th.space.xs, 0));
    watch->layout.align = Align::Center;
    views::Picture(*watch, "icon", "emoji:📺", th.font.title);
    views::Caption(*watch, "caption", "random_ad_watch", th.font.caption, kPictureSide)->grow = 1;
    // How long the offer stays.
    timeBar = views::Bar(*card, "time", th.font.caption / 2, th.colour.gold);

    // The card does not hide itself here; Update fades it out once RandomAd ends the offer.
    card->onClick.AddListener([] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        if (auto* ad = RandomAd::Instance()) ad->OnAdClick();
    });
    card->visible = false;
}

// Pins the card for the tab in sight and records which one that was, so that Update calls this
// again only when the tab changes.
void RandomAdView::Place() {
    const Theme& th = Theme::Current();
    onWorks_ = works_ && works_->visible;
    // On the colony: over the lower right plot's foot, just above the navigation strip. On the
    // works: beside the tab's title, clear of the rows' taps, the streak and the works' advert.
    const Insets room = ColonyView::Room();
    if (onWorks_)
        card->Pin(kRight | kTop, {0, room.top + th.space.s, room.right + th.space.s, 0});
    else
        card->Pin(kRight | kBottom, {0, 0, room.right + th.space.s, room.bottom + ColonyNavView::kButtonSide + 2 * th.space.s});
}

// Needs a live RandomAd, which Update has checked. One of the two faces is visible at a time.
void RandomAdView::Fill() {
    auto* ad = RandomAd::Instance();
    bool taps = ad->_adType == RandomAd::AdType::DOUBLE_TAP;
    _tapObj->visible = taps;
    _resObj->visible = !taps;
    // The boost has no amount, so the hidden figures keep their old values.
    if (taps) return;
    bool coins = ad->_adType == RandomAd::AdType::COINS;
    resPicture->sprite = coins ? pictures::kCoin : pictures::Resourse(ad->_res);
    views::SetText(countText, "+" + std::to_string(ad->_count));
    // Resource 3, for example, takes its name from the key "res3".
    views::SetText(resName, Loc(coins ? "coins" : "res" + std::to_string(ad->_res)));
}

void RandomAdView::Update() {
    if ((works_ && works_->visible) != onWorks_) Place();
    auto* ad = RandomAd::Instance();
    bool show = ad && ad->_isShow;
    // The revision is recorded only once the texts are ready; until then the fill is tried again
    // each frame.
    if (show && shownRevision_ != ad->revision && views::TextsReady()) {
        shownRevision_ = ad->revision;
        Fill();
    }
    // Acts on the change alone, so the fade starts once per showing or hiding. A card coming back
    // starts again from fully transparent, even if it was still fading out.
    if (show != shown_) {
        shown_ = show;
        fadeFrom_ = Now();
        if (show) {
            card->visible = true;
            card->opacity = 0;
        }
    }
    if (fadeFrom_ >= 0) {
        // With a fade of 0.25 s, 0.1 s in gives t = 0.4: opacity 0.4 when appearing, 0.6 when
        // leaving. The subtraction is done in double, as a float would lose fine steps after a
        // long run.
        float t = std::clamp(static_cast<float>((Now() - fadeFrom_) / kFadeSeconds), 0.f, 1.f);
        card->opacity = shown_ ? t : 1 - t;
        if (t >= 1) {
            fadeFrom_ = -1;
            // Hidden only after the fade out has ended; hiding it sooner would cut the fade short.
            if (!shown_) card->visible = false;
        }
    }
    if (show) {
        // The clamp keeps the bar between empty and full if the time left falls below zero or
        // exceeds the offer's length.
        float left = std::clamp(ad->_offerLeft / RandomAd::kOfferSeconds, 0.f, 1.f);
        // By the pixel: the bar draws only when its end moves.
        if (timeBar->fillAmount != left) timeBar->fillAmount = left;
    }
}

nlohmann::ordered_json RandomAdView::Dump() const {
    return {{"shown", shown_},
            {"visible", card && card->visible},
            {"tapObj", _tapObj && _tapObj->visible},
            {"resObj", _resObj && _resObj->visible},
            {"count", countText ? countText->text : ""}};
}
