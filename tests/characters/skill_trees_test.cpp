/*
 * Drives the class and skill dialogs by the calls their buttons make, on a scene with the managers
 * and three survivors' inventories, and checks what follows for essence, skill levels, chosen
 * skills and battle figures. A class goes from the chooser into charStats, from there into the
 * survivor's kit bonuses and on into the figures of the stats window. A purchase raises a skill
 * level shared by the whole colony, while the choice of a skill is kept for each survivor. Some
 * tests write charStats directly, and some of those then call the refresh themselves.
 */
#include <gtest/gtest.h>

#include "characters/skill_manager.h"
#include "characters/stats_window.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/resourses_manager.h"
#include "items/character_inventory.h"
#include "items/inventory_logic.h"
#include "items/main_inventory_manager.h"
#include "platform/engine_fixture.h"

namespace {

constexpr int kEssence = 10;

// SetUp loads the scene before each test, so the helpers dereference the Instance() pointers
// without a null check and must not be called earlier. Essence is written through ColonyModel but
// read back through ResoursesManager, so a test that sets and reads it also relies on the two
// agreeing.
class CharactersTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene("Chars", [](engine::Scene& s) {
            s.Add<ResoursesManager>();
            s.Add<BuildingsManager>();
            s.Add<ColonyLvlManager>();
            s.Add<SkillManager>();
            s.Add<StatsGuiController>();
            s.Add<InventoryLogic>();
            auto* main = s.Add<MainInventoryManager>();
            // The loop gives each inventory the same number as its charCode and as its slot in
            // charInventories. The tests use that number for charStats, midGuis and figures too,
            // so the two must not drift apart.
            for (int c = 0; c < 3; ++c) {
                auto* inv = s.Add<CharacterInventory>();
                inv->charCode = c;
                main->charInventories[static_cast<size_t>(c)] = inv;
            }
        });
        engine->LoadScene("Chars");
        Advance(0.5);
    }
    SkillManager& Sm() { return *SkillManager::Instance(); }
    int Essence() { return ResoursesManager::Instance()->resoursesCount[kEssence]; }
    void SetEssence(int v) { ColonyModel::Instance().SetResourse(kEssence, v); }
    void SetTrainingGround(int lvl) {
        SetBuilding(BuildingsManager::TRAINING_GROUND, lvl);
    }
    void SetBuilding(int type, int lvl) {
        ColonyModel::Instance().SetBuildLvl(type, lvl);
    }
    CharacterInventory& Inv(int c) { return *InventoryLogic::Instance()->Inventory(c); }
    std::shared_ptr<Skill> SkillOf(int id) { return Sm().GetSkillById(id); }
    // Character c takes chooser entry `entry` (0 WARRIOR, 1 RANGER, 2 SUPPORT) by the dialog.
    bool TakeClass(int c, int entry) {
        // Open, pick, accept: the order matters, because the pick and the acceptance act on the
        // dialog opened for survivor c. The result of the acceptance is passed on, so a caller can
        // assert that the class was really paid for and taken.
        Sm().OnChooseClassClick(c);
        Sm().classChooser.OnClassClick(entry);
        return Sm().classChooser.OnAcceptClick();
    }
    static WeaponPtr MakeWeapon(bool melee, float interval, float slash) {
        auto w = std::make_shared<Weapon>();
        w->sprite = "emoji:🗡️";
        w->itemCode = melee ? ItemCodes::kBareHands : 51;
        w->melee = melee;
        // attackSpeed holds the seconds between two blows, so a smaller number is a faster weapon.
        w->attackSpeed = interval;
        w->damage.slash = slash;
        return w;
    }
};

