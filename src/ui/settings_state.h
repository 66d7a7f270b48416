#pragma once
#include <string>

// The player's settings and a few flags of the tutorial and the review prompt,
// kept in "settings.txt" beside the save.
struct SettingsState {
    float sfxVolume = 1;
    float musicVolume = 1;
    bool reviewed = false;
    bool reviewLater = false;
    bool reviewFirst = false;
    bool attackNotif = true;
    bool traderNotif = true;
    bool practiceMode = false;
    bool attackScenePractice = false;
    bool battlePractice = false;
    int practiceInd = 0;
    int chanceRuns = 100;  // battles fought for the chance of victory shown on the level map
    bool colourBlind = false;  // the palette told apart with every common colour blindness
    float uiScale = 1;         // every size of the interface multiplied by this

    // The scales the settings panel offers, and the range a file may hold.
    static constexpr float kUiScales[] = {0.8f, 1.f, 1.25f};
    static constexpr float kMinUiScale = 0.8f, kMaxUiScale = 1.25f;

    bool operator==(const SettingsState&) const = default;
};

namespace SettingsFile {
inline const char* kFileName = "settings.txt";
std::string Write(const SettingsState& state);
// Reads the XML; elements may come in any order, unknown ones are skipped and
// missing ones keep the defaults. False with `error` when the text is no settings file.
bool Read(const std::string& text, SettingsState& out, std::string& error);
}  // namespace SettingsFile
