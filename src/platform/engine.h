#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/behaviour.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/routine_scheduler.h"
#include "platform/scene.h"
#include "platform/storage.h"
#include "platform/time_state.h"
#include "platform/wall_clock.h"

namespace engine {

// The widgets are the views' (platform/engine_ui.h completes these): rule code sees the
// engine's objects, time, services, random streams and storage, and cannot build or reach a widget.
class Panel;
class Widget;
class ModalStack;

// The small engine the game is written against: screens and their objects,
// time, routines, input, widgets, storage, device and outside services.
// Exactly one exists at a time; tests make their own, so every test starts clean.
class Engine {
public:
    struct Config {
        std::string dataPath = ".";
        std::string assetsPath = COLONY_SOURCE_ASSETS;
        uint64_t seed = 0x5eed;
    };
    explicit Engine(Config config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    // Makes `engine` (or none) the current one until the scope ends, then the one before
    // comes back: a side world (a battle simulated without a screen) is made, stepped and
    // destroyed inside a frame of the main engine, on the same thread. Both sides forget
    // their cached instances at each swap, so no look-up answers with the other's object.
    class Scope {
    public:
        explicit Scope(Engine* engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Engine* previous_;
    };

    // ---- frame ----
    // One frame: input, fixed steps, Start/Update, routines, deferred changes, drawing.
    void RunFrame(double realDeltaSeconds);
    // Runs frames of `step` real seconds until `seconds` have passed (headless use).
    void Advance(double seconds, double step = 1.0 / 60.0);

    // ---- screens ----
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (const auto& [name, builder] : builders_) names.push_back(name);
        return names;
    }
    // Both are applied between frames; the asynchronous one completes on a later frame.
    // The last request wins: one still waiting is dropped and its operation cancelled. A request
    // naming no registered screen is refused at once (logged, its operation cancelled) and drops
    // nothing.
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene* ActiveScene() { return scene_.get(); }
    std::string ActiveSceneName() const { return scene_ ? scene_->Name() : ""; }

    // ---- objects ----
    // Keeps an object of the current screen across screen changes.
    void DontDestroyOnLoad(Behaviour* obj);
    template <typename T, typename... Args>
    T* AddPersistent(Args&&... args) {
        auto obj = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = obj.get();
        raw->persistent_ = true;
        persistent_.push_back(std::move(obj));
        OnAdded(raw);
        return raw;
    }
    void Destroy(Behaviour* obj);

    template <typename T>
    T* FindObjectOfType() {
        T* found = nullptr;
        ForEachObject([&](Behaviour* b) {
            if (!found && !b->IsDestroyed()) found = dynamic_cast<T*>(b);
        });
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        ForEachObject([&](Behaviour* b) {
            if (!b->IsDestroyed())
                if (T* t = dynamic_cast<T*>(b)) out.push_back(t);
        });
        return out;
    }
    std::vector<Behaviour*> FindObjectsWithTag(const std::string& tag);
    Behaviour* FindObjectByTypeName(const std::string& typeName);
    // The shared instance of a manager class on the current screen (or kept), cached;
    // null when there is none, and callers skip it. A miss is remembered too, until an
    // object joins or the screen changes; a hit until its object goes. T may also be an
    // interface that a manager implements beside Behaviour (a lower layer's view of it).
    template <typename T>
    T* Instance() {
        static InstanceSlot slot;
        if (slot.stamp != 0 && (slot.obj ? slot.stamp > hitStamp_ : slot.stamp > missStamp_))
            return static_cast<T*>(slot.typed);
        T* found = FindObjectOfType<T>();
        slot.obj = dynamic_cast<Behaviour*>(found);
        slot.typed = found;
        slot.stamp = NextStamp();
        if (slot.obj) slot.obj->cachedAsInstance_ = true;
        return found;
    }

    // ---- time ----
    const TimeState& Time() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    float TimeScale() const { return time_.timeScale; }
    RoutineScheduler& Routines() { return routines_; }

    // ---- input and widgets (the widgets' side: include platform/engine_ui.h) ----
    InputState& Input() { return input_; }
    // Injects a touch at a canvas point (the backends and the automation runner use it).
    void PushTouch(Touch touch);
    bool IsPointerOverUI();
    Widget* HitTestAt(Vec2 canvasPoint);
    Panel& Overlay() { return *overlay_; }
    // Dialogs above the screen (cleared when the screen changes).
    ModalStack& Modals() { return *modals_; }
    // Finds a widget by "Screen/a/b" (the active screen) or "Overlay/a/b".
    Widget* FindWidget(const std::string& path);
    // Window pixels <-> canvas units (the canvas is fitted to the window and centred).
    Vec2 ScreenToCanvas(Vec2 pixels) const;
    Vec2 ScreenSize() const;
    // The canvas: 1080 units wide, as tall as the screen's shape allows (16:9 to 21:9).
    Vec2 CanvasSize() const;
    // The margins the system keeps for itself (notch, rounded corners), canvas units.
    Insets SafeInsets() const;
    // Frames actually drawn (the others had nothing new to show, or held a lone change back).
    int64_t DrawnFrames() const { return drawnFrames_; }
    // Frames that changed the picture (drawn then or with the next drawn frame).
    int64_t ChangedFrames() const { return changedFrames_; }
    // Frames in a row with nothing moving: no finger, no animation (the window slows its pace after a while).
    int64_t IdleFrames() const { return idleFrames_; }
    // While nothing moves, lone changes (a clock's second, a bar's next pixel, a slow pulse)
    // are drawn together, at most this many times a second.
    static constexpr double kQuietDrawsPerSecond = 2;
    // Draw the next frame even when nothing seems changed (a new window size, say).
    void RequestRedraw() { redrawRequested_ = true; }

    // ---- device, storage, clocks, services ----
    Random& Rand() { return random_; }  // the rules' stream: only rules draw from it
    Random& CosmeticRand() { return cosmeticRandom_; }  // effects, texts and other non-rule choices
    Storage& Files() { return storage_; }
    Device& GetDevice() { return device_; }
    WallClock& Clock() { return *wallClock_; }
    void SetWallClock(std::unique_ptr<WallClock> clock) { wallClock_ = std::move(clock); }
    void SetBackend(Backend* backend) { backend_ = backend; }
    Backend* GetBackend() { return backend_; }
    AudioOut& Audio() { return backend_ ? backend_->Audio() : silentAudio_; }

    template <typename T>
    void SetService(std::shared_ptr<T> service) {
        services_[typeid(T)] = std::static_pointer_cast<void>(service);
    }
    template <typename T>
    T* Service() {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // ---- application ----
    void SetPaused(bool paused);  // background (true) and foreground (false)
    bool IsPaused() const { return paused_; }
    void Quit();
    bool QuitRequested() const { return quit_; }

    // internal: called when an object joins a screen or the kept list
    void OnAdded(Behaviour* obj);

private:
    struct InstanceSlot {
        Behaviour* obj = nullptr;
        void* typed = nullptr;  // obj as the class asked for
        uint64_t stamp = 0;     // when it was filled; 0: never
    };
    // Stamps grow across every engine of the process, so a slot filled under an
    // earlier engine (tests make many) is never taken for a current one.
    static uint64_t NextStamp();

    template <typename F>
    void ForEachObject(F&& f) {
        if (scene_)
            for (size_t i = 0; i < scene_->objects_.size(); ++i) f(scene_->objects_[i].get());
        for (size_t i = 0; i < persistent_.size(); ++i) f(persistent_[i].get());
    }
    // Calls f for every object not yet destroyed, without a copy of the lists. Objects
    // that join during the pass wait for the next one; an object kept across screens
    // during a pass moves to the kept list after it, so no one is skipped or seen twice.
    template <typename F>
    void ForEachLive(F&& f) {
        ++passDepth_;
        Scene* scene = scene_.get();
        const size_t sceneCount = scene ? scene->objects_.size() : 0;
        const size_t keptCount = persistent_.size();
        for (size_t i = 0; i < sceneCount && i < scene->objects_.size(); ++i) {
            Behaviour* b = scene->objects_[i].get();
            if (!b->IsDestroyed()) f(b);
        }
        for (size_t i = 0; i < keptCount && i < persistent_.size(); ++i) {
            Behaviour* b = persistent_[i].get();
            if (!b->IsDestroyed()) f(b);
        }
        if (--passDepth_ == 0) ApplyKeeps();
    }
    void ApplyKeeps();
    void RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op, int64_t applyAtFrame);
    void ForgetInstances() { hitStamp_ = missStamp_ = NextStamp(); }
    void DispatchTouches();
    void DrawUi();
    void ApplyDestroys();
    void ApplySceneChange();
    bool SwitchScene(const std::string& name);

    Config config_;
    TimeState time_;
    RoutineScheduler routines_;
    Random random_;
    Random cosmeticRandom_;
    InputState input_;
    Storage storage_;
    Device device_;
    std::unique_ptr<WallClock> wallClock_;
    Backend* backend_ = nullptr;
    SilentAudio silentAudio_;
    std::map<std::type_index, std::shared_ptr<void>> services_;

    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<Behaviour>> persistent_;
    std::unique_ptr<Panel> overlay_;
    uint64_t hitStamp_ = 0;   // cached hits older than this are stale
    uint64_t missStamp_ = 0;  // cached misses older than this are stale
    int passDepth_ = 0;
    std::vector<Behaviour*> toKeep_;  // kept during a pass, moved after it
    std::vector<Behaviour*> toStart_;
    std::vector<Behaviour*> toDestroy_;

    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
        int64_t applyAtFrame = 0;
    };
    std::optional<PendingLoad> pendingLoad_;  // only the last request counts

    std::vector<Touch> pendingTouches_;
    std::string pressedPath_;
    // A drag: the scroll view around the pressed widget, taken over once the finger moves far enough.
    std::string scrollPath_;
    bool scrollCaptured_ = false;
    Vec2 pressStart_, lastTouch_;
    std::string flingPath_;    // a scroll view still moving after a flick
    std::string editingPath_;  // a number field that has the keyboard
    std::unique_ptr<ModalStack> modals_;
    int64_t drawnFrames_ = 0;
    int64_t changedFrames_ = 0;
    int64_t idleFrames_ = 0;
    int changeStreak_ = 0;                    // frames in a row that changed the picture
    double sinceTouch_ = 1e9, sinceDrawn_ = 1e9;  // real seconds
    bool heldBack_ = false;                   // a lone change waits for the next quiet drawing
    bool redrawRequested_ = true;
    bool paused_ = false;
    bool quit_ = false;
};

// Shortcuts for game code.
inline Engine& E() { return Engine::Current(); }
template <typename T>
T* Instance() {
    return Engine::Exists() ? Engine::Current().Instance<T>() : nullptr;
}

}  // namespace engine
