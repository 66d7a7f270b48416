/*
 * Runs the game's frame loop and owns its screens and objects. RunFrame polls the backend, moves
 * the clocks, starts new objects, then runs fixed steps, Update and routines, and only after these
 * applies what was requested meanwhile. Destroy and the scene loads therefore just mark and queue;
 * ApplyDestroys and ApplySceneChange do the freeing near the end of the frame, so the raw pointers
 * in the queues hold until then. Look-ups cached by Instance are checked against stamps from one
 * counter shared by the whole process.
 */
#include "platform/engine_ui.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
uint64_t g_stamp = 0;

DateTime DefaultVirtualStart() {
    // A fixed moment, so headless runs are the same on every machine.
    return DateTime::FromUnixMs(1767268800000LL, DateTime::Kind::Local, 0);  // 2026-01-01 12:00
}
}  // namespace

Engine::Engine(Config config)
    : config_(config),
      routines_(time_),
      random_(config.seed),
      cosmeticRandom_(config.seed ^ 0x9e3779b97f4a7c15ULL),
      storage_(config.dataPath, config.assetsPath),
      wallClock_(std::make_unique<VirtualWallClock>(DefaultVirtualStart())),
      overlay_(std::make_unique<Panel>("Overlay")) {
    assert(!g_current && "only one engine at a time");
    g_current = this;
    // Instance slots are static and outlive an engine; a fresh stamp makes those filled under an
    // earlier one stale.
    ForgetInstances();
    overlay_->size = {Scene::kCanvasWidth, Scene::kCanvasHeight};
    overlay_->anchor = overlay_->pivot = {0, 0};
    overlay_->color = {0, 0, 0, 0};
    overlay_->radius = 0;
    Widget* modalLayer = overlay_->Add<Widget>("modals");
    modalLayer->Fill();
    modals_ = std::make_unique<ModalStack>(*modalLayer, &time_.frameCount);
}

