#pragma once
#include <string>

#include "platform/behaviour.h"

// The battle screen's fixed labels in the player's language, set once the texts are read.
class BattleLocalization : public engine::Behaviour {
public:
    static BattleLocalization* Instance();

    std::string victory, victory_text, defeat, defeat_text, back, x2_exp, try_again, no_damage_for_ad, to_battle,
        loading;
    bool ready = false;

    void Translate();
    nlohmann::ordered_json Dump() const override;
};
