#pragma once
// The members of the saved game, one entry each, in the order of the file:
//     X(member, bound, link)
// `member` is the GameState member and its file name. `bound` is what the range check holds it
// to (record_file.h, GameStateCheck; `{}` for none). `link` says which manager gives and takes
// it, at which step of the order of the capture and the delivery (src/app/state_rows.h):
//     NONE                              no manager: it passes through from the delivered record
//     SAME(step, Manager, field)        the manager's field, copied as it is both ways
//     MODEL(step, Manager, field, Set)  captured from the manager's field, delivered through ColonyModel::Set
//     FRESH(step, Manager, field)       delivered to the field, captured as a fresh record holds it
//     CODE(step, Manager, Function)     `StateLink<Manager> Function()`, defined in the app's row files
// The file table (game_state_file.cpp) reads the first two columns, the app (app/state_links.h)
// the first and the last; the link is only tokens to persistence, which knows no manager.
// Links of one manager run in the order of this list. A member read with a codec of its own
// names it beside the table (RowCodec in game_state_file.cpp).
#define GAME_STATE_FIELDS(X)                                                                               \
    X(charactersWeapon, List<int>(3, kMaxArray, Count()), CODE(12, MainInventoryManager, WornWeaponsLink))  \
    X(charactersArmor, List<int>(3, kMaxArray, Count()), CODE(12, MainInventoryManager, WornArmorLink))     \
    X(charactersTools, List<int>(6, kMaxArray, Range(-1, INT32_MAX)),                                      \
      CODE(12, MainInventoryManager, WornToolsLink))                                                       \
    X(charLvls, List<int>(0, kMaxArray), NONE)                                                             \
    X(warehouseInvent, List<int>(0, GameState::kWarehouseSlots, Count()),                                  \
      CODE(13, MainInventoryManager, WarehouseLink))                                                       \
    X(resoures, List<int>(11, kMaxArray, Amount()), CODE(2, ResoursesManager, ResourcesLink))              \
    X(buildsLevels, BuildingLvls(6, kMaxArray), CODE(8, BuildingsManager, BuildingLevelsLink))             \
    X(buildsState, List<bool>(6, kMaxArray), CODE(8, BuildingsManager, BuildingStatesLink))                \
    X(bildsTime, ListOrEmpty<float>(6, kMaxArray, Countdown()), CODE(8, BuildingsManager, BuildTimesLink)) \
    X(worksState, List<bool>(0, kMaxArray), NONE)                                                          \
    X(worksTime, List<float>(0, kMaxArray, Countdown()), NONE)                                             \
    X(timeOfSave, {}, CODE(1, GameManager, TimeOfSaveLink))                                                \
    X(timeOfStart, {}, SAME(1, GameManager, startTime))                                                    \
    X(events, List<std::optional<EventState>>(0, kMaxEvents), CODE(3, EventManager, EventsLink))           \
    /* Made good by the game manager's start: a save between a hit and the next frame may hold less. */   \
    X(health, {}, MODEL(1, GameManager, health, SetHealth))                                                \
    X(craftItemCode, IfPresent(List<int>(0, kMaxCraftQueue, Count())), CODE(14, CraftLogic, CraftQueueLink)) \
    X(craftItemTime, Range(0, kMaxWholeSeconds), SAME(14, CraftLogic, currentCraftTime))                   \
    X(colonyLvl, Range(0, kMaxColonyLvl), MODEL(1, GameManager, colonyLvl, SetLvl))                        \
    X(colonyExp, Amount(), MODEL(1, GameManager, colonyExp, SetExp))                                       \
    X(char1Skills, List<int>(2, kMaxArray, Count()), CODE(21, SkillManager, Char1SkillsLink))              \
    X(char2Skills, List<int>(2, kMaxArray, Count()), CODE(21, SkillManager, Char2SkillsLink))              \
    X(char3Skills, List<int>(2, kMaxArray, Count()), CODE(21, SkillManager, Char3SkillsLink))              \
    X(charClasses, List<int>(3, kMaxArray, Range(0, kMaxClass)), CODE(21, SkillManager, CharClassesLink))  \
    X(healthTimer, Seconds(), MODEL(16, SkillsAndBonusManager, healthTimer, SetHealthTimer))               \
    X(resTimer, ListOrEmpty<float>(10, kMaxArray, Seconds()), CODE(16, SkillsAndBonusManager, ResTimersLink)) \
    X(quest, {}, CODE(4, QuestManager, QuestLink))                                                         \
    X(lastCompletedLvl, Range(-1, kMaxLevels), CODE(5, UnitsManager, LastCompletedLvlLink))                \
    X(attackTime, Clock(), SAME(6, EventGenerator, attackEventTime))                                       \
    X(eventGeneratorIsEnable, {}, SAME(6, EventGenerator, isEnable))                                       \
    X(timeSkip, {}, NONE)                                                                                  \
    X(gameTime, Clock(), SAME(1, GameManager, mainGameTime))                                               \
    X(coinCount, Amount(), MODEL(1, GameManager, coinCount, SetCoins))                                     \
    X(speedBoost, Range(0, kMaxSpeedBoost), CODE(1, GameManager, SpeedBoostLink))                          \
    X(speedBoostStart, {}, CODE(1, GameManager, SpeedBoostStartLink))                                      \
    X(evAtBtEnable, List<bool>(2, kMaxArray), SAME(4, QuestManager, evAtBtEnable))                         \
    X(attacksTimer, List<GameTime>(0, kMaxArray, Clock()), NONE)                                           \
    /* A fight left early is told once: captured as no such fight, a later save cannot charge it again. */ \
    X(takenDamage, Count(), FRESH(3, EventManager, takenDamage))                                           \
    X(attackInd, Range(-1, kMaxEvents), FRESH(3, EventManager, attackInd))                                 \
    X(leaveEventTime, Clock(), FRESH(3, EventManager, leaveEventTime))                                     \
    X(dailyEvents, IfPresent(List<std::shared_ptr<Attack>>(0, kMaxLevels)), NONE)                          \
    X(levels, IfPresent(List<std::shared_ptr<Attack>>(0, kMaxLevels)), CODE(9, LevelGenerator, LevelsLink)) \
    X(dailyComplete, IfPresent(List<int>(0, kMaxLevels, Count())), NONE)                                   \
    X(workFirstTap, {}, SAME(7, Works, firstTap))                                                          \
    X(audioState, {}, NONE)                                                                                \
    X(wkReward, {}, SAME(1, GameManager, vkReward))                                                        \
    X(buildMaxLvl, IfPresent(BuildingLvls(0, kMaxArray)), CODE(8, BuildingsManager, BuildMaxLvlsLink))     \
    X(skillState, {}, CODE(22, SkillManager, SkillStateLink))                                              \
    X(essenceBonusTaken, {}, SAME(1, GameManager, essenceBonusTaken))                                      \
    X(healthBonus, Range(0, kMaxBonusPoints), SAME(11, ColonyLvlManager, healthBonus))                     \
    X(minDamageBonus, {}, NONE)                                                                            \
    X(maxDamageBonus, {}, NONE)                                                                            \
    X(workCountBonus, Range(0, kMaxBonusPoints), SAME(11, ColonyLvlManager, workCountBonus))               \
    X(workTapBonus, Range(0, kMaxBonusPoints), SAME(11, ColonyLvlManager, workTapBonus))                   \
    /* Each speed point takes 5 % off, so twenty would leave no time at all. */                           \
    X(buildSpeedBonus, Range(0, kMaxSpeedBonusPoints), SAME(11, ColonyLvlManager, buildSpeedBonus))        \
    X(craftSpeedBonus, Range(0, kMaxSpeedBonusPoints), SAME(11, ColonyLvlManager, craftSpeedBonus))        \
    X(toolIncomeBonus, Range(0, kMaxBonusPoints), SAME(11, ColonyLvlManager, toolIncomeBonus))             \
    X(speedBonus, {}, NONE)                                                                                \
    X(defenceBonus, {}, NONE)                                                                              \
    X(damageBonus, {}, NONE)                                                                               \
    X(towerDamageBonus, {}, NONE)                                                                          \
    X(wallHealthBonus, {}, NONE)                                                                           \
    X(colonyFreePoints, Count(), SAME(11, ColonyLvlManager, freePoints))                                   \
    X(colonySpendPoints, Count(), SAME(11, ColonyLvlManager, spendPoints))                                 \
    X(dailyRewardRow, Count(), SAME(17, DailyRewardController, dailyRewardRow))                            \
    X(chestCount, IfPresent(List<int>(0, kMaxArray, Amount())), CODE(15, ChestManager, ChestCountLink))    \
    X(mineCaveCompleted, List<bool>(5, kMaxArray), CODE(7, Works, MineCavesLink))                          \
    X(workBoostCd, Range(INT32_MIN, kMaxWholeSeconds), SAME(19, WorksGUIController, workBoostCd))          \
    X(boostStates, List<std::optional<BoostState>>(0, kMaxBoosts), CODE(18, BoostManager, BoostsLink))     \
    X(vers, {}, NONE)                                                                                      \
    X(marketState, {}, CODE(20, MarketController, MarketStateLink))                                        \
    X(statistic, {}, CODE(10, StatisticsLogic, StatisticLink))                                             \
    X(latestSeenTime, {}, CODE(1, GameManager, LatestSeenLink))                                            \
    X(waitingItems, IfPresent(List<int>(0, kMaxArray, Count())), CODE(13, MainInventoryManager, WaitingItemsLink))
