#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/date_time.h"
#include "platform/widgets.h"

class LocalizationManager;
class IEconomyBonusSource;
class Works;
struct Work;

// The works screen: one row per work, taps with streaks, the advert that triples
// tap yield for 30 s, the first-tap advice, the lock notices and the cave buttons,
// and the loading cover's fade when the colony opens.
class WorksGUIController : public engine::Behaviour {
public:
    // What a row's texts are made of; they are rebuilt only when it changes.
    struct RowKey {
        bool available = false, mineMet = false, caveCleared = false, caveHook = false, locReady = false;
        int workRate = 0, activeRate = 0, idleRate = 0, tapRate = 0, tapBoost = 0;
        int adBoostLeft = -1;  // whole seconds of the advert boost left, -1 when none runs
        bool operator==(const RowKey&) const = default;
    };
    // One row's widgets, by role.
    struct WorkRow {
        engine::Panel* root = nullptr;
        engine::Text* activeText = nullptr;  // the first text: the active rate
        engine::Text* nameText = nullptr;    // text 1
        engine::Text* idleText = nullptr;    // text 2
        engine::Text* tapText = nullptr;     // text 3
        engine::Image* picture = nullptr;    // picture 4
        engine::Image* tapPic1 = nullptr;    // pictures 6 and 7: the tap area
        engine::Image* tapPic2 = nullptr;
        engine::Slider* slider = nullptr;
        engine::Widget* lockNotice = nullptr;  // child 11
        engine::Text* lockText = nullptr;
        engine::Button* caveBt = nullptr;      // child 12
        engine::Button* tap = nullptr;
        engine::Widget* effects = nullptr;     // where tap effects float up
        bool shown = false;                    // its texts have been written once
        RowKey key;
        std::string shownName;
    };

    static WorksGUIController* Instance();

    engine::Widget* worksRoot = nullptr;
    engine::Rect rowsArea;  // where the rows go inside worksRoot (all of it when empty)
    Works* works = nullptr;
    std::vector<WorkRow> workObjects;
    engine::Panel* reqCanvas = nullptr;
    engine::Widget* tapStreakObject = nullptr;
    engine::Text* streakText = nullptr;
    engine::Slider* streakTimeSlider = nullptr;
    engine::Slider* streakProgressSlider = nullptr;
    engine::Widget* fireworkPoint = nullptr;
    engine::Widget* loadScreen = nullptr;
    engine::Button* workAdBt = nullptr;
    engine::Image* workAdFill = nullptr;  // the button's fill picture
    std::vector<engine::Widget*> firstTapObjects;
    engine::Text* tapPowerText = nullptr;
    std::vector<std::pair<engine::Text*, std::string>> forTranslate;
    int streakCount = 0;
    int streakLvl = 0;
    std::array<int, 10> tapToStreaks{10, 30, 50, 80, 100, 130, 150, 180, 200, 250};
    std::array<float, 10> streaksPowers{1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f};
    float exitTime = 2.0f;
    float currentTime = 0;
    bool inAdBoost = false;
    float adBoostTime = 0;
    float workBoostCd = 0;
    engine::DateTime pauseTime = engine::DateTime::MinValue();
    engine::Color activeColor = engine::Color::Rgb(96, 180, 110);
    engine::Color disabledColor = engine::Color::Rgb(90, 92, 104);
    IEconomyBonusSource* skillsAndBonusManager = nullptr;
    LocalizationManager* locManager = nullptr;
    bool ready = false;
    bool cameFromBattle = false;  // the screen was opened by a return from battle
    bool battleSaysBack = false;  // ... and the hand-over says the player came back

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    nlohmann::ordered_json Dump() const override;

    int GetTapPower(int ind) const;
    void OnWorkClick(int workCode);
    void OnExtraClick(Work& work, int rowIndex);
    void OnWorkAdClick();
    void OnWorkAd();
    void OnFirstTapObjCloseClick();
    void OnResReqCanvasBgClick();
    void StartFromLoadedData(float time) { workBoostCd -= time; }
    // One tap's streak step and yield on material `resType`; returns true on a streak level-up.
    bool TapStep(int resType);
    // The row's active rate text, or empty to keep the one shown.
    static std::string ActiveRateText(int workRate, int activeRate);
    static std::string RateNumber(float perMinute);
    // A tap effect's text for `points` resource points: "+1.2" units, or "+6%" of the next unit.
    static std::string TapGainText(float points, const std::string& materialSprite);
    // The tap power label: the rate, and the boosts while they run (the advert's with its time left).
    std::string TapPowerText(int tapRate) const;

private:
    engine::Routine StartRoutineBody();
    engine::Routine AdBoost();
    engine::Routine CoverFade();
    engine::Routine HideEffect(engine::Widget* effect);
    void RefreshRows();
    void RefreshRow(size_t i, const Work& work);
};

// The advert button's pulsing caption and the pointing hands.
class WorkAdButtonLogic : public engine::Behaviour {
public:
    engine::Text* text = nullptr;
    std::vector<engine::Widget*> _hands;
    engine::Color _textColor0 = engine::Color::Rgb(232, 182, 56);
    engine::Color _textColor1 = engine::Color::Rgb(255, 240, 170);
    float _colorChangeSpeed = 0.8f;
    float _timeBetweenHandAnim = 4.0f;

    void Update() override;

private:
    float t_ = 0;
    float dir_ = 1;
    float handTimer_ = 0;
    size_t hand_ = 0;
};

// Names the characters shown on the works screen.
class WorkLocalization : public engine::Behaviour {
public:
    std::vector<engine::Text*> charTexts1;
    engine::Text* reqText = nullptr;
    void Update() override;
};
