/*
 * Reads tool records from JSON, gives saws, picaxes and hammers their kind's figures, and sets up
 * the tools in two stages. Start runs SetStats at once and leaves StartSteps connected to the
 * colony's Tools step, where the income factor is taken and power is set. IncomeBonus works from
 * the stored factor, so a changed colony bonus counts only once RecalculateToolsIncome has run
 * again.
 */
#include "items/tool_items_manager.h"
#include "items/json_read.h"

#include "core/colony_startup.h"
#include "platform/engine.h"

ToolItemsManager* ToolItemsManager::Instance() { return engine::Instance<ToolItemsManager>(); }

Tool ToolItemsManager::ReadTool(const nlohmann::json& e) {
    Tool t;
    ItemCatalogue::ReadItemFields(e, t);
    if (auto it = e.find("toolIncome"); it != e.end() && it->is_object()) {
        int res = JsonGet(*it, "resType", static_cast<int>(Constants::HEALTH));
        // The number is cast to the enum, so anything outside 0..HEALTH falls back to HEALTH
        // instead of becoming an invalid value.
        t.toolIncome.resType = res >= 0 && res <= Constants::HEALTH ? static_cast<Constants::ResourseType>(res)
                                                                    : Constants::HEALTH;
        t.toolIncome.count = JsonGet(*it, "count", 0);
        std::string type = JsonGet(*it, "type", std::string("IDLE"));
        t.toolIncome.type = type == "TAP" ? ToolIncome::TAP : type == "ACTIVE" ? ToolIncome::ACTIVE : ToolIncome::IDLE;
    }
    return t;
}

void ToolItemsManager::Start() {
    if (duplicate_ || built_) return;
    SetStats();
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Tools, [this] { StartSteps(); });
}

void ToolItemsManager::StartSteps() {
    RecalculateToolsIncome();
    engine::E().DontDestroyOnLoad(this);
    SetToolPower();
    StartRoutine(SetNames());
}

void ToolItemsManager::SetKindStats(Tool& tool, size_t kind, int u, int t) const {
    // Indexed by `kind`, so the order has to stay that of Kinds(): saws, picaxes, hammers.
    static const Tool::ToolType types[] = {Tool::SAW, Tool::PICAXES, Tool::HAMMERS};
    tool.toolType = types[kind];
    tool.toolIncome.resType = static_cast<Constants::ResourseType>(t);
    switch (tool.toolType) {
        case Tool::SAW:
            tool.toolIncome.type = ToolIncome::ACTIVE;
            // Levels u = 0, 1, 2 give 200, 400 and 600.
            tool.toolIncome.count = 200 * (u + 1);
            break;
        case Tool::PICAXES:
            tool.toolIncome.type = ToolIncome::IDLE;
            tool.toolIncome.count = 5 * (u + 1);
            break;
        case Tool::HAMMERS:
            tool.toolIncome.type = ToolIncome::TAP;
            tool.toolIncome.count = 5 * (u + 1);
            break;
    }
}

void ToolItemsManager::SetToolPower() {
    for (auto& t : tools) Editable(t).power = 2 * t->tier;
}

// A factor of 1 makes IncomeBonus come out as 0.
void ToolItemsManager::RecalculateToolsIncome() { incomeFactor = bonusLogic ? bonusLogic->BonusToolsIncome() : 1.0f; }

std::vector<ToolPtr> ToolItemsManager::GetAllTools() const {
    std::vector<ToolPtr> out;
    for (auto& t : tools)
        if (t->itemCode < 1100) out.push_back(t);
    return out;
}
