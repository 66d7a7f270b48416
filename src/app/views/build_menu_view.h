#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/widgets.h"

class BuildMenu;

// The build menu's dialog: what BuildMenu holds about the open building's next level,
// and its commands on the buttons. Opens on the modal stack while the menu is shown.
class BuildMenuView : public engine::Behaviour {
public:
    static BuildMenuView* Instance();

    engine::Panel* root = nullptr;  // the dialog while it is open
    engine::Text* nameText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* discription = nullptr;
    engine::Image* buildImage = nullptr;
    engine::Image* hillImage = nullptr;
    engine::Text* nextLvlText = nullptr;
    engine::Text* bonusText = nullptr;
    engine::Widget* detailsRoot = nullptr;  // time and price, hidden when capped
    engine::Text* timeText = nullptr;
    engine::Widget* resReqRoot = nullptr;
    std::vector<engine::Panel*> resReqObjs;
    engine::Text* lvlReqObj = nullptr;
    engine::Button* buildBt = nullptr;
    engine::Button* instantBuildBt = nullptr;
    engine::Text* coinCount = nullptr;
    engine::Widget* buttonsRoot = nullptr;  // build and instant, hidden when capped
    engine::Text* coinsHint = nullptr;      // where coins come from, while they fall short
    std::string nextLvlKey = "next_lvl";

    void Update() override;

private:
    void Open(BuildMenu& menu);
    void Show(const BuildMenu& menu);     // the texts of a newly opened building
    void Refresh(const BuildMenu& menu);  // what follows the colony's stock
    unsigned shownRevision_ = 0;
};
