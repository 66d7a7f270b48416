/*
 * Checks how texts are chosen, read and looked up, first on the parser alone and then in a running
 * engine. A language code picks a file, the parser turns it into a table of keys, and Loc reads
 * from the table of the one manager that outlives its scene. Until the manager is ready, and for
 * unknown keys, lookups give a fixed missing text. A file that cannot be read must still leave the
 * manager ready, because the title screen waits for it.
 */
#include "ui/localization_manager.h"

#include <fstream>

#include "app/screens.h"
#include "platform/engine_fixture.h"
#include "ui/localization_file.h"

using namespace engine;

namespace {

TEST(Localization, RussianForRuUkBeLvLtAndEnglishOtherwise) {
    struct Case {
        const char* lang;
        const char* file;
    } cases[] = {{"ru", "localizedText_ru.json"}, {"uk", "localizedText_ru.json"}, {"be", "localizedText_ru.json"},
                 {"lv", "localizedText_ru.json"}, {"lt", "localizedText_ru.json"}, {"de", "localizedText_en.json"},
                 {"en", "localizedText_en.json"}, {"kk", "localizedText_en.json"}, {"", "localizedText_en.json"}};
    for (const auto& c : cases) EXPECT_EQ(LocalizationManager::FileForLanguage(c.lang), c.file) << c.lang;
}

// The return value and the table are separate answers: false means something was wrong, not that
// nothing was read. A repeated key gives false with one entry, and a broken entry leaves the good
// one beside it.
TEST(Localization, ParsingKeepsWhatCanBeReadAndSaysWhatCannot) {
    struct Case {
        const char* what;
        std::string json;
        bool clean;
        size_t entries;
    } cases[] = {
        {"good", R"({"items":[{"key":"a","value":"A"},{"key":"b","value":"B"}]})", true, 2},
        {"a repeated key keeps the first", R"({"items":[{"key":"a","value":"A"},{"key":"a","value":"X"}]})", false, 1},
        {"a broken entry is skipped", R"({"items":[{"key":"a"},{"key":"b","value":"B"}]})", false, 1},
        {"not JSON", "{items: [", false, 0},
        {"no items", R"({"other":[]})", false, 0},
        {"too deep", std::string(100000, '['), false, 0},
        {"larger than any text table",
         R"({"items":[{"key":"a","value":")" + std::string(LocalizationFile::kMaxFileBytes, 'x') + R"("}]})", false, 0},
    };
    for (const auto& c : cases) {
        // Table and error are new for each row, so nothing read earlier can count towards this
        // row's size.
        std::map<std::string, std::string> table;
        std::string error;
        EXPECT_EQ(LocalizationManager::ParseInto(c.json, table, error), c.clean) << c.what;
        EXPECT_EQ(table.size(), c.entries) << c.what;
        if (!c.clean) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
        // The value alone fills the limit and the text around it goes over, so this row must be
        // refused for its size, with a message that says so.
        if (c.json.size() > LocalizationFile::kMaxFileBytes) {
            EXPECT_NE(error.find("bytes, more than"), std::string::npos) << error;
        }
    }
    std::map<std::string, std::string> table;
    std::string error;
    LocalizationManager::ParseInto(R"({"items":[{"key":"a","value":"A"},{"key":"a","value":"X"}]})", table, error);
    // The count of 1 above does not tell which value was kept; this does.
    EXPECT_EQ(table["a"], "A");
}

// Both shipped files are complete and agree with each other.
TEST(Localization, ShippedFilesHaveTheSameKeysOnceEach) {
    std::map<std::string, std::string> ru, en;
    std::string error;
    auto ruText = Storage::ReadFile(TestAssetsPath() + "/localization/localizedText_ru.json");
    auto enText = Storage::ReadFile(TestAssetsPath() + "/localization/localizedText_en.json");
    // Both files must have been read before they are dereferenced below.
    ASSERT_TRUE(ruText && enText);
    // A repeated key makes the parser return false, so this also proves that each key occurs once.
    EXPECT_TRUE(LocalizationManager::ParseInto(*ruText, ru, error)) << error;
    EXPECT_TRUE(LocalizationManager::ParseInto(*enText, en, error)) << error;
    for (auto& [k, v] : ru) {
        EXPECT_TRUE(en.count(k)) << "English lacks " << k;
        EXPECT_FALSE(v.empty()) << "empty Russian text for " << k;
    }
    // The opposite direction to the loop above; only both together show that the key sets are
    // equal.
    for (auto& [k, v] : en) EXPECT_TRUE(ru.count(k)) << "Russian lacks " << k;
}

class LocalizationScreenTest : public EngineTest {
protected:
    // The old engine is destroyed before the new one is made on the same data folder. Scenes
    // registered earlier go with it, so call this before registering any.
    void UseAssets(const std::string& path) {
        engine.reset();
        Config config;
        config.dataPath = dataDir.string();
        config.assetsPath = path;
        engine = std::make_unique<Engine>(config);
    }
    using Config = Engine::Config;
};

TEST_F(LocalizationScreenTest, LookupsBeforeLoadingGiveTheMissingText) {
    // Set before the scene loads, because the expected title is the English one whatever the
    // device's language.
    engine->GetDevice().languageOverride = "en";
    engine->RegisterScene("S", [](Scene& s) { s.Add<LocalizationManager>(); });
    engine->LoadScene("S");
    // After one frame the manager exists but has not read its file, which is the state the next
    // checks need.
    Frame();
    ASSERT_NE(LocalizationManager::instance, nullptr);
    EXPECT_FALSE(LocalizationManager::instance->isReady);
    EXPECT_EQ(Loc("game_title"), "Localized text not found");
    Advance(0.1);
    EXPECT_TRUE(LocalizationManager::instance->isReady);
    EXPECT_EQ(Loc("game_title"), "Colony");
    EXPECT_EQ(Loc("no such key"), "Localized text not found");
    // Lookups hand out the table's own text, not a copy made per call.
    EXPECT_EQ(&Loc("game_title"), &Loc("game_title"));
    // The address is the table entry's own, so a reference from Loc is only good while that entry
    // exists.
    EXPECT_EQ(&Loc("game_title"), &LocalizationManager::instance->localizedText.at("game_title"));
}

TEST_F(LocalizationScreenTest, TheFirstManagerLivesOnAndLaterOnesGo) {
    engine->RegisterScene("S", [](Scene& s) { s.Add<LocalizationManager>(); });
    engine->LoadScene("S");
    Advance(0.1);
    LocalizationManager* first = LocalizationManager::instance;
    // Loading the scene again adds a second manager. The first must survive the change of scene
    // and stay the instance, and the newcomer must remove itself.
    engine->LoadScene("S");
    Advance(0.1);
    EXPECT_EQ(LocalizationManager::instance, first);
    EXPECT_EQ(engine->FindObjectsOfType<LocalizationManager>().size(), 1u);
}

TEST_F(LocalizationScreenTest, MissingFileDoesNotHangTheTitleScreen) {
    std::filesystem::path empty = dataDir / "no-assets";
    std::filesystem::create_directories(empty);
    // Comes before the scenes are registered, because it replaces the engine.
    UseAssets(empty.string());
    std::vector<std::string> errors;
    Log::SetSink([&](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
    RegisterStartScene(*engine);
    engine->RegisterScene("MainScene", [](Scene&) {});
    engine->LoadScene("StartScene");
    Advance(1);
    // The sink refers to the local errors, so it is taken off before the first ASSERT; a failure
    // there would leave the function with the sink still in place.
    Log::SetSink({});
    ASSERT_NE(LocalizationManager::instance, nullptr);
    // Ready in spite of the missing file: this is what lets the tap below lead on to the main
    // scene.
    EXPECT_TRUE(LocalizationManager::instance->isReady);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("localizedText_"), std::string::npos);
    auto* hint = engine->FindWidget("StartScene/title/tapHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(static_cast<Text*>(hint)->text, "Localized text not found");

    auto* tap = dynamic_cast<Button*>(engine->FindWidget("StartScene/title/tap"));
    ASSERT_NE(tap, nullptr);
    tap->Click();
    Advance(0.1);
    EXPECT_EQ(engine->ActiveSceneName(), "MainScene");
}

TEST_F(LocalizationScreenTest, LoadingAdviceStaysEmptyUntilTextsAreThere) {
    RegisterStartScene(*engine);
    engine->LoadScene("StartScene");
    // A single frame is essential here; given more time the texts would be there.
    Frame();  // the loading screen starts before the texts have loaded
    auto* advice = dynamic_cast<Text*>(engine->FindWidget("StartScene/loading/advice"));
    ASSERT_NE(advice, nullptr);
    // The advice must be empty, not the missing text that a lookup gives this early.
    EXPECT_EQ(advice->text, "");
}

}  // namespace
