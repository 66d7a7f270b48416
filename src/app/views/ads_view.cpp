/*
 * Builds a small gold button showing the coin amount, then each frame sets its visibility from
 * Ads, while a click plays the click sound and asks Ads for the advert.
 */
#include "app/views/ads_view.h"

#include <string>

#include "ads/ads.h"
#include "app/views/view_texts.h"
#include "ui/pictures.h"
#include "ui/sound_factory.h"

using namespace engine;

void AdsView::Start() {
    const Theme& th = Theme::Current();
    // The host is read once, here, so it has to be set before Start; without one the button goes
    // on the scene's root.
    Widget& at = host ? *host : static_cast<Widget&>(GetScene()->Root());
    button = at.Add<Button>("adsBt");
    button->size = {th.height.small, th.height.small};
    button->color = th.colour.gold;
    button->radius = th.radius.normal;
    button->picture = views::Picture(*button, "icon", "emoji:🎬", th.height.small - 2 * th.space.m);
    button->picture->anchor = button->picture->pivot = {0.5f, 0.3f};
    Text* pay = button->Add<Text>("text", "+" + std::to_string(Ads::kCoins));
    pay->anchor = pay->pivot = {0.5f, 1};
    pay->size = {th.height.small, th.font.caption * 1.4f};
    pay->fontSize = th.font.caption;
    pay->bold = true;
    pay->color = th.colour.panelDark;
    // Hidden until Update has asked Ads.
    button->visible = false;
    button->onClick.AddListener([] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        if (auto* ads = Ads::Instance()) ads->ShowAd();
    });
}

void AdsView::Update() {
    // With no Ads object the button stays hidden.
    auto* ads = Ads::Instance();
    bool shown = ads && ads->buttonShown;
    if (button && button->visible != shown) button->visible = shown;
}

nlohmann::ordered_json AdsView::Dump() const { return {{"shown", button && button->visible}}; }
