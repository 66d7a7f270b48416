#pragma once
#include <functional>

// The battle's double-experience video as the battle screens ask for it. The ads
// subsystem sits above the battle and implements it; callers find it through
// engine::Instance<IExpAd>() and skip it when absent.
class IExpAd {
public:
    virtual ~IExpAd() = default;
    virtual void ShowAd() = 0;
    // A video is loaded, so the battle's advert buttons may be pressed.
    virtual bool RewardReady() const = 0;
};

// Told when that video has paid: the battle screen's manager implements it.
class IExpAdReceiver {
public:
    virtual ~IExpAdReceiver() = default;
    virtual void OnAdEnded() = 0;
};

// The interstitial shown as an auto battle is left: `leave` runs once the interstitial has
// closed, or at once when none is loaded. The ads subsystem implements it.
class IBattleInterstitial {
public:
    virtual ~IBattleInterstitial() = default;
    virtual void ShowListAd(std::function<void()> leave) = 0;
};

// The banner over the auto battle, hidden and destroyed as the battle is left.
class IBattleBanner {
public:
    virtual ~IBattleBanner() = default;
    virtual void HideAd() = 0;
};
