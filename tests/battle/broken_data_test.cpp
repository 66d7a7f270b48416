// A damaged data file of the battle: the player reads what is wrong, the log names the file.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "app/screens.h"
#include "battle/sandbox_battle_manager.h"
#include "persistence/save_notice.h"
#include "platform/engine_fixture.h"

using ::testing::HasSubstr;

namespace {

// Replaces the fixture's engine with one that reads a damaged copy of the assets, and gathers the
// error lines logged from then on. A test calls UseAssetsWith first, then opens the battle.
class BrokenBattleDataTest : public EngineTest {
protected:
    // A copy of the packaged assets with one data file replaced.
    void UseAssetsWith(const std::string& dataFile, const std::string& text) {
        std::filesystem::path assets = dataDir / "assets";
        std::filesystem::copy(TestAssetsPath(), assets, std::filesystem::copy_options::recursive);
        std::ofstream(assets / "data" / dataFile, std::ios::trunc) << text;
        // The first engine is destroyed before the next is built, so the two never exist side by
        // side.
        engine.reset();
        engine::Engine::Config config;
        config.dataPath = (dataDir / "data").string();
        std::filesystem::create_directories(config.dataPath);
        config.assetsPath = assets.string();
        engine = std::make_unique<engine::Engine>(config);
        engine->GetDevice().languageOverride = "en";
        // The sink captures this fixture, so the former one is kept and TearDown puts it back
        // before the fixture is gone.
        previous_ = engine::Log::SetSink([this](bool isError, const std::string& line) {
            if (isError) errors_ += line + "\n";
        });
    }
    void TearDown() override {
        engine::Log::SetSink(previous_);
        EngineTest::TearDown();
    }
    void OpenPracticeBattle() {
        RegisterScreens(*engine, {{"battle-sandbox", "1"}});
        engine->LoadScene("TestBattleScene");
        Advance(1.5);
    }
    std::string errors_;
    engine::Log::Sink previous_;
};

// The text ends inside an open array, so it cannot parse. The manager must still exist, not ready
// and with the file named in startError, because the notice on the overlay has to carry that
// reason to the player.
TEST_F(BrokenBattleDataTest, ABrokenWeaponsFileIsShownOnThePracticeBattle) {
    UseAssetsWith("items_weapons.json", "{\"spears\": [");
    OpenPracticeBattle();
    auto* manager = SandboxBattleManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->Ready());
    EXPECT_THAT(manager->startError, HasSubstr("data/items_weapons.json is broken"));
    SaveNotice* notice = SaveNotice::Find();
    ASSERT_NE(notice, nullptr) << "a log line alone leaves the player an empty board";
    EXPECT_EQ(notice->key, "battle_data_unreadable");
    EXPECT_TRUE(notice->shown);
    engine::Widget* line = engine->FindWidget("Overlay/saveNotice");
    EXPECT_TRUE(line && line->VisibleInTree());
    EXPECT_THAT(notice->text, HasSubstr("The practice battle cannot start: data/items_weapons.json is broken"));
}

// The second check guards the label in the message: the characters' path logged under "Enemies"
// would send a reader to the wrong catalogue.
TEST_F(BrokenBattleDataTest, ABrokenCharactersFileIsLoggedUnderItsOwnName) {
    UseAssetsWith("characters.json", "[1, 2");
    OpenPracticeBattle();
    EXPECT_THAT(errors_, HasSubstr("Characters: cannot read data/characters.json"));
    EXPECT_THAT(errors_, ::testing::Not(HasSubstr("Enemies: cannot read data/characters.json")));
}

}  // namespace
