#pragma once
#include <string>
#include <vector>

#include "ads/ad_units.h"
#include "core/battle_ad.h"
#include "platform/behaviour.h"

namespace engine {
class RewardedVideo;
}

// The battle's rewarded video: double reward after a win, no colony damage after a defeat.
// It pays the screen's battle manager once the video has both rewarded and closed.
class ExpAd : public engine::Behaviour, public IExpAd {
public:
    static ExpAd* Instance();

    bool rewardBtEnabled = false;  // the battle's advert buttons, checked every second
    std::string adUnitId = ad_units::kExp;
    bool inShowAd = false;
    bool reward = false;
    bool closed = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;

    void ShowAd() override;
    bool RewardReady() const override { return rewardBtEnabled; }

private:
    engine::Routine WatchLoaded();
    void Unsubscribe();
    engine::RewardedVideo* video_ = nullptr;
    std::vector<int> tokens_;
};
