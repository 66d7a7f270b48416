/*
 * Keeps the stock of chests and opens those of kind 0 in two steps. Opening draws a prize from the
 * colony's present rates and level and puts it on show; taking it lowers the stock and pays that
 * same prize. One flag for the chest panel and one for the opening scene decide which calls are
 * accepted. The changed signal is emitted after the fields are set, so listeners read a finished
 * state.
 */
#include "quests/chest_manager.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "core/counter.h"
#include "economy/works.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/localization_manager.h"
#include "ui/pictures.h"
#include "ui/sound_factory.h"

ChestManager* ChestManager::Instance() { return engine::Instance<ChestManager>(); }

namespace {

void Click() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}

// To the nearest whole number, halves to even.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// Sets up a picture and a name key for each kind, "chest0" to "chest2", with no rewards listed.
// The counts in chestsCount are left alone.
void ChestManager::Awake() {
    chests.clear();
    for (int k = 0; k < kKinds; ++k) chests.push_back({{}, pictures::Chest(k), "chest" + std::to_string(k)});
}

bool ChestManager::AddChest(int kind, int count) {
    // chestsCount is public and may hold fewer entries than there are kinds; the missing ones
    // become 0 so that the index below is valid.
    if (chestsCount.size() < static_cast<size_t>(kKinds)) chestsCount.resize(kKinds, 0);
    if (kind < 0 || kind >= static_cast<int>(chestsCount.size()) || count < 0) {
        engine::Log::Error("ChestManager: no chest kind " + std::to_string(kind) + " to add " + std::to_string(count) +
                           " of");
        return false;
    }
    Counter::Add(chestsCount[static_cast<size_t>(kind)], count);
    changed.Emit();
    return true;
}

// Built on OpenRequirement, so the button and OnChestOpenClick follow the same rule.
bool ChestManager::CanOpen() const { return OpenRequirement().empty(); }

std::string ChestManager::OpenRequirement() const {
    if (chestsCount.empty() || chestsCount[0] <= 0) return Loc("chest_none");
    if (openChestCanvasShown) return Loc("chest_take_first");
    return "";
}

void ChestManager::OnChestBtClick() {
    if (chestCanvasShown || openChestCanvasShown) return;
    chestCanvasShown = true;
    changed.Emit();
}

// Closes the chest panel only; the opening scene ends through GetReward.
void ChestManager::CloseMenu() {
    if (!chestCanvasShown) return;
    chestCanvasShown = false;
    changed.Emit();
}

ColonyResult ChestManager::OnChestOpenClick() {
    if (std::string why = OpenRequirement(); !why.empty()) return ColonyResult::No(why);
    Click();
    Prize prize = Draw(engine::E().Rand(), ColonyNow());
    // Kept in fields because GetReward pays what was shown, not a new draw.
    _rewardType = prize.type;
    _res = prize.res;
    _count = prize.count;
    chestCanvasShown = false;
    openChestCanvasShown = true;
    ++openRevision;
    // The chest stays in the stock (and in any save made now) until its prize is taken.
    if (auto* sound = SoundFactory::Instance()) sound->InvokeQuestCompleteSound();
    changed.Emit();
    return ColonyResult::Done();
}

ColonyResult ChestManager::GetReward() {
    if (!openChestCanvasShown) return ColonyResult::No("no chest is being opened");
    if (chestsCount.empty() || chestsCount[0] <= 0) {
        // Nothing took it meanwhile; if something did, nothing is paid for a chest not there.
        openChestCanvasShown = false;
        changed.Emit();
        return ColonyResult::No(Loc("chest_none"));
    }
    Click();
    // The flag and the stock change before the payment, so a second call made during it would be
    // refused instead of paying again.
    openChestCanvasShown = false;
    chestsCount[0] -= 1;
    Pay(Shown());
    changed.Emit();
    return ColonyResult::Done();
}

