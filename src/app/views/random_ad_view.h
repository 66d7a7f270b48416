#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The random offer's card at the right of the colony screen (above the navigation strip on the
// colony, beside the title on the works): the materials or coins it pays (`resObj`) or the triple-tap
// boost (`tapObj`), and a bar of the offer's time left. It fades in when RandomAd shows the
// offer and out when the offer ends; a tap asks for the video.
class RandomAdView : public engine::Behaviour {
public:
    static constexpr float kCardWidth = 620;
    static constexpr float kPictureSide = 90;
    static constexpr float kWatchWidth = 250;
    static constexpr float kFadeSeconds = 0.25f;  // "RandomAdShow" / "RandomAdHide", real time

    engine::Button* card = nullptr;      // "randomAd": the whole card is its button
    engine::Widget* _resObj = nullptr;   // materials and coins: picture and amount
    engine::Image* resPicture = nullptr;
    engine::Text* countText = nullptr;
    engine::Text* resName = nullptr;
    engine::Widget* _tapObj = nullptr;   // the triple-tap boost
    engine::Image* timeBar = nullptr;    // the fill of the time-left bar

    void Awake() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void Fill();
    void Place();
    engine::Widget* works_ = nullptr;
    bool onWorks_ = false;
    bool shown_ = false;
    unsigned shownRevision_ = 0;
    double fadeFrom_ = -1;  // real time the fade began; -1 when none runs
};
