/*
 * Prepares what the menu of one building shows and passes its commands on to BuildingsLogic.
 * BuildMenuControl checks the touched index and calls CreateBuildMenu, which fills the fields that
 * stay fixed while the menu is open and ends with Refresh. Update repeats Refresh while the menu
 * is shown, so held amounts and button states follow the colony. Both build commands refresh once
 * more, hand over the building index and then close the menu. The static helpers work out bonus,
 * requirement and lock texts from a building record.
 */
#include "economy/build_menu.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/misc_func.h"
#include "economy/buildings_logic.h"
#include "economy/buildings_manager.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

BuildMenu* BuildMenu::Instance() { return engine::Instance<BuildMenu>(); }
BuildMenuControl* BuildMenuControl::Instance() { return engine::Instance<BuildMenuControl>(); }

// Bonuses alternate between two properties by level parity: an even level takes propNames[1], an
// odd one propNames[0]. `next` numbers the step within a property, so levels 0 and 1 both give 1,
// and levels 2 and 3 both give 2.
std::string BuildMenu::BonusTextFor(const Building& b) {
    int level = b.lvl;
    std::string text = Loc(b.propNames[(level + 1) % 2]);
    bool even = level % 2 == 0;
    int next = std::clamp((level + 2) / 2, 0, 6);
    switch (b.type) {
        case BuildingsManager::HIDEOUT:
            text += " +" + std::to_string(even ? BuildingsManager::hideoutColonyHealthBonus[next]
                                               : BuildingsManager::hideoutCharHealthBonus[next]);
            break;
        case BuildingsManager::WORKSHOP:
            if (even) text += " " + std::to_string(BuildingsManager::workshopBonus[next]) + "%";
            break;
        case BuildingsManager::WALL:
            if (even) text += " +" + std::to_string(BuildingsManager::wallHealthBonus[next]);
            else text += " +" + std::to_string(3 * BuildingsManager::GetTowerDamagePart((level + 2) / 2));
            break;
        case BuildingsManager::MINE:
            if (even) {
                // The mine table is indexed by the level being built, so level 2 reads entry 3; an
                // entry that matches no work in the list adds nothing to the text.
                int mineIdx = std::clamp(level + 1, 0, static_cast<int>(BuildingsManager::mineBonus.size()) - 1);
                int work = BuildingsManager::mineBonus[mineIdx];
                Works* works = Works::Instance();
                if (works && work >= 0 && work < static_cast<int>(works->works.size()))
                    text += " " + works->works[work].workName + " x2";
            }
            break;
        case BuildingsManager::TRAINING_GROUND:
            // Levels 0, 2 and 4 read entries 1, 2 and 3; above that the property name stands
            // alone.
            if (even && level <= 4) text += " " + std::to_string(BuildingsManager::tgBonus[std::min(next, 3)]) + "%";
            break;
        default: break;
    }
    return text;
}

// With requirements 1, 1, 3, 5 and so on, a building at level 2 under colony level 2 starts at
// index 2 and gets 3.
int BuildMenu::NeededColonyLvl(const Building& b, int colonyLvl) {
    // From the next level on: a new game's caps may run ahead of the colony level.
    for (int j = std::clamp(b.Lvl(), 0, 10); j < 10; ++j)
        if (b.buildLvlReq[j] > colonyLvl) return b.buildLvlReq[j];
    return 0;
}

// With ten entries in expForLvl, a requirement of 10 counts as reachable and 11 does not.
bool BuildMenu::NeverReached(int colonyLvl) { return colonyLvl > static_cast<int>(Constants::expForLvl.size()); }

std::string BuildMenu::LockText(const Building& b, int colonyLvl) {
    if (b.lvl < b.maxLvl || b.lvl >= 10) return "";
    int need = NeededColonyLvl(b, colonyLvl);
    if (need == 0) return "";
    if (NeverReached(need)) return Loc("plot_never");
    return Loc("plot_colony_lvl") + " " + std::to_string(need);
}

