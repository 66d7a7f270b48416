#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "items/item.h"
#include "items/item_catalogue.h"
#include "platform/signal.h"

// The tools catalogue: one shared copy for the whole run. Its income bonus follows
// the colony's tool-income factor.
class ToolItemsManager : public ItemCatalogue::Catalogue<ToolItemsManager, Tool> {
public:
    ToolItemsManager() : Catalogue("data/items_tools.json", kCosts) {}
    static ToolItemsManager* Instance();

    std::vector<ToolPtr> tools;  // special entries, then every kind's levels 0, 1, 2
    std::vector<ToolPtr> saws, picaxes, hammers;
    float incomeFactor = 1;  // the colony's tool-income factor as RecalculateToolsIncome last read it

    void Start() override;

    void SetToolPower();
    // Takes the colony's tool-income factor for IncomeBonus (1 without a bonus manager).
    void RecalculateToolsIncome();
    // The extra a tool yields with the factor read last: incomeFactor x count - count, halves to even.
    int IncomeBonus(const Tool& tool) const { return tool.toolIncome.BonusAt(incomeFactor); }

    ToolPtr FindToolById(int id) const { return Find(id); }
    std::vector<ToolPtr> GetAllTools() const;
    std::vector<ToolPtr> GetAllSaws() const { return saws; }
    std::vector<ToolPtr> GetAllPicaxes() const { return picaxes; }
    std::vector<ToolPtr> GetAllHammers() const { return hammers; }

    static Tool ReadTool(const nlohmann::json& entry);

private:
    friend Catalogue;
    static constexpr ItemCatalogue::CostConstants kCosts{{10, 60, 120, 240}, 15, 60};
    std::vector<ToolPtr>& All() { return tools; }
    const std::vector<ToolPtr>& All() const { return tools; }
    std::vector<Kind> Kinds() { return {{"saws", &saws, 1000}, {"picaxes", &picaxes, 1010}, {"hammers", &hammers, 1020}}; }
    static Tool ReadEntry(const nlohmann::json& entry) { return ReadTool(entry); }
    void SetKindStats(Tool& copy, size_t kind, int u, int t) const;
    // Its start-up step: the income factor, the tools' power, the names.
    void StartSteps();
    engine::Connection startupStep_;
};
