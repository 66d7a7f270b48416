#pragma once
#include <string>

// The rewarded video as the colony's managers ask for it. The ads subsystem sits above
// them and implements this; callers find it through engine::Instance<IRewardedAd>() and
// skip it when absent. The first letter of the request id says who is paid.
class IRewardedAd {
public:
    virtual ~IRewardedAd() = default;
    virtual void ShowAd(const std::string& constructId) = 0;
};