TEST_F(CharactersTest, ClassAndWeaponDecideTheBattleFigures) {
    struct Case {
        const char* what;
        Skill::ClassType cls;
        bool melee;
        float interval;
        int healthBonus, hideout;
        float damage, attackInterval;
        int armour, health;
    } cases[] = {
        {"warrior, bare hands", Skill::WARRIOR, true, 1.0f, 0, 0, 12.f, 1.0f, 15, 60},
        {"ranger, melee weapon: no bonus", Skill::RANGER, true, 1.2f, 0, 0, 10.f, 1.2f, 0, 60},
        {"ranger, 1.5 s bow", Skill::RANGER, false, 1.5f, 0, 0, 10.f, 1.30435f, 0, 60},  // 15 % faster
        {"warrior, bow: armour only", Skill::WARRIOR, false, 1.5f, 0, 0, 10.f, 1.5f, 15, 60},
        {"support, colony 2 and hideout 5", Skill::SUPPORT, true, 1.0f, 2, 5, 10.f, 1.0f, 0, 60 + 28},
        {"no class", Skill::GENERAL, true, 1.0f, 0, 0, 10.f, 1.0f, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The class is put straight into charStats, not taken by the dialog, so CalcCharBonuses is
        // called by hand below before the figures are asked for. All rows use survivor 0 in one
        // scene, which is why each row sets the class, both health sources and the weapon again.
        Sm().charStats[0].classType = c.cls;
        ColonyLvlManager::Instance()->healthBonus = c.healthBonus;
        SetBuilding(BuildingsManager::HIDEOUT, c.hideout);
        Inv(0).Wear(2, MakeWeapon(c.melee, c.interval, 10));
        Inv(0).CalcCharBonuses();
        StatsGuiController::Figures f = StatsGuiController::Instance()->FiguresOf(0);
        EXPECT_NEAR(f.damage.GetSum(), c.damage, 1e-4);
        EXPECT_NEAR(f.attackInterval, c.attackInterval, 1e-4);
        EXPECT_EQ(f.armour, c.armour);
        EXPECT_EQ(f.health, c.health);
    }
}

// A class taken reaches its survivor's kit and the window's figures the moment it is taken,
// and no other survivor's; frames in between read no kit.
TEST_F(CharactersTest, AClassTakenReachesTheKitAndTheFiguresAtOnce) {
    SetEssence(1000);
    StatsGuiController& stats = *StatsGuiController::Instance();
    // The counters are compared with a snapshot and not with zero, because loading the scene may
    // already have derived figures.
    const int derivations = stats.derivations;
    const int refreshes = Inv(1).bonusRefreshes;
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(stats.derivations, derivations);
    EXPECT_EQ(Inv(1).bonusRefreshes, refreshes);

    // Taken just before survivor 1 gets a class; an equal count afterwards shows that survivor 0's
    // kit was left alone, not merely refreshed to the same values.
    const int others = Inv(0).bonusRefreshes;
    ASSERT_TRUE(TakeClass(1, 0));  // a warrior: +15 armour
    EXPECT_EQ(Inv(1).statsBonus.armorBonus, 15);
    // The stored figures are read with no frame since the acceptance, so an update put off to the
    // next frame would fail here.
    EXPECT_EQ(stats.figures[1].armour, 15);
    EXPECT_EQ(stats.figures[0].armour, 0);
    EXPECT_EQ(Inv(0).bonusRefreshes, others);

    // The skill reset takes every class back.
    Sm().ResetClassesAndSkills();
    EXPECT_EQ(Inv(1).statsBonus.armorBonus, 0);
    EXPECT_EQ(stats.figures[1].armour, 0);
    // The count is taken again after the reset, since taking the class and giving it back may both
    // derive figures. From here on idle frames must add nothing.
    const int settled = stats.derivations;
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_EQ(stats.derivations, settled);
}

TEST_F(CharactersTest, ATakenClassIsDimmedAndIgnoresClicks) {
    SetEssence(100);
    // The class costs 25 essence, which leaves 75 of the 100.
    ASSERT_TRUE(TakeClass(0, 1));  // RANGER
    EXPECT_EQ(Sm().charStats[0].classType, Skill::RANGER);
    EXPECT_EQ(Essence(), 75);
    ClassChooser& chooser = Sm().classChooser;
    chooser.Open(1);
    // closed is indexed by chooser entry, not by survivor: Open(1) is for survivor 1, while
    // closed[1] is the RANGER entry that survivor 0 has taken.
    EXPECT_TRUE(chooser.closed[1]);
    EXPECT_FALSE(chooser.closed[0]);
    chooser.OnClassClick(1);
    // A choice of -1 means that no entry is picked. The click on the closed entry leaves it so,
    // and the acceptance is refused without touching class or essence.
    EXPECT_EQ(chooser.choice, -1);
    EXPECT_FALSE(chooser.acceptEnabled);
    EXPECT_FALSE(chooser.OnAcceptClick());
    EXPECT_EQ(Sm().charStats[1].classType, Skill::GENERAL);
    EXPECT_EQ(Essence(), 75);
    // A survivor with a class cannot take another.
    chooser.OnCloseClick();
    chooser.Open(0);
    EXPECT_FALSE(chooser.shown);
    chooser.shown = true;  // as if the dialog had stayed open
    chooser.charId = 0;
    // Entry 0 is the warrior, which no survivor holds, and 75 essence is left, so neither a taken
    // class nor a lack of essence accounts for the refusal below.
    chooser.choice = 0;
    chooser.closed = {};
    EXPECT_FALSE(chooser.OnAcceptClick());
    EXPECT_EQ(Sm().charStats[0].classType, Skill::RANGER);
    EXPECT_EQ(Essence(), 75);
}

TEST_F(CharactersTest, ClassAcceptWithoutEssenceIsRefusedAtPaying) {
    SetEssence(30);
    Sm().OnChooseClassClick(0);
    Sm().classChooser.OnClassClick(0);
    // The price is looked at twice: 30 essence is enough to enable the button at the pick, and the
    // payment checks again. Without the second check the 24 left below would still buy a class.
    ASSERT_TRUE(Sm().classChooser.acceptEnabled);
    SetEssence(24);  // spent elsewhere while the dialog stood open
    EXPECT_FALSE(Sm().classChooser.OnAcceptClick());
    EXPECT_EQ(Sm().classChooser.message, "not_enough_essence");
    EXPECT_EQ(Essence(), 24);
    EXPECT_EQ(Sm().charStats[0].classType, Skill::GENERAL);
    // A refused payment leaves the dialog open with its message.
    EXPECT_TRUE(Sm().classChooser.shown);
}

TEST_F(CharactersTest, TrainingGroundThreeOpensTiersZeroAndOne) {
    Sm().charStats[0].classType = Skill::WARRIOR;
    SetTrainingGround(3);
    Sm().OnSkillSelect(Skill::WARRIOR, 0, 0);
    const SkillChooserGUI& ch = Sm().skillChooser;
    // Stops the test if the list is empty, because the loop below would then pass without checking
    // a cell.
    ASSERT_FALSE(ch.classCells.empty());
    for (const auto& cell : ch.classCells) {
        SCOPED_TRACE(cell.skill->id);
        EXPECT_EQ(cell.skill->classType, Skill::WARRIOR);
        // Comparing the two conditions tests both directions: tier 2 and above must be closed, and
        // tiers 0 and 1 must not be.
        EXPECT_EQ(cell.state == SkillChooserGUI::CLOSED, cell.tier >= 2);
    }
    EXPECT_EQ(ch.reqVisible, (std::array<bool, 3>{false, true, true}));
    for (const auto& cell : ch.generalCells) EXPECT_EQ(cell.skill->classType, Skill::GENERAL);
    EXPECT_FALSE(ch.generalCells.empty());
}

TEST_F(CharactersTest, AGeneralSkillLearnedOnceServesEveryClass) {
    SetEssence(1000);
    // Survivor c takes entry c, so the three hold three different classes and none meets a closed
    // entry.
    for (int c = 0; c < 3; ++c) ASSERT_TRUE(TakeClass(c, c));
    std::shared_ptr<Skill> general = SkillOf(101);  // a general passive skill
    ASSERT_TRUE(general && general->classType == Skill::GENERAL);
    // The arguments are the class, the survivor and the slot, where slot 0 is the active skill and
    // slot 1 the passive one.
    Sm().OnSkillSelect(Sm().charStats[0].classType, 0, 1);
    ASSERT_TRUE(Sm().skillChooser.OnSkillBuyClick(general));
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        Sm().OnSkillSelect(Sm().charStats[static_cast<size_t>(c)].classType, c, 1);
        // The click makes this the skill that CanSelect answers for, so it has to come first.
        Sm().skillChooser.OnSkillClisk(general);
        EXPECT_TRUE(Sm().skillChooser.CanSelect());
        EXPECT_TRUE(Sm().skillChooser.OnSkillSelectClick(general, c));
        EXPECT_EQ(Sm().charStats[static_cast<size_t>(c)].skillInds[1], 101);
    }
    EXPECT_EQ(general->lvl, 1);  // one purchase for the whole colony
}

