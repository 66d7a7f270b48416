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
#include "ui/ui_kit.h"

using engine::Color;

BuildMenu* BuildMenu::Instance() { return engine::Instance<BuildMenu>(); }
BuildMenuControl* BuildMenuControl::Instance() { return engine::Instance<BuildMenuControl>(); }

void BuildMenu::Start() { StartRoutine(LocalizeNextLvl()); }

engine::Routine BuildMenu::LocalizeNextLvl() {
    while (!LocalizationManager::instance || !LocalizationManager::instance->isReady)
        co_await engine::WaitForSecondsRealtime(1.2);
    if (nextLvlText) nextLvlText->text = Loc(nextLvlKey);
}

void BuildMenu::Clear() {
    for (engine::Text* t : {nameText, timeText, levelText, discription, coinCount, bonusText})
        if (t) t->text.clear();
    if (lvlReqObj) lvlReqObj->text.clear();
    if (buildImage) buildImage->sprite = nullSprite;
    if (buildBt) buildBt->onClick.RemoveAllListeners();
    if (instantBuildBt) instantBuildBt->onClick.RemoveAllListeners();
    if (resReqRoot) resReqRoot->ClearChildren();
    resReqObjs.clear();
    if (propertyRoot) propertyRoot->ClearChildren();
    propObjs.clear();
}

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
                int mineIdx = std::clamp(level + 1, 0, static_cast<int>(BuildingsManager::mineBonus.size()) - 1);
                int work = BuildingsManager::mineBonus[mineIdx];
                Works* works = Works::Instance();
                if (works && work >= 0 && work < static_cast<int>(works->works.size()))
                    text += " " + works->works[work].workName + " x2";
            }
            break;
        case BuildingsManager::TRAINING_GROUND:
            if (even && level <= 4) text += " " + std::to_string(BuildingsManager::tgBonus[std::min(next, 3)]) + "%";
            break;
        default: break;
    }
    return text;
}

void BuildMenu::CreateBuildMenu(Building& b) {
    StopAllRoutines();  // the price watcher of the last building shown
    Clear();
    if (nextLvlText && LocalizationManager::instance && LocalizationManager::instance->isReady)
        nextLvlText->text = Loc(nextLvlKey);
    int index = static_cast<int>(b.type);
    shownBuilding = index;
    auto* gm = GameManager::Instance();
    auto* res = ResoursesManager::Instance();
    if (hillImage) hillImage->visible = b.type == BuildingsManager::MINE;
    if (nameText) nameText->text = b.name;
    if (levelText) levelText->text = Loc("lvl") + ". " + std::to_string(b.lvl);
    if (coinCount) coinCount->text = std::to_string(BuildingsLogic::InstantPrice(b.lvl));
    if (discription) discription->text = b.discription;
    if (buildImage) buildImage->sprite = b.SpriteForLvl();
    buildTag = std::to_string(index);
    if (detailsRoot) detailsRoot->visible = b.lvl != b.maxLvl;
    if (b.lvl == b.maxLvl) {
        if (lvlReqObj) {
            lvlReqObj->visible = true;
            if (b.lvl >= 10) {
                lvlReqObj->text = Loc("max_lvl");
            } else {
                int colonyLvl = gm ? gm->colonyLvl : 0;
                // The first requirement above the colony level, from the next level on
                // (a new game's caps may run ahead of the colony level).
                int need = 0;
                for (int j = std::clamp(b.lvl, 0, 9); j < 10; ++j)
                    if (b.buildLvlReq[j] > colonyLvl) {
                        need = b.buildLvlReq[j];
                        break;
                    }
                lvlReqObj->text = Loc("requiresLevel") + " " + std::to_string(need);
            }
        }
    } else {
        if (lvlReqObj) lvlReqObj->visible = false;
        int lvl = std::clamp(b.lvl, 0, 9);
        if (timeText) timeText->text = MiscFunc::TimeToString(b.buildTime[lvl] - b.bonusTime);
        float y = 0;
        for (int m = 0; m < 6; ++m) {
            int price = b.cost[lvl][m];
            if (price == 0 || !resReqRoot) continue;
            engine::Panel* line = UiKit::MakePanel(*resReqRoot, "res" + std::to_string(m), 0, y, resReqRoot->size.x,
                                                   50, UiKit::Palette::panelDark, 14);
            UiKit::MakeImage(*line, "icon", res ? res->GetResourseSprite(m) : "", 8, 4, 42, 42);
            UiKit::MakeText(*line, "count", "x" + std::to_string(price), 60, 2, resReqRoot->size.x - 70, 46, 36,
                            UiKit::Palette::text, engine::Text::Align::Left);
            resReqObjs.push_back(line);
            y += 55;
        }
    }
    if (bonusText) bonusText->text = b.type == BuildingsManager::WAREHOUSE ? "" : BonusTextFor(b);
    if (buildBt) buildBt->onClick.AddListener([index] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
        if (auto* logic = BuildingsLogic::Instance()) logic->OnBuildClick(index);
        if (auto* menu = BuildMenu::Instance()) menu->OnCloseClick();
    });
    if (instantBuildBt) instantBuildBt->onClick.AddListener([index] {
        if (auto* sound = SoundFactory::Instance()) sound->InvokeCoinSound();
        if (auto* logic = BuildingsLogic::Instance()) logic->OnInstantBuildClick(index);
        if (auto* menu = BuildMenu::Instance()) menu->OnCloseClick();
    });
    StartRoutine(PriceWatcher(index));
}

