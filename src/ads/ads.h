#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_units.h"
#include "core/battle_ad.h"
#include "platform/behaviour.h"

namespace engine {
class RewardedVideo;
class InterstitialAd;
}

// The coin advert (a rewarded video that pays three coins) and the interstitial shown as an
// auto battle is left. The coin video acts only on the events of the video it showed itself.
class Ads : public engine::Behaviour, public IBattleInterstitial {
public:
    static constexpr int kCoins = 3;

    static Ads* Instance();

    Ads();
    ~Ads() override;

    bool inShowAd = false;
    bool buttonShown = false;  // the coin advert's button, checked every second
    std::string adUnitId = ad_units::kRewarded;
    std::string interstitialUnitId = ad_units::kInterstitial;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;

    // Shows the coin video; nothing while one runs or none is loaded.
    void ShowAd();
    // Shows the interstitial, then leaves; with none loaded leaves at once.
    void ShowListAd(std::function<void()> leave) override;
    bool OnTestUnit() const;
    engine::InterstitialAd* Interstitial() { return interstitial_.get(); }

private:
    engine::Routine WatchLoaded();
    engine::Routine AfterClose();
    void Unsubscribe();
    engine::RewardedVideo* video_ = nullptr;
    std::unique_ptr<engine::InterstitialAd> interstitial_;
    std::vector<int> tokens_;
    int interstitialToken_ = 0;
    std::function<void()> leave_;
    bool testUnitLogged_ = false;
};
