#include "items/item_catalogue.h"

#include <map>

#include "items/json_read.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/safe_json.h"
#include "ui/localization_manager.h"

namespace ItemCatalogue {

void ApplyCommon(Item& item, int base, int u, int t, const CostConstants& k, float craftSpeedMp) {
    int mult = 1;
    for (int i = 0; i < u; ++i) mult *= 3;
    item.itemCode = base + 100 * u + t;
    item.tier = t;
    item.cost.assign(6, 0);
    for (int back = 0; back < 4; ++back) {
        int idx = t - back;
        if (idx >= 0 && idx < 6) item.cost[idx] = k.c[back] * mult;
    }
    double t4 = static_cast<double>(t) * t * t * t;
    item.craftTime = static_cast<int>((t4 + k.a0 + static_cast<double>(k.a1) * t) / craftSpeedMp);
    if (u == 1) item.name += "*";
    if (u == 2) item.name += "**";
}

namespace {
std::map<std::string, std::string>& Problems() {
    static std::map<std::string, std::string> problems;
    return problems;
}
}  // namespace

nlohmann::json ReadData(const std::string& assetPath) {
    nlohmann::json data = nlohmann::json::object();
    if (!engine::Engine::Exists()) return data;
    Problems().erase(assetPath);
    auto text = engine::E().Files().ReadAsset(assetPath);
    if (!text) {
        Problems()[assetPath] = "cannot read " + assetPath;
        engine::Log::Error("Items: cannot read " + assetPath);
        return data;
    }
    std::string error;
    if (!engine::ParseJsonLimited(*text, data, error) || !data.is_object()) {
        Problems()[assetPath] = assetPath + " is broken: " + (error.empty() ? "not a JSON object" : error);
        engine::Log::Error("Items: " + Problems()[assetPath]);
        return nlohmann::json::object();
    }
    return data;
}

std::string ReadProblem(const std::string& assetPath) {
    auto it = Problems().find(assetPath);
    return it == Problems().end() ? "" : it->second;
}

void ReadItemFields(const nlohmann::json& e, Item& item) {
    item.name = JsonGet(e, "name", std::string());
    item.sprite = JsonGet(e, "sprite", std::string());
    item.power = JsonGet(e, "power", 0);
    item.itemCode = JsonGet(e, "itemCode", 0);
    item.tier = JsonGet(e, "tier", 0);
    item.craftTime = JsonGet(e, "craftTime", 0);
    item.coinPrice = JsonGet(e, "coinPrice", 0);
}

std::string LocalizedName(const std::string& name) {
    auto lookup = [](const std::string& key) {
        return LocalizationManager::instance ? LocalizationManager::instance->GetLocalizedValue(key)
                                             : LocalizationManager::missingTextString;
    };
    const std::string& missing = LocalizationManager::missingTextString;
    std::string result = name;
    if (!result.empty() && result.back() == '*') {
        std::string stem = result.substr(0, result.size() - 1);
        std::string stars = "*";
        if (!stem.empty() && stem.back() == '*') {
            stem.pop_back();
            stars = "**";
        }
        std::string text = lookup(stem);
        result = (text == missing ? stem : text) + stars;
    }
    std::string whole = lookup(result);
    if (whole != missing) result = whole;
    return result;
}

engine::Routine LocalizeNames(std::vector<std::shared_ptr<Item>> items) {
    // The names follow on the frame the texts are read, or after 1.2 s without them.
    const double until = engine::E().Time().time + 1.2;
    while ((!LocalizationManager::instance || !LocalizationManager::instance->isReady) && engine::E().Time().time < until)
        co_await engine::NextFrame();
    for (auto& item : items) item->name = LocalizedName(item->name);
}

template <typename T>
void LimitEntries(std::vector<std::shared_ptr<T>>& list, const char* kind) {
    if (list.size() > static_cast<size_t>(kMaxBaseEntries)) {
        engine::Log::Error(std::string("Items: the kind ") + kind + " has more than six entries; the rest is left out");
        list.resize(kMaxBaseEntries);
    }
}
template void LimitEntries(std::vector<std::shared_ptr<Weapon>>&, const char*);
template void LimitEntries(std::vector<std::shared_ptr<Armor>>&, const char*);
template void LimitEntries(std::vector<std::shared_ptr<Tool>>&, const char*);

void RefreshCraftTime(Item& item, float bonusCraftSpeed, float healthInfluence, int craftBoost) {
    float product = bonusCraftSpeed * static_cast<float>(item.craftTime) * healthInfluence *
                    static_cast<float>(craftBoost + 100) / 100.0f;
    item.bonusCraftTime = item.craftTime - static_cast<int>(product);
}

}  // namespace ItemCatalogue
