#pragma once
#include <string>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The colony level's and the training ground's top messages (a chest received, a new skill),
// shown for a few seconds at the top of the screen while no message manager takes them.
class TopMessageView : public engine::Behaviour {
public:
    static constexpr float kShowSeconds = 3.0f;  // real seconds a message stays
    static constexpr float kWidth = 900;

    engine::Panel* panel = nullptr;
    engine::Text* text = nullptr;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void Show(const std::string& message);
    unsigned levelRevision_ = 0, skillRevision_ = 0;
    double shownAt_ = -1;
};
