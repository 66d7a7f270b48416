#pragma once
// The looks a screen is checked in: the language (a fresh engine each, as the texts load once a
// run), the palette and the UI scale, as the player's settings file holds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ui/settings_state.h"
#include "ui/theme.h"

struct Look {
    const char* lang;
    bool colourBlind = false;
    float uiScale = 1;
};

// Both languages at each scale offered, and the colour-blind palette.
inline auto EveryLook() {
    return ::testing::Values(Look{"ru"}, Look{"en"}, Look{"ru", false, 1.25f}, Look{"en", false, 1.25f},
                             Look{"ru", false, 0.8f}, Look{"en", false, 0.8f}, Look{"ru", true},
                             Look{"en", true, 1.25f});
}

inline std::string LookName(const ::testing::TestParamInfo<Look>& info) {
    return std::string(info.param.lang) + (info.param.colourBlind ? "_colourBlind" : "") + "_scale" +
           std::to_string(static_cast<int>(info.param.uiScale * 100 + 0.5f));
}

// The look in the settings file of the data folder, where the screens read it as they build.
inline void WriteLook(const std::filesystem::path& dataDir, const Look& look) {
    SettingsState s;
    s.colourBlind = look.colourBlind;
    s.uiScale = look.uiScale;
    std::ofstream(dataDir / SettingsFile::kFileName) << SettingsFile::Write(s);
}

// A screen test run in one look of EveryLook(): the look in the settings file before the screens
// build, and the theme back to the defaults after (it is the program's, not the engine's).
template <typename Base>
class InLook : public Base, public ::testing::WithParamInterface<Look> {
protected:
    void SetUp() override {
        Base::SetUp();
        WriteLook(this->dataDir, GetParam());
    }
    void TearDown() override {
        Base::TearDown();
        Theme::Apply(false, 1);
    }
};

// The look's part of a screenshot's name: empty for the plain look.
inline std::string LookSuffix(const Look& look) {
    std::string s = look.colourBlind ? "_colourBlind" : "";
    if (look.uiScale != 1) s += "_scale" + std::to_string(static_cast<int>(look.uiScale * 100 + 0.5f));
    return s;
}