void ChestManager::Pay(const Prize& prize) {
    ColonyModel& model = ColonyModel::Instance();
    ColonyResult paid;
    switch (prize.type) {
        case RewardType::RESOURSES: paid = model.Grant(prize.res, prize.count); break;
        case RewardType::ESSENCE: paid = model.Grant(kEssence, prize.count); break;
        case RewardType::EXP: paid = model.GrantExp(prize.count); break;
    }
    if (!paid) engine::Log::Error("ChestManager: the prize was not paid: " + paid.reason);
}

// With v uniform from 0 to 1, materials come up 80% of the time, essence 10% and experience 10%.
// The branches make three, one and two draws in turn, so adding or reordering a call shifts the
// later results of a seeded generator.
ChestManager::Prize ChestManager::Draw(engine::Random& rand, const Colony& colony) {
    Prize prize;
    float v = rand.Value();
    if (v < 0.8f) {
        prize.type = RewardType::RESOURSES;
        // Holds the index within the produced materials, however many works are available.
        int m = std::clamp(colony.lastWork, 0, ColonyModel::kProduced - 1);
        prize.res = rand.Range(0, m + 1);
        auto r = static_cast<size_t>(prize.res);
        float u = rand.Range(0.1f, 0.2f);
        long long base = colony.active[r] / 10 + colony.work[r] / 10 + 3LL * colony.tap[r];
        // With active 1000, work 500 and tap 20 the base is 100 + 50 + 60 = 210; u of 0.15 makes
        // 31.5, rounded to 32. With all rates at 0 the prize is 0.
        prize.count = RoundEven(static_cast<double>(u) * static_cast<double>(base));
    } else if (v < 0.9f) {
        prize.type = RewardType::ESSENCE;
        prize.count = 1;
    } else {
        prize.type = RewardType::EXP;
        // A level outside the table uses its nearest end; the table must not be empty. An entry of
        // 1000 with u of 0.07 gives 70.
        int lvl = std::clamp(colony.lvl, 0, static_cast<int>(Constants::expForLvl.size()) - 1);
        float u = rand.Range(0.05f, 0.1f);
        prize.count = RoundEven(static_cast<double>(u) * Constants::expForLvl[static_cast<size_t>(lvl)]);
    }
    prize.count = std::max(0, prize.count);
    return prize;
}

ChestManager::Colony ChestManager::ColonyNow() {
    Colony c;
    if (auto* works = Works::Instance()) {
        int last = 0;
        // Stops at the first unavailable work: with 1 and 2 available, 3 not and 4 available, last
        // is 2. Work 0 is not checked.
        for (size_t i = 1; i < works->works.size() && works->works[i].isAvailable; ++i) last = static_cast<int>(i);
        c.lastWork = last;
    }
    const ColonyModel& model = ColonyModel::Instance();
    c.active = model.Rate(ColonyModel::Income::Active);
    c.work = model.Rate(ColonyModel::Income::Work);
    c.tap = model.Rate(ColonyModel::Income::Tap);
    c.lvl = model.Lvl();
    return c;
}

std::string ChestManager::PrizeSprite(const Prize& prize) {
    switch (prize.type) {
        case RewardType::ESSENCE: return pictures::kEssence;
        case RewardType::EXP: return pictures::kExp;
        default: return pictures::Resourse(prize.res);
    }
}

nlohmann::ordered_json ChestManager::Dump() const {
    // Indexed by the numeric value of RewardType, so the order must follow the enum.
    static const char* kTypes[] = {"RESOURSES", "ESSENCE", "EXP"};
    nlohmann::ordered_json j = {{"chestsCount", chestsCount},
                                {"chestCanvasShown", chestCanvasShown},
                                {"openChestCanvasShown", openChestCanvasShown},
                                {"canOpen", CanOpen()}};
    if (openChestCanvasShown)
        j["prize"] = {{"type", kTypes[static_cast<int>(_rewardType)]}, {"res", _res}, {"count", _count}};
    return j;
}
