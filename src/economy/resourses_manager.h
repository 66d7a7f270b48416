#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/colony_economy.h"
#include "platform/behaviour.h"

namespace engine {
class Random;
}

// The colony's eleven counters: materials 0..5, four further counters 6..9 and
// essence 10. Production accrues points; 3600 points make one unit.
class ResoursesManager : public engine::Behaviour, public IColonyResourses {
public:
    static ResoursesManager* Instance();

    std::array<int, 11> resoursesCount{};
    int& ResourseCount(int ind) override { return resoursesCount[static_cast<size_t>(ind)]; }
    std::vector<std::string> resourseSprites;  // 0..10 the counters, 11 health
    std::array<int, 6> resPower{};

    void Awake() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // {material index, count} worth about `power`.
    std::array<int, 2> GenerateResourseByPower(float power);
    // The same, drawn from `rand` (a camp's own generator) instead of the rules' stream.
    std::array<int, 2> GenerateResourseByPower(float power, engine::Random& rand);
    std::string GetResourseSprite(int ind) const;
};
