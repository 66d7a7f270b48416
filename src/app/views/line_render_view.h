#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

// Draws the LineRender's dots as pictures under `parent` (the screen's root unless set),
// in the parent's coordinates.
class LineRenderView : public engine::Behaviour {
public:
    engine::Widget* parent = nullptr;
    engine::Widget* dotsRoot = nullptr;
    void Update() override;

private:
    unsigned shown_ = 0;
};
