#pragma once
#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

// Moving a colony, as the settings panel shows it: "Export colony" and "Import colony", the
// line that says how the last one went, and the question before an import replaces the colony.
class ColonyMoveView : public engine::Behaviour {
public:
    // The settings panel's rows of the move, added to its window.
    // Its rows at the end of the settings panel's list; `dialog` is the panel it belongs to.
    void AddSettingsRows(engine::Widget& window, engine::Panel* dialog);
    engine::Button* exportBt = nullptr;
    engine::Button* importBt = nullptr;
    engine::Text* resultText = nullptr;
    engine::Panel* importDialog = nullptr;  // open while the mover asks

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    void OpenQuestion();
    void ShowOutcome();
    engine::Connection moverChanged_;
    bool dirty_ = true;
    engine::Widget* canvas_ = nullptr;  // the settings dialog the rows are in
    unsigned shownRevision_ = 0;
};