TEST_F(CharactersTest, BuyUpgradeAndChooseFollowTheRules) {
    SetEssence(1000);
    ASSERT_TRUE(TakeClass(0, 0));  // WARRIOR
    SkillChooserGUI& ch = Sm().skillChooser;
    // The pointer leads to the skill in the manager's own list, so its lvl shows each purchase
    // without a new lookup.
    std::shared_ptr<Skill> passive = SkillOf(102);  // warrior passive
    std::shared_ptr<Skill> active = SkillOf(1);     // warrior active
    // Opened from the active slot, a passive skill still goes to the passive entry.
    Sm().OnSkillSelect(Skill::WARRIOR, 0, 0);
    ch.OnSkillClisk(passive);
    EXPECT_FALSE(ch.CanSelect());  // not bought yet
    EXPECT_EQ(ch.UpgradeKey(), "abilBuy");
    // cost is indexed by the level already reached: cost[0] buys level 1, cost[1] level 2 and
    // cost[2] level 3. At level 3 no price is left, which is why DetailHasPrice turns false
    // further down.
    EXPECT_EQ(ch.DetailPrice(), passive->cost[0]);
    ASSERT_TRUE(ch.OnSkillBuyClick(passive));
    EXPECT_EQ(ch.UpgradeKey(), "abilUp");
    ASSERT_TRUE(ch.OnSkillSelectClick(passive, 0));
    // An id of 0 marks an entry with no skill, so the active entry is still free although the
    // dialog was opened from it.
    EXPECT_EQ(Sm().charStats[0].skillInds, (std::vector<int>{0, 102}));
    EXPECT_EQ(Sm().midGuis[0].cells[1].skillId, 102);
    EXPECT_TRUE(Sm().midGuis[0].cells[0].empty);
    // Chosen already: it cannot be chosen again, but it can be upgraded, up to level 3.
    Sm().OnSkillSelect(Skill::WARRIOR, 0, 1);
    ch.OnSkillClisk(passive);
    EXPECT_FALSE(ch.CanSelect());
    EXPECT_FALSE(ch.OnSkillSelectClick(passive, 0));
    EXPECT_TRUE(ch.CanUpgrade());
    // Read after the first level was paid for, so the difference below holds just cost[1] and
    // cost[2].
    int before = Essence();
    ASSERT_TRUE(ch.OnSkillBuyClick(passive));
    ASSERT_TRUE(ch.OnSkillBuyClick(passive));
    EXPECT_EQ(passive->lvl, 3);
    EXPECT_EQ(Essence(), before - passive->cost[1] - passive->cost[2]);
    EXPECT_FALSE(ch.DetailHasPrice());
    EXPECT_FALSE(ch.CanUpgrade());
    EXPECT_FALSE(ch.OnSkillBuyClick(passive));
    EXPECT_EQ(passive->lvl, 3);
    // The survivor's cell shows the new level although the skill was not chosen again after the
    // upgrades.
    EXPECT_EQ(Sm().midGuis[0].cells[1].lvl, 3);
    // A purchase the essence no longer covers is refused and takes nothing.
    SetEssence(active->cost[0] - 1);
    EXPECT_FALSE(ch.OnSkillBuyClick(active));
    EXPECT_EQ(ch.message, "not_enough_essence");
    EXPECT_EQ(Essence(), active->cost[0] - 1);
    EXPECT_EQ(active->lvl, 0);
    // Nor is a skill of another class or of a tier the training ground has not opened.
    SetEssence(1000);
    // Essence is plentiful here, so the refusals must come from class and tier, as the message
    // skill_closed confirms.
    SetTrainingGround(0);
    for (int id : {4, 7}) {  // a ranger's skill; a warrior's of tier 1
        SCOPED_TRACE(id);
        EXPECT_FALSE(ch.OnSkillBuyClick(SkillOf(id)));
        EXPECT_EQ(ch.message, "skill_closed");
        EXPECT_EQ(SkillOf(id)->lvl, 0);
    }
    EXPECT_EQ(Essence(), 1000);
}

