// The colony screen. Its managers and panels are assembled here.
#include "app/screens.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/settings_manager.h"
#include "ui/sound_factory.h"
#include "ui/ui_kit.h"

using namespace engine;
using namespace UiKit;

namespace {

class MainSceneTexts : public Behaviour {
public:
    Text* title = nullptr;
    void Update() override {
        if (title && LocalizationManager::instance && LocalizationManager::instance->isReady) title->text = Loc("colony");
    }
};

void Build(Scene& s) {
    AddSaveLoadObjects(s);
    s.Add<LocalizationManager>();
    s.Add<SoundFactory>();
    s.Add<AudioController>();
    auto* settings = s.Add<SettingsManager>();
    Panel& root = s.Root();
    auto* texts = s.Add<MainSceneTexts>();
    Panel* top = MakePanel(root, "top", 20, 20, 1040, 140, Palette::panel);
    texts->title = MakeText(*top, "title", "", 40, 20, 700, 100, 56, Palette::text, Text::Align::Left);
    Button* gear = MakeButton(*top, "settingsBt", "", 920, 20, 100, 100, Palette::panelLight, "emoji:⚙️");
    gear->onClick.AddListener([settings] { settings->OnSettingsBtClick(); });
    settings->BuildPanel(root);
}

}  // namespace

void RegisterMainScene(Engine& engine) { engine.RegisterScene("MainScene", Build); }
