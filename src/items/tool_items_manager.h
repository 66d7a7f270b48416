#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "items/item.h"
#include "items/item_bonus_source.h"
#include "platform/behaviour.h"

// The tools catalogue: one shared copy for the whole run. Its income bonus follows
// the colony's tool-income factor.
class ToolItemsManager : public engine::Behaviour {
public:
    static ToolItemsManager* Instance();

    std::vector<ToolPtr> tools;  // special entries, then every kind's levels 0, 1, 2
    std::vector<ToolPtr> saws, picaxes, hammers;
    IItemBonusSource* bonusLogic = nullptr;
    float craftSpeedMp = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    void LoadData(const nlohmann::json& data);
    void SetStats();
    void SetToolPower();
    engine::Routine SetNames();
    // bonus = bonusToolsIncome x count - count, rounded half to even, for every tool.
    void RecalculateToolsIncome();

    ToolPtr FindToolById(int id) const;
    std::vector<ToolPtr> GetAllTools() const;
    std::vector<ToolPtr> GetAllSaws() const { return saws; }
    std::vector<ToolPtr> GetAllPicaxes() const { return picaxes; }
    std::vector<ToolPtr> GetAllHammers() const { return hammers; }

    static Tool ReadTool(const nlohmann::json& entry);
    bool IsBuilt() const { return built_; }

private:
    engine::Routine StartRoutineSteps();
    bool built_ = false;
    bool duplicate_ = false;
};
