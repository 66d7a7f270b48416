/*
 * Gives a battle test a running engine, a core battle manager and a recorder that keeps what the
 * core reports instead of acting on it. SetUp registers and loads a Battle scene, lets two frames
 * pass, hands the recorder to the core and then builds the ground, so a test body starts with a
 * usable grid. Tests make fighters from records in memory and put them on cells; wave results and
 * kills come back through the recorder's lists.
 */
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/views/battle_view.h"
#include "app/views/placer_view.h"
#include "battle/battle_effects.h"
#include "battle/battle_setup.h"
#include "battle/char_placer.h"
#include "battle/core_battle_manager.h"
#include "battle/skill_behaviour.h"
#include "battle/units_manager.h"
#include "items/armor_item_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine_fixture.h"
#include "ui/localization_manager.h"
#include "ui/ui_kit.h"

// Records what the engine reports at the end of a wave.
class RecordingBattleManager : public engine::Behaviour, public IBattleManager {
public:
    // One entry for each OnWaveEnd call, so the length shows how often the end was reported as
    // well as how it went.
    std::vector<bool> results;
    std::vector<int> killed;
    // Fractions of full health by character index: with {1, 0, 0.5f} the second character has
    // fallen and the third starts at half.
    std::array<float, 3> hp{1, 1, 1};
    void OnNewWave() override {}
    void OnExitBattle(bool) override {}
    void OnWaveEnd(bool win, std::array<float, 3>) override { results.push_back(win); }
    void OnUnitKilled(int id) override { killed.push_back(id); }
    void OnAdEnded() override {}
    std::array<float, 3> GetCurrentHp() override { return hp; }
    float GetHpRegen() override { return 0; }
};

// A battle screen with the catalogues, the engine and the skills, without the placement screen.
class BattleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->RegisterScene("Battle", [this](engine::Scene& s) {
            core = AddBattleObjects(s);
            units = engine->FindObjectOfType<UnitsManager>();
            skills = engine->FindObjectOfType<SkillBehaviour>();
            core->usePlacer = withPlacer;
            if (withPlacer) {
                placer = s.Add<CharPlacer>();
                // The placement goes through the screen's views, as a player sees it.
                battleView = s.Add<BattleView>();
                placerView = s.Add<PlacerView>();
            }
            manager = s.Add<RecordingBattleManager>();
        });
        engine->LoadScene("Battle");
        Frame();
        Frame();
        // The scene callback fills manager, so it can be handed over only after the load has run.
        core->battleManager = manager;
        core->CreateBattleGround();
    }

    // A fighter record: damage split as given, armour points and defence fractions.
    static Unit Record(bool ally, Weapon::Damage dmg, bool melee, int health = 100, int armorPower = 0,
                       Armor::Defence def = {}, float attackSpeed = 1.0f, Weapon::WeaponType type = Weapon::WeaponType(-1)) {
        Unit u;
        u.ally = ally;
        u.health = health;
        u.ind = ally ? 100 : 0;
        auto weapon = std::make_shared<Weapon>();
        weapon->damage = dmg;
        weapon->melee = melee;
        weapon->attackSpeed = attackSpeed;
        // WeaponType(-1) means that no type was given: melee then picks SPEAR and ranged picks
        // BOW. A given type wins, and the melee flag stays as passed.
        weapon->waponType = type != Weapon::WeaponType(-1) ? type : melee ? Weapon::SPEAR : Weapon::BOW;
        u.weapon = weapon;
        auto armor = std::make_shared<Armor>();
        armor->armorPower = armorPower;
        armor->defence = def;
        u.armor = armor;
        u.sprite = ally ? "emoji:🧔" : "emoji:🧟";
        return u;
    }
    // With list false the unit is created on its cell but left out of unitsList. A null from
    // CreateUnit is returned as it is and never enters the list.
    UnitObject* Spawn(const Unit& rec, int cell, bool list = true) {
        UnitObject* u = core->CreateUnit(rec, cell);
        if (list && u) core->unitsList.push_back(u);
        return u;
    }
    // Cells are numbered row by row, eight to a row: Cell(7, 9) is 9 * 8 + 7 = 79.
    static int Cell(int x, int y) { return y * 8 + x; }
    static engine::Vec2 Centre(engine::Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

    // Read while the scene is being built, so a derived fixture sets it before it calls this
    // SetUp.
    bool withPlacer = false;
    UnitsManager* units = nullptr;
    SkillBehaviour* skills = nullptr;
    CoreBattleManager* core = nullptr;
    CharPlacer* placer = nullptr;
    BattleView* battleView = nullptr;
    PlacerView* placerView = nullptr;
    RecordingBattleManager* manager = nullptr;
};