Engine::~Engine() {
    // Routines stop first, then OnDestroy runs while the objects still exist and Current() still
    // answers; g_current is cleared last for the same reason.
    routines_.StopEverything();
    ForEachLive([](Behaviour* b) { b->OnDestroy(); });
    scene_.reset();
    persistent_.clear();
    g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine");
    return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

Engine::Scope::Scope(Engine* engine) : previous_(g_current) {
    g_current = engine;
    // A null engine is allowed and leaves none current until the scope ends.
    if (engine) engine->ForgetInstances();
}

Engine::Scope::~Scope() {
    g_current = previous_;
    if (previous_) previous_->ForgetInstances();
}

// Increments before returning, so 0 is never handed out and can mean a slot that was never filled.
uint64_t Engine::NextStamp() { return ++g_stamp; }

void Engine::OnAdded(Behaviour* obj) {
    missStamp_ = NextStamp();  // a screen that lacked this kind may have one now
    // Queued before Awake, so objects that Awake itself adds are started after this one.
    toStart_.push_back(obj);
    obj->Awake();
}

// ---- frame ----

void Engine::RunFrame(double realDt) {
    if (realDt < 0) realDt = 0;
    // Only a virtual clock needs pushing. This comes before the pause check, so its time passes in
    // the background too, while time_ stands still.
    if (auto* clock = dynamic_cast<VirtualWallClock*>(wallClock_.get())) clock->Run(realDt);

    // 1. the platform's events first: a frame that begins or ends in the background runs nothing.
    // There the game's clocks stand still, so the catch-up on coming back (read from the
    // wall clock) alone accounts for the time away.
    const bool wasPaused = paused_;
    if (backend_) backend_->PollEvents(*this);
    if (wasPaused || paused_) return;

    time_.frameCount += 1;
    time_.unscaledDeltaTime = realDt;
    time_.unscaledTime += realDt;
    // The cap comes before the scale: after a long hitch unscaledTime gains the whole delay, but
    // game time at most kMaximumDeltaTime times the scale.
    double scaled = std::min(realDt, TimeState::kMaximumDeltaTime) * time_.timeScale;
    time_.deltaTime = scaled;
    time_.time += scaled;
    Audio().Update(time_.unscaledTime);

    // 1b. touches
    DispatchTouches();

    // 2. Start for objects that joined since the last frame
    while (!toStart_.empty()) {
        std::vector<Behaviour*> batch;
        // Start may add objects; they land in the emptied list and the outer loop starts them in
        // this same frame.
        batch.swap(toStart_);
        for (Behaviour* b : batch) {
            if (b->IsDestroyed() || b->started_) continue;
            b->started_ = true;
            b->Start();
        }
    }

    // 3. fixed steps for the scaled time that passed
    time_.fixedAccumulator += scaled;
    int steps = 0;
    // Enough steps for the longest capped frame at scale 1; a higher time scale can ask for more.
    const int maxSteps = static_cast<int>(std::ceil(TimeState::kMaximumDeltaTime / TimeState::kFixedDeltaTime));
    // The small margin keeps rounding in the accumulator from putting off a step that is due.
    while (time_.fixedAccumulator >= TimeState::kFixedDeltaTime - 1e-9 && steps < maxSteps) {
        time_.fixedAccumulator -= TimeState::kFixedDeltaTime;
        time_.fixedTime += TimeState::kFixedDeltaTime;
        time_.inFixedStep = true;
        // FixedUpdate and fixed-step routines read the fixed step as deltaTime; Update needs the
        // frame's own value back.
        double saved = time_.deltaTime;
        time_.deltaTime = TimeState::kFixedDeltaTime;
        ForEachLive([](Behaviour* b) {
            if (b->enabled && b->started_) b->FixedUpdate();
        });
        routines_.ResumeFixedStep();
        time_.deltaTime = saved;
        time_.inFixedStep = false;
        ++steps;
    }
    // At the limit, a backlog is cut to one step, so slow frames cannot pile up ever more work.
    if (steps == maxSteps) time_.fixedAccumulator = std::min(time_.fixedAccumulator, TimeState::kFixedDeltaTime);

    // 4. Update
    ForEachLive([](Behaviour* b) {
        if (b->enabled && b->started_ && !b->IsDestroyed()) b->Update();
    });

    // 5. routines
    routines_.ResumeFrame();
    // Cleared once Update and the routines have had their chance to read it, so one press does not
    // act on two frames.
    input_.backPressed = false;

    // 6. changes requested during the frame
    ApplyDestroys();
    // Must follow ApplyDestroys: SwitchScene skips objects already marked, so those queued by now
    // get their OnDestroy there.
    ApplySceneChange();

    // 7. drawing, when something drawn changed
    DrawUi();
}

void Engine::Advance(double seconds, double step) {
    double left = seconds;
    while (left > 1e-9 && !quit_) {
        // The last frame is cut short: 0.04 s at 1/60 gives two full frames and one of about
        // 0.0067 s. The step must be above zero or the loop never ends.
        double dt = std::min(step, left);
        RunFrame(dt);
        left -= dt;
    }
}

// ---- screens ----

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Engine::LoadScene(const std::string& name) {
    // Frame 0 is already past, so the change is applied at the end of the current frame.
    RequestLoad(name, std::make_shared<AsyncOperation>(AsyncOperation{name}), 0);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>(AsyncOperation{name});
    // Asked for during frame 10, it reports progress 0.5 at the end of that frame and loads at the
    // end of frame 11.
    RequestLoad(name, op, time_.frameCount + 1);
    return op;
}

void Engine::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op, int64_t applyAtFrame) {
    // A screen that does not exist is refused at once: a valid request still waiting stands.
    if (!HasScene(name)) {
        Log::Error("Engine: no screen named \"" + name + "\"; the request is refused" +
                   (pendingLoad_ ? ", \"" + pendingLoad_->name + "\" still loads" : std::string()));
        op->isCancelled = true;
        return;
    }
    if (pendingLoad_) {
        Log::Info("Engine: loading \"" + pendingLoad_->name + "\" gives way to \"" + name + "\"");
        pendingLoad_->op->isCancelled = true;
    }
    pendingLoad_ = PendingLoad{name, std::move(op), applyAtFrame};
}

void Engine::ApplySceneChange() {
    if (!pendingLoad_) return;
    if (pendingLoad_->applyAtFrame > time_.frameCount) {
        pendingLoad_->op->progress = 0.5f;
        return;
    }
    PendingLoad load = std::move(*pendingLoad_);
    // Emptied before the switch; otherwise a request made by the builder would cancel this load,
    // and a later reset would wipe that request.
    pendingLoad_.reset();
    // A builder may ask for another screen; that request waits for the next frame.
    if (!SwitchScene(load.name)) {
        load.op->isCancelled = true;
        return;
    }
    // Set after the builder has run, so whoever waits on the operation finds the screen built.
    load.op->progress = 1;
    load.op->isDone = true;
}

bool Engine::SwitchScene(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("Engine: no screen named \"" + name + "\"");
        return false;
    }
    if (scene_) {
        for (auto& obj : scene_->objects_) {
            if (obj->IsDestroyed()) continue;
            // Only marked here: the memory goes with scene_.reset(), so an OnDestroy can still
            // touch its neighbours on the screen.
            obj->destroyed_ = true;
            routines_.StopAll(obj.get());
            obj->OnDestroy();
        }
        // Both queues hold raw pointers; those into the old screen must go before it is freed,
        // while entries of kept objects stay.
        toStart_.erase(std::remove_if(toStart_.begin(), toStart_.end(),
                                      [this](Behaviour* b) { return b->GetScene() == scene_.get(); }),
                       toStart_.end());
        toDestroy_.erase(std::remove_if(toDestroy_.begin(), toDestroy_.end(),
                                        [this](Behaviour* b) { return b->GetScene() == scene_.get(); }),
                         toDestroy_.end());
    }
    // Cached instances may point into the screen about to be freed.
    ForgetInstances();
    pressedPath_.clear();
    modals_->Clear();
    scene_.reset();
    scene_ = std::make_unique<Scene>(name);
    redrawRequested_ = true;  // a new screen shows at once
    Log::Info("Engine: screen \"" + name + "\" loaded");
    // scene_ is already the new screen, so look-ups made by the builder search it.
    it->second(*scene_);
    return true;
}

