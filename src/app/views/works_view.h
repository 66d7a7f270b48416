#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "economy/works_taps.h"
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The works tab: a title, a hint, the six work rows in a scroll list, the tap streak and
// the advert button; the first-tap advice opens on the modal stack. It reads
// WorksGUIController and calls its commands.
class WorksView : public engine::Behaviour {
public:
    // One row's widgets, by role.
    struct WorkRow {
        engine::Panel* root = nullptr;
        engine::Text* activeText = nullptr;  // the active rate
        engine::Text* nameText = nullptr;
        engine::Text* idleText = nullptr;
        engine::Text* tapText = nullptr;     // the tap power
        engine::Image* picture = nullptr;    // the material
        engine::Image* tapPic1 = nullptr;    // the tap area's two pictures
        engine::Image* tapPic2 = nullptr;
        engine::Image* slider = nullptr;     // progress of the current unit (a bar's fill)
        engine::Widget* lockNotice = nullptr;
        engine::Text* lockText = nullptr;
        engine::Button* caveBt = nullptr;
        engine::Button* tap = nullptr;
        engine::Widget* effects = nullptr;   // the tap's upper part, where what a tap brings floats up
        // Two lanes side by side in it, each showing the latest number sent to it, so the
        // numbers of quick taps never pile up.
        std::array<engine::Text*, 2> fx{};
        std::array<engine::RoutineId, 2> fxRoutine{};
        int nextLane = 0;
        engine::Text* lastFx = nullptr;      // the number of the latest tap
        bool shown = false;                  // its texts have been written once
        WorksGUIController::RowKey key;
        std::string shownName;
    };

    static WorksView* Instance();

    engine::Widget* worksRoot = nullptr;  // the tab; the screen's builder makes and places it
    engine::Widget* loadScreen = nullptr; // the loading cover, faded once the colony is ready
    engine::Widget* rowsContent = nullptr;
    std::vector<WorkRow> workObjects;
    engine::Widget* tapStreakObject = nullptr;
    engine::Text* streakText = nullptr;
    engine::Image* streakTimeSlider = nullptr;  // bars' fills
    engine::Image* streakProgressSlider = nullptr;
    engine::Widget* fireworkPoint = nullptr;
    engine::Button* workAdBt = nullptr;
    engine::Image* workAdFill = nullptr;
    engine::Text* workAdText = nullptr;
    engine::Panel* firstTapDialog = nullptr;  // open while the advice shows
    std::vector<std::pair<engine::Text*, std::string>> forTranslate;  // captions by key
    engine::Color activeColor;
    engine::Color disabledColor;

    void Start() override;
    void Update() override;

private:
    void BuildTab();
    void BuildRows();
    void RefreshRow(size_t i, const Work& work, WorksGUIController& gui);
    void ShowTapEffects(WorksGUIController& gui);
    void SyncFirstTapAdvice(WorksGUIController& gui);
    engine::Routine CoverFade();
    engine::Routine HideEffect(engine::Widget* effect);
    engine::Routine FloatNumber(engine::Text* number);
    bool translated_ = false;
    bool coverStarted_ = false;
    int levelUpsShown_ = 0;
};

// The advert button's caption pulses between two colours.
class WorkAdButtonLogic : public engine::Behaviour {
public:
    static constexpr float kStepsPerSecond = 2;
    engine::Text* text = nullptr;
    engine::Color _textColor0 = engine::Color::Rgb(232, 182, 56);
    engine::Color _textColor1 = engine::Color::Rgb(255, 240, 170);
    float _colorChangeSpeed = 0.8f;

    void Update() override;

private:
    float t_ = 0;
    float dir_ = 1;
    float sinceStep_ = 0;
};
