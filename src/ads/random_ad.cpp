/*
 * Cycles between waiting and one running offer, on game time counted down in Update. StartOffer
 * sets the kind and amount; EndOffer or OnAdComplete closes the offer and draws the next wait. A
 * click goes out through ConstructAd, whose Deliver comes back to OnAdComplete by the id "r" once
 * the video has rewarded and closed.
 */
#include "ads/random_ad.h"

#include <cmath>

#include "ads/construct_ad.h"
#include "core/colony_model.h"
#include "economy/works.h"
#include "economy/works_taps.h"
#include "platform/engine.h"

RandomAd* RandomAd::Instance() { return engine::Instance<RandomAd>(); }

void RandomAd::Start() {
    // No offer before the colony is whole: its materials depend on the works and the rates.
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Events, [this] { StartUp(); });
}

void RandomAd::StartUp() {
    _cdTime = 0;
    _time = engine::E().Rand().Range(kMinWait, kMaxWait);
}

// _cdTime is an offset, not a countdown: 0 gives 30 to 80 s, and after an offer has set it to 10
// the wait is 40 to 90 s.
void RandomAd::NextWait() { _time = engine::E().Rand().Range(_cdTime + kMinWait, _cdTime + kMaxWait); }

void RandomAd::Update() {
    float dt = static_cast<float>(engine::E().Time().deltaTime);
    if (!_adHasStarted) {
        _time -= dt;
        if (_time <= 0) StartOffer();
        return;
    }
    // Shown only while there is a video to watch; an offer never shown simply runs out.
    if (!_isShow) {
        auto* ad = ConstructAd::Instance();
        if (ad && ad->adIsReady) {
            // Stays set until the offer ends, pays or is replaced, even if adIsReady drops again.
            // The 15 s run from the offer's start: one first shown after 12 s has 3 s left.
            _isShow = true;
            ++revision;
        }
    }
    _offerLeft -= dt;
    if (_offerLeft <= 0) EndOffer();
}

void RandomAd::StartOffer() {
    float v = engine::E().Rand().Value();
    StartOffer(v < 0.5f ? AdType::RESOURSES : v < 0.9f ? AdType::DOUBLE_TAP : AdType::COINS);
}

void RandomAd::StartOffer(AdType type) {
    _adHasStarted = true;
    _isShow = false;
    _taken = false;
    _res = 0;
    _count = 0;
    _adType = type;
    engine::Random& rand = engine::E().Rand();
    if (type == AdType::RESOURSES) {
        _res = rand.Range(0, LastAvailableWork() + 1);
        const ColonyModel& m = ColonyModel::Instance();
        auto r = static_cast<size_t>(_res);
        // With rates of 120, 40 and 20, perHour is 12 + 4 + 60 = 76; a draw of 0.45 then gives
        // 0.45 * 76 * 0.75 = 25.65, so 26 units.
        int perHour = m.Rate(ColonyModel::Income::Active)[r] / 10 + m.Rate(ColonyModel::Income::Work)[r] / 10 +
                      m.Rate(ColonyModel::Income::Tap)[r] * 3;
        float u = rand.Range(0.4f, 0.5f);
        _count = static_cast<int>(std::nearbyint(static_cast<double>(u) * perHour * 0.75));  // halves to even
    } else if (type == AdType::COINS) {
        _count = rand.Range(5, 20);
    }
    _cdTime = kPauseAfterOffer;
    _offerLeft = kOfferSeconds;
}

void RandomAd::EndOffer() {
    // _taken, the kind and the amount stay as they are, so a video asked for just before the time
    // ran out still pays unless a new offer has started.
    _isShow = false;
    _adHasStarted = false;
    _offerLeft = 0;
    NextWait();
}

int RandomAd::LastAvailableWork() {
    auto* works = Works::Instance();
    int m = 0;
    if (!works) return m;
    // Stops at the first gap: with works 1, 2 and 4 available the result is 2. Work 0 is not
    // checked, and 5 is the ceiling.
    for (size_t i = 1; i < works->works.size() && i < 6 && works->works[i].isAvailable; ++i) m = static_cast<int>(i);
    return m;
}

ColonyResult RandomAd::OnAdClick() {
    auto* ad = ConstructAd::Instance();
    if (!_adHasStarted || !_isShow) return ColonyResult::No("no offer on screen");
    if (!ad || !ad->adIsReady || ad->inShowAd) return ColonyResult::No("no video to show");
    ad->ShowAd("r");
    if (!ad->inShowAd) return ColonyResult::No("the video did not start");
    _taken = true;
    return ColonyResult::Done();
}

void RandomAd::OnAdComplete() {
    // Only the offer whose video was asked for pays, and once.
    if (!_taken) return;
    _taken = false;
    _isShow = false;
    _adHasStarted = false;
    _offerLeft = 0;
    ColonyModel& m = ColonyModel::Instance();
    switch (_adType) {
        case AdType::RESOURSES: m.Grant(_res, _count); break;
        case AdType::DOUBLE_TAP:
            if (auto* works = WorksGUIController::Instance()) works->OnWorkAd();
            break;
        case AdType::COINS: m.GrantCoins(_count); break;
    }
    NextWait();
}

nlohmann::ordered_json RandomAd::Dump() const {
    return {{"_time", _time},         {"_cdTime", _cdTime}, {"_res", _res},
            {"_count", _count},       {"_adHasStarted", _adHasStarted},
            {"_isShow", _isShow},     {"_adType", static_cast<int>(_adType)},
            {"_offerLeft", _offerLeft}, {"_taken", _taken}};
}
