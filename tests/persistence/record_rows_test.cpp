// The rows of a record's table: each carries its member's file name, codec, bounds and link, and
// those drive the file, the error report, the range check and the capture and delivery alike.
#include <gtest/gtest.h>

#include <cmath>

#include "app/state_links.h"
#include "persistence/game_state_check.h"
#include "persistence/record_file.h"
#include "state_fixture.h"

namespace {

// A NaN compares false with every number, so a check written as "below the low bound or above the
// high one" lets it through. The case that puts it in marketState.goneTime shows the range check
// turns it away in its own right, with "NaN" in the message.
const float kNaN = std::nanf("");

// Each case pairs one change with the full text the check must give for it. The changes are plain
// function pointers, so the lambdas in the table cannot capture; the NaN they use has to live at
// namespace scope.
struct BoundCase {
    // Changes the record in place. A case that spoils something inside a quest, market, skill or
    // statistic record first makes that record itself, then changes one thing in it, so what is
    // reported comes from that change.
    void (*spoil)(GameState&);
    // The text begins with the path to the value, in the names the file uses and not the C++ ones:
    // the quest's id is reported as "quest.Id", an attack's ind as "levels[0].Ind". The cases with
    // an empty text mark values that look wrong but are allowed: health at -1000, a work time of
    // -5, or bildsTime with no entries, though bildsTime with 3 entries is refused.
    const char* problem;  // empty: still a record the colony may take
};

// One value off a fresh record per case, and what the range check says of it.
const BoundCase kBounds[] = {
    {[](GameState& s) { s.charactersWeapon.resize(2); },
     "charactersWeapon has 2 entries, the game holds 3..1000"},
    {[](GameState& s) { s.charactersWeapon[1] = -1; },
     "charactersWeapon[1] is -1, a count below zero"},
    {[](GameState& s) { s.charactersArmor[2] = -3; },
     "charactersArmor[2] is -3, a count below zero"},
    {[](GameState& s) { s.charactersArmor.resize(1001); },
     "charactersArmor has 1001 entries, the game holds 3..1000"},
    {[](GameState& s) { s.charactersTools.resize(5); },
     "charactersTools has 5 entries, the game holds 6..1000"},
    {[](GameState& s) { s.charactersTools[4] = -2; },
     "charactersTools[4] is -2, outside -1..2147483647"},
    {[](GameState& s) { s.charLvls.resize(1001); },
     "charLvls has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { s.warehouseInvent.resize(101); },
     "warehouseInvent has 101 entries, the game holds 0..100"},
    {[](GameState& s) { s.warehouseInvent[7] = -1; },
     "warehouseInvent[7] is -1, a count below zero"},
    {[](GameState& s) { s.resoures.resize(10); },
     "resoures has 10 entries, the game holds 11..1000"},
    {[](GameState& s) { s.resoures[2] = -1; },
     "resoures[2] is -1, outside 0..1000000000"},
    {[](GameState& s) { s.buildsLevels[2] = 11; },
     "buildsLevels[2] is 11, outside 0..10"},
    {[](GameState& s) { s.buildsLevels[0] = -1; },
     "buildsLevels[0] is -1, outside 0..10"},
    {[](GameState& s) { s.buildsState.resize(5); },
     "buildsState has 5 entries, the game holds 6..1000"},
    {[](GameState& s) { s.bildsTime.resize(3); },
     "bildsTime has 3 entries, the game holds 6..1000"},
    {[](GameState& s) { s.bildsTime[1] = 2e9f; },
     "bildsTime[1] is 2e+09, not a time the game can count (at most 1e+09 s)"},
    {[](GameState& s) { s.bildsTime.clear(); },
     ""},
    {[](GameState& s) { s.worksState.resize(1001); },
     "worksState has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { s.worksTime[3] = 2e9f; },
     "worksTime[3] is 2e+09, not a time the game can count (at most 1e+09 s)"},
    {[](GameState& s) { s.worksTime[4] = -5; },
     ""},
    {[](GameState& s) { s.events.push_back(EventState{{{-1}}, GameTime(), false, false, 0, Threat::ThreatType::EVENT}); },
     "events[0].enemies[0][0] is -1, a count below zero"},
    {[](GameState& s) { s.events.push_back(EventState{{}, GameTime(0, 0, 0, 30000), false, false, 0, Threat::ThreatType::EVENT}); },
     "events[0].time is 2592000000 s from day 0, beyond what the clock holds"},
    {[](GameState& s) { s.events.push_back(EventState{{}, GameTime(), false, false, -4, Threat::ThreatType::EVENT}); },
     "events[0].power is -4, a count below zero"},
    {[](GameState& s) { s.events.push_back(EventState{std::vector<std::vector<int>>(101), GameTime(), false, false, 0, Threat::ThreatType::EVENT}); },
     "events[0].enemies has 101 entries, the game holds 0..100"},
    {[](GameState& s) { s.health = -1000; },
     ""},
    {[](GameState& s) { s.craftItemCode = std::vector<int>{1, -1}; },
     "craftItemCode[1] is -1, a count below zero"},
    {[](GameState& s) { s.craftItemCode = std::vector<int>(1001); },
     "craftItemCode has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { s.craftItemTime = -1; },
     "craftItemTime is -1, outside 0..1000000000"},
    {[](GameState& s) { s.craftItemTime = 1000000001; },
     "craftItemTime is 1000000001, outside 0..1000000000"},
    {[](GameState& s) { s.colonyLvl = 26; },
     "colonyLvl is 26, outside 0..25"},
    {[](GameState& s) { s.colonyExp = -1; },
     "colonyExp is -1, outside 0..1000000000"},
    {[](GameState& s) { s.char1Skills[1] = -1; },
     "char1Skills[1] is -1, a count below zero"},
    {[](GameState& s) { s.char2Skills.resize(1); },
     "char2Skills has 1 entries, the game holds 2..1000"},
    {[](GameState& s) { s.char3Skills[0] = -9; },
     "char3Skills[0] is -9, a count below zero"},
    {[](GameState& s) { s.charClasses[2] = 4; },
     "charClasses[2] is 4, outside 0..3"},
    {[](GameState& s) { s.charClasses.resize(2); },
     "charClasses has 2 entries, the game holds 3..1000"},
    {[](GameState& s) { s.healthTimer = -1; },
     "healthTimer is -1, not a time the game can count (0..1e+09 s)"},
    {[](GameState& s) { s.resTimer.resize(9); },
     "resTimer has 9 entries, the game holds 10..1000"},
    {[](GameState& s) { s.resTimer[9] = 2e9f; },
     "resTimer[9] is 2e+09, not a time the game can count (0..1e+09 s)"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(-2, "q"); },
     "quest.Id is -2, a count below zero"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); s.quest->rewards.resize(101); },
     "quest.Rewards has 101 entries, the game holds 0..100"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); s.quest->tasks.resize(101); },
     "quest.Tasks has 101 entries, the game holds 0..100"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); s.quest->tasksState = std::vector<bool>(101); },
     "quest.TasksState has 101 entries, the game holds 0..100"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); s.quest->rewards.push_back(std::make_shared<ExpReward>(-5, "")); },
     "quest.Rewards[0].expCount is -5, outside 0..1000000000"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); auto r = std::make_shared<ItemReward>(); r->itemId = -3; s.quest->rewards.push_back(r); },
     "quest.Rewards[0].itemId is -3, a count below zero"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); s.quest->rewards.push_back(std::make_shared<ResourseReward>(std::vector<int>(1001), "")); },
     "quest.Rewards[0].resCounts has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); auto t = std::make_shared<BuildTask>(); t->buildingType = 6; s.quest->tasks.push_back(t); },
     "quest.Tasks[0].buildingType is 6, outside 0..5"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); auto t = std::make_shared<BuildTask>(); t->reqLvl = 11; s.quest->tasks.push_back(t); },
     "quest.Tasks[0].reqLvl is 11, outside 0..10"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); auto t = std::make_shared<ResourseTask>(); t->resCounts = std::vector<int>{0, -1}; s.quest->tasks.push_back(t); },
     "quest.Tasks[0].resCounts[1] is -1, a count below zero"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); auto t = std::make_shared<EventTask>(); t->event = std::make_shared<Event>(); t->event->time.SetDay(30000); s.quest->tasks.push_back(t); },
     "quest.Tasks[0].event.Time is 2592000000 s from day 0, beyond what the clock holds"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); auto t = std::make_shared<EventTask>(); t->event = std::make_shared<Event>(); t->event->essenceCount = -1; s.quest->tasks.push_back(t); },
     "quest.Tasks[0].event.essenceCount is -1, outside 0..1000000000"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); auto t = std::make_shared<EventTask>(); t->event = std::make_shared<Event>(); t->event->power = -1; s.quest->tasks.push_back(t); },
     "quest.Tasks[0].event.power is -1, a count below zero"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); auto t = std::make_shared<ItemTask>(); t->count = -1; s.quest->tasks.push_back(t); },
     "quest.Tasks[0].count is -1, a count below zero"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); auto t = std::make_shared<EquipTask>(); t->count = -1; s.quest->tasks.push_back(t); },
     "quest.Tasks[0].count is -1, a count below zero"},
    {[](GameState& s) { s.quest = std::make_shared<Quest>(1, "q"); auto t = std::make_shared<AttackTask>(); t->attackInd = -1; s.quest->tasks.push_back(t); },
     "quest.Tasks[0].attackInd is -1, a count below zero"},
    {[](GameState& s) { s.lastCompletedLvl = -2; },
     "lastCompletedLvl is -2, outside -1..1000"},
    {[](GameState& s) { s.lastCompletedLvl = 1001; },
     "lastCompletedLvl is 1001, outside -1..1000"},
    {[](GameState& s) { s.attackTime.SetDay(-30000); },
     "attackTime is -2592000000 s from day 0, beyond what the clock holds"},
    {[](GameState& s) { s.gameTime.SetHour(-600000); },
     "gameTime is -2160000000 s from day 0, beyond what the clock holds"},
    {[](GameState& s) { s.coinCount = -1; },
     "coinCount is -1, outside 0..1000000000"},
    {[](GameState& s) { s.speedBoost = 2; },
     "speedBoost is 2, outside 0..1"},
    {[](GameState& s) { s.evAtBtEnable.resize(1); },
     "evAtBtEnable has 1 entries, the game holds 2..1000"},
    {[](GameState& s) { s.attacksTimer.resize(1001); },
     "attacksTimer has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { s.attacksTimer[3].SetDay(30000); },
     "attacksTimer[3] is 2592000000 s from day 0, beyond what the clock holds"},
    {[](GameState& s) { s.takenDamage = -1; },
     "takenDamage is -1, a count below zero"},
    {[](GameState& s) { s.attackInd = -2; },
     "attackInd is -2, outside -1..1000"},
    {[](GameState& s) { s.attackInd = 1001; },
     "attackInd is 1001, outside -1..1000"},
    {[](GameState& s) { s.leaveEventTime.SetDay(30000); },
     "leaveEventTime is 2592000000 s from day 0, beyond what the clock holds"},
    {[](GameState& s) { s.dailyEvents = std::vector<std::shared_ptr<Attack>>(1001); },
     "dailyEvents has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { auto a = std::make_shared<Attack>(); a->enemyWallLvl = -1; s.dailyEvents = std::vector<std::shared_ptr<Attack>>{nullptr, a}; },
     "dailyEvents[1].enemyWallLvl is -1, a count below zero"},
    {[](GameState& s) { auto a = std::make_shared<Attack>(); a->essenceCount = -1; s.levels = std::vector<std::shared_ptr<Attack>>{a}; },
     "levels[0].essenceCount is -1, outside 0..1000000000"},
    {[](GameState& s) { auto a = std::make_shared<Attack>(); a->ind = -1; s.levels = std::vector<std::shared_ptr<Attack>>{a}; },
     "levels[0].Ind is -1, a count below zero"},
    {[](GameState& s) { auto a = std::make_shared<Attack>(); a->stack = {{1}, {2, -3}}; s.levels = std::vector<std::shared_ptr<Attack>>{a}; },
     "levels[0].stack[1][1] is -3, a count below zero"},
    {[](GameState& s) { auto a = std::make_shared<Attack>(); a->stack = {std::vector<int>(101)}; s.levels = std::vector<std::shared_ptr<Attack>>{a}; },
     "levels[0].stack[0] has 101 entries, the game holds 0..100"},
    {[](GameState& s) { auto a = std::make_shared<Attack>(); a->power = -1; s.levels = std::vector<std::shared_ptr<Attack>>{a}; },
     "levels[0].power is -1, a count below zero"},
    {[](GameState& s) { auto a = std::make_shared<Attack>(); a->reward = std::make_shared<ExpReward>(-1, ""); s.levels = std::vector<std::shared_ptr<Attack>>{a}; },
     "levels[0].Reward.expCount is -1, outside 0..1000000000"},
    {[](GameState& s) { s.dailyComplete = std::vector<int>{-1}; },
     "dailyComplete[0] is -1, a count below zero"},
    {[](GameState& s) { s.dailyComplete = std::vector<int>(1001); },
     "dailyComplete has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { s.buildMaxLvl = std::vector<int>{1, 2, 3, 4, 5, 6, 11}; },
     "buildMaxLvl[1] is 2, outside 0..0"},
    {[](GameState& s) { s.buildMaxLvl = std::vector<int>(1001); },
     "buildMaxLvl has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { s.skillState = std::make_shared<SkillState>(); s.skillState->skillLvls.resize(31); },
     "skillState.skillLvls has 31 entries, the game holds 0..30"},
    {[](GameState& s) { s.skillState = std::make_shared<SkillState>(); s.skillState->charClasses[1] = -1; },
     "skillState.charClasses[1] is -1, outside 0..3"},
    {[](GameState& s) { s.skillState = std::make_shared<SkillState>(); s.skillState->charClasses.resize(1001); },
     "skillState.charClasses has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { s.skillState = std::make_shared<SkillState>(); s.skillState->charSkillsId[2] = std::vector<int>{-1}; },
     "skillState.charSkillsId[2][0] is -1, a count below zero"},
    {[](GameState& s) { s.skillState = std::make_shared<SkillState>(); s.skillState->charSkillsId.resize(1001); },
     "skillState.charSkillsId has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { s.healthBonus = 1001; },
     "healthBonus is 1001, outside 0..1000"},
    {[](GameState& s) { s.workCountBonus = -1; },
     "workCountBonus is -1, outside 0..1000"},
    {[](GameState& s) { s.workTapBonus = 1001; },
     "workTapBonus is 1001, outside 0..1000"},
    {[](GameState& s) { s.craftSpeedBonus = 20; },
     "craftSpeedBonus is 20, outside 0..19"},
    {[](GameState& s) { s.toolIncomeBonus = -1; },
     "toolIncomeBonus is -1, outside 0..1000"},
    {[](GameState& s) { s.colonyFreePoints = -1; },
     "colonyFreePoints is -1, a count below zero"},
    {[](GameState& s) { s.colonySpendPoints = -1; },
     "colonySpendPoints is -1, a count below zero"},
    {[](GameState& s) { s.dailyRewardRow = -1; },
     "dailyRewardRow is -1, a count below zero"},
    {[](GameState& s) { s.chestCount = std::vector<int>(1001); },
     "chestCount has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { s.chestCount = std::vector<int>{-1}; },
     "chestCount[0] is -1, outside 0..1000000000"},
    {[](GameState& s) { s.mineCaveCompleted.resize(4); },
     "mineCaveCompleted has 4 entries, the game holds 5..1000"},
    {[](GameState& s) { s.workBoostCd = 1000000001; },
     "workBoostCd is 1000000001, outside -2147483648..1000000000"},
    {[](GameState& s) { s.boostStates = {BoostState{-1, 0}}; },
     "boostStates[0].boostId is -1, a count below zero"},
    {[](GameState& s) { s.boostStates.resize(1001); },
     "boostStates has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { s.marketState = std::make_shared<MarketState>(); s.marketState->traiderCd = 2e9f; },
     "marketState.traiderCd is 2e+09, not a time the game can count (at most 1e+09 s)"},
    {[](GameState& s) { s.marketState = std::make_shared<MarketState>(); s.marketState->goneTime = kNaN; },
     "marketState.goneTime is NaN, not a time the game can count (at most 1e+09 s)"},
    {[](GameState& s) { s.marketState = std::make_shared<MarketState>(); s.marketState->itemList = std::vector<int>{-1}; },
     "marketState.itemList[0] is -1, a count below zero"},
    {[](GameState& s) { s.marketState = std::make_shared<MarketState>(); s.marketState->itemsPriceList[0] = -1; },
     "marketState.itemsPriceList[0] is -1, a count below zero"},
    {[](GameState& s) { s.marketState = std::make_shared<MarketState>(); s.marketState->hasBought.resize(1001); },
     "marketState.hasBought has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { s.statistic = std::make_shared<Statistic>(); s.statistic->gameTime = -1; },
     "statistic.gameTime is -1, a count below zero"},
    {[](GameState& s) { s.statistic = std::make_shared<Statistic>(); s.statistic->overallTime = -1; },
     "statistic.overallTime is -1, a count below zero"},
    {[](GameState& s) { s.waitingItems = std::vector<int>{3, -1}; },
     "waitingItems[1] is -1, a count below zero"},
    {[](GameState& s) { s.waitingItems = std::vector<int>(1001); },
     "waitingItems has 1001 entries, the game holds 0..1000"},
    {[](GameState& s) { s.speedBonus = -100; s.minDamageBonus = -1; s.timeSkip = true; },
     ""},
};

