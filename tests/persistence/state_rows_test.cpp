// What each colony manager gives to the saved state and gets back.
#include "characters/skills_and_bonus_manager.h"
#include "core/counter.h"
#include "core/game_manager.h"
#include "economy/boost_manager.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "economy/works_taps.h"
#include "events/event_manager.h"
#include "pipeline_fixture.h"
#include "state_handover.h"
#include "quests/quest_manager.h"

#include <set>
#include <sstream>
#include <typeinfo>

#include <pugixml.hpp>

namespace {

// Fixture for tests that work on a colony in the main scene. A state can be checked field by
// field, or as a whole through text: Dumps() for the live objects and Members() for the saved
// record, both maps keyed by name so that a mismatch says where it lies.
class StateRowsTest : public PipelineTest {
protected:
    // Half a second of game time is run after the scene load because the colony is not ready at
    // once. A failed assertion here returns from this helper alone, so the calling test goes on to
    // its next line.
    void OpenColony() {
        engine->LoadScene("MainScene");
        Advance(0.5);
        ASSERT_TRUE(Logic() && Logic()->hasLoaded);
    }
    std::shared_ptr<GameState> Capture() { return CaptureColony(); }
    // The record is taken by value, so the caller's own copy is untouched and can still be
    // compared with the managers after the delivery.
    bool Deliver(GameState s, std::string* failure = nullptr) { return DeliverColony(std::move(s), failure); }
    // Every object's dump on the screen, by type and place among its kind.
    std::map<std::string, nlohmann::ordered_json> Dumps() {
        std::map<std::string, nlohmann::ordered_json> out;
        // Counts the objects met so far per type. The counter is read before it is raised, so two
        // objects of one type get the keys "type#0" and "type#1". Comparing two screens by these
        // keys needs both to list their objects in the same order.
        std::map<std::string, int> seen;
        for (engine::Behaviour* b : engine->FindObjectsOfType<engine::Behaviour>()) {
            std::string type = typeid(*b).name();
            out[type + "#" + std::to_string(seen[type]++)] = b->Dump();
        }
        return out;
    }
    // Each member of the record's file form, as its own text.
    static std::map<std::string, std::string> Members(const std::string& xml) {
        pugi::xml_document doc;
        // A function that returns a value cannot use the ASSERT macros, so bad XML is recorded as
        // a failure and the map simply comes back without members.
        EXPECT_TRUE(doc.load_string(xml.c_str()));
        std::map<std::string, std::string> out;
        // Walks the direct children of the root; whatever is nested in a member is printed as part
        // of its text. Should a name occur twice, the later element replaces the earlier one.
        for (pugi::xml_node c : doc.document_element().children()) {
            std::ostringstream text;
            c.print(text, "  ");
            out[c.name()] = text.str();
        }
        return out;
    }
};

TEST_F(StateRowsTest, RowsNameRecordMembersAndNoMemberTwice) {
    OpenColony();
    std::vector<std::string> names = GameStateFile::MemberNames();
    std::set<std::string> known(names.begin(), names.end()), owned;
    for (const StateRow& row : StateRowTable::Instance()->Rows()) {
        EXPECT_TRUE(row.capture && row.deliver) << row.manager << " gives and takes";
        for (const std::string& f : row.fields) {
            EXPECT_TRUE(known.count(f)) << row.manager << " names " << f << ", no member of the record";
            // insert() reports false for a name already in the set, so the check fails on the
            // second claim to a member, whether it comes from another row or from the same one.
            EXPECT_TRUE(owned.insert(f).second) << f << " is owned by two rows";
        }
    }
    // A row added later takes its step's place in the order; one without a step goes last.
    StateRowTable::Instance()->Add({"Late", {}, nullptr, nullptr});
    StateRow events{"EventManager", {}, nullptr, nullptr};
    // With step 3 this row has to land straight after the existing EventManager row and before
    // QuestManager, although it is added after "Late".
    events.step = 3;
    StateRowTable::Instance()->Add(events);
    std::vector<std::string> order;
    for (const StateRow& row : StateRowTable::Instance()->Rows()) order.push_back(row.manager);
    // The whole list is compared, so a row added to the table, removed or moved needs a change
    // here too. A manager may stand in it more than once: MainInventoryManager and SkillManager
    // have two rows of their own, while the second EventManager is the one added above.
    EXPECT_EQ(order, (std::vector<std::string>{"GameManager", "ResoursesManager", "EventManager", "EventManager",
                                               "QuestManager", "UnitsManager", "EventGenerator", "Works", "BuildingsManager",
                                               "LevelGenerator", "StatisticsLogic", "ColonyLvlManager", "MainInventoryManager",
                                               "MainInventoryManager", "CraftLogic", "ChestManager",
                                               "SkillsAndBonusManager",
                                               "DailyRewardController",
                                               "BoostManager", "WorksGUIController", "MarketController", "SkillManager",
                                               "SkillManager", "Late"}));
}

// Loading a late-game file and saving it again keeps every member no manager of the screen owns.
TEST_F(StateRowsTest, ASaveKeepsWhatNoManagerOwns) {
    GameState full = FullState();
    // The file fixture holds the format's ends, beyond what a colony can: the largest float
    // as a build time, the int limit as essence and a skill level past the highest.
    full.bildsTime[3] = 5400;
    full.resoures[10] = Counter::kCap;
    full.skillState->skillLvls[29] = 3;
    full.timeOfSave = engine->Clock().Now().ToGeneralText();
    // An empty optional stands for an absent item; the load below has to accept a list that holds
    // one.
    full.events.push_back(std::nullopt);
    full.boostStates.push_back(std::nullopt);
    WriteLog({"save.txt"});
    WriteSave("save.txt", full);
    std::string before = ToXml(full);
    StartAndTap();
    ASSERT_EQ(Logic()->loadedFrom, "save.txt");
    ASSERT_TRUE(Logic()->Save());
    ASSERT_TRUE(Logic()->Save());  // and again, from what the first save captured
    std::string after = ReadText(File("save.txt"));

    std::set<std::string> owned = {"timeOfSave", "vers"};  // stamped by every capture
    // The owned names come from the table itself, so a member that a row takes over later drops
    // out of the comparison without a change to this test.
    for (const StateRow& row : StateRowTable::Instance()->Rows()) owned.insert(row.fields.begin(), row.fields.end());
    auto was = Members(before), now = Members(after);
    size_t kept = 0;
    for (const std::string& name : GameStateFile::MemberNames()) {
        if (owned.count(name)) continue;
        ASSERT_TRUE(was.count(name)) << name << " is set in the full record";
        // If the second file lacks the member, now[name] yields an empty string, and the loss
        // shows up as a text mismatch under the member's name.
        EXPECT_EQ(now[name], was[name]) << name;
        ++kept;
    }
    EXPECT_GE(kept, 15u);  // a good share of the file still has no manager of its own
    // The loop above skips the owned members, so this guards the file as a whole: from 1000 bytes
    // before, more than 900 must be left.
    EXPECT_GT(after.size(), before.size() * 9 / 10);
}

// Every manager gives what it takes back: a colony captured and delivered into a fresh screen
// of a new run dumps the same.
TEST_F(StateRowsTest, ACapturedColonyDeliveredIntoAFreshScreenIsTheSame) {
    OpenColony();
    auto* gm = GameManager::Instance();
    ColonyModel::Instance().SetLvl(4);
    ColonyModel::Instance().SetExp(321);  // short of the level's 1000: no level-up takes it
    ColonyModel::Instance().SetHealth(17);
    ColonyModel::Instance().SetCoins(55);
    gm->vkReward = true;
    gm->essenceBonusTaken = true;
    gm->timeScale = 1;
    // The engine's speed is set by hand because writing the manager's field does not go through a
    // delivery. A delivered speed boost of 1 puts the engine at 2, so this is the pair that the
    // fresh screen must arrive at.
    engine->SetTimeScale(2);
    gm->boostTime = engine->Clock().Now();
    gm->startTime = "01.01.2026 10:00:00";
    gm->mainGameTime = GameTime(1, 2, 3, 4);
    // Each slot gets its own figure, 3 for slot 0 up to 103 for slot 10, so two swapped slots or a
    // shifted array would show in the dumps.
    for (size_t i = 0; i < 11; ++i) ColonyModel::Instance().SetResourse(static_cast<int>(i), static_cast<int>(10 * i + 3));
    Works::Instance()->firstTap = false;
    Works::Instance()->mineCaveCompleted = {true, false, true, false, false};
    auto* bm = BuildingsManager::Instance();
    // The levels run 0, 1, 2 and start over, so neighbouring buildings differ and a shift by one
    // place is noticed.
    for (size_t i = 0; i < bm->buildings.size(); ++i) ColonyModel::Instance().SetBuildLvl(static_cast<int>(i), static_cast<int>(i % 3));
    bm->buildings[3].inBuild = true;
    ColonyModel::Instance().SetBuildTimes({1, 2, 42.5f, 4, 5, 6});
    auto* c = ColonyLvlManager::Instance();
    c->freePoints = 3;
    c->spendPoints = 4;
    c->buildSpeedBonus = 1;
    c->craftSpeedBonus = 2;
    c->healthBonus = 3;
    c->toolIncomeBonus = 4;
    c->workCountBonus = 5;
    c->workTapBonus = 6;
    ColonyModel::Instance().SetHealthTimer(12.5f);
    ColonyModel::Instance().SetResTimer(4, 7.25f);
    BoostManager::Instance()->Deliver({BoostManager::BoostState(2, 5)});
    WorksGUIController::Instance()->workBoostCd = 99;
    // The dumps and the capture are taken with no Advance between them, so both describe the same
    // moment and running timers cannot make them differ.
    auto captured = Dumps();
    auto s = Capture();
    ASSERT_TRUE(s);
    // Read before the teardown, which ends the run this engine belongs to.
    float timeScale = engine->TimeScale();

    TearDownKeepingData();
    OpenColony();
    ASSERT_TRUE(Deliver(*s));
    EXPECT_EQ(engine->TimeScale(), timeScale);
    auto delivered = Dumps();
    // The loop below visits the keys of the first screen, so an extra object on the second would
    // pass unseen without this comparison of sizes.
    ASSERT_EQ(delivered.size(), captured.size());
    for (const auto& [key, dump] : captured) EXPECT_EQ(delivered[key], dump) << key;
}

// The colony is whole on the frame its state is delivered: the figures it brought, the income
// rates they give, and what the time away finished, with no start-up waits to sit out.
TEST_F(StateRowsTest, TheFirstFrameAfterDeliveryShowsTheDeliveredColony) {
    auto s = std::make_shared<GameState>();
    s->timeOfSave = engine->Clock().Now().AddSeconds(-600).ToGeneralText();  // ten minutes ago
    s->coinCount = 77;
    s->resoures[0] = 1234;
    s->resoures[10] = 9;
    s->colonyExp = 40;
    s->buildsLevels[BuildingsManager::MINE] = 3;
    s->buildsState[BuildingsManager::WORKSHOP] = true;
    // The 600 seconds away outlast the 300 that remain, so the upgrade must be finished on
    // arrival: the workshop goes from level 0 to 1 and is no longer in build.
    s->bildsTime[BuildingsManager::WORKSHOP] = 300;  // five minutes left when it was saved
    s->buildMaxLvl = std::vector<int>{0, 0, 1, 0, 3, 0};
    // The record is put in place before the scene loads, and the colony's own start-up has to find
    // and deliver it; the Deliver helper is not used here.
    LoadDataComponent::Create(s);
    engine->LoadScene("MainScene");
    Frame();  // the screen is built
    // Passes whether the logic object does not exist yet or exists without having loaded; the
    // point is that the delivery belongs to the next frame.
    ASSERT_FALSE(Logic() && Logic()->hasLoaded);
    Frame();  // its objects start, the state is delivered and the colony starts up
    ASSERT_TRUE(Logic()->hasLoaded);
    EXPECT_EQ(GameManager::Instance()->coinCount, 77);
    EXPECT_EQ(GameManager::Instance()->colonyExp, 40);
    EXPECT_EQ(ResoursesManager::Instance()->resoursesCount[0], 1234);
    EXPECT_EQ(ResoursesManager::Instance()->resoursesCount[10], 9);
    const Building& mine = BuildingsManager::Instance()->buildings[BuildingsManager::MINE];
    EXPECT_EQ(mine.lvl, 3);
    const Building& workshop = BuildingsManager::Instance()->buildings[BuildingsManager::WORKSHOP];
    EXPECT_EQ(workshop.lvl, 1) << "the upgrade ran out while the colony was away";
    EXPECT_FALSE(workshop.inBuild);
    auto* bonus = SkillsAndBonusManager::Instance();
    int wood = Works::Instance()->GetWorkPower(Constants::SIMPLE);
    // Without this check the comparison below could pass with zero on both sides.
    EXPECT_GT(wood, 0);
    EXPECT_EQ(bonus->resWorkIncoming[0], wood) << "the works' rates are there on the first frame";
    EXPECT_GE(bonus->resTapIncoming[0], Works::Instance()->GetWorkTapPower(Constants::SIMPLE));
    EXPECT_TRUE(bonus->started);
}

// Text the file cannot carry is replaced at capture, with a line in the log, and the save goes on.
TEST_F(StateRowsTest, CaptureReplacesWhatTheFileCannotCarry) {
    OpenColony();
    std::vector<std::string> errors;
    // SetSink hands back the previous sink, which is kept so that it can be put back once both
    // captures are done.
    auto old = engine::Log::SetSink([&](bool isError, const std::string& line) {
        if (isError) errors.push_back(line);
    });
    // The space after \x01 also ends the escape; a hex digit there would be read as part of it and
    // change the character.
    GameManager::Instance()->startTime = std::string("01.01.2026\x01 10:00:00");
    QuestManager::Instance()->quest = std::make_shared<Quest>(2, "bad\x1F");
    auto bad = std::make_shared<Event>();
    bad->type = static_cast<Threat::ThreatType>(9);
    EventManager::Instance()->listOfEvents.push_back(bad);
    auto s = Capture();
    ASSERT_TRUE(Logic()->Save());
    engine::Log::SetSink(old);
    ASSERT_TRUE(s);
    // The three bytes EF BF BD are the UTF-8 form of U+FFFD, the replacement character. One
    // control character becomes one such mark, and the text around it stays as it was.
    EXPECT_EQ(s->timeOfStart, "01.01.2026\xEF\xBF\xBD 10:00:00");
    EXPECT_EQ(s->quest->name, "bad\xEF\xBF\xBD");
    EXPECT_EQ(s->events[0]->type, Threat::ThreatType::ATTACK);
    size_t lines = 0;
    for (const std::string& e : errors) lines += e.find("replaced before saving") != std::string::npos;
    // Replacement happens in the captured record and not in the managers, so the Save meets the
    // same three values again and logs them again: 3 times 2 is 6.
    EXPECT_EQ(lines, 6u) << "three values, two captures";
    // A control character written to XML would appear as a numeric reference such as &#1; so the
    // file must contain none.
    EXPECT_EQ(ReadText(File("save.txt")).find("&#"), std::string::npos);
}

TEST_F(StateRowsTest, CaptureReadsEveryColonyManager) {
    OpenColony();
    auto* gm = GameManager::Instance();
    ColonyModel::Instance().SetLvl(4);
    ColonyModel::Instance().SetExp(321);  // short of the level's 1000: no level-up takes it
    ColonyModel::Instance().SetHealth(17);
    ColonyModel::Instance().SetCoins(55);
    gm->vkReward = true;
    gm->essenceBonusTaken = true;
    gm->timeScale = 1;
    gm->startTime = "01.01.2026 10:00:00";
    gm->mainGameTime = GameTime(1, 2, 3, 4);
    ColonyModel::Instance().SetResourse(10, 9);
    ColonyModel::Instance().SetResourse(0, 123);
    Works::Instance()->firstTap = false;
    Works::Instance()->mineCaveCompleted[2] = true;
    auto* bm = BuildingsManager::Instance();
    ColonyModel::Instance().SetBuildLvl(3, 2);
    bm->buildings[3].inBuild = true;
    ColonyModel::Instance().SetBuildTime(3, 42.5f);
    ColonyLvlManager::Instance()->freePoints = 3;
    ColonyLvlManager::Instance()->workTapBonus = 2;
    ColonyModel::Instance().SetHealthTimer(12.5f);
    BoostManager::Instance()->Deliver({BoostManager::BoostState(2, 5)});
    WorksGUIController::Instance()->workBoostCd = 99.9f;

    auto s = Capture();
    ASSERT_TRUE(s);
    // Exact equality holds because the test does not advance the clock between the capture and
    // this line.
    EXPECT_EQ(s->timeOfSave, engine->Clock().Now().ToGeneralText());
    EXPECT_EQ(s->vers, COLONY_VERSION);
    EXPECT_EQ(s->colonyExp, 321);
    EXPECT_EQ(s->colonyLvl, 4);
    EXPECT_EQ(s->health, 17);
    EXPECT_EQ(s->coinCount, 55);
    EXPECT_TRUE(s->wkReward && s->essenceBonusTaken);
    EXPECT_EQ(s->speedBoost, 1);
    EXPECT_EQ(s->timeOfStart, "01.01.2026 10:00:00");
    EXPECT_EQ(s->gameTime, GameTime(1, 2, 3, 4));
    EXPECT_EQ(s->resoures[0], 123);
    EXPECT_EQ(s->resoures[10], 9);
    EXPECT_FALSE(s->workFirstTap);
    EXPECT_TRUE(s->mineCaveCompleted[2]);
    EXPECT_EQ(s->buildsLevels[3], 2);
    EXPECT_TRUE(s->buildsState[3]);
    EXPECT_EQ(s->bildsTime[3], 42.5f);
    ASSERT_TRUE(s->buildMaxLvl);
    EXPECT_EQ(s->buildMaxLvl->size(), 6u);
    EXPECT_EQ(s->colonyFreePoints, 3);
    EXPECT_EQ(s->workTapBonus, 2);
    EXPECT_EQ(s->healthTimer, 12.5f);
    ASSERT_EQ(s->boostStates.size(), 1u);
    ASSERT_TRUE(s->boostStates[0]);
    EXPECT_EQ(s->boostStates[0]->boostId, 2);
    // The boost was delivered with 5 and is captured as 300, sixty to one, so the two BoostState
    // types do not count time in the same unit.
    EXPECT_EQ(s->boostStates[0]->time, 300.f);
    // The manager holds 99.9 and the record gets 99: the fraction is cut off, not rounded.
    EXPECT_EQ(s->workBoostCd, 99);
    // Members no manager fills keep the constructor's values.
    EXPECT_EQ(s->attackInd, -1);
    EXPECT_FALSE(s->craftItemCode.has_value());
}

TEST_F(StateRowsTest, DeliveryHandsTheRecordBack) {
    OpenColony();
    GameState s;
    s.timeOfSave = engine->Clock().Now().AddSeconds(-90).ToGeneralText();
    s.timeOfStart = "31.12.2025 09:00:00";
    s.colonyExp = 70;
    s.coinCount = 8;
    s.health = 3;
    s.wkReward = true;
    s.gameTime = GameTime(0, 30, 14, 2);
    s.speedBoost = 1;
    s.speedBoostStart = engine->Clock().Now();
    s.resoures[5] = 77;
    s.buildsLevels = {1, 0, 2, 0, 0, 3};
    s.buildsState = {false, false, true, false, false, false};
    s.bildsTime.clear();  // an empty array leaves the manager's own
    s.resTimer.clear();
    s.mineCaveCompleted[4] = true;
    s.boostStates = {BoostState{1, 60}, std::nullopt};  // an absent item is no boost
    s.workBoostCd = 30;
    s.colonySpendPoints = 6;
    // Set before the delivery so there is something to keep: the record's build times and resource
    // timers are empty, and the 5 and the 4 must still be there afterwards.
    ColonyModel::Instance().SetBuildTime(1, 5);
    ColonyModel::Instance().SetResTimer(0, 4);
    std::string why;
    ASSERT_TRUE(Deliver(s, &why)) << why;
    auto* gm = GameManager::Instance();
    EXPECT_EQ(gm->timePassed, 90);
    EXPECT_EQ(gm->colonyExp, 70);
    EXPECT_EQ(gm->coinCount, 8);
    EXPECT_EQ(gm->health, 3);
    EXPECT_TRUE(gm->vkReward);
    EXPECT_EQ(gm->startTime, "31.12.2025 09:00:00");
    EXPECT_EQ(gm->saveTime, s.timeOfSave);
    EXPECT_EQ(gm->mainGameTime, GameTime(0, 30, 14, 2));
    EXPECT_EQ(gm->timeScale, 1);
    // A stored boost of 1 sets the manager's timeScale to 1 and the engine's speed to 2; the
    // delivery has to bring both into step.
    EXPECT_EQ(engine->TimeScale(), 2.f);
    EXPECT_EQ(ResoursesManager::Instance()->resoursesCount[5], 77);
    EXPECT_EQ(BuildingsManager::Instance()->buildings[5].lvl, 3);
    EXPECT_TRUE(BuildingsManager::Instance()->buildings[2].inBuild);
    EXPECT_EQ(BuildingsManager::Instance()->buildTimes[1], 5.f);
    EXPECT_EQ(SkillsAndBonusManager::Instance()->resTimer[0], 4.f);
    EXPECT_TRUE(Works::Instance()->mineCaveCompleted[4]);
    ASSERT_EQ(BoostManager::Instance()->activeBoost.size(), 1u);
    EXPECT_EQ(WorksGUIController::Instance()->workBoostCd, 30.f);
    EXPECT_EQ(ColonyLvlManager::Instance()->spendPoints, 6);
}

TEST_F(StateRowsTest, DeliveryFailsOnWhatTheManagersCannotTake) {
    OpenColony();
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas in the table capture nothing and
        // convert to it.
        void (*spoil)(GameState&);
        const char* reason;
    };
    const Case cases[] = {
        {"short resources", [](GameState& s) { s.resoures.resize(4); }, "resoures"},
        {"short buildings", [](GameState& s) { s.buildsLevels.resize(2); }, "buildsLevels"},
        {"short caves", [](GameState& s) { s.mineCaveCompleted.resize(1); }, "mineCaveCompleted"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh record with a readable save time and one shortened array,
        // so the reason given can be traced to that array.
        GameState s;
        s.timeOfSave = engine->Clock().Now().ToGeneralText();
        c.spoil(s);
        std::string failure;
        EXPECT_FALSE(Deliver(s, &failure)) << c.name;
        // The reason must name the member at fault, spelled as in the record, so that a refused
        // file can be diagnosed from the message.
        EXPECT_NE(failure.find(c.reason), std::string::npos) << c.name << ": " << failure;
    }
    EXPECT_NE(ReadText(File("errorReports.txt")).find("Delive_errors/"), std::string::npos);
}

TEST_F(StateRowsTest, TheColonyComesBackAfterARestartWithTheTimeAway) {
    OpenColony();
    ColonyModel::Instance().SetCoins(31);
    ColonyModel::Instance().SetResourse(2, 44);
    ASSERT_TRUE(Logic()->Save());
    // A new run of the program on the same data folder, an hour later.
    TearDownKeepingData();
    // The cast to a reference throws if the engine runs on another kind of clock. The hour is
    // added after the teardown because the clock belongs to the new run, which starts from the
    // same moment as the first.
    dynamic_cast<engine::VirtualWallClock&>(engine->Clock()).Advance(3600);
    StartAndTap();
    ASSERT_EQ(engine->ActiveSceneName(), "MainScene");
    EXPECT_EQ(Logic()->loadedFrom, "save.txt");
    EXPECT_EQ(GameManager::Instance()->coinCount, 31);
    // A lower bound, since the colony may have gathered more during the hour away; the coins above
    // are expected to be exact.
    EXPECT_GE(ResoursesManager::Instance()->resoursesCount[2], 44);
    // The margin of 2 covers the half second played before the save, the time the title and its
    // tap take, and a save time kept in whole seconds.
    EXPECT_NEAR(GameManager::Instance()->timePassedTrue, 3600, 2);
}

}  // namespace
