// The automation's "drag" puts its finger where "tap" would: a widget scrolled out of its
// list, hidden or covered is refused with the same reason, and the list does not move.
#include <gtest/gtest.h>

#include <sstream>

#include "app/screens.h"
#include "platform/automation.h"
#include "platform/engine_fixture.h"
#include "ui/ui_kit.h"

using namespace engine;

namespace {

constexpr const char* kRows = "List/box/list/content";

class DragCommandTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene("List", [this](Scene& s) {
            Panel* box = UiKit::MakePanel(s.Root(), "box", 100, 100, 600, 600);
            Widget* content = nullptr;
            list = UiKit::MakeScrollList(*box, "list", &content, 0);
            for (int i = 0; i < 20; ++i) {
                Button* row = UiKit::MakeButton(*content, "row" + std::to_string(i), "", 0, 0, 600, 100);
                row->onClick.AddListener([this] { ++clicks; });
            }
            UiKit::MakeButton(s.Root(), "hidden", "", 100, 800, 300, 100)->visible = false;
            UiKit::MakeDialog(s.Root(), "cover", 600, 300)->visible = false;
        });
        engine->LoadScene("List");
        Frame();
        Frame();
        runner = std::make_unique<ScriptRunner>(*engine, out);
        RegisterLevelMapAutomation(*runner);
    }
    std::string Row(int i) const { return std::string(kRows) + "/row" + std::to_string(i); }

    std::ostringstream out;
    std::unique_ptr<ScriptRunner> runner;
    ScrollView* list = nullptr;
    int clicks = 0;
};

TEST_F(DragCommandTest, AWidgetOutOfViewHiddenOrCoveredIsRefusedAsATapRefusesIt) {
    LayoutPass::Run(engine->ActiveScene()->Root());  // the list knows how far it scrolls
    list->ScrollTo({0, 500});  // rows 0 to 4 above the list's window
    Frame();
    ASSERT_FLOAT_EQ(list->offset.y, 500);
    struct Case {
        std::string path;
        const char* why;
        bool cover;
    } cases[] = {
        {Row(0), "out of view", false},
        {Row(19), "out of view", false},  // below the window
        {"List/hidden", "hidden", false},
        {"List/nothing", "no widget", false},
        {Row(7), "covered by List/cover", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine->FindWidget("List/cover")->visible = c.cover;
        for (const char* cmd : {"tap", "drag"}) {
            auto answer = runner->RunLine(std::string(cmd) + " " + c.path + (cmd[0] == 'd' ? " 0 -200" : ""));
            EXPECT_FALSE(answer["ok"]) << cmd;
            EXPECT_NE(answer.value("error", "").find(c.why), std::string::npos) << answer.dump();
        }
        EXPECT_FLOAT_EQ(list->offset.y, 500) << "a refused drag moved the list";
        EXPECT_EQ(clicks, 0);
    }
    engine->FindWidget("List/cover")->visible = false;

    // A row on view drags the list with it.
    auto answer = runner->RunLine("drag " + Row(7) + " 0 -200");
    EXPECT_TRUE(answer["ok"]) << answer.dump();
    EXPECT_GT(list->offset.y, 600);
    EXPECT_EQ(clicks, 0) << "a drag is no tap";
}

}  // namespace
