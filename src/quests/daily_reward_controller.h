#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "core/colony_model.h"
#include "platform/behaviour.h"
#include "platform/date_time.h"
#include "platform/routine.h"
#include "platform/signal.h"

// The daily reward: on the first start of a new calendar day, and once a run when the calendar
// date turns while the colony is open, the colony is offered a boost drawn from the rules'
// stream, shown with the number of the day in the series. Taking it starts the boost. Each
// reward also rebuilds the day's camps.
//
// The view opens its panel while `shown` is set and refills it when `revision` moves; the
// manager holds no widget.
class DailyRewardController : public engine::Behaviour {
public:
    static DailyRewardController* Instance();

    // The panel shows this long (real seconds) after the reward is due, so the colony is seen first.
    static constexpr double kOfferDelaySeconds = 0.8;
    // The boost kinds drawn: the first four of the boost list.
    static constexpr int kDrawnKinds = 4;

    int dailyRewardRow = 0;         // rewards given so far (saved)
    int choosedReward = -1;         // the offered boost kind, -1 while none is drawn
    std::string timeOfSave;         // the last save's wall-clock time, as the game manager read it
    bool rewardGetted = false;      // this run's midnight reward has been given

    // What the panel shows.
    bool shown = false;
    int shownRow = 0;               // the day in the series on the panel
    bool chosen = false;            // the card was tapped: the accept button is open
    unsigned revision = 0;          // counts offers shown: the view rebuilds its card
    int offers = 0;                 // offers made on this screen, for the tests and the dump

    // Told when the panel opens, its card is chosen or it closes.
    engine::Signal<> changed;

    void Start() override;
    // The midnight test: the calendar date of the wall clock against the one the run last saw.
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // The card's button: chooses the offered kind and opens the accept button.
    ColonyResult OnRewardClick(int ind);
    // Takes the reward: the chosen boost starts and the panel closes.
    ColonyResult OnAcceptClick();
    // The panel for day `row` of the series: the day's camps rebuilt, a boost kind drawn from the
    // rules' stream. The start-up and the midnight test come here after the delay.
    void Present(int row);

    // The local calendar date (year, month, day) of a moment, as a count of days.
    static int64_t CalendarDate(const engine::DateTime& t);
    // Whether a start at `now` after a save made at `timeOfSave` is on another calendar date.
    // An empty or unreadable time (a new colony) is not.
    static bool AnotherDay(const std::string& timeOfSave, const engine::DateTime& now);

private:
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void StartRoutineBody();
    engine::Connection startupStep_;
    // The next row is due: the row counts it and the panel follows after the delay.
    void Offer();
    engine::Routine OfferAfterDelay(int row);
    std::deque<int> waiting_;       // rows due while a panel is open
    int64_t runDate_ = -1;          // the calendar date the run last saw; -1 before the start-up
};