// Walks the table above, one fresh record per case. The check gives back a single problem, the
// first it meets, so a case must not upset an earlier value by accident. The buildMaxLvl case
// leans on this: its second entry, 2, is reported as outside 0..0, and the 11 at the end is not
// mentioned.
TEST(RecordRows, EachMemberIsHeldToTheBoundsOfItsRow) {
    // An untouched record has to pass before the cases mean anything: a problem in the defaults
    // could be reported in place of the one a case plants. Hence an assert, which stops the test
    // here.
    ASSERT_EQ(GameStateCheck::FirstProblem(GameState{}), "");
    // The count comes from the array itself, so a row added to the table is run with no number to
    // update.
    for (size_t i = 0; i < std::size(kBounds); ++i) {
        // Made anew on each turn, so one case's damage does not reach the next. The cases also
        // rely on the default sizes: they write to places such as warehouseInvent[7] or
        // resTimer[9] through an unchecked index, which is valid only while a fresh record already
        // holds that many entries.
        GameState s;
        // The numbers in the time cases follow from what is set here: day 30000 is 30000 * 86400 =
        // 2592000000 s, and hour -600000 is -600000 * 3600 = -2160000000 s. Both are too large for
        // a 32-bit int, so the sum and the message need a wider type.
        kBounds[i].spoil(s);
        // The whole message is compared, so a change to its wording, its path or its printed
        // bounds shows up here. A failed case does not stop the others; the number printed is the
        // row's place in kBounds, counted from 0.
        EXPECT_EQ(GameStateCheck::FirstProblem(s), kBounds[i].problem) << "case " << i;
    }
}

