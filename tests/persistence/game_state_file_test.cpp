#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "persistence/game_state.h"
#include "platform/xml_text.h"
#include "state_fixture.h"

namespace {

GameState MustRead(const std::string& xml) {
    GameState s;
    std::string error;
    EXPECT_TRUE(GameStateFile::Read(xml, s, error)) << error;
    return s;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(GameStateFile, FreshRecordWritesTheSampleByteForByte) {
    EXPECT_EQ(ToXml(GameState{}), FreshSample());
}

TEST(GameStateFile, SampleReadsAsTheFreshRecord) {
    GameState s = MustRead(FreshSample());
    EXPECT_EQ(s.attackInd, -1);
    EXPECT_EQ(s.warehouseInvent.size(), 100u);
    EXPECT_EQ(s.attacksTimer.size(), 25u);
    EXPECT_FALSE(s.quest || s.levels || s.dailyEvents || s.craftItemCode || s.skillState || s.marketState ||
                 s.statistic || s.buildMaxLvl || s.chestCount || s.vers);
    EXPECT_TRUE(s.speedBoostStart.IsMinValue());
    EXPECT_EQ(ToXml(s), FreshSample());
    // With a byte-order mark as well.
    EXPECT_EQ(ToXml(MustRead("\xEF\xBB\xBF" + FreshSample())), FreshSample());
}

TEST(GameStateFile, EveryMemberSurvivesTheRoundTrip) {
    GameState original = FullState();
    std::string xml = ToXml(original);
    ASSERT_EQ(xml.find("WRITE FAILED"), std::string::npos) << xml;
    GameState back = MustRead(xml);
    EXPECT_EQ(ToXml(back), xml);

    // Spot checks on what the text form could lose.
    EXPECT_EQ(back.resoures[10], 2147483647);
    EXPECT_EQ(back.bildsTime[2], 1e-5f);
    EXPECT_EQ(back.bildsTime[3], 3.4028235e38f);
    EXPECT_EQ(back.speedBoostStart, original.speedBoostStart);
    EXPECT_EQ(back.events[0].enemies, (std::vector<std::vector<int>>{{11, 12}, {21}}));
    EXPECT_EQ(back.events[0].type, Threat::ThreatType::SUDDEN);
    ASSERT_TRUE(back.quest);
    EXPECT_EQ(back.quest->name, "Первые шаги & <gear>");
    ASSERT_EQ(back.quest->rewards.size(), 4u);
    EXPECT_EQ(back.quest->rewards[3], nullptr);
    auto* exp = dynamic_cast<ExpReward*>(back.quest->rewards[2].get());
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(exp->charInd, 2);
    ASSERT_EQ(back.quest->tasks.size(), 6u);
    auto* ev = dynamic_cast<EventTask*>(back.quest->tasks[3].get());
    ASSERT_TRUE(ev && ev->event);
    EXPECT_EQ(ev->event->time, GameTime(1, 2, 3, 4));
    EXPECT_EQ(ev->event->type, Threat::ThreatType::QUEST);
    EXPECT_NE(dynamic_cast<ExpReward*>(ev->event->reward.get()), nullptr);
    auto* item = dynamic_cast<ItemTask*>(back.quest->tasks[4].get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemType, ItemTask::ItemType::TOOL);
    EXPECT_TRUE(item->upgrade && item->mustBeEquipped);
    EXPECT_EQ(dynamic_cast<BuildTask*>(back.quest->tasks[1].get())->buildingType, 5);
    ASSERT_TRUE(back.levels);
    EXPECT_EQ((*back.levels)[1]->reward, nullptr);
    EXPECT_EQ((*back.levels)[2]->ind, 4);
    ASSERT_TRUE(back.dailyEvents);
    EXPECT_EQ((*back.dailyEvents)[1], nullptr);
    ASSERT_TRUE(back.skillState);
    EXPECT_FALSE(back.skillState->charSkillsId[1].has_value());
    EXPECT_EQ(back.skillState->skillLvls[29], 5);
    ASSERT_TRUE(back.marketState && back.statistic);
    EXPECT_EQ(back.marketState->hasBought, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(back.statistic->overallTime, 7200);
    EXPECT_EQ(back.boostStates[0].time, 120.5f);
}

TEST(GameStateFile, WritesTheSerializerForms) {
    std::string xml = ToXml(FullState());
    for (const char* part : {
             "      <IReward xsi:type=\"ItemReward\">\n        <itemId>1102</itemId>\n        <type>ITEM_REWARD</type>",
             "<IReward xsi:nil=\"true\" />",
             "<ITask xsi:type=\"EquipTask\">\n        <mandatory>false</mandatory>\n        <count>2</count>\n"
             "        <type>EQUIP_TASK</type>\n        <ItemId>1001</ItemId>",
             "<buildingType>TRAINING_GROUND</buildingType>",
             "      <Reward xsi:type=\"ResourseReward\">\n        <resCounts>",
             "<ArrayOfInt xsi:nil=\"true\" />",
             "<Attack xsi:nil=\"true\" />",
             "<float>1E-05</float>",
             "<float>3.4028235E+38</float>",
             "<speedBoostStart>2026-01-01T15:00:00.123+03:00</speedBoostStart>",
             "<Name>Первые шаги &amp; &lt;gear&gt;</Name>",
             "<vers>0.1.0</vers>",
         })
        EXPECT_NE(xml.find(part), std::string::npos) << part;
    // A level without a reward has no Reward element.
    auto levels = xml.find("<levels>");
    auto second = xml.find("<Attack>", xml.find("<Attack>", levels) + 1);
    auto third = xml.find("<Attack>", second + 1);
    EXPECT_EQ(xml.substr(second, third - second).find("<Reward"), std::string::npos);
}

TEST(GameStateFile, AChestRewardCannotBeWritten) {
    GameState s;
    s.levels = std::vector<std::shared_ptr<Attack>>{std::make_shared<Attack>()};
    (*s.levels)[0]->reward = std::make_shared<ChestReward>(1, 2, "chest");
    std::string out, error;
    EXPECT_FALSE(GameStateFile::Write(s, out, error));
    EXPECT_NE(error.find("ChestReward"), std::string::npos);
}

TEST(GameStateFile, ReadingIsTolerant) {
    std::string fresh = FreshSample();
    // 90 warehouse items read as 90.
    std::string items;
    for (int i = 0; i < 90; ++i) items += "<int>" + std::to_string(i) + "</int>";
    auto open = fresh.find("<warehouseInvent>"), close = fresh.find("</warehouseInvent>");
    std::string ninety = fresh.substr(0, open) + "<warehouseInvent>" + items + fresh.substr(close);
    GameState s = MustRead(ninety);
    ASSERT_EQ(s.warehouseInvent.size(), 90u);
    EXPECT_EQ(s.warehouseInvent[89], 89);

    // Unknown elements are skipped, a missing speedBoost keeps 0, any order is fine.
    std::string odd = Replace(fresh, "<speedBoost>0</speedBoost>", "<futureThing><x>1</x></futureThing>");
    odd = Replace(odd, "<health>0</health>", "");
    odd = Replace(odd, "<boostStates />", "<boostStates /><health>12</health>");
    odd = Replace(odd, "<coinCount>0</coinCount>", "<coinCount>-5</coinCount>");
    s = MustRead(odd);
    EXPECT_EQ(s.speedBoost, 0);
    EXPECT_EQ(s.health, 12);
    EXPECT_EQ(s.coinCount, -5);
    EXPECT_FALSE(s.buildMaxLvl.has_value());
}

struct Hostile {
    const char* name;
    std::string text;
    const char* reason;  // a piece of the message
};

TEST(GameStateFile, HostileFilesGiveAClearMessageQuickly) {
    std::string fresh = FreshSample();
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    std::string huge(20u << 20, ' ');
    std::vector<Hostile> cases = {
        {"empty", "", "empty"},
        {"blank", "  \n ", "empty"},
        {"truncated", fresh.substr(0, fresh.size() / 2), "not readable XML"},
        {"not xml", "{\"log\":[]}", "not readable XML"},
        {"other document", "<?xml version=\"1.0\"?><SettingsState />", "not a saved game"},
        {"deep", "<GameState>" + deep, "nested deeper"},
        {"huge number", Replace(fresh, "<coinCount>0</coinCount>", "<coinCount>99999999999999999999</coinCount>"),
         "<GameState/coinCount>"},
        {"huge float", Replace(fresh, "<healthTimer>0</healthTimer>", "<healthTimer>1e999</healthTimer>"),
         "healthTimer"},
        {"text for a number", Replace(fresh, "<health>0</health>", "<health>lots</health>"), "not a whole number"},
        {"clock out of range", Replace(fresh, "<Seconds>0</Seconds>", "<Seconds>75</Seconds>"), "outside 0..59"},
        {"unknown enum", Replace(fresh, "<events />", "<events><EventState><type>DRAGON</type></EventState></events>"),
         "none of its names"},
        {"too many slots", Replace(fresh, "<warehouseInvent>", "<warehouseInvent><int>1</int>"), "100 slots"},
        {"unknown reward kind", Replace(fresh, "<lastCompletedLvl>", "<quest><Rewards><IReward xsi:type=\"Gold\" /></Rewards></quest><lastCompletedLvl>"),
         "unknown kind"},
        {"bad date", Replace(fresh, "0001-01-01T00:00:00", "yesterday"), "not a date"},
        {"invalid utf-8", Replace(fresh, "<timeOfSave />", "<timeOfSave>\xC3\x28</timeOfSave>"), "UTF-8"},
        {"doctype", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><GameState />", "DOCTYPE"},
        {"20 MB", huge, "larger than any save"},
    };
    for (const Hostile& c : cases) {
        auto start = std::chrono::steady_clock::now();
        GameState s;
        s.coinCount = 77;
        std::string error;
        EXPECT_FALSE(GameStateFile::Read(c.text, s, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(s.coinCount, 77) << c.name << ": a failed read leaves the target alone";
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
    }
}

}  // namespace

namespace {
TEST(GameStateFile, FloatsUseTheSerializerText) {
    struct Case {
        float value;
        const char* text;
    };
    for (Case c : std::vector<Case>{{0.1f, "0.1"}, {0.0001f, "0.0001"}, {0.00001f, "1E-05"}, {1234567.f, "1234567"},
                                    {12345678.f, "12345678"}, {1e7f, "1E+07"}, {-2.5e-7f, "-2.5E-07"},
                                    {3.4028235e38f, "3.4028235E+38"}, {INFINITY, "INF"}, {-INFINITY, "-INF"}}) {
        EXPECT_EQ(engine::XmlText::FormatFloat(c.value), c.text);
        auto back = engine::XmlText::ParseFloat(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(*back, c.value) << c.text;
    }
    EXPECT_EQ(engine::XmlText::FormatFloat(NAN), "NaN");
}
}  // namespace
