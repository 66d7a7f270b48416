#include "items/tool_items_manager.h"
#include "items/json_read.h"

#include <cmath>

#include "core/colony_state.h"
#include "items/item_catalogue.h"
#include "platform/engine.h"

namespace {
const ItemCatalogue::CostConstants kCosts{{10, 60, 120, 240}, 15, 60};
}

ToolItemsManager* ToolItemsManager::Instance() { return engine::Instance<ToolItemsManager>(); }

Tool ToolItemsManager::ReadTool(const nlohmann::json& e) {
    Tool t;
    ItemCatalogue::ReadItemFields(e, t);
    if (auto it = e.find("toolIncome"); it != e.end() && it->is_object()) {
        int res = JsonGet(*it, "resType", static_cast<int>(Constants::HEALTH));
        t.toolIncome.resType = res >= 0 && res <= Constants::HEALTH ? static_cast<Constants::ResourseType>(res)
                                                                    : Constants::HEALTH;
        t.toolIncome.count = JsonGet(*it, "count", 0);
        std::string type = JsonGet(*it, "type", std::string("IDLE"));
        t.toolIncome.type = type == "TAP" ? ToolIncome::TAP : type == "ACTIVE" ? ToolIncome::ACTIVE : ToolIncome::IDLE;
    }
    return t;
}

void ToolItemsManager::LoadData(const nlohmann::json& data) {
    tools.clear();
    craftSpeedMp = JsonGet(data, "craftSpeedMp", 1.0f);
    if (!(craftSpeedMp > 0)) craftSpeedMp = 1;
    if (auto it = data.find("special"); it != data.end() && it->is_array())
        for (auto& e : *it)
            if (e.is_object()) tools.push_back(std::make_shared<Tool>(ReadTool(e)));
    auto readKind = [&](const char* key, std::vector<ToolPtr>& list) {
        list.clear();
        if (auto it = data.find(key); it != data.end() && it->is_array())
            for (auto& e : *it)
                if (e.is_object()) list.push_back(std::make_shared<Tool>(ReadTool(e)));
        ItemCatalogue::LimitEntries(list, key);
    };
    readKind("saws", saws);
    readKind("picaxes", picaxes);
    readKind("hammers", hammers);
    built_ = false;
}

void ToolItemsManager::Awake() {
    for (auto* other : engine::E().FindObjectsOfType<ToolItemsManager>())
        if (other != this) {
            duplicate_ = true;
            Destroy();
            return;
        }
    LoadData(ItemCatalogue::ReadData("data/items_tools.json"));
}

void ToolItemsManager::Start() {
    if (duplicate_ || built_) return;
    StartRoutine(StartRoutineSteps());
}

engine::Routine ToolItemsManager::StartRoutineSteps() {
    SetStats();
    while (!GameStateReady()) co_await engine::WaitForFixedUpdate();
    co_await engine::WaitForFixedUpdate();
    RecalculateToolsIncome();
    engine::E().DontDestroyOnLoad(this);
    SetToolPower();
    StartRoutine(SetNames());
}

void ToolItemsManager::SetStats() {
    struct Kind {
        std::vector<ToolPtr>* list;
        int base;
        Tool::ToolType type;
    };
    const Kind kinds[] = {{&saws, 1000, Tool::SAW}, {&picaxes, 1010, Tool::PICAXES}, {&hammers, 1020, Tool::HAMMERS}};
    for (const Kind& kind : kinds) {
        for (int u = 0; u < ItemCatalogue::kUpgradeLevels; ++u) {
            std::vector<ToolPtr> copies;
            for (size_t t = 0; t < kind.list->size(); ++t) {
                auto tool = std::make_shared<Tool>(*(*kind.list)[t]);
                int ti = static_cast<int>(t);
                ItemCatalogue::ApplyCommon(*tool, kind.base, u, ti, kCosts, craftSpeedMp);
                tool->toolType = kind.type;
                tool->toolIncome.resType = static_cast<Constants::ResourseType>(ti);
                switch (kind.type) {
                    case Tool::SAW:
                        tool->toolIncome.type = ToolIncome::ACTIVE;
                        tool->toolIncome.count = 200 * (u + 1);
                        break;
                    case Tool::PICAXES:
                        tool->toolIncome.type = ToolIncome::IDLE;
                        tool->toolIncome.count = 5 * (u + 1);
                        break;
                    case Tool::HAMMERS:
                        tool->toolIncome.type = ToolIncome::TAP;
                        tool->toolIncome.count = 5 * (u + 1);
                        break;
                }
                copies.push_back(tool);
            }
            for (auto& tool : copies) tools.push_back(tool);
            if (u == 0) *kind.list = copies;
        }
    }
    built_ = true;
}

void ToolItemsManager::SetToolPower() {
    for (auto& t : tools) t->power = 2 * t->tier;
}

engine::Routine ToolItemsManager::SetNames() {
    std::vector<ItemPtr> items(tools.begin(), tools.end());
    co_await ItemCatalogue::LocalizeNames(std::move(items));
}

void ToolItemsManager::RecalculateToolsIncome() {
    float factor = bonusLogic ? bonusLogic->BonusToolsIncome() : 1.0f;
    for (auto& t : tools) {
        float extra = factor * static_cast<float>(t->toolIncome.count) - static_cast<float>(t->toolIncome.count);
        t->toolIncome.bonus = static_cast<int>(std::nearbyint(extra));  // halves to even
    }
}

void ToolItemsManager::Update() {
    if (!bonusLogic) return;
    float speed = bonusLogic->BonusCraftSpeed();
    float health = bonusLogic->HealthInfluence();
    int boost = bonusLogic->CraftBoost();
    for (auto& t : tools) ItemCatalogue::RefreshCraftTime(*t, speed, health, boost);
}

ToolPtr ToolItemsManager::FindToolById(int id) const {
    for (auto& t : tools)
        if (t->itemCode == id) return t;
    return nullptr;
}

std::vector<ToolPtr> ToolItemsManager::GetAllTools() const {
    std::vector<ToolPtr> out;
    for (auto& t : tools)
        if (t->itemCode < 1100) out.push_back(t);
    return out;
}

nlohmann::ordered_json ToolItemsManager::Dump() const {
    nlohmann::ordered_json j;
    j["count"] = tools.size();
    j["craftSpeedMp"] = craftSpeedMp;
    auto codes = nlohmann::ordered_json::array();
    for (auto& t : tools) codes.push_back(t->itemCode);
    j["itemCodes"] = codes;
    return j;
}
