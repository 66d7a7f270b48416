/*
 * Moves saves between disk, text and GameState for the tests, and builds one densely filled state
 * to feed through them. Files are read and written in binary mode, so a comparison sees the bytes
 * themselves with no newline translation. A state becomes text through ToXml, and WriteText can
 * then put that text on the disk. The helpers share no state and need no order of calls, and each
 * call of FullState allocates its own objects, so a test may change its copy freely.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "persistence/game_state.h"

// A file that cannot be opened gives an empty string, the same as an empty file, so a caller that
// must tell them apart checks that the file exists.
inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole content; the folder must exist already, as the stream does not create one.
inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// The sample is looked up beside this header through __FILE__, so it has to stay in the same
// folder.
inline std::string FreshSample() { return ReadText(std::filesystem::path(__FILE__).parent_path() / "fresh-save.xml"); }

// A failed write comes back as text with its reason, so a comparison with real XML fails and shows
// why.
inline std::string ToXml(const GameState& s) {
    std::string out, error;
    if (!GameStateFile::Write(s, out, error)) return "WRITE FAILED: " + error;
    return out;
}

// A late-game colony with every member away from its constructor value.
inline GameState FullState() {
    GameState s;
    s.charactersWeapon = {101, 212, 5};
    s.charactersArmor = {2001, 999, 2102};
    s.charactersTools = {1001, 1002, 1103, 0, 1200, 1005};
    s.charLvls = {1, 2, 3};
    // Every third slot is empty and the others differ: slots 0 to 4 hold 0, 101, 102, 0, 104. A
    // shifted or dropped slot therefore shows.
    for (int i = 0; i < 100; ++i) s.warehouseInvent[i] = i % 3 == 0 ? 0 : 100 + i;
    // The last value is the largest 32-bit int. The range check stops at 1000000000 for a
    // resource, so it does not accept this state as it stands.
    s.resoures = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 2147483647};
    s.buildsLevels = {3, 0, 2, 4, 1, 2};
    s.buildsState = {true, false, false, true, false, true};
    // Floats that are hard to keep in text: a fraction with no exact binary form, a tiny value,
    // the largest float, a negative and a whole number.
    s.bildsTime = {12.5f, 0.1f, 1e-5f, 3.4028235e38f, -2.25f, 600};
    s.worksState[3] = true;
    s.worksTime[19] = 0.333333f;
    s.timeOfSave = "01.01.2026 12:00:00";
    s.timeOfStart = "31.12.2025 23:59:59";
    s.events.push_back(EventState{{{11, 12}, {21}}, GameTime(5, 6, 7, 8), true, true, 42, Threat::ThreatType::SUDDEN});
    // An event with an empty stack, beside the nested one above.
    s.events.push_back(EventState{{}, GameTime(0, 0, 1, 0), false, false, 7, Threat::ThreatType::EVENT});
    s.health = 37;
    s.craftItemCode = std::vector<int>{103, 1001, 2002};
    s.craftItemTime = 95;
    s.colonyLvl = 6;
    s.colonyExp = 1234;
    s.char1Skills = {3, 4};
    s.char2Skills = {0, 7};
    s.char3Skills = {9, 0};
    s.charClasses = {1, 2, 3};
    s.healthTimer = 17.75f;
    s.resTimer = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0.5f};

    // The title needs both UTF-8 and XML escaping of the ampersand and angle brackets.
    auto quest = std::make_shared<Quest>(3, "Первые шаги & <gear>");
    quest->isCompleted = true;
    // Six flags, one for each of the six tasks put into the quest below.
    quest->tasksState = std::vector<bool>{true, false, true, false, true, false};
    quest->rewards.push_back(std::make_shared<ItemReward>(1102, "Кирка"));
    quest->rewards.push_back(std::make_shared<ResourseReward>(std::vector<int>{0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 50}, "res"));
    auto exp = std::make_shared<ExpReward>(250, "опыт");
    exp->charInd = 2;
    quest->rewards.push_back(exp);
    // A null entry in the list, after three rewards of different types.
    quest->rewards.push_back(nullptr);
    auto attackTask = std::make_shared<AttackTask>();
    attackTask->mandatory = true;
    attackTask->attackInd = 4;
    attackTask->taskString = "win";
    auto buildTask = std::make_shared<BuildTask>();
    buildTask->buildingType = 5;
    buildTask->reqLvl = 2;
    buildTask->taskString = "build";
    auto equipTask = std::make_shared<EquipTask>();
    equipTask->count = 2;
    equipTask->itemId = 1001;
    auto eventTask = std::make_shared<EventTask>();
    // The deepest nesting here: a quest holds a task, which holds an event with its own stack and
    // reward.
    eventTask->event = std::make_shared<Event>();
    eventTask->event->stack = {{31, 32}, {33}};
    eventTask->event->power = 15;
    eventTask->event->type = Threat::ThreatType::QUEST;
    eventTask->event->delayed = true;
    eventTask->event->essenceCount = 3;
    eventTask->event->time = GameTime(1, 2, 3, 4);
    eventTask->event->reward = std::make_shared<ExpReward>(9, "e");
    eventTask->taskString = "defend";
    auto itemTask = std::make_shared<ItemTask>();
    itemTask->itemType = ItemTask::ItemType::TOOL;
    itemTask->count = 3;
    itemTask->upgrade = true;
    itemTask->mustBeEquipped = true;
    itemTask->itemId = 7;
    auto resTask = std::make_shared<ResourseTask>();
    resTask->resCounts = {10, 0, 5};
    resTask->taskString = "gather";
    resTask->mandatory = true;
    // Six different task types share one list, so the concrete type of each has to survive along
    // with its fields.
    quest->tasks = {attackTask, buildTask, equipTask, eventTask, itemTask, resTask};
    s.quest = quest;

    s.lastCompletedLvl = 9;
    s.attackTime = GameTime(59, 59, 23, 100);
    s.eventGeneratorIsEnable = true;
    s.timeSkip = true;
    s.gameTime = GameTime(10, 20, 5, 3);
    s.coinCount = 99;
    s.speedBoost = 1;
    // Noon UTC plus 123 milliseconds, so a lost fraction of a second shows.
    s.speedBoostStart = engine::DateTime::FromUnixMs(1767268800123LL, engine::DateTime::Kind::Local, 180);
    s.evAtBtEnable = {true, false};
    s.attacksTimer[24] = GameTime(1, 1, 1, 1);
    s.takenDamage = 4;
    s.attackInd = 2;
    s.leaveEventTime = GameTime(3, 3, 3, 3);
    // Most fields follow from ind. For 4 the power is 10, the wall level 0 and the level is not
    // completed; for 1000 the power is 1006 and the wall level 200.
    auto level = [](int ind, bool withReward) {
        auto a = std::make_shared<Attack>();
        a->stack = {{11, 11}, {12}, {13, 14, 15}};
        a->power = 6 + ind;
        a->completed = ind < 2;
        if (withReward) a->reward = std::make_shared<ResourseReward>(std::vector<int>(10, ind), "lvl");
        a->enemyWallLvl = ind / 5;
        a->essenceCount = 5;
        a->ind = ind;
        return a;
    };
    // The indexes skip from 1 to 4, so ind cannot be mistaken for the position in the list, and
    // the middle level is given no reward.
    s.levels = std::vector<std::shared_ptr<Attack>>{level(0, true), level(1, false), level(4, true)};
    s.dailyEvents = std::vector<std::shared_ptr<Attack>>{level(1000, true), nullptr};
    s.dailyComplete = std::vector<int>{1, 0};
    s.workFirstTap = true;
    s.audioState = true;
    s.wkReward = true;
    s.buildMaxLvl = std::vector<int>{3, 0, 2, 4, 1, 2};
    s.skillState = std::make_shared<SkillState>();
    s.skillState->skillLvls[0] = 2;
    s.skillState->skillLvls[29] = 5;
    s.skillState->charClasses = {1, 2, 3};
    // The middle list is absent, which is not the same as empty; the outer two repeat char1Skills
    // and char3Skills.
    s.skillState->charSkillsId = {std::vector<int>{3, 4}, std::nullopt, std::vector<int>{9, 0}};
    s.essenceBonusTaken = true;
    // From here to colonySpendPoints the values run from 1 to 15 without a repeat, so two swapped
    // members cannot cancel out.
    s.healthBonus = 1;
    s.minDamageBonus = 2;
    s.maxDamageBonus = 3;
    s.workCountBonus = 4;
    s.workTapBonus = 5;
    s.buildSpeedBonus = 6;
    s.craftSpeedBonus = 7;
    s.toolIncomeBonus = 8;
    s.speedBonus = 9;
    s.defenceBonus = 10;
    s.damageBonus = 11;
    s.towerDamageBonus = 12;
    s.wallHealthBonus = 13;
    s.colonyFreePoints = 14;
    s.colonySpendPoints = 15;
    s.dailyRewardRow = 6;
    s.chestCount = std::vector<int>{1, 0, 2};
    s.mineCaveCompleted = {true, true, false, false, true};
    s.workBoostCd = 300;
    s.boostStates = {BoostState{1, 120.5f}, BoostState{3, 0.25f}};
    s.vers = "0.1.0";
    s.marketState = std::make_shared<MarketState>();
    s.marketState->traiderCd = 321.5f;
    s.marketState->itemList = std::vector<int>{101, 1002, 2003};
    s.marketState->goneTime = 12;
    s.marketState->traderIsHere = true;
    s.marketState->itemsPriceList = {10, 20, 30};
    s.marketState->hasBought = {true, false, true, false};
    s.statistic = std::make_shared<Statistic>();
    s.statistic->gameTime = 3600;
    s.statistic->overallTime = 7200;
    return s;
}
