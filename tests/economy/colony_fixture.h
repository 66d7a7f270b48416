#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/construct_ad.h"
#include "app/colony_managers.h"
#include "app/screens.h"
#include "characters/skills_and_bonus_manager.h"
#include "core/game_manager.h"
#include "economy/boost_manager.h"
#include "economy/build_menu.h"
#include "economy/buildings_logic.h"
#include "economy/buildings_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "economy/works_taps.h"
#include "items/character_inventory.h"
#include "platform/engine_fixture.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

// The colony's managers without the screen's widgets ("Rules"), and the real colony
// screen ("MainScene"), on the virtual clock.
class ColonyTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterMainScene(*engine);
        engine->RegisterScene("Rules", [](engine::Scene& s) {
            using namespace ColonyManagers;
            Add(s, kColony | kProduction | kBoosts | kConstruction | kAds);
        });
    }

    // Loads a screen; `beforeStart` runs once its objects exist and before they start
    // (where the save's delivery would write into them). The next frame starts them: the
    // colony's start-up has run by its end. A screen with a loading cover is then played
    // until the cover has faded (a look, not the rules: half a second or so).
    void Open(const std::string& name, const std::function<void()>& beforeStart = {}) {
        engine->LoadScene(name);
        Frame();
        if (beforeStart) beforeStart();
        Frame();
        WaitForCover(name);
    }
    void WaitForCover(const std::string& screen) {
        engine::Widget* cover = engine->FindWidget(screen + "/loadCover");
        if (!cover) return;
        for (int frame = 0; cover->visible && frame < 600; ++frame) Frame();
        Frame();  // what waited for the cover opens
    }
    // The app goes to the background for `seconds` of wall-clock time and comes back.
    void Away(double seconds) {
        engine->SetPaused(true);
        Frame();
        dynamic_cast<engine::VirtualWallClock&>(engine->Clock()).Advance(seconds);
        engine->SetPaused(false);
        Frame();
    }

    GameManager* Gm() { return GameManager::Instance(); }
    ResoursesManager* Res() { return ResoursesManager::Instance(); }
    BuildingsManager* Bm() { return BuildingsManager::Instance(); }
    BuildingsLogic* Logic() { return BuildingsLogic::Instance(); }
    SkillsAndBonusManager* Bonus() { return SkillsAndBonusManager::Instance(); }
    BoostManager* Boosts() { return BoostManager::Instance(); }
    WorksGUIController* WorksGui() { return WorksGUIController::Instance(); }
    Building& B(int type) { return Bm()->buildings[type]; }

    // A tool worn by character `c` in slot `slot`.
    ToolPtr Wear(int c, int slot, Constants::ResourseType res, int count, ToolIncome::IncomeType type,
                 const std::string& sprite = "emoji:🪓") {
        auto tool = std::make_shared<Tool>();
        tool->sprite = sprite;
        tool->toolIncome.resType = res;
        tool->toolIncome.count = count;
        tool->toolIncome.type = type;
        Bonus()->inventories[c]->Wear(slot, ToolPtr(tool));
        return tool;
    }
    void SetMaterials(std::initializer_list<int> counts) {
        int i = 0;
        for (int v : counts) ColonyModel::Instance().SetResourse(i++, v);
    }
};
