#pragma once

// Managers above the adverts that an advert watched to its end pays: the market's offer and the
// random advert. Each implements its interface beside Behaviour; the advert finds it through
// engine::Instance<...>() and skips it when absent.

// MarketController.OnAdComplete
class IMarketAdReward {
public:
    virtual ~IMarketAdReward() = default;
    virtual void OnAdComplete() = 0;
};

// RandomAd.OnAdComplete
class IRandomAdReward {
public:
    virtual ~IRandomAdReward() = default;
    virtual void OnAdComplete() = 0;
};
