/*
 * Drives the engine through ScriptRunner's text commands and checks both the JSON answers and the
 * effect on a live scene. The fixture builds one scene with a few buttons, a hidden dialog and a
 * probe behaviour, then hands the engine and a string stream to the runner. Single commands go
 * through RunLine and are judged by the answer it returns; a whole script goes through Run and is
 * judged by its failure count and the text left in the stream.
 */
#include "platform/automation.h"

#include <algorithm>
#include <sstream>

#include "engine_fixture.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {

// Positive when a is later than b; dividing by 1000.0 keeps the fraction, so 1500 ms gives 1.5.
double MiscSeconds(const DateTime& a, const DateTime& b) { return (a.ToUniversalMs() - b.ToUniversalMs()) / 1000.0; }

// Probe whose Dump shows up as "state" in the answer to the dump command, which finds it by the
// name Clicks.
struct Clicks : Behaviour {
    int count = 0;
    bool paused = false;
    void OnApplicationPause(bool p) override { paused = p; }
    nlohmann::ordered_json Dump() const override { return {{"count", count}, {"paused", paused}}; }
};

class AutomationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene("S", [this](Scene& s) {
            clicks = s.Add<Clicks>();
            Button* b = UiKit::MakeButton(s.Root(), "go", "Go", 100, 100, 300, 120);
            b->onClick.AddListener([this] { ++clicks->count; });
            Button* hidden = UiKit::MakeButton(s.Root(), "hidden", "", 100, 400, 300, 120);
            hidden->visible = false;
            Button* under = UiKit::MakeButton(s.Root(), "under", "", 100, 700, 300, 120);
            // Adds 100 rather than 1, so a tap that leaks through the dialog is told apart from a
            // tap on "go".
            under->onClick.AddListener([this] { clicks->count += 100; });
            UiKit::MakeDialog(s.Root(), "cover", 600, 300)->visible = false;
        });
        engine->LoadScene("S");
        Frame();
        runner = std::make_unique<ScriptRunner>(*engine, out);
    }
    nlohmann::ordered_json Run(const std::string& line) { return runner->RunLine(line); }
    std::ostringstream out;
    // Declared after out, so it is destroyed before the stream it was given.
    std::unique_ptr<ScriptRunner> runner;
    Clicks* clicks = nullptr;
};

TEST_F(AutomationTest, TapGoesThroughHitTestingLikeAFinger) {
    EXPECT_TRUE(Run("tap S/go")["ok"]);
    EXPECT_EQ(clicks->count, 1);

    struct Case {
        const char* line;
        const char* why;
    } refused[] = {{"tap S/nothing", "no widget"}, {"tap S/hidden", "hidden"}};
    for (const auto& c : refused) {
        auto answer = Run(c.line);
        EXPECT_FALSE(answer["ok"]) << c.line;
        EXPECT_NE(answer["error"].get<std::string>().find(c.why), std::string::npos) << answer.dump();
    }

    engine->FindWidget("S/cover")->visible = true;  // a dialog over everything swallows the tap
    auto answer = Run("tap S/under");
    EXPECT_FALSE(answer["ok"]);
    EXPECT_NE(answer["error"].get<std::string>().find("covered by S/cover"), std::string::npos);
    // Still 1 from the first tap; a leak to "under" would make it 101.
    EXPECT_EQ(clicks->count, 1);
}

TEST_F(AutomationTest, CommandsAnswerInJsonAndBadInputIsRefused) {
    auto dump = Run("dump Clicks");
    EXPECT_TRUE(dump["ok"]);
    EXPECT_EQ(dump["state"]["count"], 0);
    EXPECT_FALSE(Run("dump Nobody")["ok"]);
    EXPECT_FALSE(Run("advance soon")["ok"]);
    EXPECT_FALSE(Run("advance -5")["ok"]);
    EXPECT_FALSE(Run("wall-clock +x")["ok"]);
    EXPECT_FALSE(Run("screen Nowhere")["ok"]);
    EXPECT_FALSE(Run("fly")["ok"]);
    EXPECT_FALSE(Run("screenshot ")["ok"]);  // a trailing space is no argument, and no crash
    EXPECT_FALSE(Run("dump   ")["ok"]);

    double before = engine->Time().unscaledTime;
    EXPECT_TRUE(Run("advance 600")["ok"]);
    EXPECT_NEAR(engine->Time().unscaledTime - before, 600, 1e-6);

    DateTime wallBefore = engine->Clock().Now();
    EXPECT_TRUE(Run("wall-clock +3600")["ok"]);
    EXPECT_NEAR(MiscSeconds(engine->Clock().Now(), wallBefore), 3600, 1e-3);

    EXPECT_TRUE(Run("background")["ok"]);
    EXPECT_TRUE(clicks->paused);
    EXPECT_TRUE(Run("foreground")["ok"]);
    EXPECT_FALSE(clicks->paused);
}

TEST_F(AutomationTest, ScriptPrintsOneLinePerCommandAndCountsFailures) {
    std::istringstream script("# a comment\n\ntap S/go\ndump Clicks\nfly\nquit\nadvance 1\n");
    EXPECT_EQ(runner->Run(script), 1);
    std::string text = out.str();
    // The comment and the blank line print nothing; tap, dump, fly and quit give one line each,
    // and only fly fails.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4);  // nothing after quit
    // The count is 1 because the tap ran first; the match also fixes the order of the keys.
    EXPECT_NE(text.find("{\"cmd\":\"dump\",\"ok\":true,\"manager\":\"Clicks\",\"state\":{\"count\":1"), std::string::npos);
}

}  // namespace
