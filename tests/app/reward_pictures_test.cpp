// One picture per thing the colony counts or is paid: the table has no picture twice, and
// the screens that show rewards (the resource bar and coins, the reward panel, the level
// map's reward) draw the table's picture for each, with experience and essence figures
// saying their unit in the player's language.
#include <map>
#include <set>

#include "app/player_tap.h"
#include "app/screens.h"
#include "battle/attack_translator.h"
#include "battle/units_manager.h"
#include "core/threat.h"
#include "platform/engine_fixture.h"
#include "quests/reward.h"
#include "quests/reward_manager.h"
#include "ui/pictures.h"

using namespace engine;

namespace {

// Each picture is a key in a map to its first meaning, so reusing it for another meaning fails
// while repeating the same pair passes.
TEST(RewardPictures, NoPictureInTheTableStandsForTwoThings) {
    std::map<std::string, std::string> meaningOf;
    auto add = [&](const std::string& picture, const std::string& meaning) {
        EXPECT_FALSE(picture.empty()) << meaning;
        // emplace leaves an existing entry alone, so when fresh is false at->second still holds
        // the earlier meaning and the failure message can name both.
        auto [at, fresh] = meaningOf.emplace(picture, meaning);
        EXPECT_TRUE(fresh || at->second == meaning) << picture << " is both " << at->second << " and " << meaning;
    };
    add(pictures::kExp, "experience");
    add(pictures::kCoin, "coins");
    add(pictures::kLevelUp, "level-up");
    add(pictures::kUpgrade, "upgrade");
    // The counters are added by index only. Essence is Resourse(10), so adding kEssence again
    // under a name of its own would clash with "counter 10" and fail.
    for (int i = 0; i < static_cast<int>(pictures::kResourses.size()); ++i) add(pictures::Resourse(i), "counter " + std::to_string(i));
    for (int i = 0; i < static_cast<int>(pictures::kChests.size()); ++i) add(pictures::Chest(i), "chest " + std::to_string(i));
    EXPECT_EQ(pictures::Resourse(10), pictures::kEssence);
    EXPECT_EQ(pictures::Resourse(11), pictures::kHealth);
    EXPECT_EQ(pictures::Resourse(12), "");
    EXPECT_EQ(pictures::Chest(7), pictures::Chest(0)) << "an unknown chest shows as the smallest";
}

class RewardPicturesScreenTest : public EngineTest, public ::testing::WithParamInterface<const char*> {
protected:
    // A missing widget and one of another type both give a null cast. The bracketed text returned
    // then matches no picture, so the final comparison fails and prints the path instead of
    // crashing here.
    std::string Sprite(const std::string& path) {
        auto* img = dynamic_cast<Image*>(engine->FindWidget(path));
        return img ? img->sprite : "(no picture at " + path + ")";
    }
    std::string TextAt(const std::string& path) {
        auto* t = dynamic_cast<Text*>(engine->FindWidget(path));
        return t ? t->text : "(no text at " + path + ")";
    }
    // What each screen drew for a meaning: one meaning, one picture, wherever it shows.
    std::map<std::string, std::set<std::string>> drawn;
    // The set keeps one copy of equal names, so two screens that agree leave one entry and two
    // that differ leave two.
    void Saw(const std::string& meaning, const std::string& picture) { drawn[meaning].insert(picture); }
};

TEST_P(RewardPicturesScreenTest, EveryRewardScreenDrawsTheTablesPictureAndLabelsTheFigures) {
    const std::string lang = GetParam();
    // The language is set before the screens are registered and the first scene loads, so their
    // captions are built in it.
    engine->GetDevice().languageOverride = lang;
    RegisterScreens(*engine, {});
    engine->LoadScene("MainScene");
    Advance(3);
    player::DismissFirstStartCards(*engine);

    // The figures' units, in the player's language.
    struct Figures {
        const char* lang;
        const char* exp;
        const char* essence;
    } figures[] = {{"ru", "+12 опыта", "+5 эссенции"}, {"en", "+12 XP", "+5 essence"}};
    // Only here is the wording compared with literal text; the later label checks compare against
    // ExpFigure and EssenceFigure themselves. A language without a row in the table would skip
    // this check without failing.
    for (const Figures& f : figures)
        if (lang == f.lang) {
            EXPECT_EQ(pictures::ExpFigure(12), f.exp);
            EXPECT_EQ(pictures::EssenceFigure(5), f.essence);
        }

    // The resource bar and the coins.
    for (int i : {0, 1, 2, 3, 4, 5, 10}) {
        std::string cell = "MainScene/resources/res" + std::to_string(i) + "/icon" + std::to_string(i);
        Saw("counter " + std::to_string(i), Sprite(cell));
    }
    Saw("coins", Sprite("MainScene/top/stats/coinIcon"));

    // The reward panel with one of each.
    auto* rm = RewardManager::Instance();
    ASSERT_NE(rm, nullptr);
    rm->Open("Test");
    // The order of these five calls must match the meanings array below, because the panel's
    // objects are looked up by position: obj0 is counter 4, obj4 is chest 1.
    rm->SetResourseRewardObject(4, 3);
    rm->SetResourseRewardObject(RewardManager::kEssence, 5);
    rm->SetExpRewardObject(RewardManager::kColonyExpPicture, 12);
    rm->SetCoinRewardObject(2);
    rm->SetChestRewardObject(1, 1);
    Frame();
    Frame();
    const std::string panel = "Overlay/modals/rewardPanel/window/objects/row";
    // Rows hold four objects, but the object number runs on across them: index 3 is row0/obj3 and
    // index 4 is row1/obj4.
    auto obj = [&](int i) { return panel + std::to_string(i / 4) + "/obj" + std::to_string(i); };
    const char* meanings[] = {"counter 4", "counter 10", "experience", "coins", "chest 1"};
    for (int i = 0; i < 5; ++i) Saw(meanings[i], Sprite(obj(i) + "/icon"));
    EXPECT_EQ(TextAt(obj(1) + "/count"), pictures::EssenceFigure(5));
    EXPECT_EQ(TextAt(obj(2) + "/count"), pictures::ExpFigure(12));
    EXPECT_EQ(TextAt(obj(0) + "/count"), "3");
    ASSERT_TRUE(player::Tap(*engine, "Overlay/modals/rewardPanel/window/ok"));

    // The level map: a camp paying experience, and essence beside it.
    Scene* scene = engine->ActiveScene();
    if (!UnitsManager::Instance()) scene->Add<UnitsManager>();
    if (!AttackTranslator::Instance()) scene->Add<AttackTranslator>();
    Frame();
    UnitsManager* units = UnitsManager::Instance();
    // All 200 slots start null and only the first five get an attack. Their essence of 5 and
    // experience of 12 are the figures the row's labels are checked against below.
    units->levels.assign(200, nullptr);
    for (int i = 0; i < 5; ++i) {
        auto a = std::make_shared<Attack>();
        a->power = 10;
        a->essenceCount = 5;
        a->stack.push_back({0, 1});
        a->reward = std::make_shared<ExpReward>(12, "");
        units->levels[static_cast<size_t>(i)] = a;
    }
    units->lastCompletedLvl = -1;
    units->colonyHealth = 8;
    engine->LoadScene("LevelScene");
    Advance(0.5);
    const std::string row = "LevelScene/page/footer/rewardRow";
    // Experience and counter 10 were already recorded from the reward panel, so a different
    // picture here adds a second entry to the set and fails the size check.
    Saw("experience", Sprite(row + "/rewardImg"));
    Saw("counter 10", Sprite(row + "/essence/icon"));
    EXPECT_EQ(TextAt(row + "/rewardCount"), pictures::ExpFigure(12));
    EXPECT_EQ(TextAt(row + "/essence/count"), pictures::EssenceFigure(5));

    // Each meaning drew the table's picture, and so no picture meant two things.
    auto expected = [](const std::string& meaning) -> std::string {
        if (meaning == "experience") return pictures::kExp;
        if (meaning == "coins") return pictures::kCoin;
        if (meaning.rfind("chest ", 0) == 0) return pictures::Chest(std::stoi(meaning.substr(6)));
        return pictures::Resourse(std::stoi(meaning.substr(8)));
    };
    for (const auto& [meaning, seen] : drawn) {
        EXPECT_EQ(seen.size(), 1u) << meaning << " drawn with " << seen.size() << " pictures";
        for (const std::string& p : seen) EXPECT_EQ(p, expected(meaning)) << meaning;
    }
}

// Each language runs as a separate test with its own fixture object, so the drawn map starts empty
// for each.
INSTANTIATE_TEST_SUITE_P(Languages, RewardPicturesScreenTest, ::testing::Values("ru", "en"));

}  // namespace
