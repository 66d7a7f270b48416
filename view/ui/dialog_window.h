#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/behaviour.h"
#include "platform/widgets.h"
#include "ui/window_life.h"

// The one behaviour of the game's windows: a life counted in steps of 0.1 s of real time while
// the window shows, then a fade by 0.05 every 0.05 s, then the window goes or hides; its close
// buttons do nothing until destroyByClickTime has run out. A dialog opened with a life through
// UiKit::OpenModal gets one; a view attaches one to a window of its own with Attach.
class DialogWindow : public engine::Behaviour {
public:
    static constexpr double kStep = 0.1;       // the life's and the click wait's step, real seconds
    static constexpr double kFadeStep = 0.05;  // real seconds between two steps of the fade
    static constexpr float kFadeBy = 0.05f;

    std::vector<engine::Button*> closeBts;
    float lifeTime = WindowLife::kForever;
    float dissapearTime = 1;
    float destroyByClickTime = 0;
    bool isDestroyable = true;

    engine::Widget* window = nullptr;  // what fades, goes or hides
    bool fading = false;
    bool hidden = false;

    // Attaches a life to `window` on the current screen. `destroy` removes the window, `hide`
    // takes it off the screen and `show` brings it back (by default: removed from its parent,
    // hidden, shown). Null when there is no screen: the window then stays, as one without a life.
    static DialogWindow* Attach(engine::Widget& window, const WindowLife& life, std::function<void()> destroy = {},
                                std::function<void()> hide = {}, std::function<void()> show = {});
    // The life attached to a window, or null.
    static DialogWindow* Of(const engine::Widget* window);

    // A button that closes the window (bound now).
    void AddCloseButton(engine::Button* bt);
    void OnCloseBtClick();
    // Shows a hidden window again, its life counted anew.
    void Show();
    // The window went another way (its dialog was closed): forget it and go.
    void Detach();

    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;

private:
    void Begin();
    void End();
    engine::Routine Life();
    engine::Routine ClickWait();
    bool Showing() const;
    void HoldBack(bool held);

    WindowLife life_;
    std::function<void()> destroy_, hide_, show_;
    std::shared_ptr<DialogWindow*> self_ = std::make_shared<DialogWindow*>(this);  // the buttons' way back
    engine::RoutineId lifeRoutine_ = 0, clickRoutine_ = 0;
};
