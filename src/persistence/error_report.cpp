/*
 * Turns a failure into a JSON report and stores it in the cloud database. A message or a whole
 * game state is wrapped in a report object, the object renders itself as text, and the writer
 * files that text under a category and a time key. The small helpers each render one nested kind
 * of value, and the state converter assembles their results into one object. The database is
 * shared through the engine and created on first need. Without a running engine, a report is
 * dropped silently, so reporting can be called early or late in the run.
 */
#include "persistence/error_report.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/xml_text.h"
#include "platform/log.h"
#include "platform/safe_json.h"
#include "platform/services/cloud_database.h"

using nlohmann::ordered_json;

namespace {

// Each inner pair starts with a string, which is what makes the JSON library build an object here
// and not an array of arrays. The same form is used throughout for fixed sets of members.
ordered_json TimeJson(const GameTime& t) {
    return {{"Seconds", t.Seconds()}, {"Min", t.Min()}, {"Hour", t.Hour()}, {"Day", t.Day()}};
}

// The JSON library would write a non-finite number as null, which would look the same as an absent
// value. A reader of the report must therefore accept either a number or a string wherever this
// helper is used.
ordered_json FloatJson(float v) {
    // JSON has no infinities: write them as text, as the save file does.
    if (!std::isfinite(v)) return engine::XmlText::FormatFloat(v);
    return v;
}

// Finds the concrete kind by trying casts in turn, since the pointer only tells the base type. A
// null pointer gives null, and so does a kind that matches none of the branches, because `j` is
// never assigned. A new reward kind needs its own branch here or its data is lost from reports.
ordered_json RewardJson(const std::shared_ptr<IReward>& r) {
    if (!r) return nullptr;
    ordered_json j;
    if (auto* x = dynamic_cast<const ItemReward*>(r.get())) {
        // The enumeration goes out as its number, so a value that has no name still shows up in
        // the report.
        j = {{"$type", "ItemReward"}, {"itemId", x->itemId}, {"type", static_cast<int>(x->type)}};
        // An absent text leaves the key out altogether, unlike the optional members of the state,
        // which are written as null.
        if (x->rewardString) j["rewardString"] = *x->rewardString;
    } else if (auto* x = dynamic_cast<const ResourseReward*>(r.get())) {
        j = {{"$type", "ResourseReward"}, {"resCounts", x->resCounts}, {"type", static_cast<int>(x->type)}};
        if (x->rewardString) j["rewardString"] = *x->rewardString;
    } else if (auto* x = dynamic_cast<const ExpReward*>(r.get())) {
        j = {{"$type", "ExpReward"}, {"expCount", x->expCount}, {"type", static_cast<int>(x->type)}, {"charInd", x->charInd}};
        if (x->rewardString) j["rewardString"] = *x->rewardString;
    } else if (auto* x = dynamic_cast<const ChestReward*>(r.get())) {
        // A chest reward cannot be held by the save file, but a report can show it, which helps
        // when that reward is the reason a save failed.
        j = {{"$type", "ChestReward"}, {"chestInd", x->chestInd}, {"chestCount", x->chestCount}, {"type", static_cast<int>(x->type)}};
    }
    return j;
}

// The members shared by attacks and task events. Callers add their own keys to the returned
// object, so those always follow these five.
ordered_json ThreatJson(const Threat& t) {
    return {{"stack", t.stack}, {"power", t.power}, {"Completed", t.completed}, {"Reward", RewardJson(t.reward)},
            {"Type", static_cast<int>(t.type)}};
}

// Keeps an absent list (null) apart from an empty one ([]).
ordered_json AttacksJson(const std::optional<std::vector<std::shared_ptr<Attack>>>& v) {
    if (!v) return nullptr;
    ordered_json a = ordered_json::array();
    for (const auto& x : *v) {
        if (!x) {
            // A missing entry stays as null so that the later ones keep their positions: entries 0
            // and 2 around a gap are still found at 0 and 2.
            a.push_back(nullptr);
            continue;
        }
        ordered_json j = ThreatJson(*x);
        j["enemyWallLvl"] = x->enemyWallLvl;
        j["essenceCount"] = x->essenceCount;
        j["Ind"] = x->ind;
        a.push_back(j);
    }
    return a;
}

// The common members are written first and the concrete kind adds its own. Unlike a reward, a task
// of an unmatched kind still yields an object with "mandatory" and "type", only without "$type".
ordered_json TaskJson(const std::shared_ptr<ITask>& t) {
    if (!t) return nullptr;
    ordered_json j = {{"mandatory", t->mandatory}, {"type", static_cast<int>(t->GetTaskType())}};
    if (t->taskString) j["taskString"] = *t->taskString;
    // The comma keeps several assignments in one unbraced branch. They run left to right, so
    // "$type" comes before the kind's own members.
    if (auto* x = dynamic_cast<const AttackTask*>(t.get())) j["$type"] = "AttackTask", j["attackInd"] = x->attackInd;
    else if (auto* x = dynamic_cast<const BuildTask*>(t.get()))
        j["$type"] = "BuildTask", j["buildingType"] = x->buildingType, j["reqLvl"] = x->reqLvl;
    else if (auto* x = dynamic_cast<const EquipTask*>(t.get()))
        j["$type"] = "EquipTask", j["count"] = x->count, j["ItemId"] = x->itemId;
    else if (auto* x = dynamic_cast<const EventTask*>(t.get())) {
        j["$type"] = "EventTask";
        // An event task may carry no event; the "event" key is then left out and "$type" alone
        // tells the kind.
        if (x->event) {
            ordered_json e = ThreatJson(*x->event);
            e["delayed"] = x->event->delayed;
            e["essenceCount"] = x->event->essenceCount;
            e["Time"] = TimeJson(x->event->time);
            j["event"] = e;
        }
    } else if (auto* x = dynamic_cast<const ItemTask*>(t.get()))
        j["$type"] = "ItemTask", j["itemType"] = static_cast<int>(x->itemType), j["count"] = x->count,
        j["upgrade"] = x->upgrade, j["mustBeEquipped"] = x->mustBeEquipped, j["ItemId"] = x->itemId;
    else if (auto* x = dynamic_cast<const ResourseTask*>(t.get()))
        j["$type"] = "ResourseTask", j["resCounts"] = x->resCounts;
    return j;
}

// Both branches must be the same JSON type for the conditional to compile, hence the explicit
// wrapping of null. An absent list becomes null, while a present but empty one becomes [].
template <typename T>
ordered_json Opt(const std::optional<T>& v) {
    return v ? ordered_json(*v) : ordered_json(nullptr);
}

// Converts element by element so that one infinite timer becomes text in its own place and the
// rest stay numbers.
ordered_json Floats(const std::vector<float>& v) {
    ordered_json a = ordered_json::array();
    for (float f : v) a.push_back(FloatJson(f));
    return a;
}

}  // namespace

