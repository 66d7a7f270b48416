// The engine's interface side: the canvas, touches routed to widgets, the modal
// stack's back key, and drawing only the frames that show something new.
#include <algorithm>
#include <cmath>

#include "platform/engine_ui.h"

namespace engine {
namespace {
constexpr float kCanvasWidth = Scene::kCanvasWidth;
constexpr float kTallest = kCanvasWidth * 21.f / 9.f;   // 21:9 phones
constexpr float kShortest = Scene::kCanvasHeight;       // 16:9
constexpr float kDragSlop = 18;                         // canvas units before a press turns into a drag
}  // namespace

Vec2 Engine::ScreenSize() const { return backend_ ? backend_->ScreenSize() : Vec2{540, 960}; }

Vec2 Engine::CanvasSize() const {
    Vec2 screen = ScreenSize();
    float h = screen.x > 0 ? kCanvasWidth * screen.y / screen.x : kShortest;
    return {kCanvasWidth, std::clamp(std::round(h), kShortest, kTallest)};
}

Vec2 Engine::ScreenToCanvas(Vec2 px) const {
    Vec2 screen = ScreenSize(), canvas = CanvasSize();
    float scale = std::min(screen.x / canvas.x, screen.y / canvas.y);
    float ox = (screen.x - canvas.x * scale) / 2;
    float oy = (screen.y - canvas.y * scale) / 2;
    return {(px.x - ox) / scale, (px.y - oy) / scale};
}

Insets Engine::SafeInsets() const {
    if (!backend_) return {};
    Insets px = backend_->SafeAreaPixels();
    Vec2 screen = ScreenSize(), canvas = CanvasSize();
    float scale = std::min(screen.x / canvas.x, screen.y / canvas.y);
    if (scale <= 0) return {};
    // A band around the canvas already keeps part of the margin.
    float bandX = (screen.x - canvas.x * scale) / 2, bandY = (screen.y - canvas.y * scale) / 2;
    auto units = [scale](float pixels, float band) { return std::max(0.f, pixels - band) / scale; };
    return {units(px.left, bandX), units(px.top, bandY), units(px.right, bandX), units(px.bottom, bandY)};
}

Widget* Engine::HitTestAt(Vec2 p) {
    if (Widget* w = HitTest(*overlay_, p)) return w;
    if (scene_) return HitTest(scene_->Root(), p);
    return nullptr;
}

void Engine::DispatchTouches() {
    modals_->RemoveClosed();
    input_.touches = std::move(pendingTouches_);
    pendingTouches_.clear();
    float dt = static_cast<float>(time_.unscaledDeltaTime);
    auto* scroll = scrollPath_.empty() ? nullptr : dynamic_cast<ScrollView*>(FindWidget(scrollPath_));
    Vec2 scrollBefore = scroll ? scroll->offset : Vec2{};
    bool moved = false;

    for (const Touch& t : input_.touches) {
        input_.pointer = t.position;
        // What a press or a release opens is the player's own: it goes on top of the dialog tapped.
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended) modals_->NotePlayerInput();
        if (t.phase == TouchPhase::Began) {
            input_.pointerDown = true;
            Widget* hit = HitTestAt(t.position);
            pressedPath_ = hit ? hit->Path() : "";
            scroll = EnclosingScrollView(hit);
            scrollPath_ = scroll ? scroll->Path() : "";
            scrollCaptured_ = false;
            pressStart_ = lastTouch_ = t.position;
            if (scroll) {
                scroll->velocity = {};  // a finger on a moving list stops it
                scrollBefore = scroll->offset;
                if (flingPath_ == scrollPath_) flingPath_.clear();
            }
            if (!editingPath_.empty() && editingPath_ != pressedPath_) {
                if (auto* field = dynamic_cast<NumberField*>(FindWidget(editingPath_))) field->EndEdit();
                editingPath_.clear();
            }
            if (hit && hit != scroll) hit->OnPress(t.position);
            continue;
        }
        Widget* pressed = pressedPath_.empty() ? nullptr : FindWidget(pressedPath_);
        Vec2 delta{t.position.x - lastTouch_.x, t.position.y - lastTouch_.y};
        lastTouch_ = t.position;
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            if (scrollCaptured_ && scroll) {
                scroll->DragBy(delta, 0);
                moved = true;
            } else if (pressed && pressed->TakesDrag()) {
                pressed->OnDrag(t.position, delta);
            } else if (scroll && scroll->VisibleInTree()) {
                float dx = t.position.x - pressStart_.x, dy = t.position.y - pressStart_.y;
                float along = (scroll->vertical ? std::abs(dy) : 0) + (scroll->horizontal ? std::abs(dx) : 0);
                if (along > kDragSlop) {
                    // The press turns into a drag of the list: nothing inside it gets the tap.
                    if (pressed && pressed != scroll) pressed->OnCancel();
                    scrollCaptured_ = true;
                    scroll->BeginDrag();
                    scroll->DragBy({dx, dy}, 0);
                    moved = true;
                }
            }
            continue;
        }
        // Ended or cancelled
        input_.pointerDown = false;
        if (scrollCaptured_ && scroll) {
            scroll->EndDrag();
            flingPath_ = scrollPath_;
        } else if (pressed && pressed != scroll) {
            Widget* hit = HitTestAt(t.position);
            bool over = t.phase == TouchPhase::Ended && hit == pressed && pressed->VisibleInTree();
            if (t.phase == TouchPhase::Ended) pressed->OnRelease(t.position, over);
            else pressed->OnCancel();
            // What the release asked of the engine (the widget may be gone now).
            if (Widget* still = FindWidget(pressedPath_)) {
                if (auto* d = dynamic_cast<Dropdown*>(still); d && d->wantsList) modals_->OpenChoices(*d);
                if (auto* n = dynamic_cast<NumberField*>(still); n && n->editing) editingPath_ = pressedPath_;
            }
        } else if (scroll && !scrollCaptured_ && flingPath_ != scrollPath_) {
            scroll->velocity = {};
        }
        pressedPath_.clear();
        scrollPath_.clear();
        scrollCaptured_ = false;
    }

    // The speed of the drag this frame carries on as momentum when the finger lifts.
    if (scroll && scrollCaptured_) {
        if (moved && dt > 0)
            scroll->velocity = {(scroll->offset.x - scrollBefore.x) / dt, (scroll->offset.y - scrollBefore.y) / dt};
        else if (!moved)
            scroll->velocity = {};
    }

    if (!editingPath_.empty() && !input_.typed.empty()) {
        if (auto* field = dynamic_cast<NumberField*>(FindWidget(editingPath_))) {
            field->Type(input_.typed);
            if (!field->editing) editingPath_.clear();
        } else {
            editingPath_.clear();
        }
    }
    input_.typed.clear();

    if (input_.backPressed) modals_->NotePlayerInput();
    if (input_.backPressed && modals_->HandleBack()) input_.backPressed = false;  // the dialog took it
}

