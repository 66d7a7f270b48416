/*
 * Gives a window a timed life with two routines: one counts it down, fades the window and ends it,
 * the other holds the window back in the modal stack until its close buttons may work. Attach
 * stores settings and callbacks and Begin starts the routines. Timer and buttons meet in End,
 * which destroys the window or hides it until Show calls Begin again. A null window field means
 * this behaviour has let go.
 */
#include "ui/dialog_window.h"

#include <cmath>

#include "platform/engine_ui.h"
#include "platform/log.h"

using namespace engine;

namespace {
// Steps of 0.1 (or 0.05) in floats do not add up exactly: what is left below this has run out.
constexpr float kRunOut = 1e-4f;
}  // namespace

DialogWindow* DialogWindow::Attach(Widget& window, const WindowLife& life, std::function<void()> destroy,
                                   std::function<void()> hide, std::function<void()> show) {
    Scene* scene = E().ActiveScene();
    if (!scene) {
        Log::Info("DialogWindow: no screen to count " + window.name + "'s life on; it stays until closed");
        return nullptr;
    }
    auto* dw = scene->Add<DialogWindow>();
    dw->window = &window;
    dw->life_ = life;
    // Captures the window itself, not this behaviour, because End runs it after Detach has cleared
    // the window field.
    dw->destroy_ = destroy ? std::move(destroy) : [w = &window] {
        if (Widget* parent = w->Parent()) parent->RemoveChild(w);
    };
    dw->hide_ = hide ? std::move(hide) : [w = &window] { w->visible = false; };
    dw->show_ = show ? std::move(show) : [w = &window] { w->visible = true; };
    dw->Begin();
    return dw;
}

DialogWindow* DialogWindow::Of(const Widget* window) {
    if (!window || !Engine::Exists()) return nullptr;
    for (DialogWindow* dw : E().FindObjectsOfType<DialogWindow>())
        if (dw->window == window) return dw;
    return nullptr;
}

// The public fields are working copies that the routines use up; life_ keeps the starting values,
// so Show can count them anew.
void DialogWindow::Begin() {
    lifeTime = life_.lifeTime;
    dissapearTime = life_.dissapearTime;
    destroyByClickTime = life_.destroyByClickTime;
    isDestroyable = life_.isDestroyable;
    fading = hidden = false;
    if (window) window->opacity = 1;
    StopAllRoutines();
    if (!std::isinf(lifeTime)) lifeRoutine_ = StartRoutine(Life());
    if (destroyByClickTime != 0) {
        HoldBack(true);
        clickRoutine_ = StartRoutine(ClickWait());
    }
}

bool DialogWindow::Showing() const { return window && !hidden && window->VisibleInTree(); }

void DialogWindow::HoldBack(bool held) {
    if (window) E().Modals().HoldBack(window, held);
}

void DialogWindow::AddCloseButton(Button* bt) {
    if (!bt) return;
    closeBts.push_back(bt);
    // If the button outlives this behaviour, self_ is gone, lock fails and the click does nothing.
    std::weak_ptr<DialogWindow*> self = self_;
    bt->onClick.AddListener([self] {
        if (auto alive = self.lock()) (*alive)->OnCloseBtClick();
    });
}

// The life counts only while the window shows: a dialog waiting behind another keeps its time.
Routine DialogWindow::Life() {
    while (lifeTime > kRunOut) {
        co_await WaitForSecondsRealtime(kStep);
        if (Showing()) lifeTime -= static_cast<float>(kStep);
    }
    lifeTime = 0;
    fading = true;
    // dissapearTime is both the fade left and the opacity: 1 takes 20 steps, about a second, while
    // 0.5 starts half transparent and takes 10.
    window->opacity = dissapearTime;
    while (dissapearTime > kRunOut) {
        co_await WaitForSecondsRealtime(kFadeStep);
        dissapearTime -= kFadeBy;
        window->opacity = std::max(0.f, dissapearTime);
    }
    dissapearTime = 0;
    End();
}

Routine DialogWindow::ClickWait() {
    while (destroyByClickTime > kRunOut) {
        co_await WaitForSecondsRealtime(kStep);
        if (Showing()) destroyByClickTime -= static_cast<float>(kStep);
    }
    // Must be exactly zero: OnCloseBtClick tests for more than 0, so a tiny leftover would keep
    // the buttons dead.
    destroyByClickTime = 0;
    HoldBack(false);
}

void DialogWindow::OnCloseBtClick() {
    if (destroyByClickTime > 0 || !window || hidden) return;
    End();
}

void DialogWindow::End() {
    StopAllRoutines();
    if (!window) return;
    if (isDestroyable) {
        // Moved out first because Detach destroys this behaviour. Detach comes before the call so
        // that a close callback looking the window up with Of no longer finds it.
        auto destroy = std::move(destroy_);
        Detach();
        if (destroy) destroy();
        return;
    }
    hidden = true;
    fading = false;
    if (hide_) hide_();
}

void DialogWindow::Show() {
    if (!window || !hidden) return;
    if (show_) show_();
    Begin();
}

void DialogWindow::Detach() {
    StopAllRoutines();
    window = nullptr;
    if (!IsDestroyed()) Destroy();
}

void DialogWindow::OnDestroy() { window = nullptr; }

// JSON has no infinity, so an endless life is written as -1.
nlohmann::ordered_json DialogWindow::Dump() const {
    return {{"window", window ? window->Path() : ""},
            {"lifeTime", std::isinf(lifeTime) ? -1.f : lifeTime},
            {"dissapearTime", dissapearTime},
            {"destroyByClickTime", destroyByClickTime},
            {"isDestroyable", isDestroyable},
            {"fading", fading},
            {"hidden", hidden}};
}
