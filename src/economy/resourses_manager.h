#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/colony_economy.h"
#include "core/colony_model.h"
#include "platform/behaviour.h"

namespace engine {
class Random;
}

// The colony's eleven counters: materials 0..5, four further counters 6..9 and
// essence 10. Production accrues points; 3600 points make one unit.
class ResoursesManager : public engine::Behaviour, public IColonyResourses {
public:
    static ResoursesManager* Instance();

    // The counters live in ColonyModel; this reads them under the saved name.
    const std::array<int, 11>& resoursesCount = ColonyModel::Instance().Resourses();
    int ResourseCount(int ind) const override { return ColonyModel::Instance().Resourse(ind); }
    std::vector<std::string> resourseSprites;  // 0..10 the counters, 11 health
    std::array<int, 6> resPower{};

    void Awake() override;
    nlohmann::ordered_json Dump() const override;

    // {material index, count} worth about `power`.
    std::array<int, 2> GenerateResourseByPower(float power);
    // The same, drawn from `rand` (a camp's own generator) instead of the rules' stream.
    std::array<int, 2> GenerateResourseByPower(float power, engine::Random& rand);
    std::string GetResourseSprite(int ind) const;
};