TEST_F(CharactersTest, BrokenSavedSkillsAreSkipped) {
    std::vector<int> lvls(40, 1);  // longer than the skill list
    // The 40 levels outnumber the skills. Each skill takes its own entry and the surplus is
    // ignored, so an overlong save must not lead to a read or write past the list.
    Sm().RestoreLevels(lvls);
    for (const auto& s : Sm().skillList) EXPECT_EQ(s->lvl, 1);
    Sm().charStats[1].classType = Skill::RANGER;
    Sm().charStats[1].skillInds = {77, 555};  // names no skill
    // skillInds was written directly, so the cells are refreshed by hand before they are read.
    Sm().UpdateMidCanvas(1);
    EXPECT_TRUE(Sm().midGuis[1].cells[0].empty);
    EXPECT_TRUE(Sm().midGuis[1].cells[1].empty);
    EXPECT_EQ(Sm().BattleActive(1), nullptr);
    EXPECT_EQ(Sm().BattlePassive(1), nullptr);
    // An active id in the passive entry is no passive skill either.
    Sm().charStats[1].skillInds = {4, 4};
    // Skill 4 is a ranger's active skill: it is found in entry 0 and refused in entry 1. The
    // lookup therefore checks the kind of skill and not just that the id exists.
    EXPECT_NE(Sm().BattleActive(1), nullptr);
    EXPECT_EQ(Sm().BattlePassive(1), nullptr);
    // With an empty list there is no entry 0 at all, so both the cells and the battle lookup must
    // check the length before they index.
    Sm().charStats[1].skillInds = {};
    Sm().UpdateMidCanvas(1);
    EXPECT_EQ(Sm().BattleActive(1), nullptr);
}

TEST_F(CharactersTest, TheSkillResetTakesClassesAndSkillsBack) {
    SetEssence(500);
    ASSERT_TRUE(TakeClass(2, 2));
    Sm().OnSkillSelect(Skill::SUPPORT, 2, 0);
    ASSERT_TRUE(Sm().skillChooser.OnSkillBuyClick(SkillOf(5)));
    ASSERT_TRUE(Sm().skillChooser.OnSkillSelectClick(SkillOf(5), 2));
    ColonyLvlManager::Instance()->RegretSkills();  // no battle level completed: no refund
    EXPECT_EQ(Essence(), 0);
    EXPECT_EQ(Sm().charStats[2].classType, Skill::GENERAL);
    EXPECT_EQ(Sm().charStats[2].skillInds, (std::vector<int>{0, 0, 0}));
    for (const auto& s : Sm().skillList) EXPECT_EQ(s->lvl, 0);
    // With the class back to GENERAL, the survivor's panel offers the choice of a class again.
    EXPECT_TRUE(Sm().midGuis[2].chooseClassGroup);
}

}  // namespace
