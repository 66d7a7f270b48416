// The save file: XML in the form a serializer of public fields writes, read back tolerantly.
#include <array>
#include <stdexcept>

#include "persistence/game_state.h"
#include "platform/xml_text.h"

using engine::XmlText::FormatBool;
using engine::XmlText::FormatFloat;
using pugi::xml_node;

namespace {

// ------------------------------------------------------------------ names

constexpr std::array<const char*, 4> kThreatTypes = {"ATTACK", "EVENT", "QUEST", "SUDDEN"};
constexpr std::array<const char*, 4> kRewardTypes = {"EXP_REWARD", "ITEM_REWARD", "RESOURSE_REWARD", "CHEST_REWARD"};
constexpr std::array<const char*, 8> kTaskTypes = {"ATTACK_TASK", "BUILD_TASK",    "EVENT_TASK", "ITEM_TASK",
                                                   "RESOURSE_TASK", "EQUIP_TASK", "LVL_TASK",   "CLASS_TASK"};
constexpr std::array<const char*, 6> kBuildingTypes = {"HIDEOUT", "WAREHOUSE", "WORKSHOP",
                                                       "WALL",    "MINE",      "TRAINING_GROUND"};
constexpr std::array<const char*, 3> kItemTypes = {"WEAPON", "ARMOR", "TOOL"};

template <size_t N>
std::string EnumName(const std::array<const char*, N>& names, int v) {
    // A value outside the names is written as its number, as the serializer does.
    if (v >= 0 && static_cast<size_t>(v) < N) return names[static_cast<size_t>(v)];
    return std::to_string(v);
}

// ------------------------------------------------------------------ writing

struct WriteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

xml_node Add(xml_node parent, const char* name) { return parent.append_child(name); }
void AddText(xml_node parent, const char* name, const std::string& v) {
    xml_node n = Add(parent, name);
    if (!v.empty()) n.text().set(v.c_str());
}
void AddOptText(xml_node parent, const char* name, const std::optional<std::string>& v) {
    if (v) AddText(parent, name, *v);
}
void AddInt(xml_node parent, const char* name, int v) { AddText(parent, name, std::to_string(v)); }
void AddBool(xml_node parent, const char* name, bool v) { AddText(parent, name, FormatBool(v)); }
void AddFloat(xml_node parent, const char* name, float v) { AddText(parent, name, FormatFloat(v)); }
void AddNil(xml_node parent, const char* name) { Add(parent, name).append_attribute("xsi:nil") = "true"; }

void AddInts(xml_node parent, const char* name, const std::vector<int>& v) {
    xml_node n = Add(parent, name);
    for (int x : v) AddInt(n, "int", x);
}
void AddOptInts(xml_node parent, const char* name, const std::optional<std::vector<int>>& v) {
    if (v) AddInts(parent, name, *v);
}
void AddBools(xml_node parent, const char* name, const std::vector<bool>& v) {
    xml_node n = Add(parent, name);
    for (bool x : v) AddBool(n, "boolean", x);
}
void AddFloats(xml_node parent, const char* name, const std::vector<float>& v) {
    xml_node n = Add(parent, name);
    for (float x : v) AddFloat(n, "float", x);
}
void AddIntLists(xml_node parent, const char* name, const std::vector<std::vector<int>>& v) {
    xml_node n = Add(parent, name);
    for (const auto& inner : v) AddInts(n, "ArrayOfInt", inner);
}
void AddTime(xml_node parent, const char* name, const GameTime& t) {
    xml_node n = Add(parent, name);
    AddInt(n, "Seconds", t.Seconds());
    AddInt(n, "Min", t.Min());
    AddInt(n, "Hour", t.Hour());
    AddInt(n, "Day", t.Day());
}

void WriteRewardBody(xml_node n, const IReward& r) {
    if (auto* item = dynamic_cast<const ItemReward*>(&r)) {
        n.append_attribute("xsi:type") = "ItemReward";
        AddInt(n, "itemId", item->itemId);
        AddText(n, "type", EnumName(kRewardTypes, static_cast<int>(item->type)));
        AddOptText(n, "rewardString", item->rewardString);
        AddInt(n, "ItemId", item->itemId);
    } else if (auto* res = dynamic_cast<const ResourseReward*>(&r)) {
        n.append_attribute("xsi:type") = "ResourseReward";
        AddInts(n, "resCounts", res->resCounts);
        AddText(n, "type", EnumName(kRewardTypes, static_cast<int>(res->type)));
        AddOptText(n, "rewardString", res->rewardString);
    } else if (auto* exp = dynamic_cast<const ExpReward*>(&r)) {
        n.append_attribute("xsi:type") = "ExpReward";
        AddInt(n, "expCount", exp->expCount);
        AddText(n, "type", EnumName(kRewardTypes, static_cast<int>(exp->type)));
        AddInt(n, "charInd", exp->charInd);
        AddOptText(n, "rewardString", exp->rewardString);
    } else {
        throw WriteError(std::string("a reward of the kind ") +
                         (dynamic_cast<const ChestReward*>(&r) ? "ChestReward" : "unknown") +
                         " cannot be written to the save");
    }
}

void WriteThreatBase(xml_node n, const Threat& t) {
    AddIntLists(n, "stack", t.stack);
    AddInt(n, "power", t.power);
    AddBool(n, "Completed", t.completed);
    if (t.reward) WriteRewardBody(Add(n, "Reward"), *t.reward);
    AddText(n, "Type", EnumName(kThreatTypes, static_cast<int>(t.type)));
}

void WriteAttack(xml_node n, const Attack& a) {
    WriteThreatBase(n, a);
    AddInt(n, "enemyWallLvl", a.enemyWallLvl);
    AddInt(n, "essenceCount", a.essenceCount);
    AddInt(n, "Ind", a.ind);
}

void WriteEvent(xml_node n, const Event& e) {
    WriteThreatBase(n, e);
    AddBool(n, "delayed", e.delayed);
    AddInt(n, "essenceCount", e.essenceCount);
    AddTime(n, "Time", e.time);
}

void AddAttacks(xml_node parent, const char* name, const std::optional<std::vector<std::shared_ptr<Attack>>>& v) {
    if (!v) return;
    xml_node n = Add(parent, name);
    for (const auto& a : *v) {
        if (a) WriteAttack(Add(n, "Attack"), *a);
        else AddNil(n, "Attack");
    }
}

void WriteTask(xml_node n, const ITask& task) {
    auto type = [&](Quest::TaskType t) { AddText(n, "type", EnumName(kTaskTypes, static_cast<int>(t))); };
    auto text = [&] { AddOptText(n, "taskString", task.taskString); };
    if (auto* t = dynamic_cast<const AttackTask*>(&task)) {
        n.append_attribute("xsi:type") = "AttackTask";
        AddBool(n, "mandatory", t->mandatory);
        AddInt(n, "attackInd", t->attackInd);
        type(t->type);
        text();
    } else if (auto* t = dynamic_cast<const BuildTask*>(&task)) {
        n.append_attribute("xsi:type") = "BuildTask";
        AddBool(n, "mandatory", t->mandatory);
        AddText(n, "buildingType", EnumName(kBuildingTypes, t->buildingType));
        AddInt(n, "reqLvl", t->reqLvl);
        type(t->type);
        text();
    } else if (auto* t = dynamic_cast<const EquipTask*>(&task)) {
        n.append_attribute("xsi:type") = "EquipTask";
        AddBool(n, "mandatory", t->mandatory);
        AddInt(n, "count", t->count);
        text();
        type(t->type);
        AddInt(n, "ItemId", t->itemId);
    } else if (auto* t = dynamic_cast<const EventTask*>(&task)) {
        n.append_attribute("xsi:type") = "EventTask";
        AddBool(n, "mandatory", t->mandatory);
        if (t->event) WriteEvent(Add(n, "event"), *t->event);
        type(t->type);
        text();
    } else if (auto* t = dynamic_cast<const ItemTask*>(&task)) {
        n.append_attribute("xsi:type") = "ItemTask";
        AddBool(n, "mandatory", t->mandatory);
        AddText(n, "itemType", EnumName(kItemTypes, static_cast<int>(t->itemType)));
        AddInt(n, "count", t->count);
        AddBool(n, "upgrade", t->upgrade);
        AddBool(n, "mustBeEquipped", t->mustBeEquipped);
        text();
        type(t->type);
        AddInt(n, "ItemId", t->itemId);
    } else if (auto* t = dynamic_cast<const ResourseTask*>(&task)) {
        n.append_attribute("xsi:type") = "ResourseTask";
        AddBool(n, "mandatory", t->mandatory);
        text();
        AddInts(n, "resCounts", t->resCounts);
        type(t->type);
    } else {
        throw WriteError("a task of an unknown kind cannot be written to the save");
    }
}

void WriteQuest(xml_node n, const Quest& q) {
    AddInt(n, "Id", q.id);
    AddBool(n, "IsCompleted", q.isCompleted);
    xml_node rewards = Add(n, "Rewards");
    for (const auto& r : q.rewards) {
        if (r) WriteRewardBody(Add(rewards, "IReward"), *r);
        else AddNil(rewards, "IReward");
    }
    xml_node tasks = Add(n, "Tasks");
    for (const auto& t : q.tasks) {
        if (t) WriteTask(Add(tasks, "ITask"), *t);
        else AddNil(tasks, "ITask");
    }
    AddOptText(n, "Name", q.name);
    if (q.tasksState) AddBools(n, "TasksState", *q.tasksState);
}

void WriteState(xml_node root, const GameState& s) {
    AddInts(root, "charactersWeapon", s.charactersWeapon);
    AddInts(root, "charactersArmor", s.charactersArmor);
    AddInts(root, "charactersTools", s.charactersTools);
    AddInts(root, "charLvls", s.charLvls);
    AddInts(root, "warehouseInvent", s.warehouseInvent);
    AddInts(root, "resoures", s.resoures);
    AddInts(root, "buildsLevels", s.buildsLevels);
    AddBools(root, "buildsState", s.buildsState);
    AddFloats(root, "bildsTime", s.bildsTime);
    AddBools(root, "worksState", s.worksState);
    AddFloats(root, "worksTime", s.worksTime);
    AddText(root, "timeOfSave", s.timeOfSave);
    AddText(root, "timeOfStart", s.timeOfStart);
    xml_node events = Add(root, "events");
    for (const EventState& e : s.events) {
        xml_node n = Add(events, "EventState");
        AddIntLists(n, "enemies", e.enemies);
        AddTime(n, "time", e.time);
        AddBool(n, "completed", e.completed);
        AddBool(n, "delayed", e.delayed);
        AddInt(n, "power", e.power);
        AddText(n, "type", EnumName(kThreatTypes, static_cast<int>(e.type)));
    }
    AddInt(root, "health", s.health);
    AddOptInts(root, "craftItemCode", s.craftItemCode);
    AddInt(root, "craftItemTime", s.craftItemTime);
    AddInt(root, "colonyLvl", s.colonyLvl);
    AddInt(root, "colonyExp", s.colonyExp);
    AddInts(root, "char1Skills", s.char1Skills);
    AddInts(root, "char2Skills", s.char2Skills);
    AddInts(root, "char3Skills", s.char3Skills);
    AddInts(root, "charClasses", s.charClasses);
    AddFloat(root, "healthTimer", s.healthTimer);
    AddFloats(root, "resTimer", s.resTimer);
    if (s.quest) WriteQuest(Add(root, "quest"), *s.quest);
    AddInt(root, "lastCompletedLvl", s.lastCompletedLvl);
    AddTime(root, "attackTime", s.attackTime);
    AddBool(root, "eventGeneratorIsEnable", s.eventGeneratorIsEnable);
    AddBool(root, "timeSkip", s.timeSkip);
    AddTime(root, "gameTime", s.gameTime);
    AddInt(root, "coinCount", s.coinCount);
    AddInt(root, "speedBoost", s.speedBoost);
    AddText(root, "speedBoostStart", s.speedBoostStart.ToRoundTrip());
    AddBools(root, "evAtBtEnable", s.evAtBtEnable);
    xml_node timers = Add(root, "attacksTimer");
    for (const GameTime& t : s.attacksTimer) AddTime(timers, "GameTime", t);
    AddInt(root, "takenDamage", s.takenDamage);
    AddInt(root, "attackInd", s.attackInd);
    AddTime(root, "leaveEventTime", s.leaveEventTime);
    AddAttacks(root, "dailyEvents", s.dailyEvents);
    AddAttacks(root, "levels", s.levels);
    AddOptInts(root, "dailyComplete", s.dailyComplete);
    AddBool(root, "workFirstTap", s.workFirstTap);
    AddBool(root, "audioState", s.audioState);
    AddBool(root, "wkReward", s.wkReward);
    AddOptInts(root, "buildMaxLvl", s.buildMaxLvl);
    if (s.skillState) {
        xml_node n = Add(root, "skillState");
        AddInts(n, "skillLvls", s.skillState->skillLvls);
        AddInts(n, "charClasses", s.skillState->charClasses);
        xml_node ids = Add(n, "charSkillsId");
        for (const auto& inner : s.skillState->charSkillsId) {
            if (inner) AddInts(ids, "ArrayOfInt", *inner);
            else AddNil(ids, "ArrayOfInt");
        }
    }
    AddBool(root, "essenceBonusTaken", s.essenceBonusTaken);
    AddInt(root, "healthBonus", s.healthBonus);
    AddInt(root, "minDamageBonus", s.minDamageBonus);
    AddInt(root, "maxDamageBonus", s.maxDamageBonus);
    AddInt(root, "workCountBonus", s.workCountBonus);
    AddInt(root, "workTapBonus", s.workTapBonus);
    AddInt(root, "buildSpeedBonus", s.buildSpeedBonus);
    AddInt(root, "craftSpeedBonus", s.craftSpeedBonus);
    AddInt(root, "toolIncomeBonus", s.toolIncomeBonus);
    AddInt(root, "speedBonus", s.speedBonus);
    AddInt(root, "defenceBonus", s.defenceBonus);
    AddInt(root, "damageBonus", s.damageBonus);
    AddInt(root, "towerDamageBonus", s.towerDamageBonus);
    AddInt(root, "wallHealthBonus", s.wallHealthBonus);
    AddInt(root, "colonyFreePoints", s.colonyFreePoints);
    AddInt(root, "colonySpendPoints", s.colonySpendPoints);
    AddInt(root, "dailyRewardRow", s.dailyRewardRow);
    AddOptInts(root, "chestCount", s.chestCount);
    AddBools(root, "mineCaveCompleted", s.mineCaveCompleted);
    AddInt(root, "workBoostCd", s.workBoostCd);
    xml_node boosts = Add(root, "boostStates");
    for (const BoostState& b : s.boostStates) {
        xml_node n = Add(boosts, "BoostState");
        AddInt(n, "boostId", b.boostId);
        AddFloat(n, "time", b.time);
    }
    AddOptText(root, "vers", s.vers);
    if (s.marketState) {
        const MarketState& m = *s.marketState;
        xml_node n = Add(root, "marketState");
        AddFloat(n, "traiderCd", m.traiderCd);
        AddOptInts(n, "itemList", m.itemList);
        AddFloat(n, "goneTime", m.goneTime);
        AddBool(n, "traderIsHere", m.traderIsHere);
        AddInts(n, "itemsPriceList", m.itemsPriceList);
        AddBools(n, "hasBought", m.hasBought);
    }
    if (s.statistic) {
        xml_node n = Add(root, "statistic");
        AddInt(n, "gameTime", s.statistic->gameTime);
        AddInt(n, "overallTime", s.statistic->overallTime);
    }
    if (s.latestSeenTime) AddText(root, "latestSeenTime", s.latestSeenTime->ToRoundTrip());
}

// ------------------------------------------------------------------ reading

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Arrays in a save hold at most a few hundred items; this bounds what a hostile file can make us build.
constexpr size_t kMaxItems = 100000;

std::string Where(xml_node n) {
    std::string path;
    for (xml_node p = n; p && p.type() == pugi::node_element; p = p.parent())
        path = std::string(p.name()) + (path.empty() ? "" : "/" + path);
    return "<" + path + ">";
}

std::string Shown(const std::string& text) {
    return text.size() > 40 ? "\"" + text.substr(0, 40) + "...\"" : "\"" + text + "\"";
}

std::string TextOf(xml_node n) {
    for (xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) throw ReadError(Where(n) + " holds elements where a value belongs");
    return n.text().get();
}

int ReadInt(xml_node n) {
    std::string t = TextOf(n);
    auto v = engine::XmlText::ParseInt(t);
    if (!v) throw ReadError(Where(n) + " holds " + Shown(t) + ", not a whole number in range");
    return *v;
}
bool ReadBool(xml_node n) {
    std::string t = TextOf(n);
    auto v = engine::XmlText::ParseBool(t);
    if (!v) throw ReadError(Where(n) + " holds " + Shown(t) + ", not true or false");
    return *v;
}
float ReadFloat(xml_node n) {
    std::string t = TextOf(n);
    auto v = engine::XmlText::ParseFloat(t);
    if (!v) throw ReadError(Where(n) + " holds " + Shown(t) + ", not a number in range");
    return *v;
}
template <size_t N>
int ReadEnum(xml_node n, const std::array<const char*, N>& names) {
    std::string t = TextOf(n);
    size_t a = t.find_first_not_of(" \t\r\n"), b = t.find_last_not_of(" \t\r\n");
    t = a == std::string::npos ? "" : t.substr(a, b - a + 1);
    for (size_t i = 0; i < N; ++i)
        if (t == names[i]) return static_cast<int>(i);
    if (auto v = engine::XmlText::ParseInt(t); v && *v >= 0 && static_cast<size_t>(*v) < N) return *v;
    throw ReadError(Where(n) + " holds " + Shown(t) + ", which is none of its names");
}

bool IsNil(xml_node n) {
    pugi::xml_attribute a = n.attribute("xsi:nil");
    return a && std::string(a.value()) == "true";
}

// The items of an array element, whatever their names (a serializer names them by type).
template <typename F>
void ForItems(xml_node n, F&& each) {
    size_t count = 0;
    for (xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (++count > kMaxItems) throw ReadError(Where(n) + " holds more than " + std::to_string(kMaxItems) + " items");
        each(c);
    }
}
template <typename F>
void ForMembers(xml_node n, F&& each) {
    for (xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) each(std::string(c.name()), c);
}

std::vector<int> ReadInts(xml_node n) {
    std::vector<int> out;
    ForItems(n, [&](xml_node c) { out.push_back(ReadInt(c)); });
    return out;
}
std::vector<bool> ReadBools(xml_node n) {
    std::vector<bool> out;
    ForItems(n, [&](xml_node c) { out.push_back(ReadBool(c)); });
    return out;
}
std::vector<float> ReadFloats(xml_node n) {
    std::vector<float> out;
    ForItems(n, [&](xml_node c) { out.push_back(ReadFloat(c)); });
    return out;
}
std::vector<std::vector<int>> ReadIntLists(xml_node n) {
    std::vector<std::vector<int>> out;
    ForItems(n, [&](xml_node c) { out.push_back(IsNil(c) ? std::vector<int>{} : ReadInts(c)); });
    return out;
}

GameTime ReadTime(xml_node n) {
    GameTime t;
    auto inRange = [&](xml_node c, int lo, int hi) {
        int v = ReadInt(c);
        if (v < lo || v > hi)
            throw ReadError(Where(c) + " holds " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." +
                            std::to_string(hi));
        return v;
    };
    ForMembers(n, [&](const std::string& name, xml_node c) {
        if (name == "Seconds") t.SetSeconds(inRange(c, 0, 59));
        else if (name == "Min") t.SetMin(inRange(c, 0, 59));
        else if (name == "Hour") t.SetHour(inRange(c, 0, 23));
        else if (name == "Day") t.SetDay(inRange(c, 0, 1 << 30));
    });
    return t;
}

std::shared_ptr<IReward> ReadReward(xml_node n) {
    if (IsNil(n)) return nullptr;
    std::string kind = n.attribute("xsi:type").value();
    if (kind == "ItemReward") {
        auto r = std::make_shared<ItemReward>();
        ForMembers(n, [&](const std::string& name, xml_node c) {
            if (name == "itemId" || name == "ItemId") r->itemId = ReadInt(c);
            else if (name == "type") r->type = static_cast<Quest::RewardType>(ReadEnum(c, kRewardTypes));
            else if (name == "rewardString") r->rewardString = TextOf(c);
        });
        return r;
    }
    if (kind == "ResourseReward") {
        auto r = std::make_shared<ResourseReward>();
        ForMembers(n, [&](const std::string& name, xml_node c) {
            if (name == "resCounts") r->resCounts = ReadInts(c);
            else if (name == "type") r->type = static_cast<Quest::RewardType>(ReadEnum(c, kRewardTypes));
            else if (name == "rewardString") r->rewardString = TextOf(c);
        });
        return r;
    }
    if (kind == "ExpReward") {
        auto r = std::make_shared<ExpReward>();
        ForMembers(n, [&](const std::string& name, xml_node c) {
            if (name == "expCount") r->expCount = ReadInt(c);
            else if (name == "type") r->type = static_cast<Quest::RewardType>(ReadEnum(c, kRewardTypes));
            else if (name == "charInd") r->charInd = ReadInt(c);
            else if (name == "rewardString") r->rewardString = TextOf(c);
        });
        return r;
    }
    throw ReadError(Where(n) + " is a reward of the unknown kind " + Shown(kind));
}

// The base members shared by levels and events; false when the element is another member.
bool ReadThreatMember(Threat& t, const std::string& name, xml_node c) {
    if (name == "stack") t.stack = ReadIntLists(c);
    else if (name == "power") t.power = ReadInt(c);
    else if (name == "Completed") t.completed = ReadBool(c);
    else if (name == "Reward") t.reward = ReadReward(c);
    else if (name == "Type") t.type = static_cast<Threat::ThreatType>(ReadEnum(c, kThreatTypes));
    else return false;
    return true;
}

std::shared_ptr<Attack> ReadAttack(xml_node n) {
    if (IsNil(n)) return nullptr;
    auto a = std::make_shared<Attack>();
    ForMembers(n, [&](const std::string& name, xml_node c) {
        if (ReadThreatMember(*a, name, c)) return;
        if (name == "enemyWallLvl") a->enemyWallLvl = ReadInt(c);
        else if (name == "essenceCount") a->essenceCount = ReadInt(c);
        else if (name == "Ind") a->ind = ReadInt(c);
    });
    return a;
}

std::shared_ptr<Event> ReadEvent(xml_node n) {
    if (IsNil(n)) return nullptr;
    auto e = std::make_shared<Event>();
    ForMembers(n, [&](const std::string& name, xml_node c) {
        if (ReadThreatMember(*e, name, c)) return;
        if (name == "delayed") e->delayed = ReadBool(c);
        else if (name == "essenceCount") e->essenceCount = ReadInt(c);
        else if (name == "Time") e->time = ReadTime(c);
    });
    return e;
}

std::vector<std::shared_ptr<Attack>> ReadAttacks(xml_node n) {
    std::vector<std::shared_ptr<Attack>> out;
    ForItems(n, [&](xml_node c) { out.push_back(ReadAttack(c)); });
    return out;
}

std::shared_ptr<ITask> ReadTask(xml_node n) {
    if (IsNil(n)) return nullptr;
    std::string kind = n.attribute("xsi:type").value();
    std::shared_ptr<ITask> task;
    if (kind == "AttackTask") task = std::make_shared<AttackTask>();
    else if (kind == "BuildTask") task = std::make_shared<BuildTask>();
    else if (kind == "EquipTask") task = std::make_shared<EquipTask>();
    else if (kind == "EventTask") task = std::make_shared<EventTask>();
    else if (kind == "ItemTask") task = std::make_shared<ItemTask>();
    else if (kind == "ResourseTask") task = std::make_shared<ResourseTask>();
    else throw ReadError(Where(n) + " is a task of the unknown kind " + Shown(kind));
    ForMembers(n, [&](const std::string& name, xml_node c) {
        if (name == "mandatory") task->mandatory = ReadBool(c);
        else if (name == "taskString") task->taskString = TextOf(c);
        else if (auto* t = dynamic_cast<AttackTask*>(task.get())) {
            if (name == "attackInd") t->attackInd = ReadInt(c);
            else if (name == "type") t->type = static_cast<Quest::TaskType>(ReadEnum(c, kTaskTypes));
        } else if (auto* t = dynamic_cast<BuildTask*>(task.get())) {
            if (name == "buildingType") t->buildingType = ReadEnum(c, kBuildingTypes);
            else if (name == "reqLvl") t->reqLvl = ReadInt(c);
            else if (name == "type") t->type = static_cast<Quest::TaskType>(ReadEnum(c, kTaskTypes));
        } else if (auto* t = dynamic_cast<EquipTask*>(task.get())) {
            if (name == "count") t->count = ReadInt(c);
            else if (name == "type") t->type = static_cast<Quest::TaskType>(ReadEnum(c, kTaskTypes));
            else if (name == "ItemId") t->itemId = ReadInt(c);
        } else if (auto* t = dynamic_cast<EventTask*>(task.get())) {
            if (name == "event") t->event = ReadEvent(c);
            else if (name == "type") t->type = static_cast<Quest::TaskType>(ReadEnum(c, kTaskTypes));
        } else if (auto* t = dynamic_cast<ItemTask*>(task.get())) {
            if (name == "itemType") t->itemType = static_cast<ItemTask::ItemType>(ReadEnum(c, kItemTypes));
            else if (name == "count") t->count = ReadInt(c);
            else if (name == "upgrade") t->upgrade = ReadBool(c);
            else if (name == "mustBeEquipped") t->mustBeEquipped = ReadBool(c);
            else if (name == "type") t->type = static_cast<Quest::TaskType>(ReadEnum(c, kTaskTypes));
            else if (name == "ItemId") t->itemId = ReadInt(c);
        } else if (auto* t = dynamic_cast<ResourseTask*>(task.get())) {
            if (name == "resCounts") t->resCounts = ReadInts(c);
            else if (name == "type") t->type = static_cast<Quest::TaskType>(ReadEnum(c, kTaskTypes));
        }
    });
    return task;
}

std::shared_ptr<Quest> ReadQuest(xml_node n) {
    auto q = std::make_shared<Quest>();
    ForMembers(n, [&](const std::string& name, xml_node c) {
        if (name == "Id") q->id = ReadInt(c);
        else if (name == "IsCompleted") q->isCompleted = ReadBool(c);
        else if (name == "Rewards") {
            q->rewards.clear();
            ForItems(c, [&](xml_node r) { q->rewards.push_back(ReadReward(r)); });
        } else if (name == "Tasks") {
            q->tasks.clear();
            ForItems(c, [&](xml_node t) { q->tasks.push_back(ReadTask(t)); });
        } else if (name == "Name") q->name = TextOf(c);
        else if (name == "TasksState") q->tasksState = ReadBools(c);
    });
    return q;
}

void ReadState(xml_node root, GameState& s) {
    ForMembers(root, [&](const std::string& name, xml_node c) {
        if (name == "charactersWeapon") s.charactersWeapon = ReadInts(c);
        else if (name == "charactersArmor") s.charactersArmor = ReadInts(c);
        else if (name == "charactersTools") s.charactersTools = ReadInts(c);
        else if (name == "charLvls") s.charLvls = ReadInts(c);
        else if (name == "warehouseInvent") {
            s.warehouseInvent = ReadInts(c);
            if (s.warehouseInvent.size() > static_cast<size_t>(GameState::kWarehouseSlots))
                throw ReadError(Where(c) + " holds " + std::to_string(s.warehouseInvent.size()) +
                                " items; the warehouse has " + std::to_string(GameState::kWarehouseSlots) + " slots");
        } else if (name == "resoures") s.resoures = ReadInts(c);
        else if (name == "buildsLevels") s.buildsLevels = ReadInts(c);
        else if (name == "buildsState") s.buildsState = ReadBools(c);
        else if (name == "bildsTime") s.bildsTime = ReadFloats(c);
        else if (name == "worksState") s.worksState = ReadBools(c);
        else if (name == "worksTime") s.worksTime = ReadFloats(c);
        else if (name == "timeOfSave") s.timeOfSave = TextOf(c);
        else if (name == "timeOfStart") s.timeOfStart = TextOf(c);
        else if (name == "events") {
            s.events.clear();
            ForItems(c, [&](xml_node en) {
                EventState e;
                ForMembers(en, [&](const std::string& m, xml_node v) {
                    if (m == "enemies") e.enemies = ReadIntLists(v);
                    else if (m == "time") e.time = ReadTime(v);
                    else if (m == "completed") e.completed = ReadBool(v);
                    else if (m == "delayed") e.delayed = ReadBool(v);
                    else if (m == "power") e.power = ReadInt(v);
                    else if (m == "type") e.type = static_cast<Threat::ThreatType>(ReadEnum(v, kThreatTypes));
                });
                s.events.push_back(std::move(e));
            });
        } else if (name == "health") s.health = ReadInt(c);
        else if (name == "craftItemCode") s.craftItemCode = ReadInts(c);
        else if (name == "craftItemTime") s.craftItemTime = ReadInt(c);
        else if (name == "colonyLvl") s.colonyLvl = ReadInt(c);
        else if (name == "colonyExp") s.colonyExp = ReadInt(c);
        else if (name == "char1Skills") s.char1Skills = ReadInts(c);
        else if (name == "char2Skills") s.char2Skills = ReadInts(c);
        else if (name == "char3Skills") s.char3Skills = ReadInts(c);
        else if (name == "charClasses") s.charClasses = ReadInts(c);
        else if (name == "healthTimer") s.healthTimer = ReadFloat(c);
        else if (name == "resTimer") s.resTimer = ReadFloats(c);
        else if (name == "quest") s.quest = ReadQuest(c);
        else if (name == "lastCompletedLvl") s.lastCompletedLvl = ReadInt(c);
        else if (name == "attackTime") s.attackTime = ReadTime(c);
        else if (name == "eventGeneratorIsEnable") s.eventGeneratorIsEnable = ReadBool(c);
        else if (name == "timeSkip") s.timeSkip = ReadBool(c);
        else if (name == "gameTime") s.gameTime = ReadTime(c);
        else if (name == "coinCount") s.coinCount = ReadInt(c);
        else if (name == "speedBoost") s.speedBoost = ReadInt(c);
        else if (name == "speedBoostStart") {
            std::string t = TextOf(c);
            if (!engine::DateTime::TryParseRoundTrip(t, s.speedBoostStart))
                throw ReadError(Where(c) + " holds " + Shown(t) + ", not a date and time");
        } else if (name == "evAtBtEnable") s.evAtBtEnable = ReadBools(c);
        else if (name == "attacksTimer") {
            s.attacksTimer.clear();
            ForItems(c, [&](xml_node t) { s.attacksTimer.push_back(ReadTime(t)); });
        } else if (name == "takenDamage") s.takenDamage = ReadInt(c);
        else if (name == "attackInd") s.attackInd = ReadInt(c);
        else if (name == "leaveEventTime") s.leaveEventTime = ReadTime(c);
        else if (name == "dailyEvents") s.dailyEvents = ReadAttacks(c);
        else if (name == "levels") s.levels = ReadAttacks(c);
        else if (name == "dailyComplete") s.dailyComplete = ReadInts(c);
        else if (name == "workFirstTap") s.workFirstTap = ReadBool(c);
        else if (name == "audioState") s.audioState = ReadBool(c);
        else if (name == "wkReward") s.wkReward = ReadBool(c);
        else if (name == "buildMaxLvl") s.buildMaxLvl = ReadInts(c);
        else if (name == "skillState") {
            auto st = std::make_shared<SkillState>();
            ForMembers(c, [&](const std::string& m, xml_node v) {
                if (m == "skillLvls") st->skillLvls = ReadInts(v);
                else if (m == "charClasses") st->charClasses = ReadInts(v);
                else if (m == "charSkillsId") {
                    st->charSkillsId.clear();
                    ForItems(v, [&](xml_node i) {
                        st->charSkillsId.push_back(IsNil(i) ? std::nullopt : std::optional(ReadInts(i)));
                    });
                }
            });
            s.skillState = st;
        } else if (name == "essenceBonusTaken") s.essenceBonusTaken = ReadBool(c);
        else if (name == "healthBonus") s.healthBonus = ReadInt(c);
        else if (name == "minDamageBonus") s.minDamageBonus = ReadInt(c);
        else if (name == "maxDamageBonus") s.maxDamageBonus = ReadInt(c);
        else if (name == "workCountBonus") s.workCountBonus = ReadInt(c);
        else if (name == "workTapBonus") s.workTapBonus = ReadInt(c);
        else if (name == "buildSpeedBonus") s.buildSpeedBonus = ReadInt(c);
        else if (name == "craftSpeedBonus") s.craftSpeedBonus = ReadInt(c);
        else if (name == "toolIncomeBonus") s.toolIncomeBonus = ReadInt(c);
        else if (name == "speedBonus") s.speedBonus = ReadInt(c);
        else if (name == "defenceBonus") s.defenceBonus = ReadInt(c);
        else if (name == "damageBonus") s.damageBonus = ReadInt(c);
        else if (name == "towerDamageBonus") s.towerDamageBonus = ReadInt(c);
        else if (name == "wallHealthBonus") s.wallHealthBonus = ReadInt(c);
        else if (name == "colonyFreePoints") s.colonyFreePoints = ReadInt(c);
        else if (name == "colonySpendPoints") s.colonySpendPoints = ReadInt(c);
        else if (name == "dailyRewardRow") s.dailyRewardRow = ReadInt(c);
        else if (name == "chestCount") s.chestCount = ReadInts(c);
        else if (name == "mineCaveCompleted") s.mineCaveCompleted = ReadBools(c);
        else if (name == "workBoostCd") s.workBoostCd = ReadInt(c);
        else if (name == "boostStates") {
            s.boostStates.clear();
            ForItems(c, [&](xml_node bn) {
                BoostState b;
                ForMembers(bn, [&](const std::string& m, xml_node v) {
                    if (m == "boostId") b.boostId = ReadInt(v);
                    else if (m == "time") b.time = ReadFloat(v);
                });
                s.boostStates.push_back(b);
            });
        } else if (name == "vers") s.vers = TextOf(c);
        else if (name == "marketState") {
            auto m = std::make_shared<MarketState>();
            ForMembers(c, [&](const std::string& k, xml_node v) {
                if (k == "traiderCd") m->traiderCd = ReadFloat(v);
                else if (k == "itemList") m->itemList = ReadInts(v);
                else if (k == "goneTime") m->goneTime = ReadFloat(v);
                else if (k == "traderIsHere") m->traderIsHere = ReadBool(v);
                else if (k == "itemsPriceList") m->itemsPriceList = ReadInts(v);
                else if (k == "hasBought") m->hasBought = ReadBools(v);
            });
            s.marketState = m;
        } else if (name == "statistic") {
            auto st = std::make_shared<Statistic>();
            ForMembers(c, [&](const std::string& k, xml_node v) {
                if (k == "gameTime") st->gameTime = ReadInt(v);
                else if (k == "overallTime") st->overallTime = ReadInt(v);
            });
            s.statistic = st;
        } else if (name == "latestSeenTime") {
            std::string t = TextOf(c);
            engine::DateTime seen;
            if (!engine::DateTime::TryParseRoundTrip(t, seen))
                throw ReadError(Where(c) + " holds " + Shown(t) + ", not a date and time");
            s.latestSeenTime = seen;
        }
    });
}

}  // namespace

namespace GameStateFile {

bool Write(const GameState& state, std::string& out, std::string& error) {
    try {
        pugi::xml_document doc;
        xml_node root = engine::XmlText::NewDocument(doc, "GameState");
        WriteState(root, state);
        out = engine::XmlText::Write(doc);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool Read(const std::string& text, GameState& out, std::string& error) {
    if (text.size() > kMaxFileBytes) {
        error = "the save is " + std::to_string(text.size()) + " bytes, larger than any save the game writes";
        return false;
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        error = "the save is empty";
        return false;
    }
    pugi::xml_document doc;
    if (!engine::XmlText::Parse(text, doc, error)) return false;
    xml_node root = doc.document_element();
    if (!root || std::string(root.name()) != "GameState") {
        error = std::string("the document is <") + (root ? root.name() : "") + ">, not a saved game";
        return false;
    }
    try {
        GameState read;
        ReadState(root, read);
        out = std::move(read);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace GameStateFile
