#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.h"

namespace engine {

class Panel;

// One screen: its objects in creation order and its widget tree.
class Scene {
public:
    // The canvas is 1080 units wide; its height follows the screen from 1920 (16:9)
    // to 2520 (21:9): Engine::CanvasSize() gives it, Root().size holds it.
    static constexpr float kCanvasWidth = 1080;
    static constexpr float kCanvasHeight = 1920;  // the shortest canvas, which screens are designed for

    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    Panel& Root() { return *root_; }

    // Adds an object to the screen; Awake runs now, Start before its first frame.
    template <typename T, typename... Args>
    T* Add(Args&&... args) {
        auto obj = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = obj.get();
        Adopt(std::move(obj));
        return raw;
    }
    void Adopt(std::unique_ptr<Behaviour> obj);

    const std::vector<std::unique_ptr<Behaviour>>& Objects() const { return objects_; }

private:
    friend class Engine;
    std::unique_ptr<Behaviour> Release(Behaviour* obj);
    void Erase(Behaviour* obj);

    std::string name_;
    std::unique_ptr<Panel> root_;
    std::vector<std::unique_ptr<Behaviour>> objects_;
};

using SceneBuilder = std::function<void(Scene&)>;

// The state of an asynchronous screen load. A load that a later request replaced
// (or that names no screen) is cancelled: it never becomes done.
struct AsyncOperation {
    std::string sceneName;
    bool isDone = false;
    bool isCancelled = false;
    float progress = 0;
};

}  // namespace engine
