#include "quests/reward_manager.h"

#include "economy/resourses_manager.h"
#include "items/main_inventory_manager.h"
#include "platform/engine.h"
#include "quests/reward.h"

RewardManager* RewardManager::Instance() { return engine::Instance<RewardManager>(); }

void RewardManager::ConstructReward(const IReward& reward, const std::string& rewardTitle) {
    panelShown = true;
    title = rewardTitle;
    go = true;
    switch (reward.GetRewardType()) {
        case Quest::RewardType::EXP_REWARD:
            SetExpRewardObject(kColonyExpPicture, static_cast<const ExpReward&>(reward).expCount);
            break;
        case Quest::RewardType::ITEM_REWARD:
            SetItemRewardObject(static_cast<const ItemReward&>(reward).itemId);
            break;
        case Quest::RewardType::RESOURSE_REWARD: {
            const auto& counts = static_cast<const ResourseReward&>(reward).resCounts;
            if (counts)
                for (size_t i = 0; i < counts->size(); ++i)
                    if ((*counts)[i] != 0) SetResourseRewardObject(static_cast<int>(i), (*counts)[i]);
            break;
        }
        case Quest::RewardType::CHEST_REWARD: {
            const auto& chest = static_cast<const ChestReward&>(reward);
            SetChestRewardObject(chest.chestInd, chest.chestCount);
            break;
        }
    }
}

namespace {
std::string ResourseSprite(int ind) {
    auto* res = ResoursesManager::Instance();
    return res ? res->GetResourseSprite(ind) : "";
}
}  // namespace

void RewardManager::SetResourseRewardObject(int resInd, int count) {
    AddObject({RewardObject::Kind::RESOURSE, ResourseSprite(resInd), std::to_string(count)});
}

void RewardManager::SetExpRewardObject(int charInd, int expCount) {
    std::string sprite = charInd >= 0 && static_cast<size_t>(charInd) < charSprites.size()
                             ? charSprites[static_cast<size_t>(charInd)]
                             : "";
    AddObject({RewardObject::Kind::EXP, sprite, "+" + std::to_string(expCount)});
}

void RewardManager::SetItemRewardObject(int itemId) {
    auto item = MainInventoryManager::GetItemById(itemId);
    AddObject({RewardObject::Kind::ITEM, item ? item->sprite : "", ""});
}

void RewardManager::SetChestRewardObject(int chestInd, int count) {
    static const char* const kChests[] = {"emoji:🎁", "emoji:🧰", "emoji:💎"};
    std::string sprite = chestInd >= 0 && chestInd < 3 ? kChests[chestInd] : kChests[0];
    AddObject({RewardObject::Kind::CHEST, sprite, std::to_string(count)});
}

void RewardManager::AddObject(RewardObject obj) {
    rewardObjs.push_back(std::move(obj));
    StartRoutine(ClearObjects());
}

engine::Routine RewardManager::ClearObjects() {
    co_await engine::WaitForSecondsRealtime(kObjectsLifetime);
    rewardObjs.clear();
}

void RewardManager::Hide() {
    panelShown = false;
    go = false;
    rewardObjs.clear();
}

nlohmann::ordered_json RewardManager::Dump() const {
    auto objs = nlohmann::ordered_json::array();
    for (const auto& o : rewardObjs) objs.push_back({{"kind", static_cast<int>(o.kind)}, {"sprite", o.sprite}, {"text", o.text}});
    return {{"panelShown", panelShown}, {"title", title}, {"rewardObjs", objs}};
}