// Keys appear in the order they are assigned, because the ordered JSON type keeps insertion order.
// Absent members are still written, as null, so a reader can tell "absent" from "not reported".
// Nothing is checked or corrected on the way: the state may be the very one that failed to save or
// load, and the report should show it as it was. A new member of the state must be added here by
// hand to appear in reports.
ordered_json GameStateToJson(const GameState& s) {
    ordered_json j;
    j["charactersWeapon"] = s.charactersWeapon;
    j["charactersArmor"] = s.charactersArmor;
    j["charactersTools"] = s.charactersTools;
    j["charLvls"] = s.charLvls;
    j["warehouseInvent"] = s.warehouseInvent;
    j["resoures"] = s.resoures;
    j["buildsLevels"] = s.buildsLevels;
    j["buildsState"] = s.buildsState;
    j["bildsTime"] = Floats(s.bildsTime);
    j["worksState"] = s.worksState;
    j["worksTime"] = Floats(s.worksTime);
    j["timeOfSave"] = s.timeOfSave;
    j["timeOfStart"] = s.timeOfStart;
    ordered_json events = ordered_json::array();
    for (const EventState& e : s.events)
        events.push_back({{"enemies", e.enemies}, {"time", TimeJson(e.time)}, {"completed", e.completed},
                          {"delayed", e.delayed}, {"power", e.power}, {"type", static_cast<int>(e.type)}});
    j["events"] = events;
    j["health"] = s.health;
    j["craftItemCode"] = Opt(s.craftItemCode);
    j["craftItemTime"] = s.craftItemTime;
    j["colonyLvl"] = s.colonyLvl;
    j["colonyExp"] = s.colonyExp;
    j["char1Skills"] = s.char1Skills;
    j["char2Skills"] = s.char2Skills;
    j["char3Skills"] = s.char3Skills;
    j["charClasses"] = s.charClasses;
    j["healthTimer"] = FloatJson(s.healthTimer);
    j["resTimer"] = Floats(s.resTimer);
    if (s.quest) {
        ordered_json q = {{"Id", s.quest->id}, {"IsCompleted", s.quest->isCompleted}};
        ordered_json rewards = ordered_json::array(), tasks = ordered_json::array();
        // Null rewards and tasks become null entries, so the tasks still line up with "TasksState"
        // by index.
        for (const auto& r : s.quest->rewards) rewards.push_back(RewardJson(r));
        for (const auto& t : s.quest->tasks) tasks.push_back(TaskJson(t));
        q["Rewards"] = rewards;
        q["Tasks"] = tasks;
        q["Name"] = Opt(s.quest->name);
        q["TasksState"] = Opt(s.quest->tasksState);
        j["quest"] = q;
    } else {
        j["quest"] = nullptr;
    }
    j["lastCompletedLvl"] = s.lastCompletedLvl;
    j["attackTime"] = TimeJson(s.attackTime);
    j["eventGeneratorIsEnable"] = s.eventGeneratorIsEnable;
    j["timeSkip"] = s.timeSkip;
    j["gameTime"] = TimeJson(s.gameTime);
    j["coinCount"] = s.coinCount;
    j["speedBoost"] = s.speedBoost;
    j["speedBoostStart"] = s.speedBoostStart.ToRoundTrip();
    j["evAtBtEnable"] = s.evAtBtEnable;
    ordered_json timers = ordered_json::array();
    for (const GameTime& t : s.attacksTimer) timers.push_back(TimeJson(t));
    j["attacksTimer"] = timers;
    j["takenDamage"] = s.takenDamage;
    j["attackInd"] = s.attackInd;
    j["leaveEventTime"] = TimeJson(s.leaveEventTime);
    j["dailyEvents"] = AttacksJson(s.dailyEvents);
    j["levels"] = AttacksJson(s.levels);
    j["dailyComplete"] = Opt(s.dailyComplete);
    j["workFirstTap"] = s.workFirstTap;
    j["audioState"] = s.audioState;
    j["wkReward"] = s.wkReward;
    j["buildMaxLvl"] = Opt(s.buildMaxLvl);
    if (s.skillState) {
        ordered_json ids = ordered_json::array();
        // Two levels can be absent here: the whole skill record, and each character's own list
        // within it. A character without a list gives a null entry and keeps its index.
        for (const auto& x : s.skillState->charSkillsId) ids.push_back(Opt(x));
        j["skillState"] = {{"skillLvls", s.skillState->skillLvls}, {"charClasses", s.skillState->charClasses},
                           {"charSkillsId", ids}};
    } else {
        j["skillState"] = nullptr;
    }
    j["essenceBonusTaken"] = s.essenceBonusTaken;
    j["healthBonus"] = s.healthBonus;
    j["minDamageBonus"] = s.minDamageBonus;
    j["maxDamageBonus"] = s.maxDamageBonus;
    j["workCountBonus"] = s.workCountBonus;
    j["workTapBonus"] = s.workTapBonus;
    j["buildSpeedBonus"] = s.buildSpeedBonus;
    j["craftSpeedBonus"] = s.craftSpeedBonus;
    j["toolIncomeBonus"] = s.toolIncomeBonus;
    j["speedBonus"] = s.speedBonus;
    j["defenceBonus"] = s.defenceBonus;
    j["damageBonus"] = s.damageBonus;
    j["towerDamageBonus"] = s.towerDamageBonus;
    j["wallHealthBonus"] = s.wallHealthBonus;
    j["colonyFreePoints"] = s.colonyFreePoints;
    j["colonySpendPoints"] = s.colonySpendPoints;
    j["dailyRewardRow"] = s.dailyRewardRow;
    j["chestCount"] = Opt(s.chestCount);
    j["mineCaveCompleted"] = s.mineCaveCompleted;
    j["workBoostCd"] = s.workBoostCd;
    ordered_json boosts = ordered_json::array();
    for (const BoostState& b : s.boostStates) boosts.push_back({{"boostId", b.boostId}, {"time", FloatJson(b.time)}});
    j["boostStates"] = boosts;
    j["vers"] = Opt(s.vers);
    if (s.marketState) {
        const MarketState& m = *s.marketState;
        j["marketState"] = {{"traiderCd", FloatJson(m.traiderCd)}, {"itemList", Opt(m.itemList)},
                            {"goneTime", FloatJson(m.goneTime)},   {"traderIsHere", m.traderIsHere},
                            {"itemsPriceList", m.itemsPriceList},  {"hasBought", m.hasBought}};
    } else {
        j["marketState"] = nullptr;
    }
    // The braces build an object only when the pointer is set; the pointer is tested first, so it
    // is not read when null.
    j["statistic"] = s.statistic ? ordered_json{{"gameTime", s.statistic->gameTime}, {"overallTime", s.statistic->overallTime}}
                                 : ordered_json(nullptr);
    j["latestSeenTime"] = s.latestSeenTime ? ordered_json(s.latestSeenTime->ToRoundTrip()) : ordered_json(nullptr);
    return j;
}

