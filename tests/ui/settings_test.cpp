/*
 * Checks that the player's settings survive being written and read back, and that the panel, the
 * look's commands and the sounds follow them. The plain tests call SettingsFile and SoundSynth
 * directly; the SettingsManagerTest ones first load a small scene through Open(), then work on the
 * manager and view it stored. Where saving is checked, settingsState is reset to a fresh
 * SettingsState before LoadSettings(), so a changed value that comes back must have been read from
 * the file.
 */
#include <fstream>

#include "app/player_tap.h"
#include "app/views/settings_view.h"
#include "platform/engine_fixture.h"
#include "ui/localization_manager.h"
#include "ui/settings_manager.h"
#include "ui/sound_factory.h"
#include "ui/sound_synth.h"

using namespace engine;

namespace {

TEST(SettingsFile, RoundTripsEveryField) {
    SettingsState s;
    // Both volumes, practiceInd, colourBlind and uiScale are set away from their defaults: a field
    // that Write or Read dropped would come back as the default and fail the comparison with s.
    s.sfxVolume = 0.25f;
    s.musicVolume = 0.7f;
    s.reviewed = s.reviewLater = s.reviewFirst = true;
    s.attackNotif = s.traderNotif = false;
    s.practiceMode = s.attackScenePractice = s.battlePractice = true;
    s.practiceInd = 7;
    s.colourBlind = true;
    s.uiScale = 1.25f;
    SettingsState back;
    std::string error;
    ASSERT_TRUE(SettingsFile::Read(SettingsFile::Write(s), back, error)) << error;
    EXPECT_EQ(back, s);
}

TEST(SettingsFile, WritesTheSerializersForm) {
    std::string text = SettingsFile::Write(SettingsState{});
    // rfind with position 0 can match only at the very start, so this is a "starts with" check
    // that does not search the whole text.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SettingsState xmlns:xsd=", 0), 0u) << text;
    // The line breaks and two-space indents are part of the match, and so is the number form: a
    // volume of 1.0 is written as "1".
    EXPECT_NE(text.find("\n  <sfxVolume>1</sfxVolume>\n  <musicVolume>1</musicVolume>\n  <reviewed>false</reviewed>"),
              std::string::npos);
    EXPECT_NE(text.find("<practiceInd>0</practiceInd>\n</SettingsState>"), std::string::npos);
}

// The look came later than the file: a player who never changed it keeps the file older games
// wrote and read, byte for byte; a chosen look goes after every older field, and a file
// without it reads with the defaults.
TEST(SettingsFile, TheLookIsWrittenAfterTheOlderFieldsOnlyWhenChosen) {
    const std::string older = SettingsFile::Write(SettingsState{});
    EXPECT_EQ(older.find("colourBlind"), std::string::npos) << older;
    EXPECT_EQ(older.find("uiScale"), std::string::npos) << older;
    SettingsState chosen;
    chosen.colourBlind = true;
    // 0.8f is really about 0.800000012, so this also pins that the short form "0.8" is written.
    chosen.uiScale = 0.8f;
    const std::string text = SettingsFile::Write(chosen);
    EXPECT_NE(text.find("<practiceInd>0</practiceInd>\n  <colourBlind>true</colourBlind>\n  <uiScale>0.8</uiScale>\n"
                        "</SettingsState>"),
              std::string::npos)
        << text;
    // An older file: every field it has kept, the look at its defaults.
    SettingsState read;
    // Starts away from the defaults on purpose: Read has to put absent fields back to their
    // defaults, not leave what the caller's state held.
    read.colourBlind = true;
    read.uiScale = 1.25f;
    std::string error;
    ASSERT_TRUE(SettingsFile::Read("<SettingsState><sfxVolume>0.5</sfxVolume><practiceInd>2</practiceInd></SettingsState>",
                                   read, error))
        << error;
    EXPECT_FALSE(read.colourBlind);
    EXPECT_EQ(read.uiScale, 1.f);
    EXPECT_EQ(read.practiceInd, 2);
    // Comparing the written texts covers the fields not named above: only sfxVolume and
    // practiceInd may differ from a fresh state.
    EXPECT_EQ(SettingsFile::Write(read), SettingsFile::Write([] {
                  SettingsState s;
                  s.sfxVolume = 0.5f;
                  s.practiceInd = 2;
                  return s;
              }()));
}

TEST(SettingsFile, ReadsAnyOrderSkipsUnknownAndRefusesNonsense) {
    // The first row is read again after the loop, so it must stay first. It opens with a UTF-8
    // byte order mark, which Read has to accept. Scale 1.1 is readable from a file even though
    // OnUiScaleClick refuses it: the file is held to a range, the command to the offered values.
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    } cases[] = {
        {"order and unknown", "\xEF\xBB\xBF<SettingsState><practiceInd>3</practiceInd><junk/><sfxVolume>0.5</sfxVolume></SettingsState>", true},
        {"empty", "", false},
        {"not XML", "volume=1", false},
        {"other root", "<GameState/>", false},
        {"volume out of range", "<SettingsState><sfxVolume>7</sfxVolume></SettingsState>", false},
        {"bool nonsense", "<SettingsState><reviewed>maybe</reviewed></SettingsState>", false},
        {"huge number", "<SettingsState><practiceInd>99999999999999</practiceInd></SettingsState>", false},
        {"invalid UTF-8", "<SettingsState><x>\xC3\x28</x></SettingsState>", false},
        {"deep nesting", std::string(100000, '<') , false},
        {"a scale between the offered ones", "<SettingsState><uiScale>1.1</uiScale></SettingsState>", true},
        {"a scale too small to read", "<SettingsState><uiScale>0.5</uiScale></SettingsState>", false},
        {"a scale past the largest", "<SettingsState><uiScale>3</uiScale></SettingsState>", false},
        {"a scale that is no number", "<SettingsState><uiScale>big</uiScale></SettingsState>", false},
        {"palette nonsense", "<SettingsState><colourBlind>yes</colourBlind></SettingsState>", false},
    };
    for (const auto& c : cases) {
        SettingsState s;
        std::string error;
        EXPECT_EQ(SettingsFile::Read(c.text, s, error), c.ok) << c.what << ": " << error;
        // A refusal must also say why; the manager's log line is checked separately below.
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
    SettingsState s;
    std::string error;
    ASSERT_TRUE(SettingsFile::Read(cases[0].text, s, error));
    EXPECT_EQ(s.practiceInd, 3);
    EXPECT_EQ(s.sfxVolume, 0.5f);
    // The row has no musicVolume, so it stays at the default of 1.
    EXPECT_EQ(s.musicVolume, 1.f);
}

// Both pointers are null until Open() has run, so each test calls it before touching them.
class SettingsManagerTest : public EngineTest {
protected:
    // The scene's builder captures the fixture and fills in manager and view as it adds them. The
    // settings file is also read in the course of this call, so a test that plants its own file
    // must write it first.
    SettingsManager* Open() {
        engine->RegisterScene("S", [this](Scene& s) {
            s.Add<LocalizationManager>();
            s.Add<SoundFactory>();
            s.Add<AudioController>();
            manager = s.Add<SettingsManager>();
            view = s.Add<SettingsView>();
        });
        engine->LoadScene("S");
        Advance(0.1);
        return manager;
    }
    SettingsManager* manager = nullptr;
    SettingsView* view = nullptr;
};

TEST_F(SettingsManagerTest, FirstRunUsesDefaultsAndTheFileRoundTrips) {
    Open();
    EXPECT_EQ(manager->settingsState, SettingsState{});
    manager->settingsState.sfxVolume = 0.3f;
    manager->settingsState.practiceInd = 4;
    ASSERT_TRUE(manager->SaveSettings());
    manager->settingsState = SettingsState{};
    ASSERT_TRUE(manager->LoadSettings());
    EXPECT_EQ(manager->settingsState.sfxVolume, 0.3f);
    EXPECT_EQ(manager->settingsState.practiceInd, 4);
}

TEST_F(SettingsManagerTest, CorruptFileFallsBackToDefaultsIsKeptAsideAndLogged) {
    std::string path = (dataDir / "settings.txt").string();
    // The temporary stream is destroyed at the end of this statement, which closes and flushes the
    // file before Open() reads it.
    std::ofstream(path) << "<SettingsState><sfxVolume>loud</sfxVolume>";
    std::vector<std::string> errors;
    Log::SetSink([&](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
    Open();
    // The sink holds a reference to the local errors vector, so it is replaced before that vector
    // goes out of scope.
    Log::SetSink({});
    EXPECT_EQ(manager->settingsState, SettingsState{});
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
    // Exactly one error, and an ASSERT because the next line indexes errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("settings.txt"), std::string::npos);
}

TEST_F(SettingsManagerTest, ThePanelSetsTheSettingsAndClosingSavesThem) {
    Open();
    EXPECT_EQ(view->settingsCanvas, nullptr);
    manager->OnSettingsBtClick();
    Frame();
    ASSERT_NE(view->settingsCanvas, nullptr);
    // Being on top of the modal stack is what lets the back key reach the panel later in this
    // test.
    EXPECT_EQ(engine->Modals().Top(), view->settingsCanvas);
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/settings/window/rows/content/attack/attackNotif"));
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/settings/window/rows/content/trader/traderNotif"));
    EXPECT_FALSE(manager->settingsState.attackNotif);
    EXPECT_FALSE(manager->settingsState.traderNotif);
    // The label is compared only after another frame has run, while the setting itself has already
    // changed with the tap.
    Frame();
    EXPECT_EQ(view->attackNotifBt->label->text, Loc("off"));
    view->musicSlider->SetValue(1.0f);
    view->musicSlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(manager->settingsState.musicVolume, 0.5f);
    ASSERT_NE(manager->mainTheme, nullptr);
    // The theme has its own level of 0.57, scaled by the setting: 0.5 gives 0.285, and a full
    // slider gives 0.57.
    EXPECT_FLOAT_EQ(manager->mainTheme->Volume(), 0.5f * 0.57f);
    view->musicSlider->SetValue(1.0f);
    EXPECT_FLOAT_EQ(manager->mainTheme->Volume(), 0.57f);
    view->sfxSlider->SetValue(0.2f);
    EXPECT_FLOAT_EQ(manager->settingsState.sfxVolume, 0.2f);
    // The back key closes it as "close" does: put away, and what was set is on disk.
    engine->Input().backPressed = true;
    // backPressed is only a flag until a frame runs; DispatchTouches then offers it to the modal
    // stack and clears it if a dialog took it.
    Frame();
    EXPECT_EQ(view->settingsCanvas, nullptr);
    EXPECT_FALSE(manager->panelShown);
    // SaveSettings() is not called in this test, so the values read back prove that closing the
    // panel wrote them.
    manager->settingsState = SettingsState{};
    ASSERT_TRUE(manager->LoadSettings());
    EXPECT_FLOAT_EQ(manager->settingsState.sfxVolume, 0.2f);
    EXPECT_FALSE(manager->settingsState.attackNotif);
}

// The look's commands check first: only an offered scale, not the one in use; each change
// applied is told once, and the file keeps it.
TEST_F(SettingsManagerTest, TheLookTakesAnOfferedScaleTellsEachChangeAndIsKept) {
    Open();
    int told = 0;
    Connection c = manager->lookChanged.Connect([&told] { ++told; });
    // The commands return an empty string when applied and a reason when refused. 1.1 is not
    // offered, and 1 is the scale already in use, so neither may raise told.
    EXPECT_EQ(manager->OnUiScaleClick(1.1f), "access_scale_not_offered");
    EXPECT_EQ(manager->OnUiScaleClick(1.f), "access_scale_already");
    EXPECT_EQ(told, 0);
    EXPECT_EQ(manager->settingsState.uiScale, 1.f);
    EXPECT_EQ(manager->OnUiScaleClick(0.8f), "");
    EXPECT_EQ(manager->OnColourBlindClick(), "");
    EXPECT_EQ(told, 2);
    ASSERT_TRUE(manager->SaveSettings());
    manager->settingsState = SettingsState{};
    ASSERT_TRUE(manager->LoadSettings());
    // Compared exactly, not nearly: the text "0.8" must read back as the same float.
    EXPECT_EQ(manager->settingsState.uiScale, 0.8f);
    EXPECT_TRUE(manager->settingsState.colourBlind);
}

TEST_F(SettingsManagerTest, SoundsPlayOnceAtHalfTheEffectsVolumeAndGo) {
    Open();
    manager->settingsState.sfxVolume = 0.8f;
    auto* factory = SoundFactory::Instance();
    ASSERT_NE(factory, nullptr);
    factory->InvokeCoinSound();
    factory->CastAttackSound(SoundFactory::WeaponSoundType::MOSIN);
    Frame();
    // An unchecked cast: it holds only while the fixture's backend returns a SilentAudio, as
    // HeadlessBackend does.
    auto& audio = static_cast<SilentAudio&>(engine->Audio());
    ASSERT_GE(audio.Voices().size(), 2u);
    bool coin = false;
    for (auto& v : audio.Voices())
        if (v.clip == "coin") {
            coin = true;
            // Half of the effects volume: 0.8 * 0.5 = 0.4.
            EXPECT_FLOAT_EQ(v.volume, 0.4f);
        }
    EXPECT_TRUE(coin);
    // One SoundControll for each of the two sounds asked for; both must be gone once time has
    // moved on.
    EXPECT_EQ(engine->FindObjectsOfType<SoundControll>().size(), 2u);
    Advance(2);
    EXPECT_EQ(engine->FindObjectsOfType<SoundControll>().size(), 0u);
    EXPECT_EQ(factory->GetWorkSound(SoundFactory::WorkSoundType::NONE), nullptr);
}

TEST(SoundSynth, EverySoundIsAudibleAndDistinct) {
    // Keyed by the samples themselves, so only clips that match sample for sample count as the
    // same sound.
    std::map<std::vector<int16_t>, std::string> seen;
    int count = 0;
    // The list of names ends with a null pointer.
    for (const char* const* n = SoundSynth::Names(); *n; ++n, ++count) {
        AudioClip clip = SoundSynth::Make(*n);
        ASSERT_GT(clip.samples.size(), 1000u) << *n;
        int peak = 0;
        // Widened to int because the lowest int16_t, -32768, has a magnitude that 16 bits cannot
        // hold. The 8000 asked for below is about a quarter of full scale.
        for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << *n << " is too quiet";
        // emplace refuses a key it already holds, and the message then looks up the earlier clip's
        // name.
        EXPECT_TRUE(seen.emplace(clip.samples, *n).second) << *n << " sounds like " << seen[clip.samples];
    }
    // A lower bound of 29, so adding a sound does not break the test.
    EXPECT_GE(count, 11 + 12 + 4 + 2);  // effects, weapons, works, ambience and theme
}

}  // namespace
