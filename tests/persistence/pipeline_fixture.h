#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/screens.h"
#include "persistence/directors.h"
#include "persistence/game_state_creator.h"
#include "persistence/load_data_component.h"
#include "persistence/save_load_logic.h"
#include "persistence/save_logger.h"
#include "persistence/save_notice.h"
#include "persistence/startup_manager.h"
#include "platform/engine_fixture.h"
#include "state_fixture.h"
#include "ui/localization_manager.h"

// Carries the colony's coins through the pipeline, as a manager's row would.
struct CoinBox {
    static inline int coins = 0;
    static void Install() {
        coins = 0;
        StateRowTable::Instance()->Add(
            {"CoinBox", {"coinCount"}, [](GameState& s) { s.coinCount = coins; }, [](GameState& s) { coins = s.coinCount; }});
    }
};

inline GameState WithCoins(int coins) {
    GameState s;
    s.coinCount = coins;
    s.timeOfSave = "01.01.2026 12:00:00";
    return s;
}

// The title screen and the real colony screen.
class PipelineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterStartScene(*engine);
        RegisterMainScene(*engine);
        engine->RegisterScene("OtherScene", [](engine::Scene&) {});
    }
    // Ends this engine and starts a new one on the same data folder, as a new run would.
    void TearDownKeepingData() {
        engine.reset();
        engine::Engine::Config config;
        config.dataPath = dataDir.string();
        config.assetsPath = AssetsPath();
        engine = std::make_unique<engine::Engine>(config);
        engine->GetDevice().openUrlsForReal = false;
        RegisterStartScene(*engine);
        RegisterMainScene(*engine);
        engine->RegisterScene("OtherScene", [](engine::Scene&) {});
    }
    std::filesystem::path File(const std::string& name) const { return dataDir / name; }
    bool Has(const std::string& name) const { return std::filesystem::exists(File(name)); }
    void WriteSave(const std::string& name, const GameState& s) { WriteText(File(name), ToXml(s)); }
    void WriteLog(std::initializer_list<const char*> paths) {
        SaveLogJson log;
        for (const char* p : paths) log.log.push_back({"01.01.2026 12:00:00", p});
        WriteText(File("savesLog.txt"), SaveLogger::ToJson(log));
    }
    // Starts the game at the title, taps it and waits for the colony screen.
    void StartAndTap() {
        engine->LoadScene("StartScene");
        Advance(0.2);
        TapTitle();
        Advance(0.5);
    }
    void TapTitle() {
        auto* tap = dynamic_cast<engine::Button*>(engine->FindWidget("StartScene/title/tap"));
        ASSERT_NE(tap, nullptr);
        tap->Click();
    }
    SaveLoadLogic* Logic() { return SaveLoadLogic::Instance(); }
    // A row after the colony's own ones, on this engine only.
    void AddRow(StateRow row) { StateRowTable::Instance()->Add(std::move(row)); }
    GameState ReadSave(const std::string& name) {
        GameState s;
        std::string error;
        EXPECT_TRUE(GameStateFile::Read(ReadText(File(name)), s, error)) << name << ": " << error;
        return s;
    }
    // The newest file kept aside for `name` (empty when there is none).
    std::string Aside(const std::string& name, const std::string& suffix = ".bad") {
        auto kept = SaveLoadLogic::KeptAside(name, suffix);
        return kept.empty() ? "" : kept.back();
    }
    // Saves now and waits for the disk; true when the save reached it.
    bool SaveNow() {
        bool accepted = Logic()->Save();
        Logic()->FinishWrites();
        return accepted && Logic()->lastSaveOk;
    }
    std::string NoticeKey() {
        SaveNotice* n = SaveNotice::Find();
        return n ? n->key : "";
    }
};