std::string MessageErrorReport::GetJsonString() const {
    return engine::DumpJson(ordered_json{{"_errorMessage", _errorMessage}, {"vers", vers}});
}

std::string SaveErrorReport::GetJsonString() const {
    ordered_json j;
    j["_errorMessage"] = _errorMessage;
    // A report without a state is still valid and carries null in its place.
    j["_gameState"] = _gameState ? GameStateToJson(*_gameState) : ordered_json(nullptr);
    j["vers"] = vers;
    return engine::DumpJson(j);
}

// The switch has no default, so a number cast to the enumeration from outside its names falls
// through to the empty text, which `Write` takes as "send nothing".
std::string ErrorReportWriter::CategoryOf(MessageType type) {
    switch (type) {
        case MessageType::SAVE_ERROR: return "Save_errors";
        case MessageType::LOAD_ERROR: return "Load_errors";
        case MessageType::RUNTIME_ERROR: return "Runtime_errors";
        case MessageType::DELIVER_ERROR: return "Delive_errors";
        case MessageType::CREATOR_ERROR: return "Creator_errors";
        case MessageType::CRAFT_ERROR: return "Craft_errors";
    }
    return "";
}

// Returns null when no engine exists. Otherwise an already registered database is reused, and a
// new one is made from the data folder's path only when none is found.
engine::CloudDatabase* ErrorReportWriter::GetDatabaseReference() {
    if (!engine::Engine::Exists()) return nullptr;
    engine::Engine& e = engine::E();
    if (auto* db = e.Service<engine::CloudDatabase>()) return db;
    e.SetService<engine::CloudDatabase>(engine::MakeCloudDatabase(e.Files().DataPath()));
    // Looked up again after registering, so the caller gets the engine's own instance; callers
    // must not delete it.
    return e.Service<engine::CloudDatabase>();
}

