#pragma once
#include <string>
#include <vector>

#include "ads/ad_units.h"
#include "core/rewarded_ad.h"
#include "platform/behaviour.h"

namespace engine {
class RewardedVideo;
}

// The rewarded video that pays for construction, crafting, works, the market and
// the random offer, routed by the first letter of the request id.
class ConstructAd : public engine::Behaviour, public IRewardedAd {
public:
    static ConstructAd* Instance();

    bool adIsReady = false;
    bool inShowAd = false;
    bool reward = false;
    bool closed = false;
    std::string adUnitId = ad_units::kConstruct;
    std::string constructId;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;

    void ShowAd(const std::string& constructId) override;

private:
    void Deliver();
    void Unsubscribe();
    engine::RewardedVideo* video_ = nullptr;
    std::vector<int> tokens_;
};
