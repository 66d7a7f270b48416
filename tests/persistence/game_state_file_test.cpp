/*
 * Turns game records into the XML of the save file and back, and checks both the exact text and
 * the values. Two records carry most of the tests: a fresh one, whose text is compared with a
 * stored sample, and a full one that has the optional members set. Tests of unusual input splice
 * changes into the fresh sample, so they depend on its exact wording. Reading has to put up with
 * missing, unknown and reordered elements, yet refuse bad values without touching the target
 * record. Other tests cover the cleaning of a record before it is written, its JSON form for
 * reports and the text form of floats.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "persistence/game_state.h"
#include "platform/xml_text.h"
#include "state_fixture.h"

namespace {

// Uses EXPECT because gtest's ASSERT macros cannot stand in a function that returns a value. After
// a failed read the test is marked as failed but goes on with the record as it is.
GameState MustRead(const std::string& xml) {
    GameState s;
    std::string error;
    EXPECT_TRUE(GameStateFile::Read(xml, s, error)) << error;
    return s;
}

// Changes the first match only. A pattern that is not found fails the test, since the caller would
// otherwise go on to check the unchanged text and could pass for the wrong reason.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Other tests cut and splice this sample, so a change in the written form shows up here first.
TEST(GameStateFile, FreshRecordWritesTheSampleByteForByte) {
    EXPECT_EQ(ToXml(GameState{}), FreshSample());
}

// The fuzzing corpus's full file (written with 0.00001 for 1E-05) reads as the full record.
TEST(GameStateFile, TheCorpusFullFileReadsAsTheFullRecord) {
    // The corpus is found from the place of this source file, not from the working directory.
    std::string sample = ReadText(std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus/save/full.xml");
    ASSERT_FALSE(sample.empty());
    std::string full = ToXml(FullState());
    // Compared inside EXPECT_TRUE, so a mismatch does not print two whole documents.
    EXPECT_TRUE(ToXml(MustRead(sample)) == full);
    // After this one replacement the texts must match byte for byte, so the spelling of that float
    // is the only difference allowed between the corpus file and the writer's output.
    EXPECT_TRUE(Replace(sample, "<float>0.00001</float>", "<float>1E-05</float>") == full);
}

TEST(GameStateFile, SampleReadsAsTheFreshRecord) {
    GameState s = MustRead(FreshSample());
    EXPECT_EQ(s.attackInd, -1);
    EXPECT_EQ(s.warehouseInvent.size(), 100u);
    EXPECT_EQ(s.attacksTimer.size(), 25u);
    // These members are optional and have to stay unset, not turn into empty objects. One of them
    // being set is enough to fail the check.
    EXPECT_FALSE(s.quest || s.levels || s.dailyEvents || s.craftItemCode || s.skillState || s.marketState ||
                 s.statistic || s.buildMaxLvl || s.chestCount || s.vers);
    EXPECT_TRUE(s.speedBoostStart.IsMinValue());
    EXPECT_EQ(ToXml(s), FreshSample());
    // With a byte-order mark as well.
    EXPECT_EQ(ToXml(MustRead("\xEF\xBB\xBF" + FreshSample())), FreshSample());
}

// Equal text after a second write shows only that reading lost nothing the first write had put in.
// A member the writer itself leaves out would be missing from both texts, hence the checks on
// single values after it.
TEST(GameStateFile, EveryMemberSurvivesTheRoundTrip) {
    GameState original = FullState();
    std::string xml = ToXml(original);
    ASSERT_EQ(xml.find("WRITE FAILED"), std::string::npos) << xml;
    GameState back = MustRead(xml);
    EXPECT_EQ(ToXml(back), xml);

    // Spot checks on what the text form could lose.
    EXPECT_EQ(back.resoures[10], 2147483647);
    // Exact comparison is meant: the text must carry enough digits to give back the very same
    // float.
    EXPECT_EQ(back.bildsTime[2], 1e-5f);
    EXPECT_EQ(back.bildsTime[3], 3.4028235e38f);
    EXPECT_EQ(back.speedBoostStart, original.speedBoostStart);
    EXPECT_EQ(back.events[0]->enemies, (std::vector<std::vector<int>>{{11, 12}, {21}}));
    EXPECT_EQ(back.events[0]->type, Threat::ThreatType::SUDDEN);
    ASSERT_TRUE(back.quest);
    EXPECT_EQ(back.quest->name, "Первые шаги & <gear>");
    ASSERT_EQ(back.quest->rewards.size(), 4u);
    // A null reward keeps its slot, so the list still has four entries and the others keep their
    // positions.
    EXPECT_EQ(back.quest->rewards[3], nullptr);
    // The class of a reward or task is chosen while reading; the cast gives null if the wrong one
    // was built.
    auto* exp = dynamic_cast<ExpReward*>(back.quest->rewards[2].get());
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(exp->charInd, 2);
    ASSERT_EQ(back.quest->tasks.size(), 6u);
    auto* ev = dynamic_cast<EventTask*>(back.quest->tasks[3].get());
    ASSERT_TRUE(ev && ev->event);
    // The arguments are seconds, minutes, hours and days, so this is 03:02:01 on day 4.
    EXPECT_EQ(ev->event->time, GameTime(1, 2, 3, 4));
    EXPECT_EQ(ev->event->type, Threat::ThreatType::QUEST);
    EXPECT_NE(dynamic_cast<ExpReward*>(ev->event->reward.get()), nullptr);
    auto* item = dynamic_cast<ItemTask*>(back.quest->tasks[4].get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemType, ItemTask::ItemType::TOOL);
    EXPECT_TRUE(item->upgrade && item->mustBeEquipped);
    // Memory holds the building as a number, while the file holds it as a name.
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
    EXPECT_EQ(back.boostStates[0]->time, 120.5f);
}

// Pieces that span several lines pin the order of the elements and the indentation as well as the
// spelling.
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
    // The inner search finds the first level and the outer one starts a character later, so it
    // lands on the second. The third marks where the slice ends, which keeps the rewards of the
    // neighbouring levels out of the check.
    auto second = xml.find("<Attack>", xml.find("<Attack>", levels) + 1);
    auto third = xml.find("<Attack>", second + 1);
    // The tag is left open in the pattern, so it matches a Reward element with attributes too.
    EXPECT_EQ(xml.substr(second, third - second).find("<Reward"), std::string::npos);
}

// A reward class the file has no form for makes the whole write fail, with the class named in the
// message, instead of being dropped without a word.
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
    // The first part stops before the opening tag, which is added again; the last part begins with
    // the closing tag.
    std::string ninety = fresh.substr(0, open) + "<warehouseInvent>" + items + fresh.substr(close);
    GameState s = MustRead(ninety);
    // The list takes the length found in the file and is not padded to the 100 slots of a fresh
    // record. More than 100 is an error, as the hostile files show.
    ASSERT_EQ(s.warehouseInvent.size(), 90u);
    EXPECT_EQ(s.warehouseInvent[89], 89);

    // Unknown elements are skipped, a missing speedBoost keeps 0, any order is fine.
    std::string odd = Replace(fresh, "<speedBoost>0</speedBoost>", "<futureThing><x>1</x></futureThing>");
    // The health element is taken from its usual place and put back after boostStates with the
    // value 12, so the reader has to go by names and not by position.
    odd = Replace(odd, "<health>0</health>", "");
    odd = Replace(odd, "<boostStates />", "<boostStates /><health>12</health>");
    odd = Replace(odd, "<coinCount>0</coinCount>", "<coinCount>-5</coinCount>");
    s = MustRead(odd);
    EXPECT_EQ(s.speedBoost, 0);
    EXPECT_EQ(s.health, 12);
    EXPECT_EQ(s.coinCount, -5);
    EXPECT_FALSE(s.buildMaxLvl.has_value());
}

// One bad file and a piece of the message it must produce. The text is an owned string because
// most cases are built from the sample at run time.
struct Hostile {
    const char* name;
    std::string text;
    const char* reason;  // a piece of the message
};

// Each file must be refused for its own reason, not just refused: the piece of the message shows
// which check caught it.
TEST(GameStateFile, HostileFilesGiveAClearMessageQuickly) {
    std::string fresh = FreshSample();
    std::string deep;
    // The tags are never closed, so the text is malformed as well. Expecting the message about
    // depth means that the limit has to stop the reader before it reaches the missing ends.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    // 20 times 1,048,576 spaces. The text is also blank, so the expected message requires the size
    // to be judged before the content.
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
        {"clock beyond 32 bits", Replace(fresh, "<Day>0</Day>", "<Day>4294967296</Day>"), "<GameState/attackTime/Day>"},
        {"unknown enum", Replace(fresh, "<events />", "<events><EventState><type>DRAGON</type></EventState></events>"),
         "none of its names"},
        {"too many slots", Replace(fresh, "<warehouseInvent>", "<warehouseInvent><int>1</int>"), "100 slots"},
        // A quest leaves such an entry out (quest_load_test); a level's reward refuses the file.
        {"unknown reward kind", Replace(fresh, "<lastCompletedLvl>", "<levels><Attack><Reward xsi:type=\"Gold\" /></Attack></levels><lastCompletedLvl>"),
         "unknown kind"},
        {"unknown kind inside a quest's event",
         Replace(fresh, "<lastCompletedLvl>",
                 "<quest><Tasks><ITask xsi:type=\"EventTask\"><event><Reward xsi:type=\"Gold\" /></event></ITask></Tasks>"
                 "</quest><lastCompletedLvl>"),
         "unknown kind"},
        {"bad date", Replace(fresh, "0001-01-01T00:00:00", "yesterday"), "not a date"},
        {"invalid utf-8", Replace(fresh, "<timeOfSave />", "<timeOfSave>\xC3\x28</timeOfSave>"), "UTF-8"},
        {"doctype", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><GameState />", "DOCTYPE"},
        {"20 MB", huge, "larger than any save"},
    };
    for (const Hostile& c : cases) {
        auto start = std::chrono::steady_clock::now();
        GameState s;
        // A value that no case contains, so any write to the target during a failed read would
        // show.
        s.coinCount = 77;
        std::string error;
        EXPECT_FALSE(GameStateFile::Read(c.text, s, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(s.coinCount, 77) << c.name << ": a failed read leaves the target alone";
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
    }
}

// Clock values go through the clock's setters, as the game stores them: what the game
// writes (negative countdowns, seconds that carry) reads back as the same clock.
TEST(GameStateFile, ClockFieldsReadThroughTheSetters) {
    // The expected clock is built from the same numbers as the element text.
    struct Case {
        const char* name;
        const char* element;  // the attackTime element's members
        GameTime expected;
    };
    // Calls the setters from seconds up to days, the order the elements have in the cases. A
    // setter may carry into the next unit, so another order could give another clock. Apart from
    // the plain case, the expected values come from the setters and not from sums done by hand: 75
    // seconds must read as whatever the setters make of 75.
    auto set = [](int sec, int min, int hour, int day) {
        GameTime t;
        t.SetSeconds(sec);
        t.SetMin(min);
        t.SetHour(hour);
        t.SetDay(day);
        return t;
    };
    const Case cases[] = {
        {"in range", "<Seconds>59</Seconds><Min>59</Min><Hour>23</Hour><Day>7</Day>", GameTime(59, 59, 23, 7)},
        {"seconds 75 carry", "<Seconds>75</Seconds><Min>3</Min><Hour>2</Hour><Day>1</Day>", set(75, 3, 2, 1)},
        {"negative time passed", "<Seconds>-45</Seconds><Min>-2</Min><Hour>0</Hour><Day>0</Day>", set(-45, -2, 0, 0)},
        {"hour 24 carries a day", "<Seconds>0</Seconds><Min>0</Min><Hour>24</Hour><Day>3</Day>", set(0, 0, 24, 3)},
        {"32-bit ends", "<Seconds>-2147483648</Seconds><Min>0</Min><Hour>0</Hour><Day>2147483647</Day>",
         set(-2147483648, 0, 0, 2147483647)},
    };
    std::string fresh = FreshSample();
    auto at = fresh.find("<attackTime>");
    auto end = fresh.find("</attackTime>");
    for (const Case& c : cases) {
        // Everything between the tags is swapped for the case's members; the rest of the sample
        // stays as it is.
        std::string xml = fresh.substr(0, at) + "<attackTime>" + c.element + fresh.substr(end);
        GameState s = MustRead(xml);
        EXPECT_EQ(s.attackTime, c.expected) << c.name;
        // What the game holds it writes, and reads back unchanged.
        EXPECT_EQ(MustRead(ToXml(s)).attackTime, c.expected) << c.name;
    }
    // Countdowns below zero are normal values, and the other clock member must keep them too.
    GameState negative;
    negative.gameTime.SetSeconds(-30);
    negative.gameTime.SetMin(-1);
    EXPECT_EQ(MustRead(ToXml(negative)).gameTime, negative.gameTime);
}

// Text and names a standard serializer refuses are never written; the capture replaces them first.
TEST(GameStateFile, WhatTheFileCannotCarryIsRefusedOrReplaced) {
    // A way to spoil a fresh record and the path of the spoiled member. The lambdas capture
    // nothing, which is what lets them convert to plain function pointers.
    struct Case {
        const char* name;
        void (*spoil)(GameState&);
        const char* where;  // the element the refusal and the note name
    };
    const Case cases[] = {
        {"control character", [](GameState& s) { s.timeOfStart = "01.01.2026\x01 10:00:00"; }, "timeOfStart"},
        {"invalid UTF-8", [](GameState& s) { s.vers = std::string("0.1\xC3\x28"); }, "vers"},
        {"escape in a quest name",
         [](GameState& s) {
             s.quest = std::make_shared<Quest>(1, std::string("go\x1B[31m"));
         },
         "quest/Name"},
        {"event kind outside its names",
         [](GameState& s) {
             s.events.push_back(EventState{});
             s.events[0]->type = static_cast<Threat::ThreatType>(7);
         },
         "events[0]/type"},
        {"task kind outside its names",
         [](GameState& s) {
             s.quest = std::make_shared<Quest>();
             auto t = std::make_shared<BuildTask>();
             t->buildingType = 9;
             s.quest->tasks.push_back(t);
         },
         "quest/Tasks[0]/buildingType"},
    };
    // Shows the spoiled record refused first, then cleaned, then written and read back.
    for (const Case& c : cases) {
        GameState s;
        c.spoil(s);
        std::string out, error;
        EXPECT_FALSE(GameStateFile::Write(s, out, error)) << c.name;
        std::string element = std::string(c.where);
        // The refusal has to name only the last element, while the note has to hold the full path.
        // So "quest/Tasks[0]/buildingType" becomes "buildingType". A path without a slash stays
        // whole, because rfind's npos plus one wraps to 0.
        element = element.substr(element.rfind('/') + 1);
        element = element.substr(0, element.find('['));
        EXPECT_NE(error.find(element), std::string::npos) << c.name << ": " << error;

        std::vector<std::string> notes = GameStateFile::Clean(s);
        // One spoiled member gives exactly one note; more would mean that cleaning touched
        // something that was in order.
        ASSERT_EQ(notes.size(), 1u) << c.name;
        EXPECT_NE(notes[0].find(c.where), std::string::npos) << c.name << ": " << notes[0];
        ASSERT_TRUE(GameStateFile::Write(s, out, error)) << c.name << ": " << error;
        // Bad characters must not slip through as numeric character references either.
        EXPECT_EQ(out.find("&#"), std::string::npos) << c.name;
        GameState back = MustRead(out);
        EXPECT_EQ(ToXml(back), out) << c.name;
        // Cleaning a clean record finds nothing more to do.
        EXPECT_TRUE(GameStateFile::Clean(back).empty()) << c.name;
    }
    // Replaced by the replacement character; a name outside the list by the constructor's value.
    GameState s;
    // The literal is split because a hex escape takes every hex digit that follows, and "b" is
    // one: unsplit, it would be read as \x02b.
    s.timeOfStart = "a\x02" "b";
    s.events.push_back(EventState{});
    s.events[0]->type = static_cast<Threat::ThreatType>(-1);
    GameStateFile::Clean(s);
    // The three bytes are U+FFFD in UTF-8: one replacement stands for the one bad character and
    // its neighbours are kept.
    EXPECT_EQ(s.timeOfStart, "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(s.events[0]->type, Threat::ThreatType::ATTACK);
}

// A prefix is only a local name for a namespace, so type and nil have to be recognised by the
// namespace they are bound to.
TEST(GameStateFile, ReadsTheSchemaInstanceNamespaceUnderAnyPrefix) {
    std::string fresh = FreshSample();
    // The declaration is renamed first; the elements spliced in below then use the new prefix.
    std::string xml = Replace(fresh, "xmlns:xsi=", "xmlns:i=");
    xml = Replace(xml, "<lastCompletedLvl>",
                  "<quest><Rewards><IReward i:type=\"ExpReward\"><expCount>5</expCount></IReward>"
                  "<IReward i:nil=\"true\" /></Rewards></quest><lastCompletedLvl>");
    xml = Replace(xml, "<events />", "<events><EventState i:nil=\"true\" /><EventState><power>3</power></EventState></events>");
    // A prefix declared on the element itself, and one bound to another namespace (not a nil mark).
    xml = Replace(xml, "<boostStates />",
                  "<boostStates><BoostState xmlns:n=\"http://www.w3.org/2001/XMLSchema-instance\" n:nil=\"true\" />"
                  "<BoostState xmlns:o=\"urn:other\" o:nil=\"true\"><boostId>4</boostId></BoostState></boostStates>");
    GameState s = MustRead(xml);
    ASSERT_TRUE(s.quest);
    ASSERT_EQ(s.quest->rewards.size(), 2u);
    auto* exp = dynamic_cast<ExpReward*>(s.quest->rewards[0].get());
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(exp->expCount, 5);
    EXPECT_EQ(s.quest->rewards[1], nullptr);
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_FALSE(s.events[0].has_value());
    EXPECT_EQ(s.events[1]->power, 3);
    ASSERT_EQ(s.boostStates.size(), 2u);
    EXPECT_FALSE(s.boostStates[0].has_value());
    // The nil mark here belongs to another namespace and means nothing to the reader, so the entry
    // is read as a normal one with its boostId.
    ASSERT_TRUE(s.boostStates[1].has_value());
    EXPECT_EQ(s.boostStates[1]->boostId, 4);
}

// Absent stays absent: a nil item is written back as one, an absent array is left out.
TEST(GameStateFile, AbsentItemsAndArraysStayAbsent) {
    // Covers nil at the start and at the end of a list, where an entry lost or moved would change
    // the positions.
    GameState s;
    s.events = {std::nullopt, EventState{}};
    s.boostStates = {BoostState{2, 5}, std::nullopt};
    s.levels = std::vector<std::shared_ptr<Attack>>{std::make_shared<Attack>()};
    (*s.levels)[0]->reward = std::make_shared<ResourseReward>();
    s.quest = std::make_shared<Quest>();
    s.quest->tasks.push_back(std::make_shared<ResourseTask>());
    std::string xml = ToXml(s);
    EXPECT_NE(xml.find("<events>\n    <EventState xsi:nil=\"true\" />\n    <EventState>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<BoostState xsi:nil=\"true\" />\n  </boostStates>"), std::string::npos);
    // Holds for the reward and for the quest's task together, as neither was given counts.
    EXPECT_EQ(xml.find("resCounts"), std::string::npos) << "an absent resCounts is left out";
    EXPECT_NE(xml.find("<Reward xsi:type=\"ResourseReward\">\n        <type>RESOURSE_REWARD</type>"), std::string::npos);
    GameState back = MustRead(xml);
    EXPECT_FALSE(back.events[0].has_value());
    EXPECT_TRUE(back.events[1].has_value());
    EXPECT_FALSE(back.boostStates[1].has_value());
    auto* reward = dynamic_cast<ResourseReward*>((*back.levels)[0]->reward.get());
    ASSERT_NE(reward, nullptr);
    EXPECT_FALSE(reward->resCounts.has_value());
    EXPECT_EQ(ToXml(back), xml);
    // An empty array is not an absent one.
    reward->resCounts = std::vector<int>{};
    // Three states stay apart: no element for absent, an empty element for an empty array, and a
    // filled one.
    EXPECT_NE(ToXml(back).find("<resCounts />"), std::string::npos);
}

// The report carries the members of the file, under the same names, absent ones as null.
TEST(GameStateFile, TheReportJsonFollowsTheFileTables) {
    GameState full = FullState();
    // The full record has two events, so the absent one gets index 2.
    full.events.push_back(std::nullopt);
    // The ordered JSON type keeps the order of insertion. The default type sorts its keys, and the
    // comparison with the member list would then say nothing about order.
    nlohmann::ordered_json j = GameStateFile::ToJson(full);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, GameStateFile::MemberNames());
    EXPECT_EQ(j["quest"]["Rewards"][0]["$type"], "ItemReward");
    // The same quest event as in the round trip, whose clock was built with 3 as its hour.
    EXPECT_EQ(j["quest"]["Tasks"][3]["event"]["Time"]["Hour"], 3);
    EXPECT_EQ(j["events"][2], nullptr);
    EXPECT_EQ(j["bildsTime"][3], 3.4028235e38f);
    EXPECT_EQ(j["speedBoostStart"], "2026-01-01T15:00:00.123+03:00");
    // The file leaves an absent member out, but the report names it with null.
    EXPECT_EQ(GameStateFile::ToJson(GameState{})["quest"], nullptr);
    // A chest reward cannot stand in the file, but the report still shows it.
    GameState chest;
    chest.levels = std::vector<std::shared_ptr<Attack>>{std::make_shared<Attack>()};
    (*chest.levels)[0]->reward = std::make_shared<ChestReward>(1, 2, "chest");
    EXPECT_EQ(GameStateFile::ToJson(chest)["levels"][0]["Reward"]["$type"], "ChestReward");
}

}  // namespace

namespace {
// Checks the text of each float, then that parsing it gives the same value again.
TEST(GameStateFile, FloatsUseTheSerializerText) {
    struct Case {
        float value;
        const char* text;
    };
    // Size alone does not choose the form: 12345678 is written in full, while the smaller 1e7
    // becomes 1E+07. Among small values, 0.0001 stays plain and 0.00001 takes an exponent.
    // Exponents have a sign and at least two digits.
    for (Case c : std::vector<Case>{{0.1f, "0.1"}, {0.0001f, "0.0001"}, {0.00001f, "1E-05"}, {1234567.f, "1234567"},
                                    {12345678.f, "12345678"}, {1e7f, "1E+07"}, {-2.5e-7f, "-2.5E-07"},
                                    {3.4028235e38f, "3.4028235E+38"}, {INFINITY, "INF"}, {-INFINITY, "-INF"}}) {
        EXPECT_EQ(engine::XmlText::FormatFloat(c.value), c.text);
        auto back = engine::XmlText::ParseFloat(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(*back, c.value) << c.text;
    }
    // Stands outside the table because NaN is not equal to itself, so the comparison after parsing
    // would fail.
    EXPECT_EQ(engine::XmlText::FormatFloat(NAN), "NaN");
}
}  // namespace