engine::Routine BuildMenu::PriceWatcher(int index) {
    while (true) {
        auto* bm = BuildingsManager::Instance();
        auto* res = ResoursesManager::Instance();
        auto* gm = GameManager::Instance();
        if (bm && res && index >= 0 && index < static_cast<int>(bm->buildings.size())) {
            const Building& b = bm->buildings[index];
            int coins = gm ? gm->coinCount : 0;
            int coinPrice = BuildingsLogic::InstantPrice(b.lvl);
            if (coinCount) coinCount->color = coins < coinPrice ? Color{0.8f, 0.5f, 0.5f, 1} : Color{0.5f, 0.8f, 0.5f, 1};
            if (!root || root->visible) {
                bool enough = !resReqObjs.empty() && b.lvl != b.maxLvl && !b.inBuild;
                if (!resReqObjs.empty() && b.lvl != b.maxLvl) {
                    int lvl = std::clamp(b.lvl, 0, 9);
                    size_t line = 0;
                    for (int m = 0; m < 6 && line < resReqObjs.size(); ++m) {
                        int price = b.cost[lvl][m];
                        if (price == 0) continue;
                        bool short_ = res->resoursesCount[m] < price;
                        if (short_) enough = false;
                        if (auto* t = resReqObjs[line]->FindAs<engine::Text>("count")) {
                            t->color = short_ ? Color{0.8f, 0.35f, 0.35f, 1} : Color{0.88f, 0.88f, 0.88f, 1};
                            t->text = "x" + std::to_string(price) + "  (" + std::to_string(res->resoursesCount[m]) + ")";
                        }
                        ++line;
                    }
                }
                if (buildBt) buildBt->interactable = enough;
                if (instantBuildBt) instantBuildBt->interactable = enough && coins >= coinPrice;
            }
        }
        co_await engine::WaitForSecondsRealtime(0.1);
    }
}

void BuildMenu::OnCloseClick() {
    if (root) root->visible = false;
    shownBuilding = -1;
}

nlohmann::ordered_json BuildMenu::Dump() const {
    return {{"shown", root ? root->visible : false},
            {"buildTag", buildTag},
            {"nameText", nameText ? nameText->text : ""},
            {"timeText", timeText ? timeText->text : ""},
            {"coinCount", coinCount ? coinCount->text : ""},
            {"bonusText", bonusText ? bonusText->text : ""},
            {"lvlReq", lvlReqObj && lvlReqObj->visible ? lvlReqObj->text : ""},
            {"buildBt", buildBt && buildBt->interactable},
            {"instantBuildBt", instantBuildBt && instantBuildBt->interactable}};
}

void BuildMenuControl::OpenBuildMenu(int ind) {
    auto* bm = BuildingsManager::Instance();
    BuildMenu* menu = buildMenu ? buildMenu : BuildMenu::Instance();
    if (!bm || !menu || ind < 0 || ind >= static_cast<int>(bm->buildings.size())) return;
    Building& b = bm->buildings[ind];
    if (b.inBuild) return;
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    if (BuildMenuObj) BuildMenuObj->visible = true;
    if (menu->root) menu->root->visible = true;
    menu->CreateBuildMenu(b);
}
