/*
 * Checks that the survivors' classes, chosen skills and skill levels survive a trip through
 * GameState, and that the training ground's level decides which squad skills are listed, slotted
 * and announced. The fixture's scene holds just the resource, building and skill managers, so the
 * tests call the managers directly instead of tapping widgets. The save tests capture into a
 * GameState, reset with OnNewGame and deliver it back. The squad tests write the building level
 * into ColonyModel first and then read SkillsManager.
 */
#include <gtest/gtest.h>

#include "app/state_rows.h"
#include "characters/skill_manager.h"
#include "characters/skills_manager.h"
#include "economy/buildings_logic.h"
#include "ui/localization_manager.h"
#include "economy/buildings_manager.h"
#include "economy/resourses_manager.h"
#include "persistence/game_state_creator.h"
#include "platform/engine_fixture.h"

namespace {

class SkillStateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene("Skills", [](engine::Scene& s) {
            s.Add<ResoursesManager>();
            s.Add<BuildingsManager>();
            s.Add<BuildingsLogic>();
            s.Add<SkillManager>();
            s.Add<SkillsManager>();
        });
        AddCharactersStateRows(StateRowTable::Install(*engine));
        engine->LoadScene("Skills");
        Advance(0.2);
    }
    SkillManager& Sm() { return *SkillManager::Instance(); }
    // Runs the capture of the rows registered for SkillManager and skips other managers' rows. If
    // none carries that name, the loop does nothing and the state keeps its defaults.
    void Capture(GameState& s) {
        for (const StateRow& row : StateRowTable::Instance()->Rows())
            if (row.manager == std::string("SkillManager")) row.capture(s);
    }
    void Deliver(GameState& s) {
        for (const StateRow& row : StateRowTable::Instance()->Rows())
            if (row.manager == std::string("SkillManager")) row.deliver(s);
    }
    void SetTrainingGround(int lvl) {
        ColonyModel::Instance().SetBuildLvl(BuildingsManager::TRAINING_GROUND, lvl);
    }
};

