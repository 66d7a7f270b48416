/*
 * Checks the figures UnitsManager and SkillCatalogue produce, from the shipped battle data and
 * from small hand-written JSON. LoadData reads the JSON and SetStats then works out the figures,
 * so the tests with their own manager call them in that order. The fixture tests read finished
 * records through units; the plain ones check what is refused, what falls back and what is kept.
 */
#include "battle_fixture.h"
#include "core/game_manager.h"

namespace {

TEST_F(BattleTest, EnemyFormulas) {
    UnitPtr z = units->FindUnitById(0);
    EXPECT_EQ(z->health, 15);
    EXPECT_NEAR(z->weapon->damage.slash, 5.6f, 1e-4);
    EXPECT_NEAR(z->weapon->damage.piersing, 2.4f, 1e-4);
    EXPECT_FLOAT_EQ(z->weapon->attackSpeed, 1.8f);
    EXPECT_EQ(z->exp, 10);
    EXPECT_EQ(z->powerCost, 5);
    EXPECT_NEAR(z->armor->defence.piersing, -0.5f, 1e-5);
    struct Case {
        int id, health, powerCost;
        float moveSpeed, attackSpeed;
        Weapon::WeaponType type;
        bool melee;
    } cases[] = {{13, 53, 38, 1.0f, 1.1f, Weapon::SWORD, true},      {25, 51, 52, 1.0f, 1.3f, Weapon::BOW, false},
                 {31, 34, 24, 1.5f, 1.4f, Weapon::MECH_WEAPON, true}, {49, 63, 100, 1.0f, 0.1f, Weapon::EYE, false},
                 {52, 24, 22, 0.6f, 0.9f, Weapon::CLAWS, true}};
    for (auto& c : cases) {
        UnitPtr u = units->FindUnitById(c.id);
        EXPECT_EQ(u->ind, c.id);
        EXPECT_EQ(u->health, c.health) << c.id;
        EXPECT_EQ(u->powerCost, c.powerCost) << c.id;
        EXPECT_NEAR(u->moveSpeed, c.moveSpeed, 1e-5) << c.id;
        EXPECT_NEAR(u->weapon->attackSpeed, c.attackSpeed, 1e-5) << c.id;
        EXPECT_EQ(u->weapon->waponType, c.type) << c.id;
        EXPECT_EQ(u->weapon->melee, c.melee) << c.id;
    }
    // The characters come first, then the kinds in their order of appending.
    EXPECT_EQ(units->enemyList[0]->ind, 100);
    // Three characters hold indexes 0 to 2, so the first enemy sits at 3; another character would
    // shift it.
    EXPECT_EQ(units->enemyList[3]->ind, 0);
}

TEST_F(BattleTest, ColonyHealthFollowsTheGameManagerEveryFrame) {
    units->colonyHealth = 4;
    Frame();
    EXPECT_EQ(units->colonyHealth, 4);  // no game manager: left as it is
    auto* gm = engine->ActiveScene()->Add<GameManager>();
    Frame();  // a new game starts with 5
    Frame();
    EXPECT_EQ(units->colonyHealth, 5);
    // The value comes from the shared ColonyModel, so a change made there, without touching gm,
    // reaches units within a frame.
    ColonyModel::Instance().SetHealth(3);
    Frame();
    EXPECT_EQ(units->colonyHealth, 3);
    // With the game manager gone the last copied value stays: 3, not the new game's 5 or the 4 set
    // by hand.
    gm->Destroy();
    Frame();
    Frame();
    EXPECT_EQ(units->colonyHealth, 3);
}

TEST_F(BattleTest, MissingIdsGiveAnEmptyRecordAndNoStrengthAttacksEveryTick) {
    // An unknown id gives a record rather than null, but its weapon is empty, so weapon has to be
    // tested before it is read.
    UnitPtr none = units->FindUnitById(9);  // the shipped zombies stop at strength 8
    EXPECT_EQ(none->powerCost, 0);
    EXPECT_FALSE(none->weapon);
    for (auto& u : units->enemyList) {
        if (u->weapon && u->ind < 100) {
            EXPECT_GT(u->weapon->attackSpeed, 0) << u->ind;
        }
    }
}

TEST(EnemyCatalogue, AStrengthThatWouldAttackEveryTickIsRefused) {
    UnitsManager m;
    nlohmann::json enemies = {{"zombies", nlohmann::json::array()}};
    for (int i = 0; i < 10; ++i) enemies["zombies"].push_back({{"name", "z"}, {"sprite", "emoji:🧟"}});
    nlohmann::json chars = {{"characters", nlohmann::json::array()}};
    std::string error;
    EXPECT_TRUE(m.LoadData(enemies, chars, error));
    // SetStats fails yet leaves the manager filled: of the ten zombies, strengths 0 to 8 stay and
    // the last is dropped.
    EXPECT_FALSE(m.SetStats(error));
    EXPECT_NE(error.find("strength 9"), std::string::npos) << error;
    EXPECT_EQ(m.zombies.size(), 9u);
    // EXPECT_FLOAT_EQ allows a few units in the last place, which is almost nothing around 0;
    // adding 1 lets a tiny rounding remainder pass.
    EXPECT_FLOAT_EQ(UnitsManager::BaseAttackSpeed(0, 9) + 1, 1);  // the formula gives 0

    // A faster attack multiplier cannot push an interval below zero either.
    enemies["atSpeedMp"] = -2;
    EXPECT_FALSE(m.LoadData(enemies, chars, error));
    EXPECT_FLOAT_EQ(m.atSpeedMp, 1);
}

}  // namespace

