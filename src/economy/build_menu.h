#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/widgets.h"

class BuildingsLogic;
class BuildingsManager;
struct Building;

// The menu of one building: price, time, bonus and requirement of its next level,
// with the build and instant-build buttons.
class BuildMenu : public engine::Behaviour {
public:
    static BuildMenu* Instance();

    engine::Panel* root = nullptr;  // the whole menu (a dialog)
    engine::Text* nameText = nullptr;
    engine::Text* timeText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* discription = nullptr;
    engine::Text* coinCount = nullptr;
    engine::Text* bonusText = nullptr;
    engine::Text* nextLvlText = nullptr;
    engine::Image* buildImage = nullptr;
    std::string nullSprite;
    engine::Button* buildBt = nullptr;
    engine::Button* instantBuildBt = nullptr;
    engine::Image* hillImage = nullptr;
    engine::Widget* resReqRoot = nullptr;
    std::vector<engine::Panel*> resReqObjs;
    engine::Widget* propertyRoot = nullptr;
    std::vector<engine::Widget*> propObjs;
    engine::Text* lvlReqObj = nullptr;
    engine::Widget* detailsRoot = nullptr;  // time and price rows, hidden with the notice
    std::string buildTag;  // the building index as text, as the buttons carry it
    int shownBuilding = -1;
    std::string nextLvlKey = "next_lvl";

    void Start() override;
    nlohmann::ordered_json Dump() const override;

    void CreateBuildMenu(Building& building);
    void OnCloseClick();
    // The text of the next level's bonus of `building`.
    static std::string BonusTextFor(const Building& building);

private:
    engine::Routine PriceWatcher(int index);
    engine::Routine LocalizeNextLvl();
    void Clear();
};

// Opens the menu when a building or an empty plot is touched.
class BuildMenuControl : public engine::Behaviour {
public:
    static BuildMenuControl* Instance();

    BuildMenu* buildMenu = nullptr;
    engine::Widget* BuildMenuObj = nullptr;
    std::array<engine::Button*, 6> buildsObj{};
    std::array<engine::Button*, 6> buildsBts{};
    engine::Image* hillImage = nullptr;
    BuildingsLogic* buildLogic = nullptr;
    BuildingsManager* buildsData = nullptr;

    void OpenBuildMenu(int ind);
};