TEST_F(SkillStateTest, ClassesChoicesAndLevelsGoIntoTheSaveAndComeBackByPosition) {
    Sm().charStats[0].classType = Skill::WARRIOR;
    Sm().charStats[0].skillInds = {1, 102};
    Sm().charStats[2].classType = Skill::SUPPORT;
    Sm().charStats[2].skillInds = {5, 0, 0};  // the reset's three entries: the save keeps two
    Sm().GetSkillById(1)->lvl = 3;
    Sm().GetSkillById(102)->lvl = 1;
    GameState s;
    Capture(s);
    // One entry per character, by position: WARRIOR is saved as 1, character 1 without a class as
    // 0, SUPPORT as 2. The skill arrays count from 1, so char3Skills belongs to charStats[2].
    EXPECT_EQ(s.charClasses, (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(s.char1Skills, (std::vector<int>{1, 102}));
    EXPECT_EQ(s.char3Skills, (std::vector<int>{5, 0}));
    ASSERT_TRUE(s.skillState);
    EXPECT_EQ(s.skillState->skillLvls[0], 3);  // skill 1 heads the list
    EXPECT_EQ(s.skillState->charClasses, s.charClasses);

    // Wipes the live values, so whatever is found after Deliver can only have come from the
    // captured state.
    Sm().OnNewGame();
    ASSERT_EQ(Sm().GetSkillById(1)->lvl, 0);
    Deliver(s);
    EXPECT_EQ(Sm().charStats[0].classType, Skill::WARRIOR);
    EXPECT_EQ(Sm().charStats[0].skillInds, (std::vector<int>{1, 102}));
    EXPECT_EQ(Sm().charStats[2].classType, Skill::SUPPORT);
    EXPECT_EQ(Sm().GetSkillById(1)->lvl, 3);
    EXPECT_EQ(Sm().GetSkillById(102)->lvl, 1);
    // No frame runs after Deliver, so the delivery itself must refresh the cells that show the
    // levels.
    EXPECT_EQ(Sm().midGuis[0].cells[0].lvl, 3);
}

TEST_F(SkillStateTest, OddSavesDeliverWithoutLosingOrBreakingAnything) {
    struct Case {
        const char* what;
        std::function<void(GameState&)> edit;
    } cases[] = {
        {"no skill state (an older colony)", [](GameState& s) { s.skillState = nullptr; }},
        {"more levels than skills", [](GameState& s) { s.skillState->skillLvls.assign(40, 2); }},
        {"a chosen id that names no skill", [](GameState& s) { s.char2Skills = {77, 999}; }},
        {"a short skill array", [](GameState& s) { s.char2Skills = {4}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sm().OnNewGame();
        GameState s;
        // Capturing first gives each edit a filled state to damage; the second case dereferences
        // skillState and needs it to exist.
        Capture(s);
        c.edit(s);
        ASSERT_NO_THROW(Deliver(s));
        EXPECT_EQ(Sm().charStats[1].skillInds.size(), 2u);
        GameState again;
        Capture(again);
        // Two entries come back unchanged even when they name no skill, as {77, 999} does; the
        // single {4} is padded to {4, 0}.
        EXPECT_EQ(again.char2Skills, (s.char2Skills.size() >= 2 ? s.char2Skills : std::vector<int>{4, 0}));
        Sm().RefreshMidCanvas();
        Sm().BattleActive(1);
        Sm().BattlePassive(1);
    }
}

TEST_F(SkillStateTest, TheSquadScreenListsWhatTheTrainingGroundOpens) {
    SkillsManager& sm = *SkillsManager::Instance();
    sm.OnOpenSkillCanvasClick();
    EXPECT_FALSE(sm.shown);  // no training ground: the button is disabled and the command refuses
    SetTrainingGround(2);
    Frame();
    sm.OnOpenSkillCanvasClick();
    ASSERT_TRUE(sm.shown);
    EXPECT_EQ(sm.GetSlotCount(), 1);
    EXPECT_EQ(sm.Listed().size(), 2u);  // ids 1 and 2
    sm.OnSkillSlotClick(1);             // the second slot is closed
    EXPECT_FALSE(sm.selectMode);
    // The same click depends on selectMode: outside it the skill is only shown and slot 0 stays 0;
    // after a click on the open slot it puts id 2 there and ends the mode.
    sm.OnSkillClick(sm.Listed()[1]);
    EXPECT_EQ(sm.shownSkill, sm.Listed()[1]);
    EXPECT_EQ(sm.slots[0], 0);
    sm.OnSkillSlotClick(0);
    sm.OnSkillClick(sm.Listed()[1]);
    EXPECT_EQ(sm.slots[0], 2);
    EXPECT_FALSE(sm.selectMode);
    EXPECT_TRUE(sm.Stored(2));
}

TEST_F(SkillStateTest, ATrainingGroundUpgradeAnnouncesTheSkillItOpens) {
    // The buildings reach the announcer through the interface they know.
    auto* announcer = engine::Instance<INewSkillAnnouncer>();
    ASSERT_EQ(announcer, SkillsManager::Instance());
    SetTrainingGround(2);
    announcer->OnNewSkillAvailable();
    // Level 2 announces skills[1], the entry at level minus one; level 0 has no such entry.
    EXPECT_EQ(SkillsManager::Instance()->lastMessage, Loc("skill_available") + "\n" + Loc(SkillsManager::Instance()->skills[1]->name));
    SetTrainingGround(0);  // no training ground: no message
    // Cleared so that the level 2 message cannot be mistaken for a new one.
    SkillsManager::Instance()->lastMessage.clear();
    announcer->OnNewSkillAvailable();
    EXPECT_EQ(SkillsManager::Instance()->lastMessage, "");
}

}  // namespace
