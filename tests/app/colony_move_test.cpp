// Moving a colony: exported into one file with its settings, imported back after the
// question, the colony it replaces kept aside; a file that would not load changes nothing.
#include <filesystem>
#include <fstream>

#include "app/player_tap.h"
#include "core/colony_model.h"
#include "economy/colony_fixture.h"
#include "persistence/colony_mover.h"
#include "persistence/save_load_logic.h"
#include "platform/storage.h"
#include "ui/settings_manager.h"
#include "ui/theme.h"

namespace {

namespace fs = std::filesystem;

// Fixture for tests that tap through the real scene. Each test starts on MainScene with no dialog
// open, changes the live singletons or the files in dataDir, runs frames so that the screen
// catches up, then compares memory, disk and dialogs.
class ColonyMoveTest : public ColonyTest {
protected:
    void SetUp() override {
        ColonyTest::SetUp();
        OpenColony();
    }
    void TearDown() override {
        ColonyTest::TearDown();
        // The theme is reached through statics and outlives the fixture, so it is set to fixed
        // values for the next test.
        Theme::Apply(false, 1);
    }
    void OpenColony() {
        Open("MainScene");
        // The bound of 4 keeps a dialog that ignores the back key from looping forever; the
        // assertion below then reports it. The second Frame lets a following card come up before
        // the count is read again.
        for (int i = 0; i < 4 && engine->Modals().Count() > 0; ++i) {  // the first-start cards
            engine->Input().backPressed = true;
            Frame();
            Frame();
        }
        ASSERT_EQ(engine->Modals().Count(), 0u);
    }
    void Settle() {
        for (int i = 0; i < 60; ++i) Frame();
        WaitForCover("MainScene");
    }
    // Looked up on each call and not kept, because an accepted import reloads the colony and a
    // stored pointer could go stale.
    ColonyMover* Mover() { return ColonyMover::Instance(); }
    ::testing::AssertionResult Tap(const std::string& path) { return player::Tap(*engine, path); }
    // A file that can't be read and an empty one both give "", so a test comparing two reads must
    // first know that the file had content.
    std::string Read(const fs::path& p) {
        auto text = engine::Storage::ReadFile(p.string());
        return text ? *text : "";
    }
    // The files of the data folder kept aside for a replaced colony.
    size_t Backups() {
        size_t n = 0;
        // Looks at the top level of dataDir only, and extension() is just the last part:
        // "a.txt.backup" counts, "a.backup.txt" does not.
        for (const auto& e : fs::directory_iterator(dataDir))
            if (e.path().extension() == ".backup") ++n;
        return n;
    }
    void SaveNow() {
        ASSERT_TRUE(SaveLoadLogic::Instance()->Save());
        // Tests read save.txt straight after this, so the write has to be finished by then.
        SaveLoadLogic::Instance()->FinishWrites();
    }
};

TEST_F(ColonyMoveTest, AnExportedColonyComesBackInPlaceOfANewOneAndTheNewOneIsKeptAside) {
    ColonyModel::Instance().SetCoins(77);
    ColonyModel::Instance().SetResourse(0, 555);
    // 0.25 is exact in binary, so it can be compared with EXPECT_EQ after its trip through text.
    SettingsManager::Instance()->settingsState.sfxVolume = 0.25f;
    ASSERT_TRUE(Tap("MainScene/top/stats/settingsBt"));
    Frame();
    ASSERT_TRUE(Tap("Overlay/modals/settings/window/rows/content/move/exportBt"));
    const fs::path file = dataDir / ColonyMover::kFileName;
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(Mover()->outcome.ok);
    EXPECT_EQ(Mover()->outcome.key, "move_exported");
    // One file holding the save and the settings, each as the game writes them.
    ColonyMover::Unpacked u;
    std::string key, why;
    // Unpack fills key and why when it refuses; they are streamed only after the call has
    // returned, so the message shows its reason.
    ASSERT_TRUE(ColonyMover::Unpack(Read(file), u, key, why)) << key << ": " << why;
    EXPECT_EQ(u.state.coinCount, 77);
    EXPECT_EQ(u.state.resoures[0], 555);
    EXPECT_EQ(u.settings.sfxVolume, 0.25f);
    ASSERT_TRUE(Tap("Overlay/modals/settings/window/close"));
    Frame();

    // A new colony, another player's settings.
    SaveLoadLogic::Instance()->StartNewGame();
    Frame();
    Frame();
    // The new game brings the first-start cards back, and they would take the taps meant for the
    // top bar.
    OpenColony();
    SettingsManager::Instance()->settingsState.sfxVolume = 0.9f;
    // With the coins at 0, the 77 expected later can come only from the imported file.
    ASSERT_EQ(ColonyModel::Instance().Coins(), 0);
    SaveNow();
    // Counted just before the import and compared as a difference, so files set aside earlier
    // don't matter.
    const size_t backupsBefore = Backups();

    ASSERT_TRUE(Tap("MainScene/top/stats/settingsBt"));
    Frame();
    ASSERT_TRUE(Tap("Overlay/modals/settings/window/rows/content/move/importBt"));
    Frame();
    ASSERT_EQ(engine->Modals().Top()->name, "importColony");
    ASSERT_TRUE(Tap("Overlay/modals/importColony/window/buttons/accept"));
    Settle();

    EXPECT_EQ(ColonyModel::Instance().Coins(), 77);
    EXPECT_EQ(ColonyModel::Instance().Resourse(0), 555);
    EXPECT_EQ(SettingsManager::Instance()->settingsState.sfxVolume, 0.25f);
    EXPECT_EQ(Backups(), backupsBefore + 3) << "the save, the reserve and the settings it replaced";
    // A fresh lookup after the reload: the outcome must still be readable for the panel to show
    // it.
    ASSERT_NE(Mover(), nullptr);
    EXPECT_EQ(Mover()->outcome.key, "move_imported");
    ASSERT_NE(engine->Modals().Top(), nullptr);
    EXPECT_EQ(engine->Modals().Top()->name, "settings") << "the panel shows how it went";
    auto* line = dynamic_cast<engine::Text*>(engine->FindWidget("Overlay/modals/settings/window/rows/content/moveResult"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->visible);
    EXPECT_EQ(line->text, "✅ " + Loc("move_imported"));
}

TEST_F(ColonyMoveTest, AFileThatWouldNotLoadChangesNothingAndSaysWhyInOneLine) {
    ColonyModel::Instance().SetCoins(42);
    ASSERT_TRUE(Mover()->OnExportClick());
    const std::string good = Read(dataDir / ColonyMover::kFileName);
    SaveNow();
    const std::string saveBefore = Read(dataDir / "save.txt");
    // Without this, a missing save would read as "" before and after, and every "unchanged" check
    // below would pass for nothing.
    ASSERT_FALSE(saveBefore.empty());

    // Repacks the good export with only its save text changed. The wrapper and settings stay
    // valid, so a refusal can be due only to the save.
    auto withSave = [&](const std::function<void(std::string&)>& change) {
        ColonyMover::Unpacked u;
        std::string key, why;
        EXPECT_TRUE(ColonyMover::Unpack(good, u, key, why));
        change(u.saveText);
        return ColonyMover::Pack(u.saveText, u.settingsText, "test", "now");
    };
    const struct Case {
        const char* what;
        std::string text;  // empty: no file at all
        const char* key;
    } cases[] = {
        {"no file", "", "move_import_missing"},
        {"not JSON", "a colony, honest", "move_import_not_colony"},
        {"a save, not an export", saveBefore, "move_import_not_colony"},
        {"cut short", good.substr(0, good.size() / 2), "move_import_not_colony"},
        {"a newer game's form", R"({"colonyFile": 2, "save": "", "settings": ""})", "move_import_newer"},
        {"no settings", R"({"colonyFile": 1, "save": ""})", "move_import_damaged"},
        {"a save that is no XML", withSave([](std::string& s) { s = s.substr(0, s.size() / 3); }), "move_import_damaged"},
        {"a value out of range", withSave([](std::string& s) {
             // Finds the first <int> inside <buildsLevels> and replaces up to, not including, its
             // closing tag: "<int>0</int>" becomes "<int>-1</int>". The XML stays well formed and
             // only the value is wrong.
             size_t at = s.find("<buildsLevels>");
             size_t n = s.find("<int>", at);
             s.replace(n, s.find("</int>", n) - n, "<int>-1");
         }),
         "move_import_damaged"},
        {"settings beyond their bounds",
         [&] {
             // The reverse of withSave: the save stays good and the settings are swapped for a
             // volume of 7.
             ColonyMover::Unpacked u;
             std::string key, why;
             ColonyMover::Unpack(good, u, key, why);
             return ColonyMover::Pack(u.saveText, "<SettingsState><sfxVolume>7</sfxVolume></SettingsState>", "", "");
         }(),
         "move_import_damaged"},
    };
    const fs::path path = dataDir / "fromAnotherPhone.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's file, so a case with empty text really runs without one;
        // remove does not fail when nothing is there.
        fs::remove(path);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the import reads it.
        if (!c.text.empty()) std::ofstream(path, std::ios::binary) << c.text;
        EXPECT_FALSE(Mover()->OnImportClick(path.string()));
        EXPECT_FALSE(Mover()->outcome.ok);
        EXPECT_EQ(Mover()->outcome.key, c.key) << Mover()->outcome.detail;
        EXPECT_FALSE(Mover()->confirmShown) << "no question about a file that would not load";
        // A dialog would appear on a frame, so one is run before counting none.
        Frame();
        EXPECT_EQ(engine->Modals().Count(), 0u);
        EXPECT_EQ(Read(dataDir / "save.txt"), saveBefore);
        EXPECT_EQ(Backups(), 0u);
        EXPECT_EQ(ColonyModel::Instance().Coins(), 42);
    }

    // Good when asked, broken before the answer: checked again, still nothing changes.
    std::ofstream(path, std::ios::binary) << good;
    // True here means only that the question is asked; nothing is replaced until OnImportAccept.
    ASSERT_TRUE(Mover()->OnImportClick(path.string()));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << good.substr(0, 100);
    EXPECT_FALSE(Mover()->OnImportAccept());
    EXPECT_EQ(Mover()->outcome.key, "move_import_not_colony");
    // Turned down: nothing either.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << good;
    ASSERT_TRUE(Mover()->OnImportClick(path.string()));
    // OnImportClick was called directly, so the dialog needs a frame before its button can be
    // tapped.
    Frame();
    ASSERT_TRUE(Tap("Overlay/modals/importColony/window/buttons/cancel"));
    Frame();
    EXPECT_FALSE(Mover()->confirmShown);
    EXPECT_EQ(engine->Modals().Count(), 0u);
    EXPECT_EQ(Read(dataDir / "save.txt"), saveBefore);
    EXPECT_EQ(Backups(), 0u);

    // An export never writes over the game's own files.
    EXPECT_FALSE(Mover()->OnExportClick((dataDir / "save.txt").string()));
    EXPECT_EQ(Mover()->outcome.key, "move_export_own_file");
    // Comparing the content, not just the result, shows that the refusal came before anything was
    // written.
    EXPECT_EQ(Read(dataDir / "save.txt"), saveBefore);
}

}  // namespace
