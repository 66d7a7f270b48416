#pragma once
#include <string>
#include <vector>

#include "ads/ad_units.h"
#include "platform/behaviour.h"

namespace engine {
class RewardedVideo;
}

// The chest panel's rewarded video: watched to its end it adds one chest of the first kind,
// says so at the top of the screen and closes the chest panel. It acts only on the events of
// the video it showed itself.
class ChestAD : public engine::Behaviour {
public:
    static ChestAD* Instance();

    bool chestBtShown = false;  // the panel's advert button: a video is loaded and none runs
    bool inShowAd = false;
    std::string adUnitId = ad_units::kChest;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;

    // Shows the video; nothing while one runs or none is loaded.
    void ShowAd();

private:
    void Pay();
    engine::Routine AfterClose();
    void Unsubscribe();
    engine::RewardedVideo* video_ = nullptr;
    std::vector<int> tokens_;
};
