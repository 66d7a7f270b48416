#pragma once
#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

class DialogController;

// The character dialog window: the speaker's portrait beside the text as it is typed, and the
// hint to tap once it is all there. The whole window answers a tap (hurry, then go on); the
// back key leaves the talk. A dialog on the modal stack, one line a window.
class DialogView : public engine::Behaviour {
public:
    static constexpr float kWindowWidth = 940;
    static constexpr float kPortrait = 200;
    static constexpr int kTextRows = 5;  // the text's box holds this many rows, so the window keeps its size

    engine::Panel* dialog = nullptr;  // "characterDialog" while open
    engine::Image* charImage = nullptr;
    engine::Text* dialogText = nullptr;
    engine::Text* tapText = nullptr;
    engine::Button* tapBt = nullptr;

    void Start() override;
    void Update() override;

private:
    void Sync();
    void Open(DialogController& window);
    engine::Connection manager_, window_;
    const DialogController* shownFor_ = nullptr;
    bool dirty_ = true;
};
