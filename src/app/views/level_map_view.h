#pragma once
#include <vector>

#include "events/level_scene_logic.h"

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The level map: the map behind, the row of camps (dragged with a finger), the chosen camp's
// waves with their enemy pictures, its reward, essence and the damage a defeat costs, the
// attack button and the way back. Reads LevelSceneLogic and calls its commands.
class LevelMapView : public engine::Behaviour {
public:
    static constexpr float kRowHeight = 230;
    static constexpr float kButtonSide = 130, kBigButtonSide = 170;
    static constexpr float kEnemySide = 92;
    static constexpr float kTapSlack = 18;  // a finger that moves less than this taps

    engine::Panel* mapBg = nullptr;
    engine::Widget* mapPicture = nullptr;
    engine::Panel* row = nullptr;
    engine::Widget* buttonsRoot = nullptr;
    engine::Panel* firstBt = nullptr;
    engine::DragHandle* drag = nullptr;
    engine::Text* levelText = nullptr;
    engine::Widget* enemiesRoot = nullptr;
    engine::Image* rewardImg = nullptr;
    engine::Text* rewardCount = nullptr;
    engine::Panel* essenceRoot = nullptr;
    engine::Text* essenceText = nullptr;
    engine::Text* damageText = nullptr;
    engine::Text* heatlhText = nullptr;
    engine::Text* resAtDefeatText = nullptr;
    engine::Button* attackBt = nullptr;
    engine::Button* backBt = nullptr;
    engine::Panel* loadScreen = nullptr;  // set by the screen's builder

    void Awake() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

private:
    engine::Panel* LevelButton(engine::Widget& parent, int index, bool big);
    void RebuildButtons(LevelSceneLogic& logic);
    void PlaceButtons(LevelSceneLogic& logic);
    void ShowLevel(LevelSceneLogic& logic);
    void OpenProblem(LevelSceneLogic& logic);
    void ShowMap(LevelSceneLogic& logic);
    unsigned shownRow_ = 0, shownRevision_ = 0;
    float placedX_ = 1e9f;
    int shownMap_ = -1;
    float shownCameraY_ = 1e9f;
    engine::Vec2 pressAt_;
    float dragMoved_ = 0;
    std::vector<engine::Panel*> buttons_;
    std::vector<LevelSceneLogic::LevelButton> shownButtons_;
    bool shownFirstWon_ = false;
    engine::Panel* problem_ = nullptr;
    engine::Text* enemiesTitle_ = nullptr;
    engine::Text* rewardLabel_ = nullptr;
    engine::Text* healthLabel_ = nullptr;
};
