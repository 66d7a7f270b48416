/*
 * Builds the page as a child of `root`, a filling panel holding a caption and a close button, and
 * returns pointers to the three. A click only runs `onClose`: taking the page down is left to the
 * caller.
 */
#include "platform/services/ad_page.h"

#include <utility>

#include "platform/engine_ui.h"

namespace engine {

AdPage BuildAdPage(Panel& root, const std::string& name, const std::string& title, const AdPageLook& look,
                   std::function<void()> onClose) {
    AdPage page;
    page.panel = root.Add<Panel>(name);
    page.panel->anchor = page.panel->pivot = {0, 0};
    page.panel->Fill();
    page.panel->color = look.background;
    page.panel->radius = 0;
    page.panel->raycastTarget = true;
    page.caption = page.panel->Add<Text>("title", title);
    page.caption->anchor = page.caption->pivot = {0.5f, look.captionY};
    page.caption->size = {900, 260};
    page.caption->fontSize = look.captionSize;
    page.caption->bold = true;
    page.caption->color = look.caption;
    page.close = page.panel->Add<Button>("close");
    page.close->anchor = page.close->pivot = {1, 0};
    // Anchor and pivot are both the top right corner, so this is 30 units in from each edge.
    page.close->pos = {-30, 30};
    page.close->size = {120, 120};
    page.close->color = Color::Rgb(54, 60, 77);
    // Half the button's 120 units, which makes it a circle.
    page.close->radius = 60;
    Image* x = page.close->Add<Image>("icon", "emoji:✖️");
    x->size = {64, 64};
    page.close->picture = x;
    page.close->onClick.AddListener(std::move(onClose));
    return page;
}

}  // namespace engine
