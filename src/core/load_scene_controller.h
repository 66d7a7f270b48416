#pragma once
#include <memory>

#include "platform/behaviour.h"
#include "platform/scene.h"
#include "platform/widgets.h"

// The title screen: a tap starts loading the colony.
class LoadSceneController : public engine::Behaviour {
public:
    engine::Panel* titleScreen = nullptr;
    engine::Image* titlePicture = nullptr;
    engine::Panel* loadingPanel = nullptr;  // shown while "MainScene" loads

    void Start() override;
    void Update() override;
    void OnTap();
    nlohmann::ordered_json Dump() const override;

private:
    std::shared_ptr<engine::AsyncOperation> loading_;
};