void Engine::DrawUi() {
    modals_->RemoveClosed();
    // A flicked list keeps moving on real time.
    if (!flingPath_.empty()) {
        auto* s = dynamic_cast<ScrollView*>(FindWidget(flingPath_));
        if (!s || !s->Tick(time_.unscaledDeltaTime)) flingPath_.clear();
    }
    if (!scene_) return;
    Vec2 canvas = CanvasSize();
    scene_->Root().size = canvas;
    overlay_->size = canvas;
    Vec2 screen = ScreenSize();
    LayoutPass::PixelsPerUnit() = std::min(screen.x / canvas.x, screen.y / canvas.y);
    LayoutPass::PulseStep() = static_cast<int64_t>(time_.unscaledTime * LayoutPass::kPulseStepsPerSecond);
    if (!backend_ || !backend_->DrawsFrames()) return;
    bool scene = LayoutPass::Run(scene_->Root());
    bool over = LayoutPass::Run(*overlay_);
    bool dirty = LayoutPass::TakeRedraw(scene_->Root()) | LayoutPass::TakeRedraw(*overlay_) | scene | over;
    const double dt = time_.unscaledDeltaTime;
    sinceTouch_ = input_.touches.empty() ? sinceTouch_ + dt : 0;
    sinceDrawn_ += dt;
    changeStreak_ = dirty ? changeStreak_ + 1 : 0;
    if (dirty) ++changedFrames_;
    // Something moves: a finger, or changes frame after frame (an animation, a flick).
    const bool moving = sinceTouch_ < 0.5 || changeStreak_ >= 3 || redrawRequested_;
    idleFrames_ = moving ? 0 : idleFrames_ + 1;
    if (!dirty && !heldBack_ && !redrawRequested_ && input_.touches.empty()) return;
    // A lone change while nothing moves waits to be drawn with the next ones: each drawn
    // frame costs the whole window's presenting, however small the change. (The damage keeps
    // adding up on the roots meanwhile.)
    if (!moving && sinceDrawn_ < 1.0 / kQuietDrawsPerSecond) {
        heldBack_ = true;
        return;
    }
    heldBack_ = false;
    redrawRequested_ = false;
    sinceDrawn_ = 0;
    ++drawnFrames_;
    backend_->Present(scene_->Root(), *overlay_);
}

}  // namespace engine
