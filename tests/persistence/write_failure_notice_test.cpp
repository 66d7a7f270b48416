// Writes beside the save that fail: the player hears of each once, not at every save.
#include <gmock/gmock.h>

#include <algorithm>

#include "pipeline_fixture.h"

namespace {

class WriteFailureNoticeTest : public PipelineTest {
protected:
    void SetUp() override {
        PipelineTest::SetUp();
        previous_ = engine::Log::SetSink([this](bool, const std::string& line) {
            if (line.rfind("Save notice: ", 0) == 0) notices_.push_back(line.substr(13, line.find(' ', 13) - 13));
        });
    }
    void TearDown() override {
        engine::Log::SetSink(previous_);
        PipelineTest::TearDown();
    }
    int Told(const std::string& key) { return static_cast<int>(std::count(notices_.begin(), notices_.end(), key)); }
    std::vector<std::string> notices_;
    engine::Log::Sink previous_;
};

TEST_F(WriteFailureNoticeTest, AFailingReserveOrSettingsFileIsToldOnce) {
    StartAndTap();
    ASSERT_TRUE(Logic()->hasLoaded);
    // A folder where the file should be: every replace of it fails.
    std::filesystem::create_directory(File("reserveSave.txt"));
    std::filesystem::create_directory(File("settings.txt"));
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(SaveNow()) << "the save itself is written";
    EXPECT_EQ(Told("reserve_save_failed"), 1);
    EXPECT_EQ(Told("settings_save_failed"), 1);
    EXPECT_EQ(Told("save_failed"), 0);

    // Once the files can be written again, a new failure is told again.
    std::filesystem::remove(File("reserveSave.txt"));
    std::filesystem::remove(File("settings.txt"));
    for (int i = 0; i < 30; ++i) SaveNow();
    ASSERT_TRUE(Has("reserveSave.txt"));
    std::filesystem::remove(File("reserveSave.txt"));
    std::filesystem::create_directory(File("reserveSave.txt"));
    for (int i = 0; i < 30; ++i) SaveNow();
    EXPECT_EQ(Told("reserve_save_failed"), 2);
}

}  // namespace