void BuildMenu::CreateBuildMenu(Building& b) {
    auto* gm = GameManager::Instance();
    int index = static_cast<int>(b.type);
    shownBuilding = index;
    buildTag = std::to_string(index);
    shown = true;
    ++revision;
    name = b.name;
    level = Loc("lvl") + ". " + std::to_string(b.lvl);
    discription = b.discription;
    sprite = b.SpriteForLvl();
    hill = b.type == BuildingsManager::MINE;
    instantPrice = BuildingsLogic::InstantPrice(b.lvl);
    maxed = b.lvl == b.maxLvl;
    requirement.clear();
    time.clear();
    costs.clear();
    never = false;
    if (maxed) {
        int need = NeededColonyLvl(b, gm ? gm->colonyLvl : 0);
        never = b.lvl < 10 && NeverReached(need);
        if (b.lvl >= 10) requirement = Loc("max_lvl");
        else if (never) requirement = Loc("build_never");
        else requirement = Loc("requiresLevel") + " " + std::to_string(need);
    } else {
        int lvl = std::clamp(b.Lvl(), 0, 9);
        time = MiscFunc::TimeToString(b.buildTime[lvl] - b.bonusTime);
        // The held amount starts at 0 in each line; Refresh below fills in the real one.
        for (int m = 0; m < 6; ++m)
            if (b.cost[lvl][m] != 0) costs.push_back({m, b.cost[lvl][m], 0});
    }
    bonus = b.type == BuildingsManager::WAREHOUSE ? "" : BonusTextFor(b);
    // Refresh reads costs, maxed and instantPrice, so it must come after they are set.
    Refresh();
}

// What the colony holds changes under an open menu: the price lines and the buttons follow.
void BuildMenu::Refresh() {
    auto* bm = BuildingsManager::Instance();
    auto* res = ResoursesManager::Instance();
    auto* gm = GameManager::Instance();
    if (!bm || shownBuilding < 0 || shownBuilding >= static_cast<int>(bm->buildings.size())) {
        canBuild = canInstantBuild = coinsEnough = false;
        return;
    }
    const Building& b = bm->buildings[shownBuilding];
    coinsEnough = (gm ? gm->coinCount : 0) >= instantPrice;
    // Only the game's group pays coins here, once.
    coinsHint = coinsEnough ? "" : Loc(gm && gm->vkReward ? "coins_none" : "coins_from_group");
    // An empty price list counts as not buildable, which together with `maxed` keeps the buttons
    // off when there is no next level.
    bool enough = !costs.empty() && !maxed && !b.inBuild && res;
    for (Cost& c : costs) {
        c.have = res ? res->resoursesCount[c.resourse] : 0;
        if (c.Short()) enough = false;
    }
    canBuild = enough;
    // Coins replace the waiting time, not the materials, so the instant button needs both.
    canInstantBuild = enough && coinsEnough;
}

void BuildMenu::Update() {
    if (shown) Refresh();
}

void BuildMenu::OnBuildClick() {
    // Stock may have changed since the last frame, so the click is judged on fresh values.
    Refresh();
    if (!shown || !canBuild) return;
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    if (auto* logic = BuildingsLogic::Instance()) logic->OnBuildClick(shownBuilding);
    // Closing resets shownBuilding to -1, so it has to follow the call that passes the index on.
    OnCloseClick();
}

void BuildMenu::OnInstantBuildClick() {
    Refresh();
    if (!shown || !canInstantBuild) return;
    if (auto* sound = SoundFactory::Instance()) sound->InvokeCoinSound();
    if (auto* logic = BuildingsLogic::Instance()) logic->OnInstantBuildClick(shownBuilding);
    OnCloseClick();
}

void BuildMenu::OnCloseClick() {
    shown = false;
    shownBuilding = -1;
}

nlohmann::ordered_json BuildMenu::Dump() const {
    // Closing leaves the text fields filled, so `shown` decides here whether they are reported or
    // left blank.
    return {{"shown", shown},
            {"buildTag", buildTag},
            {"nameText", shown ? name : ""},
            {"timeText", shown ? time : ""},
            {"coinCount", shown ? std::to_string(instantPrice) : ""},
            {"bonusText", shown ? bonus : ""},
            {"lvlReq", shown && maxed ? requirement : ""},
            {"coinsHint", shown && !maxed ? coinsHint : ""},
            {"buildBt", shown && canBuild},
            {"instantBuildBt", shown && canInstantBuild}};
}

void BuildMenuControl::OpenBuildMenu(int ind) {
    auto* bm = BuildingsManager::Instance();
    BuildMenu* menu = buildMenu ? buildMenu : BuildMenu::Instance();
    if (!bm || !menu || ind < 0 || ind >= static_cast<int>(bm->buildings.size())) return;
    Building& b = bm->buildings[ind];
    if (b.inBuild) return;
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    menu->CreateBuildMenu(b);
}
