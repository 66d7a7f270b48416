/*
 * Checks the advice line of the loading screen in two setups: on the title screen, where a tap
 * must fill the empty text with one of eight localized strings, and in a bare scene without a
 * LocalizationManager, where the text must stay empty.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/player_tap.h"
#include "app/screens.h"
#include "core/load_screen.h"
#include "platform/engine_fixture.h"
#include "ui/localization_manager.h"

namespace {

class LoadScreenTest : public EngineTest {
protected:
    std::set<std::string> Advice() {
        std::set<std::string> all;
        for (int k = 0; k < 8; ++k) all.insert(Loc("advice" + std::to_string(k)));
        return all;
    }
};

TEST_F(LoadScreenTest, TheTitleTapShowsAnAdviceOnTheLoadingScreen) {
    // Only the title screen: the colony never opens, so the loading screen stays up.
    RegisterStartScene(*engine);
    engine->LoadScene("StartScene");
    Advance(1);
    auto* advice = dynamic_cast<engine::Text*>(engine->FindWidget("StartScene/loading/advice"));
    ASSERT_NE(advice, nullptr);
    EXPECT_EQ(advice->text, "");
    ASSERT_TRUE(player::Tap(*engine, "StartScene/title/tap"));
    Advance(0.1);
    ASSERT_TRUE(engine->FindWidget("StartScene/loading")->VisibleInTree());
    // One string out of the eight keys advice0 to advice7 is enough, so the check is membership:
    // count gives 1 for a string in the set and 0 otherwise.
    EXPECT_EQ(Advice().count(advice->text), 1u) << advice->text;
}

TEST_F(LoadScreenTest, WithoutTextsTheAdviceStaysEmpty) {
    LoadScreen* advice = nullptr;
    engine->RegisterScene("Bare", [&advice](engine::Scene& s) { advice = s.Add<LoadScreen>(); });
    engine->LoadScene("Bare");
    Advance(1);
    ASSERT_EQ(LocalizationManager::instance, nullptr);
    ASSERT_NE(advice, nullptr);
    EXPECT_EQ(advice->adviceText, "");
}

}  // namespace
