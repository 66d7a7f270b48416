/*
 * Turns the dots of LineRender into pictures, rebuilding them all when its revision changes and
 * leaving them alone otherwise.
 */
#include "app/views/line_render_view.h"

#include "battle/line_render.h"
#include "platform/engine.h"
#include "ui/ui_kit.h"

using namespace engine;

void LineRenderView::Update() {
    LineRender* line = LineRender::Instance();
    if (!line) return;
    if (!dotsRoot) {
        Widget* p = parent ? parent : (GetScene() ? &GetScene()->Root() : nullptr);
        if (!p) return;
        dotsRoot = p->Add<Widget>("dots");
        dotsRoot->ignoreLayout = true;
        dotsRoot->anchor = dotsRoot->pivot = {0, 0};
        dotsRoot->Fill();
        // One less than the current revision, so the comparison below differs and the first fill
        // runs even when the revision is still 0.
        shown_ = line->revision - 1;
    }
    if (shown_ == line->revision) return;
    shown_ = line->revision;
    dotsRoot->ClearChildren();
    for (size_t i = 0; i < line->dots.size(); ++i) {
        const LineRender::Dot& d = line->dots[i];
        Image* img = UiKit::MakeImage(*dotsRoot, "dot" + std::to_string(i), d.sprite, 0, 0, d.size, d.size);
        img->anchor = {0, 0};
        // Puts the dot's middle, not its corner, on d.pos.
        img->pivot = {0.5f, 0.5f};
        img->pos = d.pos;
    }
}
