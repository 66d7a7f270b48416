#pragma once
#include "platform/behaviour.h"
#include "platform/widgets.h"

class LoadSceneController;
class LoadScreen;

// The title screen (picture, name, the tap that opens the colony, "New game" with its
// confirmation) and the loading screen with its advice. Reads StartupManager,
// LoadSceneController and LoadScreen; calls their commands.
class TitleView : public engine::Behaviour {
public:
    engine::Panel* titleScreen = nullptr;
    engine::Image* titlePicture = nullptr;
    engine::Text* tapHint = nullptr;
    engine::Button* newGameBt = nullptr;

    void Awake() override;
    void Update() override;

private:
    void OpenNewGameDialog();
    engine::Panel* newGameDialog_ = nullptr;
};

// A loading screen named `name` on the screen's root: "Loading..." and an advice
// (LoadScreen chooses it while the screen shows).
class LoadingView : public engine::Behaviour {
public:
    engine::Panel* loadingScreen = nullptr;
    engine::Text* adviceText = nullptr;
    // Builds the screen; shown from the start when `shown`.
    void Build(const std::string& name, bool shown);
    void Start() override;
    void Update() override;

private:
    LoadSceneController* controller_ = nullptr;
    LoadScreen* advice_ = nullptr;
};

// The save notice line over every screen (SaveNotice says what and when).
class SaveNoticeView : public engine::Behaviour {
public:
    engine::Panel* panel = nullptr;
    engine::Text* label = nullptr;
    void Update() override;
    unsigned themeRevision = 0;  // the look it was built in
    // Once per run: the view lives as long as the engine.
    static void Attach(engine::Engine& engine);
};