// The single way into the database for all the public writers. It gives no result: an empty
// category, a missing engine or a missing database ends it quietly.
void ErrorReportWriter::Write(const std::string& category, const IErrorReport& report) {
    if (category.empty() || !engine::Engine::Exists()) return;
    engine::CloudDatabase* db = GetDatabaseReference();
    if (!db) return;
    std::string key = std::to_string(engine::E().Clock().Now().UnixSeconds());
    // A save error at Unix second 1700000000 goes to "Save_errors/1700000000".
    db->WriteRawJson(category + "/" + key, report.GetJsonString());
}

void ErrorReportWriter::WriteErrorToDatabase(const IErrorReport& report, MessageType type) {
    Write(CategoryOf(type), report);
}
// These shortcuts repeat the category texts of `CategoryOf`. Both places must change together,
// spelling included, or reports of one kind end up under two names.
void ErrorReportWriter::WriteSaveError(const IErrorReport& r) { Write("Save_errors", r); }
void ErrorReportWriter::WriteLoadError(const IErrorReport& r) { Write("Load_errors", r); }
void ErrorReportWriter::WriteRuntimeError(const IErrorReport& r) { Write("Runtime_errors", r); }
void ErrorReportWriter::WriteDeliverError(const IErrorReport& r) { Write("Delive_errors", r); }
void ErrorReportWriter::WriteCreatorError(const IErrorReport& r) { Write("Creator_errors", r); }
void ErrorReportWriter::WriteCraftError(const IErrorReport& r) { Write("Craft_errors", r); }

// Falls back to the version built into the program when there is no engine to ask for its device.
static std::string Version() { return engine::Engine::Exists() ? engine::E().GetDevice().AppVersion() : COLONY_VERSION; }

void ReportMessage(ErrorReportWriter::MessageType type, const std::string& message) {
    ErrorReportWriter::WriteErrorToDatabase(MessageErrorReport(message, Version()), type);
}

// The report holds its state through a shared pointer, while the caller has only a reference,
// hence the copy. Quest, skills, market and attacks are shared pointers and stay shared with the
// original, which is enough because the JSON text is made before this function returns.
void ReportWithState(ErrorReportWriter::MessageType type, const std::string& message, const GameState& state) {
    auto copy = std::make_shared<const GameState>(state);
    ErrorReportWriter::WriteErrorToDatabase(SaveErrorReport(message, copy, Version()), type);
}
