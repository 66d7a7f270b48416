#pragma once
#include <vector>

#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

// The look the player chose: the colour-blind palette and the UI scale. The theme takes them
// from the settings file before a screen's views take their sizes; a change in the settings
// panel applies them and builds the screen again (through the save's own way out and back),
// with the panel open again over it.
class AccessView : public engine::Behaviour {
public:
    // Reads the settings file of the engine's data folder and applies its look to the theme
    // (the defaults when there is none or it cannot be read).
    static void FollowSettingsFile(engine::Engine& engine);
    // The accessibility and moving-a-colony objects of the colony screen.
    static void AddTo(engine::Scene& scene);

    // The settings panel's rows of the look, added to its window.
    // Its rows at the end of the settings panel's list; `dialog` is the panel it belongs to.
    void AddSettingsRows(engine::Widget& window, engine::Panel* dialog);
    engine::Button* colourBlindBt = nullptr;
    std::vector<engine::Button*> scaleBts;  // one per offered scale

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void OnLookChanged();
    void ShowRows();
    engine::Connection lookChanged_;
    engine::Widget* canvas_ = nullptr;  // the settings dialog the rows are in
    bool rebuilding_ = false;           // the screen is on its way out to be built again
};
