#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/date_time.h"
#include "platform/widgets.h"

class BuildingsManager;
class GameManager;
class ResoursesManager;
class IEconomyBonusSource;
class Works;
class LocalizationManager;
struct Building;

// The advert progress button on a building under construction: one dot per
// advert needed; when every dot is green the upgrade finishes.
class CreateAdBtController : public engine::Behaviour {
public:
    std::vector<engine::Image*> dots;
    int points = 0;
    std::string greenDot = "emoji:🟢";
    std::string greyDot = "emoji:⚪";
    std::string id;
    engine::Button* button = nullptr;

    void Update() override;
    nlohmann::ordered_json Dump() const override;
};

// Construction: starting, finishing at once, cancelling, progress over game time,
// catch-up after an absence, advert progress and the colony view of every building.
class BuildingsLogic : public engine::Behaviour {
public:
    // The progress panel of one building: title, time, slider and cancel button.
    struct BuildProcessCanvas {
        engine::Panel* panel = nullptr;
        engine::Text* title = nullptr;
        engine::Text* timeText = nullptr;
        engine::Slider* slider = nullptr;
        engine::Button* cancelBt = nullptr;
    };

    static BuildingsLogic* Instance();

    std::array<engine::Widget*, 6> buildingObjs{};  // the finished building
    std::array<engine::Image*, 6> buildingPictures{};
    std::array<engine::Text*, 6> buildingLvlTexts{};
    std::array<engine::Widget*, 6> buildObjs{};     // the construction site
    std::array<engine::Widget*, 6> plotBts{};       // the empty plot of a level-0 building
    std::vector<CreateAdBtController*> adBts;
    std::array<BuildProcessCanvas, 6> buildProcessCanvases{};
    std::array<engine::Widget*, 6> upgradeImages{};
    // Dots on the three kinds of advert button: short, medium and long upgrades.
    std::array<int, 3> adBtDots{2, 3, 4};
    Works* works = nullptr;
    bool pause = false;
    IEconomyBonusSource* skillsAndBonusManager = nullptr;
    BuildingsManager* buildingsManager = nullptr;
    GameManager* gameManager = nullptr;
    ResoursesManager* resoursesManager = nullptr;
    LocalizationManager* locManager = nullptr;
    bool ready = false;
    engine::DateTime pauseTime = engine::DateTime::MinValue();

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    nlohmann::ordered_json Dump() const override;

    void OnBuildClick(int buildInd);
    void OnInstantBuildClick(int buildInd);
    void OnBuildCancelClick(int buildInd);
    void OnAdCompleted(const std::string& id);
    void OnAdContruct(int buildInd);
    void StartFromLoadedData(float timePassed);
    // Coins for finishing the next level at once.
    static int InstantPrice(int lvl) { return 2 * lvl + 2; }
    // 0, 1 or 2: the advert button kind for an upgrade of `tableTime` seconds.
    static int AdButtonKind(int tableTime);
    bool CanPay(const Building& b) const;

private:
    engine::Routine StartRoutineBody();
    engine::Routine UpgradeMarks();
    void OnBuild(int ind);
    void StartProcessView(int ind);
    void OnBuildEnd(int ind);
    void RemoveAdButtons(int ind);
    void Progress();
    void View();
};
