#pragma once
#include <array>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The class dialog: the three class panels (a taken one dimmed), the accept button with the price.
class ClassChooserView : public engine::Behaviour {
public:
    engine::Panel* root = nullptr;
    std::array<engine::Button*, 3> panels{};
    engine::Button* acceptBt = nullptr;
    engine::Text* message = nullptr;

    void Update() override;

private:
    void Open();
};
