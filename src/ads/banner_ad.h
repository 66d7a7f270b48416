#pragma once
#include <memory>
#include <string>

#include "ads/ad_units.h"
#include "core/battle_ad.h"
#include "platform/behaviour.h"

namespace engine {
class BannerView;
}

// The banner across the top of the auto battle. While the player has it open, game time stands
// still; closing it gives the game back the time scale it had.
class BannerAd : public engine::Behaviour, public IBattleBanner {
public:
    static BannerAd* Instance();

    BannerAd();
    ~BannerAd() override;

    std::string adUnitId = ad_units::kBanner;
    bool open = false;  // the banner's advert is open: game time is stopped

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;

    // Hides and destroys the banner (the battle is being left).
    void HideAd() override;
    engine::BannerView* View() { return banner_.get(); }

private:
    void Resume();
    std::unique_ptr<engine::BannerView> banner_;
    float timeScaleBefore_ = 1;
};
