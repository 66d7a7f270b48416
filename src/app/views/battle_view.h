#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "app/views/unit_figure_view.h"
#include "platform/behaviour.h"
#include "platform/widgets.h"

class AutoBattleManager;
class CaveBattleManager;
class CoreBattleManager;
class SandboxBattleManager;

// The battle screen's frame: the top bar with the waves, the board with the grid (8 x 10,
// as wide as the canvas allows), the wall and unit figures, the enemies waiting for the
// wave, the effects and the notice of a fallen character. Also the coordinates of the grid
// on the canvas, which the other battle views draw with.
class BattleView : public engine::Behaviour {
public:
    static BattleView* Instance();

    SandboxBattleManager* manager = nullptr;
    engine::Text* title = nullptr;
    engine::Text* waveText = nullptr;
    engine::Text* enemiesText = nullptr;
    engine::Text* expText = nullptr;
    engine::Text* coinsText = nullptr;  // the cave coins, in the cave only
    engine::Panel* board = nullptr;
    engine::Widget* battleGround = nullptr;
    engine::Panel* fallenBanner = nullptr;
    engine::Text* fallenText = nullptr;
    engine::Panel* wavePassedObject = nullptr;
    engine::Text* wavePassedText = nullptr;

    // The canvas rectangle the grid is drawn in (cells are square), from the board's place.
    engine::Rect gridRect{44, 180, 992, 1240};
    engine::Vec2 WorldToCanvas(engine::Vec2 world) const;
    engine::Vec2 CanvasToWorld(engine::Vec2 canvas) const;
    float CellPx() const;
    // The cell index under a canvas point, or -1.
    int CellAt(engine::Vec2 canvas) const;

    void Start() override;
    void Update() override;

private:
    void Build();
    void PlaceGrid();
    void SyncCells();
    void SyncFigures();
    void SyncPreview();
    void SyncEffects();
    void SyncTexts();
    void SyncFallen();
    void SyncColonyTexts(CoreBattleManager& core, AutoBattleManager& m);
    void SyncCaveTexts(CoreBattleManager& core, CaveBattleManager& m);
    // The wave-passed banner: shown again whenever `plays` moves on, for a while.
    void SyncWavePassed(unsigned plays, const std::string& text, bool ended);
    engine::Widget* MakeLayer(const char* name);
    // Where a damage number stands: from the hit, moved off the numbers still showing.
    engine::Vec2 StaggerNumber(uint64_t id, engine::Vec2 base, engine::Vec2 size, float age) const;
    engine::Vec2 NumberPlace(engine::Vec2 base, engine::Vec2 shift, float age, engine::Vec2 size) const;

    engine::Widget* gridRoot_ = nullptr;
    engine::Widget* wallRoot_ = nullptr;
    engine::Widget* unitsRoot_ = nullptr;
    engine::Widget* previewRoot_ = nullptr;
    engine::Widget* effectsRoot_ = nullptr;
    std::map<uint64_t, UnitFigureView> figures_;
    std::map<uint64_t, engine::Widget*> effects_;
    std::map<uint64_t, engine::Vec2> numberShift_;  // each number's place off the hit
    std::string previewKey_;
    std::string textsKey_;
    float cellsPx_ = 0;
    size_t cellsCount_ = 0;
    int fallenSeen_ = 0;
    float fallenLeft_ = 0;
    bool ambience_ = false;
    unsigned wavePassedSeen_ = 0;
    float wavePassedLeft_ = 0;
};
