#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/colony_model.h"
#include "economy/colony_links.h"
#include "platform/behaviour.h"
#include "platform/random.h"
#include "platform/signal.h"
#include "quests/reward.h"

// The colony's stock of unopened chests and their opening. Level-ups, battles, chest rewards
// and the chest advert add to the stock; a chest of the first kind is opened here for one prize:
// materials scaled to the colony's production, one essence, or experience scaled to the level.
// The chest leaves the stock only when its prize is taken and paid, so a game closed on the
// opening scene still has it (and draws its prize afresh).
class ChestManager : public engine::Behaviour, public IColonyChests {
public:
    enum class RewardType { RESOURSES = 0, ESSENCE = 1, EXP = 2 };

    // One chest kind: the name is a localization key, the picture the one the rewards show.
    struct Chest {
        std::vector<RewardFromChest> rewards;
        std::string sprite;
        std::string name;
    };

    // A drawn prize: its kind, the material (RESOURSES) and the amount.
    struct Prize {
        RewardType type = RewardType::RESOURSES;
        int res = 0;
        int count = 0;
        bool operator==(const Prize&) const = default;
    };

    // What the draw reads of the colony.
    struct Colony {
        int lastWork = 0;                 // the last of the unbroken run of available works from work 0
        ColonyModel::Rates active{}, work{}, tap{};
        int lvl = 0;                      // the colony level (expForLvl's index)
    };

    static constexpr int kKinds = 3;
    static constexpr int kEssence = ColonyModel::kEssence;

    static ChestManager* Instance();

    std::vector<Chest> chests;
    std::vector<int> chestsCount = std::vector<int>(kKinds, 0);  // saved as chestCount; kind 0 is opened here
    int choosedChest = 0;

    // The panels as the view shows them.
    bool chestCanvasShown = false;      // the chest panel with the open button
    bool openChestCanvasShown = false;  // the opening scene with the prize card
    unsigned openRevision = 0;          // counts openings: the view restarts the chest and the card
    // The prize on the opening scene, drawn when the chest was opened and paid when it is taken.
    RewardType _rewardType = RewardType::RESOURSES;
    int _res = 0;
    int _count = 0;
    // The stock, a panel or the prize changed: the views follow.
    engine::Signal<> changed;

    void Awake() override;
    nlohmann::ordered_json Dump() const override;

    // One more chest (count more) of kind `kind`; another kind is refused with a logged line.
    bool AddChest(int kind, int count = 1) override;
    // The open button works while a chest of the first kind waits and none is being opened.
    bool CanOpen() const;
    // Why the open button does not work, or "".
    std::string OpenRequirement() const;

    void OnChestBtClick();
    void CloseMenu() override;
    // Opens one chest of the first kind: the opening scene shows its drawn prize.
    ColonyResult OnChestOpenClick();
    // Takes the prize on show: the chest leaves the stock and the prize is paid.
    ColonyResult GetReward();

    // The prize for a colony, with v, the material and u drawn from `rand` in that order.
    static Prize Draw(engine::Random& rand, const Colony& colony);
    // The colony as it stands now (absent managers read as nothing available, no rates).
    static Colony ColonyNow();
    // The picture of a prize: the material's, essence's or experience's.
    static std::string PrizeSprite(const Prize& prize);
    Prize Shown() const { return {_rewardType, _res, _count}; }

private:
    void Pay(const Prize& prize);
};
