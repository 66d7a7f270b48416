// Saves that read as XML but hold what the colony cannot: they must cost the file, never
// the colony, and leave the reserve to be tried.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "core/counter.h"
#include "core/game_manager.h"
#include "economy/buildings_manager.h"
#include "economy/resourses_manager.h"
#include "items/character_inventory.h"
#include "items/main_inventory_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/log.h"
#include "persistence/game_state_check.h"
#include "pipeline_fixture.h"
#include "ui/settings_manager.h"
#include "ui/settings_state.h"

using ::testing::HasSubstr;

namespace {

// NaN compares false with every number, so a check written as "below the low end or above the high
// end" would let it through. The rows that use it prove that the check handles it apart from
// ordinary range errors.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The coin count is the marker in these tests: each file gets its own number, so the count after
// loading tells which file was played. Tests that run a table call TearDown and SetUp at the top
// of each pass, which keeps the pair balanced with the calls the framework makes around the body.
class HostileSaveTest : public PipelineTest {
protected:
    // A colony the managers take as it is, told apart by its coins and its hideout.
    GameState Colony(int coins) {
        // Everything set here has to pass the check, because a case spoils one value and expects
        // the message to name that one. Level 2 for building 0 sits exactly at its cap in
        // buildMaxLvl[0].
        GameState s;
        s.timeOfSave = engine->Clock().Now().ToGeneralText();
        s.coinCount = coins;
        s.buildsLevels[0] = 2;
        s.buildMaxLvl = std::vector<int>{2, 0, 1, 1, 1, 1};
        s.resoures[1] = 40;
        return s;
    }
    GameManager* Gm() { return GameManager::Instance(); }
    std::string NoticeArg() {
        // Without a notice this gives an empty string, so a HasSubstr on it fails with a readable
        // message instead of reading through a null pointer.
        SaveNotice* n = SaveNotice::Find();
        return n ? n->arg : "";
    }
};

// 90,000 running boosts in the compact form a hand-made file can use (under the size cap).
std::string WithManyBoosts(std::string xml, size_t count) {
    // One entry is 39 characters, so 90,000 of them make 3,510,000 bytes. Reserving 40 for each
    // avoids growing the string again and again.
    std::string many;
    many.reserve(count * 40);
    for (size_t i = 0; i < count; ++i) many += "<BoostState><time>9</time></BoostState>";
    const std::string empty = "<boostStates />";
    // The writer's form of an empty list is looked up literally. If it is not there, the returned
    // sentence is no save at all, and the caller's check for "90000 entries" fails rather than
    // passing on an unspoilt file.
    size_t at = xml.find(empty);
    if (at == std::string::npos) return "no boostStates element";
    return xml.replace(at, empty.size(), "<boostStates>" + many + "</boostStates>");
}

// The spoil functions are plain pointers, so the lambdas in the table can capture nothing. The
// element is looked for as a substring, which lets a row give a bare path such as "resTimer[2]" or
// a longer piece of the message with the value and its range.
struct HostileCase {
    const char* name;
    void (*spoil)(GameState&);
    const char* element;  // what the message must name
};

// A row breaks one thing in an otherwise good colony, so the refusal can only come from that
// value. Some sit just past a bound: building 5 may reach 6 and is given 7, and the event list
// gets 1001 entries. Others would overflow later: 30000 days of 86,400 seconds are 2,592,000,000,
// above the signed 32-bit limit of 2,147,483,647. Two counters at the cap of 1,000,000,000 still
// add up within that limit.
const HostileCase kHostile[] = {
    {"negative building level", [](GameState& s) { s.buildsLevels[1] = -1; }, "buildsLevels[1]"},
    {"huge building level", [](GameState& s) { s.buildsLevels[0] = 1000; }, "buildsLevels[0]"},
    {"building cap beyond the tables", [](GameState& s) { (*s.buildMaxLvl)[3] = 11; }, "buildMaxLvl[3]"},
    {"training ground above what colony level 25 allows", [](GameState& s) { s.buildsLevels[5] = 7; },
     "buildsLevels[5] is 7, outside 0..6"},
    {"short building list", [](GameState& s) { s.buildsLevels.resize(2); }, "buildsLevels"},
    {"negative resource timer", [](GameState& s) { s.resTimer[2] = -5; }, "resTimer[2]"},
    {"NaN resource timer", [](GameState& s) { s.resTimer[0] = kNaN; }, "resTimer[0]"},
    {"infinite resource timer", [](GameState& s) { s.resTimer[4] = kInf; }, "resTimer[4]"},
    {"NaN health timer", [](GameState& s) { s.healthTimer = kNaN; }, "healthTimer"},
    {"infinite build countdown", [](GameState& s) { s.bildsTime[2] = kInf; }, "bildsTime[2]"},
    {"negative speed boost", [](GameState& s) { s.speedBoost = -5; }, "speedBoost"},
    {"huge speed boost", [](GameState& s) { s.speedBoost = 1000000; }, "speedBoost"},
    {"negative resources", [](GameState& s) { s.resoures[3] = -1000000; }, "resoures[3]"},
    {"negative coins", [](GameState& s) { s.coinCount = -1; }, "coinCount"},
    {"negative experience", [](GameState& s) { s.colonyExp = -7; }, "colonyExp"},
    {"colony level 1000", [](GameState& s) { s.colonyLvl = 1000; }, "colonyLvl"},
    {"negative colony level", [](GameState& s) { s.colonyLvl = -1; }, "colonyLvl"},
    {"build speed points that leave no build time", [](GameState& s) { s.buildSpeedBonus = 20; }, "buildSpeedBonus"},
    {"clock beyond 32 bits of seconds", [](GameState& s) { s.gameTime.SetDay(30000); }, "gameTime"},
    {"boost that never ends", [](GameState& s) { s.boostStates = {BoostState{1, 1e30f}}; }, "boostStates[0].time"},
    {"1001 events", [](GameState& s) { s.events.resize(1001); }, "events"},
    // Counters beyond the cap a gain stops at (a reward doubled or two counters summed would
    // pass the int limit).
    {"wood at 2,147,483,640", [](GameState& s) { s.resoures[0] = 2'147'483'640; },
     "resoures[0] is 2147483640, outside 0..1000000000"},
    {"essence one past the cap", [](GameState& s) { s.resoures[10] = Counter::kCap + 1; }, "resoures[10]"},
    {"coins past the cap", [](GameState& s) { s.coinCount = Counter::kCap + 1; }, "coinCount"},
    {"experience past the cap", [](GameState& s) { s.colonyExp = 2'000'000'000; }, "colonyExp"},
    {"chests past the cap", [](GameState& s) { s.chestCount = std::vector<int>{0, Counter::kCap + 1, 0}; },
     "chestCount[1]"},
    {"a camp's reward past the cap",
     [](GameState& s) {
         // The bad number sits two shared pointers deep, in a camp's reward, so the check has to
         // walk the nested objects and build the path as it goes. The second count is a valid 0,
         // which makes index 0 the only one to be named.
         auto camp = std::make_shared<Attack>();
         camp->reward = std::make_shared<ResourseReward>(std::vector<int>{2'000'000'000, 0}, "");
         s.levels = std::vector<std::shared_ptr<Attack>>{camp};
     },
     "levels[0].Reward.resCounts[0]"},
    // Skills have levels 0..3; the chooser prices a level by it.
    {"skill level 99",
     [](GameState& s) {
         // Colony sets no skill state, so one is made here before a level in it can be spoiled.
         s.skillState = std::make_shared<SkillState>();
         s.skillState->skillLvls[4] = 99;
     },
     "skillState.skillLvls[4] is 99, outside 0..3"},
};

// Each row puts a spoiled save with 666 coins beside a good reserve with 21, starts through the
// title, and then checks the played colony, the notice, the error report and the file set aside.
TEST_F(HostileSaveTest, EveryOutOfRangeValueLoadsTheReserveAndKeepsTheFileAside) {
    for (const HostileCase& c : kHostile) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each row keeps the files, notice and report of the row before from
        // meeting this row's expectations.
        TearDown();
        SetUp();
        GameState bad = Colony(666);
        c.spoil(bad);
        // The exact text is kept in a variable, since the copy set aside is later compared with it
        // character by character.
        std::string text = ToXml(bad);
        WriteLog({"save.txt", "reserveSave.txt"});
        WriteText(File("save.txt"), text);
        WriteSave("reserveSave.txt", Colony(21));
        StartAndTap();
        Advance(0.5);  // the colony runs: upgrade marks, the clock, the bonus timers
        // ASSERT leaves the whole test, so the remaining rows are not run after a failure here.
        // The checks below read the running colony and would mean nothing if it had not loaded.
        ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
        ASSERT_TRUE(Logic()->hasLoaded);
        EXPECT_EQ(Logic()->loadedFrom, "reserveSave.txt");
        EXPECT_EQ(Gm()->coinCount, 21);
        // Level 2 is what Colony gives building 0, while one of the rows puts 1000 there, so this
        // also shows that no part of the refused state reached the managers.
        EXPECT_EQ(BuildingsManager::Instance()->buildings[0].lvl, 2);
        EXPECT_EQ(NoticeKey(), "save_unreadable_reserve");
        EXPECT_THAT(NoticeArg(), HasSubstr(Aside("save.txt")));
        EXPECT_THAT(NoticeArg(), HasSubstr(c.element)) << "the player's line names what was wrong";
        EXPECT_THAT(ReadText(File("errorReports.txt")), HasSubstr(c.element));
        EXPECT_EQ(ReadText(File(Aside("save.txt"))), text) << "the bad file is kept as it was";
        // The next save writes the reserve's colony, never the bad one.
        ASSERT_TRUE(SaveNow());
        EXPECT_EQ(ReadSave("save.txt").coinCount, 21);
    }
}

TEST_F(HostileSaveTest, WithoutAReserveAHostileSaveGivesANewGame) {
    // These must match the names in kHostile letter for letter, because the loop skips every row
    // whose name is not in the set. Holding std::string makes the lookup compare the text and not
    // the pointers.
    const std::set<std::string> picked = {"negative building level", "NaN resource timer", "negative speed boost",
                                          "colony level 1000"};
    for (const HostileCase& c : kHostile) {
        if (!picked.count(c.name)) continue;
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameState bad = Colony(666);
        c.spoil(bad);
        WriteLog({"save.txt"});
        WriteSave("save.txt", bad);
        StartAndTap();
        Advance(0.5);
        ASSERT_TRUE(Logic()->hasLoaded);
        EXPECT_EQ(Logic()->loadedFrom, "new game");
        // Anything but 666 shows that the refused coins were not taken. The next two lines do the
        // same for the rows that spoil the colony level and building 1.
        EXPECT_NE(Gm()->coinCount, 666);
        EXPECT_EQ(Gm()->colonyLvl, 0);
        EXPECT_GE(BuildingsManager::Instance()->buildings[1].lvl, 0);
        EXPECT_EQ(NoticeKey(), "save_unreadable_new_game");
        EXPECT_THAT(NoticeArg(), HasSubstr(c.element));
        EXPECT_TRUE(!Aside("save.txt").empty());
    }
}

// Each boost is well formed and the file is under the size cap, so the refusal has to come from
// counting the entries. The notice must give the count found.
TEST_F(HostileSaveTest, NinetyThousandBoostsAreRefusedAndTheReserveLoads) {
    GameState bad = Colony(666);
    std::string text = WithManyBoosts(ToXml(bad), 90000);
    ASSERT_LT(text.size(), GameStateFile::kMaxFileBytes) << "the file passes the size cap; the count must stop it";
    WriteLog({"save.txt", "reserveSave.txt"});
    WriteText(File("save.txt"), text);
    WriteSave("reserveSave.txt", Colony(21));
    StartAndTap();
    ASSERT_TRUE(Logic()->hasLoaded);
    EXPECT_EQ(Logic()->loadedFrom, "reserveSave.txt");
    EXPECT_EQ(Gm()->coinCount, 21);
    EXPECT_THAT(NoticeArg(), HasSubstr("boostStates has 90000 entries"));
    // The length is compared here instead of the whole text, which is more than three million
    // characters long.
    EXPECT_EQ(std::filesystem::file_size(File(Aside("save.txt"))), text.size());
}

// The two files are spoiled in different elements, so the notice can satisfy both expectations
// only if it carries the reason for the save and the reason for the reserve.
TEST_F(HostileSaveTest, AHostileReserveAfterAHostileSaveGivesANewGameAndKeepsBoth) {
    GameState save = Colony(666), reserve = Colony(777);
    save.colonyLvl = 1000;
    reserve.resTimer[1] = kNaN;
    WriteLog({"save.txt", "reserveSave.txt"});
    WriteSave("save.txt", save);
    WriteSave("reserveSave.txt", reserve);
    StartAndTap();
    ASSERT_TRUE(Logic()->hasLoaded);
    EXPECT_EQ(Logic()->loadedFrom, "new game");
    EXPECT_EQ(NoticeKey(), "save_and_reserve_unreadable") << "not \"there is no reserve\": there was one";
    EXPECT_THAT(NoticeArg(), HasSubstr("colonyLvl"));
    EXPECT_THAT(NoticeArg(), HasSubstr("resTimer[1]"));
    EXPECT_TRUE(!Aside("save.txt").empty());
    EXPECT_TRUE(!Aside("reserveSave.txt").empty());
}

TEST_F(HostileSaveTest, TheColonyScreenWithoutACarrierFallsBackAsTheTitleDoes) {
    // The save field is normally the file's text. The word "level" is a marker instead: the loop
    // then writes a well-formed colony with a negative building level.
    struct Case {
        const char* name;
        std::string save;
        bool reserveGood;
        const char* loadedFrom;
        const char* notice;
    };
    // The three rows cover a save that cannot be parsed, one that parses but is out of range, and
    // two files that both fail. The first two must end alike, since the player gets the reserve
    // either way.
    const Case cases[] = {
        {"corrupt save, good reserve", "<GameState><health>oops", true, "reserveSave.txt", "save_unreadable_reserve"},
        {"hostile save, good reserve", "level", true, "reserveSave.txt", "save_unreadable_reserve"},
        {"corrupt save, corrupt reserve", "<GameState><health>oops", false, "new game", "save_and_reserve_unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        WriteLog({"save.txt", "reserveSave.txt"});
        if (c.save == "level") {
            GameState bad = Colony(666);
            bad.buildsLevels[4] = -3;
            WriteSave("save.txt", bad);
        } else {
            WriteText(File("save.txt"), c.save);
        }
        // The bad reserve has a word where a number belongs and also stops before its closing
        // tags.
        if (c.reserveGood) WriteSave("reserveSave.txt", Colony(21));
        else WriteText(File("reserveSave.txt"), "<GameState><coinCount>many");
        // No LoadDataComponent is made first, so the scene has no state handed to it and must read
        // the disk itself, with the same fallbacks and notices.
        engine->LoadScene("MainScene");  // straight in, as after a failed exit
        Advance(0.5);
        ASSERT_TRUE(Logic()->hasLoaded);
        EXPECT_EQ(Logic()->loadedFrom, c.loadedFrom);
        if (c.reserveGood) {
            EXPECT_EQ(Gm()->coinCount, 21);
        }
        EXPECT_EQ(NoticeKey(), c.notice);
        EXPECT_TRUE(!Aside("save.txt").empty());
    }
}

// The save log only hints at what was written: whatever it says (or fails to say), both
// saves are tried, the newest usable one is played, and no good colony is replaced by a
// new game.
TEST_F(HostileSaveTest, TheSaveLogIsAHintAndTheNewestUsableSaveIsPlayed) {
    enum Log { kNoLog, kEmptyLog, kOnlyReserve, kBoth };
    // kGood and kNewer are both usable and differ only in the time written inside the file.
    // kCorrupt does not parse, and kNone means the file is not written.
    enum Kind { kNone, kGood, kNewer, kCorrupt };
    struct Case {
        const char* name;
        Log log;
        Kind save, reserve;
        const char* loadedFrom;
        // Coins of 0 stand for a new game, and they also switch off the last check in the loop.
        int coins;  // the save's colony has 10, the reserve's 20
    };
    // Where both files are good they carry the same time, so those rows also fix the tie: the save
    // wins over the reserve. The two kBoth rows use the same log and differ only in the times,
    // which shows that the time inside the file decides.
    const Case cases[] = {
        {"an empty log beside both saves", kEmptyLog, kGood, kGood, "save.txt", 10},
        {"an empty log beside the save alone", kEmptyLog, kGood, kNone, "save.txt", 10},
        {"a log naming only the reserve, both saves there", kOnlyReserve, kGood, kGood, "save.txt", 10},
        {"a log naming only the reserve, the reserve alone", kOnlyReserve, kNone, kGood, "reserveSave.txt", 20},
        {"no log, a damaged save and a good reserve", kNoLog, kCorrupt, kGood, "reserveSave.txt", 20},
        {"an empty log, a damaged save and a good reserve", kEmptyLog, kCorrupt, kGood, "reserveSave.txt", 20},
        {"the reserve written after the save", kBoth, kGood, kNewer, "reserveSave.txt", 20},
        {"the save written after the reserve", kBoth, kNewer, kGood, "save.txt", 10},
        {"an empty log, both damaged", kEmptyLog, kCorrupt, kCorrupt, "new game", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.log == kEmptyLog) WriteText(File("savesLog.txt"), R"({"log":[]})");
        if (c.log == kOnlyReserve) WriteLog({"reserveSave.txt"});
        if (c.log == kBoth) WriteLog({"reserveSave.txt", "save.txt"});
        // Writes one of the two files according to its kind, with coins that belong to the file
        // name, so the count after loading shows which one was read.
        auto put = [&](const char* file, Kind kind, int coins) {
            if (kind == kNone) return;
            if (kind == kCorrupt) return WriteText(File(file), "<GameState><coinCount>many");
            GameState s = Colony(coins);
            // This replaces the clock time that Colony put in. The two times are 59 minutes apart
            // on one day, so their order does not depend on when the files are written.
            s.timeOfSave = kind == kNewer ? "01.01.2026 11:59:00" : "01.01.2026 11:00:00";
            WriteSave(file, s);
        };
        put("save.txt", c.save, 10);
        put("reserveSave.txt", c.reserve, 20);
        StartAndTap();
        ASSERT_TRUE(Logic()->hasLoaded);
        EXPECT_EQ(Logic()->loadedFrom, c.loadedFrom);
        EXPECT_EQ(Gm()->coinCount, c.coins);
        // This has to run before SaveNow below, which writes save.txt. When the newer reserve is
        // played, the older save must still hold its 10 coins here, and only afterwards may it
        // become 20.
        for (const auto& [file, kind] : {std::pair{"save.txt", c.save}, std::pair{"reserveSave.txt", c.reserve}}) {
            if (kind == kCorrupt) EXPECT_FALSE(Aside(file).empty()) << file << " is kept aside";
            // A usable file that was not played stays as it was.
            if (kind != kNone && kind != kCorrupt && Logic()->loadedFrom != file)
                EXPECT_EQ(ReadSave(file).coinCount, std::string(file) == "save.txt" ? 10 : 20) << file;
        }
        // With both files damaged a new game starts and this notice would be the wrong one, so
        // that row is left out.
        if (c.save == kCorrupt && c.reserve != kCorrupt) {
            EXPECT_EQ(NoticeKey(), "save_unreadable_reserve");
        }
        // What is saved next is the colony played, never a new one over a good file.
        ASSERT_TRUE(SaveNow());
        if (c.coins) {
            EXPECT_EQ(ReadSave("save.txt").coinCount, c.coins);
        }
    }
}

// Neither file can be used, so a new game starts, but the settings live in a file of their own and
// must come through both the load and the next write.
TEST_F(HostileSaveTest, ANewGameAfterAnUnusableSaveKeepsThePlayersSettings) {
    WriteLog({"save.txt", "reserveSave.txt"});
    GameState bad = Colony(666);
    bad.speedBoost = -5;
    WriteSave("save.txt", bad);
    WriteText(File("reserveSave.txt"), "<GameState><coinCount>many");
    SettingsState quiet;
    // 0.25 is a power of two and is held exactly by a float, so plain equality can be used after
    // the trip through text.
    quiet.musicVolume = 0.25f;
    WriteText(File("settings.txt"), SettingsFile::Write(quiet));
    engine->LoadScene("MainScene");
    Advance(0.5);
    ASSERT_EQ(Logic()->loadedFrom, "new game");
    ASSERT_NE(SettingsManager::Instance(), nullptr);
    EXPECT_EQ(SettingsManager::Instance()->settingsState.musicVolume, 0.25f);
    // The manager's values are written out and read back from the disk, so the test covers the
    // file as well as what is held in memory.
    Logic()->SaveSettings();
    SettingsState back;
    std::string error;
    ASSERT_TRUE(SettingsFile::Read(ReadText(File("settings.txt")), back, error)) << error;
    EXPECT_EQ(back.musicVolume, 0.25f) << "the defaults never replace the player's settings";
}

// A state handed over in memory gets the same check as one read from a file. The 33 coins on disk
// and the 666 carried tell which one the colony took.
TEST_F(HostileSaveTest, ACarriedStateOutOfRangeIsNotDeliveredAndTheSaveOnDiskLoads) {
    WriteLog({"save.txt"});
    WriteSave("save.txt", Colony(33));
    auto carried = std::make_shared<GameState>(Colony(666));
    carried->buildsLevels[2] = -1;
    // The carrier has to exist before the scene is loaded, because the scene looks for it as it
    // starts.
    LoadDataComponent::Create(carried);
    engine->LoadScene("MainScene");
    Advance(0.5);
    ASSERT_TRUE(Logic()->hasLoaded);
    EXPECT_EQ(Logic()->loadedFrom, "save.txt");
    EXPECT_EQ(Gm()->coinCount, 33);
    EXPECT_GE(BuildingsManager::Instance()->buildings[2].lvl, 0);
}

// Values the colony takes, made good on the way in: each is told once, naming its element.
TEST_F(HostileSaveTest, AValueRepairedOnLoadIsToldOnceByItsElement) {
    // The repaired field is a std::function because some of its lambdas capture the fixture. The
    // spoil lambdas capture nothing and stay plain pointers.
    struct Case {
        const char* name;
        void (*spoil)(GameState&);
        const char* element;                 // what the one log line names
        std::function<bool()> repaired;      // how the colony holds it
    };
    // Health is pulled to the nearer end of its range: -5 becomes 0 and 1,000,000,000 becomes the
    // maximum. A code that names nothing becomes the value for an empty slot. Tools are stored two
    // to a character, so entry 3 is character 1, slot 1, from 1 * 2 + 1.
    const Case cases[] = {
        {"health below zero", [](GameState& s) { s.health = -5; }, "health -5", [this] { return Gm()->health == 0; }},
        {"health far above the maximum", [](GameState& s) { s.health = 1'000'000'000; }, "health 1000000000",
         [this] { return Gm()->health == Gm()->maxHealth; }},
        {"a weapon code that names no weapon", [](GameState& s) { s.charactersWeapon[0] = 777; },
         "charactersWeapon[0] is 777",
         [] { return MainInventoryManager::Instance()->charInventories[0]->weaponCode == ItemCodes::kBareHands; }},
        {"an armour code that names no armour", [](GameState& s) { s.charactersArmor[2] = 2777; },
         "charactersArmor[2] is 2777",
         [] { return MainInventoryManager::Instance()->charInventories[2]->armorCode == ItemCodes::kNoArmor; }},
        {"a tool code that names no tool", [](GameState& s) { s.charactersTools[3] = 1777; },
         "charactersTools[3] is 1777",
         [] { return MainInventoryManager::Instance()->charInventories[1]->toolsCode[1] == -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GameState s = Colony(666);
        c.spoil(s);
        WriteLog({"save.txt"});
        WriteSave("save.txt", s);
        std::vector<std::string> told;
        // The sink keeps only the lines that name this row's element, so other log output does not
        // disturb the count.
        auto previous = engine::Log::SetSink([&](bool, const std::string& line) {
            if (line.find(c.element) != std::string::npos) told.push_back(line);
        });
        StartAndTap();
        // The extra second gives a warning that is repeated while the colony runs the time to show
        // up as a second line.
        Advance(1);
        // The old sink goes back before the first ASSERT. The lambda refers to told and c, and
        // leaving the test early with it still in place would let later log lines write to
        // variables that are gone.
        engine::Log::SetSink(previous);
        ASSERT_EQ(Logic()->loadedFrom, "save.txt") << "the colony is kept";
        EXPECT_EQ(Gm()->coinCount, 666);
        EXPECT_EQ(told.size(), 1u) << "one line naming " << c.element;
        EXPECT_TRUE(c.repaired());
    }
    // The weapon row depends on 777 being unused. Were such a weapon added, this line would fail
    // and point at the row to change.
    ASSERT_NE(WeaponItemsManager::Instance(), nullptr);
    EXPECT_EQ(WeaponItemsManager::Instance()->FindWeaponById(777), nullptr) << "the code must name nothing";
}

// An empty string from FirstProblem means that the state is accepted. The second state puts many
// members at their limits at once, so a bound that was off by one would show up by name.
TEST(GameStateCheck, WhatTheGameWritesPassesAndTheBoundsAreInclusive) {
    GameState fresh;
    EXPECT_EQ(GameStateCheck::FirstProblem(fresh), "");
    GameState edge;
    edge.colonyLvl = GameStateCheck::kMaxColonyLvl;
    edge.speedBoost = 1;
    // The last building is at 6 here, while a row of kHostile is refused with 7, and together they
    // pin the bound.
    edge.buildsLevels = {10, 0, 10, 10, 10, 6};  // the warehouse is never built
    edge.bildsTime = {-3.5f, 0, 0, 0, 0, 0};  // a countdown caught just past its end
    // An empty timer list is accepted, unlike a building list cut to two entries, which kHostile
    // expects to be refused.
    edge.resTimer.clear();
    edge.workBoostCd = -500000;              // the work boost's cooldown runs on below zero after an absence
    edge.boostStates.assign(GameStateCheck::kMaxBoosts, BoostState{1, 60});
    edge.attackInd = -1;
    edge.gameTime = GameTime(-20, 0, 0, 3);  // the catch-up may stop short of an event
    edge.resoures.assign(11, Counter::kCap);  // every counter at its cap
    edge.coinCount = edge.colonyExp = Counter::kCap;
    edge.chestCount = std::vector<int>(3, Counter::kCap);
    edge.skillState = std::make_shared<SkillState>();
    edge.skillState->skillLvls.assign(30, 3);
    EXPECT_EQ(GameStateCheck::FirstProblem(edge), "");
    // The list already held the largest count allowed, so one more entry makes 1001 and must be
    // refused.
    edge.boostStates.push_back(BoostState{1, 60});
    EXPECT_THAT(GameStateCheck::FirstProblem(edge), HasSubstr("boostStates has 1001 entries"));
}

TEST(GameStateCheck, ALateGameColonyWithEveryMemberSetPasses) {
    // FirstProblem names one problem at a time. Mending the named value brings up the next, so the
    // order of the steps here follows the order in which the check goes through the members.
    GameState full = FullState();
    // The file fixture carries the ends of what the format holds: the int limit in a counter,
    // the largest float (no build takes that long) and a skill level past the highest.
    EXPECT_THAT(GameStateCheck::FirstProblem(full), HasSubstr("resoures[10]"));
    full.resoures[10] = Counter::kCap;
    EXPECT_THAT(GameStateCheck::FirstProblem(full), HasSubstr("bildsTime[3]"));
    full.bildsTime[3] = 5400;
    EXPECT_THAT(GameStateCheck::FirstProblem(full), HasSubstr("skillState.skillLvls[29]"));
    // Index 29 is the last of the 30 skills, so the check must reach the end of the list.
    full.skillState->skillLvls[29] = 3;
    EXPECT_EQ(GameStateCheck::FirstProblem(full), "");
}

}  // namespace
