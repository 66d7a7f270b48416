#pragma once
#include "ads/ad_rewards.h"
#include "core/colony_model.h"
#include "core/colony_startup.h"
#include "platform/behaviour.h"

// The offer that pops up on the colony screen from time to time: materials, the works' triple-tap
// boost or coins for a construction video ("r"). An offer runs for 15 s of game time and is on
// screen only while a construction video is loaded; the next one comes 30 to 80 s after the
// last (plus the pause an offer adds). The view shows the card while `_isShow` is set.
class RandomAd : public engine::Behaviour, public IRandomAdReward {
public:
    enum class AdType { RESOURSES = 0, DOUBLE_TAP = 1, COINS = 2 };

    static constexpr float kOfferSeconds = 15;
    static constexpr float kMinWait = 30, kMaxWait = 80;
    static constexpr float kPauseAfterOffer = 10;  // `_cdTime` once an offer has been made

    static RandomAd* Instance();

    float _time = 999;    // seconds until the next offer
    float _cdTime = 0;
    int _res = 0;
    int _count = 0;
    bool _adHasStarted = false;
    bool _isShow = false;
    AdType _adType = AdType::RESOURSES;
    float _offerLeft = 0;  // seconds of the running offer left
    bool _taken = false;   // the offer's video was asked for and has not paid yet
    unsigned revision = 0; // counts offers shown: the view refills its card

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // The card's button: asks for the construction video "r" (refused, and why, with no offer on
    // screen or no video to show).
    ColonyResult OnAdClick();
    // The video has paid.
    void OnAdComplete() override;

    // Starts an offer now, its kind drawn (or, for scripts and tests, the one given).
    void StartOffer();
    void StartOffer(AdType type);

    // The highest material an offer may name: the last of the unbroken run of available works
    // from work 0.
    static int LastAvailableWork();

private:
    void StartUp();
    void EndOffer();
    void NextWait();
    engine::Connection startupStep_;
};