// A record of the tests' own and the manager that keeps it: its two entries are all it takes to
// have a file form, a report, bounds and the capture and delivery.
struct Larder {
    int jars = 0;
    // Two shelves is the fewest the row below allows (2..3), so a fresh Larder passes its own
    // check. It is also the value the test expects after a capture through a FRESH link.
    std::vector<float> shelves = std::vector<float>(2);
};
// Stands in for a manager. Its members differ from the record's on purpose of the test's checks:
// jars is a long against the record's int, so the link has to convert in both directions, and
// shelves starts empty where the record's starts with two.
struct Pantry {
    long jars = 0;
    std::vector<float> shelves;
};

// One row per member: its name, then its codec with its bounds, then its link to the manager. X is
// whatever macro the user passes in, so the same rows build both the file table and the links.
// Nothing separates the rows here, so X has to bring its own comma. The order of the rows is the
// order of the elements in the file, of the checks and of the links.
#define LARDER_FIELDS(X)                           \
    X(jars, Range(0, 12), SAME(1, Pantry, jars)) \
    X(shelves, List<float>(2, 3, Seconds()), FRESH(1, Pantry, shelves))

// M is the manager's type and Step the step at which it is linked. A row yields a link when its
// third entry names that step: both rows say 1, so asking for step 2 gives an empty list.
template <typename M, int Step>
std::vector<StateLink<M, Larder>> LarderLinks() {
    using Record = Larder;
    // The list's name is passed without parentheses, so it is not expanded yet and the receiving
    // macro can apply it to its own row form.
    return STATE_LINKS_OF(LARDER_FIELDS);
}

}  // namespace

