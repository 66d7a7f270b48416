#pragma once
#include <array>
#include <string>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The colony: six plots in a grid that fills the room between the top bar and the tabs
// (a tall screen gets taller plots, not bands), each showing its building, its empty
// plot or its construction site with progress, advert button and cancel, and the mark
// of an upgrade that can start. BuildingsLogic holds the rules; a tap on a plot opens
// its build menu.
class ColonyView : public engine::Behaviour {
public:
    static ColonyView* Instance();

    // The room the colony's parts take (the colony view, the works tab): under the top bar and
    // the resource bar, over the tabs, at the theme's sizes.
    static engine::Insets Room();

    // The progress panel of one building: title, time, progress bar, advert and cancel buttons.
    struct BuildProcessCanvas {
        engine::Panel* panel = nullptr;
        engine::Text* title = nullptr;
        engine::Text* timeText = nullptr;
        engine::Image* bar = nullptr;  // the fill of the progress bar
        engine::Button* cancelBt = nullptr;
        engine::Widget* adRoot = nullptr;  // holds the advert button while an upgrade runs
        engine::Button* adBt = nullptr;
    };

    engine::Widget* root = nullptr;    // "colony": the ground and the boost strip beside it
    engine::Panel* ground = nullptr;
    std::array<engine::Widget*, 6> buildingObjs{};  // the finished building
    std::array<engine::Image*, 6> buildingPictures{};
    std::array<engine::Text*, 6> buildingLvlTexts{};
    std::array<engine::Widget*, 6> buildObjs{};     // the construction site
    std::array<engine::Widget*, 6> plotBts{};       // the empty plot of a level-0 building
    std::array<engine::Text*, 6> plotHints{};        // "Build", or what the plot waits for
    std::array<BuildProcessCanvas, 6> buildProcessCanvases{};
    std::array<engine::Widget*, 6> upgradeImages{};
    std::string siteSprite = "emoji:🏗️";
    std::string plotSprite = "emoji:🚧";

    void Awake() override;
    void Update() override;

private:
    void BuildPlot(int i);
    void ShowAdButton(int i);
    std::array<bool, 6> wasBuilding_{};
    std::array<int, 6> lastLvl_{};
};
