// The practice battle takes the survivors' chosen skills from the colony, and its own
// authored skills only when it was opened without a colony.
#include <gtest/gtest.h>

#include "app/screens.h"
#include "battle/sandbox_battle_manager.h"
#include "battle/units_manager.h"
#include "characters/skill_manager.h"
#include "platform/engine_fixture.h"

namespace {

class BattleSkillsTest : public EngineTest {
protected:
    void OpenPracticeBattle() {
        engine->LoadScene("TestBattleScene");
        Advance(1.5);
        ASSERT_TRUE(SandboxBattleManager::Instance() && SandboxBattleManager::Instance()->Ready());
    }
    static std::pair<int, int> Carried(int id) {
        UnitPtr rec = UnitsManager::Instance()->FindUnitById(id);
        if (!rec) return {-1, -1};
        return {rec->activeSkill ? rec->activeSkill->id : 0, rec->passiveSkill ? rec->passiveSkill->id : 0};
    }
};

TEST_F(BattleSkillsTest, TheBattleCarriesTheColonysChoicesAndItsOwnOnlyWithoutAColony) {
    RegisterScreens(*engine, {{"battle-sandbox", "1"}});
    OpenPracticeBattle();
    // Opened directly: the authored skills of data/characters.json.
    EXPECT_EQ(Carried(100), (std::pair<int, int>{1, 102}));
    EXPECT_EQ(Carried(101), (std::pair<int, int>{4, 105}));

    // A colony's skill manager (kept across screens) with its choices.
    auto* sm = engine->AddPersistent<SkillManager>();
    Frame();
    ASSERT_EQ(SkillManager::Instance(), sm);
    sm->charStats[0].classType = Skill::RANGER;
    sm->charStats[0].skillInds = {4, 105};
    sm->GetSkillById(4)->lvl = 2;
    sm->charStats[2].skillInds = {999, 0};  // names no skill
    OpenPracticeBattle();
    EXPECT_EQ(Carried(100), (std::pair<int, int>{4, 105}));
    EXPECT_EQ(Carried(101), (std::pair<int, int>{0, 0}));  // chose nothing: fights without skills
    EXPECT_EQ(Carried(102), (std::pair<int, int>{0, 0}));
    UnitPtr rec = UnitsManager::Instance()->FindUnitById(100);
    EXPECT_EQ(rec->activeSkill->lvl, 2);
    // The battle's copy is its own: what a fight does to it leaves the colony's level alone.
    rec->activeSkill->lvl = 3;
    EXPECT_EQ(sm->GetSkillById(4)->lvl, 2);
}

}  // namespace
