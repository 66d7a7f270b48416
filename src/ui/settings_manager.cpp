#include "ui/settings_manager.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"
#include "ui/ui_kit.h"

using namespace engine;

SettingsManager* SettingsManager::Instance() { return engine::Instance<SettingsManager>(); }

std::string SettingsManager::SettingsPath() const {
    return Engine::Current().Files().DataFile(SettingsFile::kFileName);
}

bool SettingsManager::LoadSettings() {
    std::string path = SettingsPath();
    if (!Storage::Exists(path)) {
        settingsState = SettingsState{};
        return true;
    }
    auto text = Storage::ReadFile(path, 1 << 20);
    std::string error = text ? "" : "cannot read the file";
    SettingsState read;
    if (text && SettingsFile::Read(*text, read, error)) {
        settingsState = read;
        return true;
    }
    // Never stop loading for a broken settings file: keep it aside and go on with defaults.
    std::string aside = path + ".bad";
    Storage::Remove(aside);
    Storage::Rename(path, aside);
    Log::Error("Settings: " + path + " is unreadable (" + error + "); defaults are used and the file is kept as " +
               aside);
    settingsState = SettingsState{};
    return false;
}

bool SettingsManager::SaveSettings(std::string* failure) {
    std::string error;
    if (!Storage::AtomicReplace(SettingsPath(), SettingsFile::Write(settingsState), &error)) {
        Log::Error("Settings: cannot save: " + error);
        if (failure) *failure = error;
        return false;
    }
    return true;
}

void SettingsManager::Start() { StartRoutine(StartRoutineBody()); }

Routine SettingsManager::StartRoutineBody() {
    // The load pipeline reads the settings with the save when the screen has one;
    // without it the manager reads them itself.
    if (!loadedByPipeline) LoadSettings();
    co_await WaitForFixedUpdate();
    mainTheme = Engine::Current().FindObjectOfType<AudioController>();
    if (settingsCanvas) {
        if (mainTheme) mainTheme->SetVolume(settingsState.musicVolume * 0.57f);
        if (sfxSlider) sfxSlider->value = settingsState.sfxVolume;
        if (musicSlider) musicSlider->value = settingsState.musicVolume;
        while (!LocalizationManager::instance || !LocalizationManager::instance->isReady)
            co_await WaitForSecondsRealtime(1.2);
        LocalizePanel();
        ShowSwitch(attackNotifBt, settingsState.attackNotif);
        ShowSwitch(traderNotifBt, settingsState.traderNotif);
    }
}

void SettingsManager::LocalizePanel() {
    for (auto& [label, key] : textForTranslate)
        if (label) label->text = Loc(key);
}

void SettingsManager::ShowSwitch(Button* bt, bool on) {
    if (!bt) return;
    bt->color = on ? UiKit::Palette::good : UiKit::Palette::panelLight;
    if (bt->label) bt->label->text = on ? Loc("on") : Loc("off");
}

void SettingsManager::OnSettingsBtClick() {
    if (auto* s = SoundFactory::Instance()) s->InvokeClickSound();
    if (settingsCanvas) {
        settingsCanvas->visible = true;
        settingsCanvas->BringToFront();
    }
}

void SettingsManager::OnBgClick() {
    if (settingsCanvas) settingsCanvas->visible = false;
}

void SettingsManager::OnAttackNotifStateClick() {
    settingsState.attackNotif = !settingsState.attackNotif;
    ShowSwitch(attackNotifBt, settingsState.attackNotif);
}

void SettingsManager::OnTraderNotifStateClick() {
    settingsState.traderNotif = !settingsState.traderNotif;
    ShowSwitch(traderNotifBt, settingsState.traderNotif);
}

void SettingsManager::OnSFXvolumeChanged(const Slider& slider) { settingsState.sfxVolume = slider.value; }

void SettingsManager::OnMusicVolumeChanged(const Slider& slider) {
    settingsState.musicVolume = slider.value;
    if (!mainTheme) mainTheme = Engine::Current().FindObjectOfType<AudioController>();
    if (mainTheme) mainTheme->SetVolume(slider.value * 0.57f);
}

void SettingsManager::BuildPanel(Widget& parent) {
    using namespace UiKit;
    settingsCanvas = MakeDialog(parent, "settings", 860, 900);
    settingsCanvas->visible = false;
    Panel* w = DialogWindow(settingsCanvas);
    auto addText = [&](const std::string& name, const std::string& key, float y, float size, bool bold = false) {
        Text* t = MakeText(*w, name, Loc(key), 60, y, 740, 70, size);
        t->bold = bold;
        textForTranslate.push_back({t, key});
        return t;
    };
    addText("title", "settings", 40, 56, true);
    addText("sfxText", "sfx", 150, 40)->align = Text::Align::Left;
    sfxSlider = w->Add<Slider>("sfx");
    Place(*sfxSlider, 60, 230, 740, 70);
    sfxSlider->onValueChanged.AddListener([this](float) { OnSFXvolumeChanged(*sfxSlider); });
    addText("musicText", "music", 330, 40)->align = Text::Align::Left;
    musicSlider = w->Add<Slider>("music");
    Place(*musicSlider, 60, 410, 740, 70);
    musicSlider->onValueChanged.AddListener([this](float) { OnMusicVolumeChanged(*musicSlider); });
    Text* a = MakeText(*w, "attackText", Loc("attack_notif"), 60, 520, 480, 90, 38, Palette::text, Text::Align::Left);
    textForTranslate.push_back({a, "attack_notif"});
    attackNotifBt = MakeButton(*w, "attackNotif", Loc("on"), 580, 520, 220, 90, Palette::good);
    attackNotifBt->onClick.AddListener([this] { OnAttackNotifStateClick(); });
    Text* t = MakeText(*w, "traderText", Loc("trader_notif"), 60, 640, 480, 90, 38, Palette::text, Text::Align::Left);
    textForTranslate.push_back({t, "trader_notif"});
    traderNotifBt = MakeButton(*w, "traderNotif", Loc("on"), 580, 640, 220, 90, Palette::good);
    traderNotifBt->onClick.AddListener([this] { OnTraderNotifStateClick(); });
    Button* close = MakeButton(*w, "close", Loc("close"), 230, 780, 400, 90, Palette::accent);
    textForTranslate.push_back({close->label, "close"});
    close->onClick.AddListener([this] {
        OnBgClick();
        SaveSettings();
    });
    settingsCanvas->raycastTarget = true;
}

nlohmann::ordered_json SettingsManager::Dump() const {
    const SettingsState& s = settingsState;
    return {{"sfxVolume", s.sfxVolume},         {"musicVolume", s.musicVolume},
            {"reviewed", s.reviewed},           {"reviewLater", s.reviewLater},
            {"reviewFirst", s.reviewFirst},     {"attackNotif", s.attackNotif},
            {"traderNotif", s.traderNotif},     {"practiceMode", s.practiceMode},
            {"attackScenePractice", s.attackScenePractice}, {"battlePractice", s.battlePractice},
            {"practiceInd", s.practiceInd},     {"panelShown", settingsCanvas && settingsCanvas->visible}};
}
