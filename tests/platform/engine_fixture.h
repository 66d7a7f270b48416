#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/engine_ui.h"

// The packaged assets the tests read (the build's copy, or the source tree's).
inline std::string TestAssetsPath() {
    const char* env = std::getenv("COLONY_ASSETS");
    return env && *env ? env : COLONY_SOURCE_ASSETS;
}

// A fresh engine per test on the virtual clock, with its own data folder.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  ("colony-test-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                   std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Engine::Config config;
        config.dataPath = dataDir.string();
        config.assetsPath = AssetsPath();
        engine = std::make_unique<engine::Engine>(config);
        engine->GetDevice().openUrlsForReal = false;
        engine::Log::SetQuiet(true);
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
    static std::string AssetsPath() { return TestAssetsPath(); }
    // Runs frames of 1/60 s until `seconds` of real time have passed.
    void Advance(double seconds) { engine->Advance(seconds); }
    void Frame() { engine->RunFrame(1.0 / 60.0); }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
};
