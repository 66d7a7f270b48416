#include "app/views/ads_view.h"

#include <string>

#include "ads/ads.h"
#include "app/views/view_texts.h"
#include "ui/pictures.h"
#include "ui/sound_factory.h"

using namespace engine;

void AdsView::Start() {
    const Theme& th = Theme::Current();
    Widget& at = host ? *host : static_cast<Widget&>(GetScene()->Root());
    button = at.Add<Button>("adsBt");
    button->size = {kButtonSide, kButtonSide};
    button->color = th.colour.gold;
    button->radius = kButtonSide / 2;
    button->Column(0, Insets::All(th.space.xs));
    button->layout.align = Align::Center;
    button->layout.justify = Justify::Center;
    button->picture = views::Picture(*button, "icon", "emoji:🎬", kButtonSide / 2 - th.space.xs);
    Text* pay = UiKit::MakeLabel(*button, "text", "+" + std::to_string(Ads::kCoins) + " " + pictures::Glyph(pictures::kCoin),
                                 th.font.body, 44, th.colour.text);
    pay->bold = true;
    pay->size.x = kButtonSide;
    button->visible = false;
    button->onClick.AddListener([] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        if (auto* ads = Ads::Instance()) ads->ShowAd();
    });
}

void AdsView::Update() {
    auto* ads = Ads::Instance();
    bool shown = ads && ads->buttonShown;
    if (button && button->visible != shown) button->visible = shown;
}

nlohmann::ordered_json AdsView::Dump() const { return {{"shown", button && button->visible}}; }
