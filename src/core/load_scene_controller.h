#pragma once
#include <memory>

#include "platform/behaviour.h"
#include "platform/scene.h"

// The title screen: a tap starts loading the colony.
class LoadSceneController : public engine::Behaviour {
public:
    void OnTap();
    // The colony is loading: the loading screen shows.
    bool Loading() const { return loading_ != nullptr; }
    nlohmann::ordered_json Dump() const override;

private:
    std::shared_ptr<engine::AsyncOperation> loading_;
};