namespace {

TEST(BattleData, MistypedRecordsFallBackInsteadOfThrowing) {
    UnitsManager m;
    auto enemies = nlohmann::json::parse(R"({"healthMp":"x","zombies":[{"name":7,"sprite":null}],"wolf":5})");
    auto chars = nlohmann::json::parse(R"({"characters":[{"ind":"100","health":"lots"}]})");
    std::string error;
    EXPECT_NO_THROW(m.LoadData(enemies, chars, error));
    EXPECT_NO_THROW(m.SetStats(error));
    EXPECT_EQ(m.zombies.size(), 1u);
    // The same 15 as the shipped zombie of strength 0, so the unreadable healthMp did not change
    // the result.
    EXPECT_EQ(m.zombies[0]->health, 15);
    SkillCatalogue skills;
    EXPECT_NO_THROW(skills = SkillCatalogue::Parse(nlohmann::json::parse(
                        R"({"active":[{"id":"a","cost":["x",2],"manaCost":{}},{"id":5}],"passive":7})")));
    ASSERT_EQ(skills.activeSkills.size(), 2u);
    // The unreadable first cost keeps its place, so the 2 stays at index 1 instead of sliding to
    // 0.
    EXPECT_EQ(skills.activeSkills[0]->cost[1], 2);
    EXPECT_TRUE(skills.GetActive(5));
}

}  // namespace

namespace {

TEST_F(BattleTest, ShippedSkillCatalogueHasEveryIdWithItsTexts) {
    Advance(0.2);
    SkillCatalogue skills = SkillCatalogue::Load();
    ASSERT_EQ(skills.activeSkills.size(), 18u);
    ASSERT_EQ(skills.passiveSkills.size(), 9u);
    // With 18 records in the list and 18 different ids found, there is no room for a duplicate or
    // a stray id.
    for (int id = 1; id <= 18; ++id) {
        auto s = skills.GetActive(id);
        ASSERT_TRUE(s) << id;
        EXPECT_GT(s->manaCost, 0) << id;
        EXPECT_FALSE(s->sprite.empty()) << id;
        EXPECT_NE(Loc(s->name), LocalizationManager::missingTextString) << s->name;
    }
    for (int id = 101; id <= 109; ++id) {
        auto s = skills.GetPassive(id);
        ASSERT_TRUE(s) << id;
        EXPECT_NE(Loc(s->description), LocalizationManager::missingTextString) << s->description;
    }
    for (auto& u : units->enemyList) EXPECT_NE(u->name, "") << u->ind;
}

}  // namespace
