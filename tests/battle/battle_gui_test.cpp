// The battle screen's start: its labels, and the battle tutorial run once through the
// settings file.
#include <gtest/gtest.h>

#include "battle/battle_screen_start.h"
#include "battle/battle_localization.h"
#include "battle/battle_setup.h"
#include "battle/core_battle_manager.h"
#include "core/practice_logic.h"
#include "platform/engine_fixture.h"
#include "platform/storage.h"
#include "ui/localization_manager.h"
#include "ui/settings_state.h"

namespace {

// Works through the settings file in the engine's data folder: a test writes it, opens the battle,
// and reads back what the screen's start has saved.
class BattleGuiTest : public EngineTest {
protected:
    std::string SettingsPath() { return engine->Files().DataFile(SettingsFile::kFileName); }
    // The volume is a marker: a start that saved fresh settings instead of the ones it had read
    // would lose the 0.5.
    void WriteSettings(bool practiceMode, bool battlePractice) {
        SettingsState s;
        s.practiceMode = practiceMode;
        s.battlePractice = battlePractice;
        s.musicVolume = 0.5f;
        ASSERT_TRUE(engine::Storage::AtomicReplace(SettingsPath(), SettingsFile::Write(s)));
    }
    SettingsState ReadSettings() {
        SettingsState s;
        std::string error;
        auto text = engine::Storage::ReadFile(SettingsPath());
        // The && keeps a missing file from being dereferenced; a missing or unparsable file fails
        // the test here.
        EXPECT_TRUE(text && SettingsFile::Read(*text, s, error)) << error;
        return s;
    }
    // Opens a battle screen; true when the practice's battle panel came up.
    bool OpenBattle() {
        engine->RegisterScene("Battle", [](engine::Scene& s) {
            AddBattleObjects(s);
            s.Add<BattleLocalization>();
            s.Add<PracticeLogic>();
            s.Add<BattleGUIController>();
        });
        engine->LoadScene("Battle");
        Frame();
        Frame();
        // The practice is asked only after the ground exists and a second has passed, so the start
        // has had frames to run in.
        CoreBattleManager::Instance()->CreateBattleGround();
        Advance(1);
        return PracticeLogic::Instance()->shown == PracticeLogic::battle;
    }
};

// Each case opens the battle twice. The first opening shows the tutorial only with practiceMode on
// and battlePractice still false, and whatever it shows it leaves battlePractice true on disk, so
// the second has nothing to show.
TEST_F(BattleGuiTest, TheBattleTutorialRunsOnceWhileTheColonysTutorialRuns) {
    struct Case {
        const char* what;
        bool file, practiceMode, battlePractice;
        bool tutorial;
    } cases[] = {{"no settings file yet", false, false, false, false},
                 {"the tutorial on, the battle's not yet", true, true, false, true},
                 {"the battle's tutorial done", true, true, true, false},
                 {"the tutorial refused", true, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path, so the file of the case before has to go; otherwise its
        // battlePractice would decide this one.
        engine::Storage::Remove(SettingsPath());
        if (c.file) WriteSettings(c.practiceMode, c.battlePractice);
        EXPECT_EQ(OpenBattle(), c.tutorial);
        SettingsState after = ReadSettings();
        // This holds also where nothing was shown and where no file existed: the start has to
        // create one, or ReadSettings fails.
        EXPECT_TRUE(after.battlePractice);
        EXPECT_EQ(after.practiceMode, c.practiceMode);
        if (c.file) {
            EXPECT_FLOAT_EQ(after.musicVolume, 0.5f);  // the rest of the file is kept
        }
        // The next battle does not show it again.
        EXPECT_FALSE(OpenBattle());
    }
}

// Text that cannot be parsed means no tutorial and no save. Writing defaults with the flag set
// would replace whatever the player's file still held, so the same bytes must come back.
TEST_F(BattleGuiTest, AnUnreadableSettingsFileIsLeftAsItIs) {
    ASSERT_TRUE(engine::Storage::AtomicReplace(SettingsPath(), "not a settings file"));
    EXPECT_FALSE(OpenBattle());
    EXPECT_EQ(*engine::Storage::ReadFile(SettingsPath()), "not a settings file");
}

TEST_F(BattleGuiTest, TheLabelsTakeTheirTextsOnceTheTextsAreRead) {
    OpenBattle();
    auto* labels = BattleLocalization::Instance();
    ASSERT_TRUE(labels->ready);
    EXPECT_TRUE(BattleGUIController::Instance()->translated);
    for (auto [text, key] : {std::pair{labels->victory, "victory"}, {labels->x2_exp, "x2_exp"},
                             {labels->no_damage_for_ad, "no_damage_for_ad"}, {labels->loading, "loading"}}) {
        EXPECT_EQ(text, Loc(key));
        // Needed beside the comparison above: if the key were missing, the label and Loc could
        // both give the same missing text and still agree.
        EXPECT_NE(text, LocalizationManager::missingTextString) << key;
    }
}

}  // namespace