namespace record_file {
// A specialisation must be declared in a namespace that encloses its template, which is why the
// unnamed namespace is closed above and opened again below. It also has to come before the first
// use that needs the table, so it stands ahead of Problem().
template <>
struct Table<Larder> {
    static const std::vector<Field<Larder>>& Fields() {
        using R = Larder;
        using namespace GameStateCheck;
        // Built on the first call and kept until the program ends, so the reference handed out
        // stays valid and later calls cost nothing.
        static const std::vector<Field<R>> f = {LARDER_FIELDS(RECORD_FILE_ROW)};
        return f;
    }
};
}  // namespace record_file

namespace {

// Turns the check's exception into text, in the same form the table cases use: empty when all is
// in bounds. The name passed in becomes the start of the path, as in "larder.jars". An exception
// of another type is not caught and fails the test.
std::string Problem(const Larder& l) {
    try {
        record_file::CheckFields(l, "larder");
    } catch (const GameStateCheck::OutOfBounds& e) {
        return e.what();
    }
    return "";
}

// Takes the one small table through its uses in turn: written as XML, read back, written as JSON,
// checked against its bounds, then linked to a manager.
TEST(RecordRows, ARecordOfTwoRowsHasItsFileReportAndBounds) {
    Larder l;
    l.jars = 7;
    // The second value is small enough to need an exponent, which the two forms write differently:
    // 1E-05 in the XML, and in the JSON the float widened to a double, 9.999999747378752e-06.
    l.shelves = {1.5f, 1e-05f};
    pugi::xml_document doc;
    pugi::xml_node root = engine::XmlText::NewDocument(doc, "Larder");
    record_file::PutFields(root, l);
    // Compared to the last character: the declaration, both namespaces, two-space indents, list
    // items named after their type, and no line break after the closing tag.
    EXPECT_EQ(engine::XmlText::Write(doc),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Larder xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n  <jars>7</jars>\n  <shelves>\n"
              "    <float>1.5</float>\n    <float>1E-05</float>\n  </shelves>\n</Larder>");

    // Starts with two shelves of its own, so the comparison below also shows that reading replaces
    // a list: had it appended, there would be four. The fields are read from the document still in
    // memory, not from the text compared above.
    Larder back;
    record_file::GetFields(root, back);
    EXPECT_EQ(back.jars, 7);
    EXPECT_EQ(back.shelves, l.shelves);
    EXPECT_EQ(record_file::JsonFields(l).dump(), R"({"jars":7,"shelves":[1.5,9.999999747378752e-06]})");

    EXPECT_EQ(Problem(l), "");
    // One past the upper bound; the 7 checked just before is inside 0..12.
    l.jars = 13;
    EXPECT_EQ(Problem(l), "larder.jars is 13, outside 0..12");
    // Put back in bounds first, since jars is checked ahead of shelves and would otherwise hide
    // the next problem.
    l.jars = 0;
    // A third shelf is still an allowed count, so the check goes on to the values and reports the
    // new one, at index 2.
    l.shelves.push_back(2e9f);
    EXPECT_EQ(Problem(l), "larder.shelves[2] is 2e+09, not a time the game can count (0..1e+09 s)");
    // Cutting back to one shelf also drops the 2e9, leaving 1.5, so the count is all that is
    // wrong.
    l.shelves.resize(1);
    EXPECT_EQ(Problem(l), "larder.shelves has 1 entries, the game holds 2..3");

    // The links: the manager at step 1 has both, in the order of the entries; one at another step none.
    auto links = LarderLinks<Pantry, 1>();
    // An assert, because the next lines index into the list.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_STREQ(links[0].field, "jars");
    EXPECT_STREQ(links[1].field, "shelves");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_TRUE((LarderLinks<Pantry, 2>().empty()));
    Pantry pantry{9, {4.f}};
    Larder captured;
    // Three shelves match neither the manager's one nor a fresh record's two, so the result tells
    // apart a link that copies, one that does nothing and one that resets.
    captured.shelves = {3.f, 3.f, 3.f};
    // Capture goes from manager to record. SAME copies the 9 jars; FRESH ignores the manager's {4}
    // and leaves two shelves at 0.
    for (const auto& link : links) link.capture(pantry, captured);
    EXPECT_EQ(captured.jars, 9);
    EXPECT_EQ(captured.shelves, Larder{}.shelves);  // captured as a fresh record holds it
    Larder delivered;
    delivered.jars = 5;
    delivered.shelves = {1.f, 2.f};
    // Delivery goes the other way, with the manager still the first argument. Here FRESH does
    // copy: the pantry's {4} becomes {1, 2}, as its 9 jars become 5. The two kinds of link differ
    // in capture alone.
    for (const auto& link : links) link.deliver(pantry, delivered);
    EXPECT_EQ(pantry.jars, 5);
    EXPECT_EQ(pantry.shelves, delivered.shelves);
}

}  // namespace
