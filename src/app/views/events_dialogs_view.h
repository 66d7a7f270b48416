#pragma once
#include <memory>
#include <vector>

#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

class Event;

// The event manager's dialogs on the modal stack: the defence dialog when an event arrives
// (it stays while the event is due: the way on is the fight), the enemy waves of an event,
// and the defeat panel after a lost or abandoned fight.
class EventsDialogsView : public engine::Behaviour {
public:
    engine::Panel* defenceDialog = nullptr;
    engine::Panel* enemyDialog = nullptr;
    engine::Panel* failCanvas = nullptr;
    std::vector<engine::Widget*> wavesList;
    // Kept current while the defence dialog is open: the close button goes once the event is
    // due, and the time left counts down.
    engine::Button* defenceClose = nullptr;
    engine::Text* defenceWhen = nullptr;

    void Start() override;
    void Update() override;

private:
    // Opens and closes the dialogs as the event manager's state says; runs when it tells a change.
    void Sync();
    engine::Connection dialogs_, alert_;
    bool dialogsDirty_ = true, timeDirty_ = true;
    void OpenDefence();
    void OpenEnemies();
    void OpenFail();
    void RefreshDefence();
    std::shared_ptr<Event> shownDefence_;
    int shownSeconds_ = 0;
};
