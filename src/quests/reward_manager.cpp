/*
 * Collects paid rewards into panels of pictures with figures, one panel on show and the others
 * queued behind it. ConstructReward opens or finds the panel for the title and turns the reward
 * into objects, which AddObject puts on the newest panel, merging equal ones. Hide closes the
 * current panel and brings up the next in the queue. revision moves when a panel comes up, not
 * when an object is added to it.
 */
#include "quests/reward_manager.h"

#include "core/counter.h"
#include "economy/resourses_manager.h"
#include "items/main_inventory_manager.h"
#include "platform/engine.h"
#include "quests/reward.h"

RewardManager* RewardManager::Instance() { return engine::Instance<RewardManager>(); }

void RewardManager::Awake() {}

void RewardManager::Open(const std::string& rewardTitle) {
    if (!panelShown) {
        panelShown = true;
        title = rewardTitle;
        rewardObjs.clear();
        ++revision;
        return;
    }
    // Paid together under one title: one panel. Another title is another panel, in its turn.
    const std::string& last = waiting_.empty() ? title : waiting_.back().title;
    // Only the newest panel's title is compared, which keeps the order of payment. With A on show,
    // a second A joins it, B queues a panel, and a further A queues a third one behind B.
    if (last != rewardTitle) waiting_.push_back({rewardTitle, {}});
}

void RewardManager::ConstructReward(const IReward& reward, const std::string& rewardTitle) {
    // Must come before the objects are added, since Target picks the newest panel. A reward with
    // nothing to show, such as counts of zero, still opens its panel.
    Open(rewardTitle);
    // The casts below trust GetRewardType, which returns the reward's type field, so that field
    // has to keep the value its class gives it.
    switch (reward.GetRewardType()) {
        case Quest::RewardType::EXP_REWARD:
            // What the colony got: the count raised by the experience boost.
            SetExpRewardObject(kColonyExpPicture, static_cast<const ExpReward&>(reward).BoostedCount());
            break;
        case Quest::RewardType::ITEM_REWARD:
            SetItemRewardObject(static_cast<const ItemReward&>(reward).itemId);
            break;
        case Quest::RewardType::RESOURSE_REWARD: {
            const auto& counts = static_cast<const ResourseReward&>(reward).resCounts;
            if (counts)
                for (size_t i = 0; i < counts->size(); ++i) {
                    // Counts of zero get no picture: 20, 0, 0, 5 shows resource 0 with 20 and the
                    // coins with 5.
                    if ((*counts)[i] == 0) continue;
                    // The last entry is the coins.
                    if (i + 1 == counts->size()) SetCoinRewardObject((*counts)[i]);
                    else SetResourseRewardObject(static_cast<int>(i), (*counts)[i]);
                }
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
    AddObject({RewardObject::Kind::RESOURSE, ResourseSprite(resInd), "", count});
}

void RewardManager::SetCoinRewardObject(int count) { AddObject({RewardObject::Kind::COIN, coinSprite, "", count}); }

// An index outside charSprites gives an object without a picture, and its experience is still
// shown.
void RewardManager::SetExpRewardObject(int charInd, int expCount) {
    std::string sprite = charInd >= 0 && static_cast<size_t>(charInd) < charSprites.size()
                             ? charSprites[static_cast<size_t>(charInd)]
                             : "";
    AddObject({RewardObject::Kind::EXP, sprite, "", expCount});
}

// Items carry a count of 0 because they show no figure. An unknown code gives an object without a
// picture.
void RewardManager::SetItemRewardObject(int itemId) {
    auto item = MainInventoryManager::GetItemById(itemId);
    AddObject({RewardObject::Kind::ITEM, item ? item->sprite : "", "", 0});
}

void RewardManager::SetChestRewardObject(int chestInd, int count) {
    AddObject({RewardObject::Kind::CHEST, pictures::Chest(chestInd), "", count});
}

namespace {
// The number under a picture: experience and essence say their unit, the rest are counts.
std::string Figure(const RewardManager::RewardObject& o) {
    if (o.kind == RewardManager::RewardObject::Kind::ITEM) return "";
    if (o.kind == RewardManager::RewardObject::Kind::EXP) return pictures::ExpFigure(o.count);
    // Essence arrives as an ordinary resource, so it is told apart by its picture.
    if (o.sprite == pictures::kEssence) return pictures::EssenceFigure(o.count);
    return std::to_string(o.count);
}
}  // namespace

// The newest panel: the last one waiting, or the one on show when none waits.
std::vector<RewardManager::RewardObject>& RewardManager::Target() {
    return waiting_.empty() ? rewardObjs : waiting_.back().objects;
}

void RewardManager::AddObject(RewardObject obj) {
    // An object set directly, without ConstructReward, opens a panel under the last title, which
    // Hide leaves in place when the queue is empty.
    if (!panelShown) Open(title);
    std::vector<RewardObject>& objects = Target();
    // Two payments of one thing read as their sum (a camp's experience reward and the fight's).
    if (obj.kind != RewardObject::Kind::ITEM)
        for (RewardObject& o : objects)
            if (o.kind == obj.kind && o.sprite == obj.sprite) {
                Counter::Add(o.count, obj.count);
                o.text = Figure(o);
                return;
            }
    obj.text = Figure(obj);
    objects.push_back(std::move(obj));
}

void RewardManager::Hide() {
    rewardObjs.clear();
    if (waiting_.empty()) {
        panelShown = false;
        return;
    }
    // Title and objects are moved out before pop_front destroys the entry that holds them. The
    // panel stays open in between, and the new revision marks the change of content.
    title = std::move(waiting_.front().title);
    rewardObjs = std::move(waiting_.front().objects);
    waiting_.pop_front();
    ++revision;
}

nlohmann::ordered_json RewardManager::Dump() const {
    auto objs = nlohmann::ordered_json::array();
    for (const auto& o : rewardObjs) objs.push_back({{"kind", static_cast<int>(o.kind)}, {"sprite", o.sprite}, {"text", o.text}});
    // Panels still waiting are given as a number, without their contents.
    return {{"panelShown", panelShown}, {"title", title}, {"rewardObjs", objs}, {"waitingPanels", waiting_.size()}};
}
