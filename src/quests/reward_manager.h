#pragma once
#include <string>
#include <vector>

#include "platform/behaviour.h"

class IReward;

// Shows what a reward gave: the reward panel with its title and one picture and number per
// thing given; the pictures go after 2 s. The panel itself is a view reading these fields.
class RewardManager : public engine::Behaviour {
public:
    static RewardManager* Instance();

    static constexpr double kObjectsLifetime = 2.0;
    static constexpr int kColonyExpPicture = 3;  // charSprites entry of the colony's experience

    // One picture and number on the panel.
    struct RewardObject {
        enum class Kind { RESOURSE, EXP, ITEM, CHEST } kind = Kind::RESOURSE;
        std::string sprite;
        std::string text;
    };

    bool panelShown = false;
    bool go = false;  // the panel's animation flag
    std::string title;
    std::vector<RewardObject> rewardObjs;
    std::vector<std::string> charSprites{"emoji:🧑", "emoji:🧑", "emoji:🧑", "emoji:⭐"};

    nlohmann::ordered_json Dump() const override;

    void ConstructReward(const IReward& reward, const std::string& rewardTitle);
    void SetResourseRewardObject(int resInd, int count);
    void SetExpRewardObject(int charInd, int expCount);
    void SetItemRewardObject(int itemId);
    void SetChestRewardObject(int chestInd, int count);
    void Hide();

private:
    void AddObject(RewardObject obj);
    engine::Routine ClearObjects();
};
