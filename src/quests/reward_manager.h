#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "ui/pictures.h"

class IReward;

// Shows what was paid: the reward panel with its title and one picture and number per
// thing given (resources, coins, items, experience, essence, chests). Everything stays on
// show until the player closes the panel. The panel itself is a view reading these fields.
class RewardManager : public engine::Behaviour {
public:
    static RewardManager* Instance();

    static constexpr int kColonyExpPicture = 3;  // charSprites entry of the colony's experience
    static constexpr int kEssence = 10;          // the essence counter's resource picture

    // One picture and number on the panel.
    struct RewardObject {
        enum class Kind { RESOURSE, EXP, ITEM, CHEST, COIN } kind = Kind::RESOURSE;
        std::string sprite;
        std::string text;
        int count = 0;  // what was paid (0 for an item)
    };

    bool panelShown = false;
    std::string title;
    std::vector<RewardObject> rewardObjs;
    unsigned revision = 0;  // counts the panels shown: the view opens a new one when it changes
    std::vector<std::string> charSprites{"emoji:🧑", "emoji:🧑", "emoji:🧑", pictures::kExp};
    std::string coinSprite = pictures::kCoin;

    void Awake() override;
    nlohmann::ordered_json Dump() const override;

    void ConstructReward(const IReward& reward, const std::string& rewardTitle);
    // Opens the panel under `rewardTitle` for what is paid outside a reward (a battle's
    // experience, essence and chest). An open panel of the same title takes them too; one of
    // another title waits for the player to close the open one.
    void Open(const std::string& rewardTitle);
    void SetResourseRewardObject(int resInd, int count);
    void SetCoinRewardObject(int count);
    void SetExpRewardObject(int charInd, int expCount);
    void SetItemRewardObject(int itemId);
    void SetChestRewardObject(int chestInd, int count);
    // The player closed the panel: it goes at once, and a panel waiting behind it is shown.
    void Hide();
    size_t WaitingPanels() const { return waiting_.size(); }

private:
    struct Panel {
        std::string title;
        std::vector<RewardObject> objects;
    };
    std::vector<RewardObject>& Target();
    void AddObject(RewardObject obj);
    std::deque<Panel> waiting_;
};
