#pragma once

// The advert units of the build, one per wrapper; each wrapper's adUnitId starts from these.
namespace ad_units {
inline constexpr const char* kConstruct = "construct-rewarded";
inline constexpr const char* kChest = "chest-rewarded";
inline constexpr const char* kExp = "exp-rewarded";
inline constexpr const char* kRewarded = "coins-rewarded";
inline constexpr const char* kInterstitial = "battle-interstitial";
inline constexpr const char* kBanner = "battle-banner";
// The SDK's public test units: a build left on them shows no real advert.
inline constexpr const char* kSdkTestRewarded = "ca-app-pub-3940256099942544/5224354917";
inline constexpr const char* kSdkTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
}  // namespace ad_units
