/*
 * Loads the material powers and a new game's starting counters from the content, and turns a
 * requested power into a random material and count. Awake writes the starting counters into
 * ColonyModel, which stays their only home. Rewards need Awake to have run: while the powers are
 * zero, each draw is skipped and the fallback is returned.
 */
#include "economy/resourses_manager.h"

#include <algorithm>
#include <cmath>

#include "economy/content.h"
#include "platform/engine.h"
#include "ui/pictures.h"

ResoursesManager* ResoursesManager::Instance() { return engine::Instance<ResoursesManager>(); }

void ResoursesManager::Awake() {
    nlohmann::json data = ReadContent("economy.json");
    auto power = ContentValue<std::vector<int>>(data, "resPower", {});
    // Entries the content leaves out become 10, 20 and so on up to 60.
    for (size_t i = 0; i < resPower.size(); ++i) resPower[i] = i < power.size() ? power[i] : 10 * int(i + 1);
    resourseSprites.assign(pictures::kResourses.begin(), pictures::kResourses.end());
    auto start = ContentValue<std::vector<int>>(data, "newGameResources", {});
    ColonyModel::Amounts counts{};
    for (size_t i = 0; i < counts.size(); ++i) counts[i] = i < start.size() ? start[i] : 0;
    ColonyModel::Instance().ResetResourses(counts);
}

std::array<int, 2> ResoursesManager::GenerateResourseByPower(float power) {
    return GenerateResourseByPower(power, engine::E().Rand());
}

std::array<int, 2> ResoursesManager::GenerateResourseByPower(float power, engine::Random& rand) {
    // A power of 20 gives p = 60 and top = 2, so materials 0 to 2 can be drawn. The cap of 5 is
    // the last index of resPower.
    float p = std::max(power, 8.0f) * 3;
    int top = std::min(5, static_cast<int>(std::nearbyint(p / 30)));
    // resPower[0] is at most 48 in the content, so kind 0 always yields; the guard
    // keeps a broken content file from hanging the game.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        int kind = rand.Range(0, top + 1);
        if (resPower[kind] <= 0) continue;
        int count = static_cast<int>(std::nearbyint(p / resPower[kind]));
        if (count != 0) return {kind, count};
    }
    return {0, std::max(1, static_cast<int>(std::nearbyint(p / 48)))};
}

std::string ResoursesManager::GetResourseSprite(int ind) const {
    if (ind < 0 || ind >= static_cast<int>(resourseSprites.size())) return "";
    return resourseSprites[ind];
}

nlohmann::ordered_json ResoursesManager::Dump() const {
    return {{"resoursesCount", resoursesCount}, {"resPower", resPower}};
}
