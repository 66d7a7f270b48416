/*
 * Builds a screen's root panel and manages the objects it owns. Adopt sets the back pointer and
 * stores the object before it tells the engine, so OnAdded finds both in place.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/engine_ui.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)), root_(std::make_unique<Panel>(name_)) {
    // The canvas follows the screen's shape; the builder may read it.
    root_->size = Engine::Exists() ? Engine::Current().CanvasSize() : Vec2{kCanvasWidth, kCanvasHeight};
    root_->anchor = root_->pivot = {0, 0};
    root_->color = Color::Rgb(22, 24, 31);
    root_->radius = 0;
}

// Defined here because unique_ptr needs the complete Panel to delete it, and the header only
// declares it.
Scene::~Scene() = default;

void Scene::Adopt(std::unique_ptr<Behaviour> obj) {
    Behaviour* raw = obj.get();
    raw->scene_ = this;
    objects_.push_back(std::move(obj));
    Engine::Current().OnAdded(raw);
}

std::unique_ptr<Behaviour> Scene::Release(Behaviour* obj) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [obj](const std::unique_ptr<Behaviour>& o) { return o.get() == obj; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<Behaviour> out = std::move(*it);
    objects_.erase(it);
    return out;
}

// An object that is not in the list yields a null pointer, whose reset does nothing.
void Scene::Erase(Behaviour* obj) { Release(obj).reset(); }

}  // namespace engine