// ---- objects ----

void Engine::DontDestroyOnLoad(Behaviour* obj) {
    if (!obj || obj->persistent_ || !obj->scene_) return;
    if (passDepth_ > 0) {
        // The screen's list is being walked: move it once the walk is over.
        if (std::find(toKeep_.begin(), toKeep_.end(), obj) == toKeep_.end()) toKeep_.push_back(obj);
        return;
    }
    // Ownership passes from the screen's list to persistent_, so the next switch does not free the
    // object.
    std::unique_ptr<Behaviour> owned = obj->scene_->Release(obj);
    if (!owned) return;
    obj->scene_ = nullptr;
    obj->persistent_ = true;
    persistent_.push_back(std::move(owned));
}

void Engine::ApplyKeeps() {
    std::vector<Behaviour*> batch;
    // Called when the outermost pass has ended; passDepth_ is 0, so DontDestroyOnLoad now moves
    // each object instead of queueing it again.
    batch.swap(toKeep_);
    for (Behaviour* obj : batch) DontDestroyOnLoad(obj);
}

void Engine::Destroy(Behaviour* obj) {
    if (!obj || obj->destroyed_) return;
    obj->destroyed_ = true;
    routines_.StopAll(obj);
    // Hits go stale only when an object handed out by Instance dies; destroying ordinary objects
    // leaves the cache useful.
    if (obj->cachedAsInstance_) hitStamp_ = NextStamp();
    toDestroy_.push_back(obj);
}

void Engine::ApplyDestroys() {
    while (!toDestroy_.empty()) {
        std::vector<Behaviour*> batch;
        // OnDestroy may destroy further objects; they join the emptied list and are handled by the
        // next turn of the loop.
        batch.swap(toDestroy_);
        for (Behaviour* obj : batch) {
            obj->OnDestroy();
            // An object can be destroyed before its Start; its entry must not outlive it.
            toStart_.erase(std::remove(toStart_.begin(), toStart_.end(), obj), toStart_.end());
            if (obj->persistent_) {
                persistent_.erase(std::remove_if(persistent_.begin(), persistent_.end(),
                                                 [obj](const std::unique_ptr<Behaviour>& o) { return o.get() == obj; }),
                                  persistent_.end());
            } else if (obj->scene_) {
                obj->scene_->Erase(obj);
            }
        }
    }
}

std::vector<Behaviour*> Engine::FindObjectsWithTag(const std::string& tag) {
    std::vector<Behaviour*> out;
    ForEachObject([&](Behaviour* b) {
        if (!b->IsDestroyed() && b->tag == tag) out.push_back(b);
    });
    return out;
}

Behaviour* Engine::FindObjectByTypeName(const std::string& typeName) {
    Behaviour* found = nullptr;
    ForEachObject([&](Behaviour* b) {
        // The first match wins, and the screen's objects are searched before the kept ones.
        if (!found && !b->IsDestroyed() && b->TypeName() == typeName) found = b;
    });
    return found;
}

// ---- input and widgets ----

void Engine::PushTouch(Touch touch) { pendingTouches_.push_back(touch); }

bool Engine::IsPointerOverUI() {
    Widget* w = HitTestAt(input_.pointer);
    // The screen's bare root does not count as UI. Without a screen, any widget hit counts.
    return w && w != (scene_ ? &scene_->Root() : nullptr);
}

Widget* Engine::FindWidget(const std::string& path) {
    auto slash = path.find('/');
    // "Overlay/modals" splits into "Overlay" and "modals"; a path without a slash is all head and
    // gives the root itself.
    std::string head = path.substr(0, slash);
    std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    Widget* root = nullptr;
    if (head == "Overlay") root = overlay_.get();
    else if (scene_ && head == scene_->Name()) root = &scene_->Root();
    if (!root) return nullptr;
    return rest.empty() ? root : root->Find(rest);
}

// ---- application ----

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Set before the callbacks, so IsPaused already gives the new state inside them.
    paused_ = paused;
    Log::Info(paused ? "Engine: app went to the background" : "Engine: app came back");
    ForEachLive([paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void Engine::Quit() {
    if (quit_) return;
    // Only a flag: the frame under way finishes, and Advance stops before the next. Repeated calls
    // do not notify again.
    quit_ = true;
    ForEachLive([](Behaviour* b) { b->OnApplicationQuit(); });
}

}  // namespace engine
