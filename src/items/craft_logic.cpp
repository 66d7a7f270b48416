/*
 * Runs the crafting queue and the lists of the crafting screen. A click checks and pays for an
 * item and appends its code to itemCode; the front code is the one in work, with its record in
 * craftingItem and its remaining seconds in currentCraftTime. Advance counts that time down on the
 * colony's ticker, and OnCraftEnded stores the item and starts the next. StartFromLoadedData
 * replays the time spent away over the same queue. Code that removes the front must also reset the
 * head's state, as PopHeadAndStartNext does.
 */
#include "items/craft_logic.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/colony_prompts.h"
#include "core/colony_startup.h"
#include "core/top_message_manager.h"
#include "core/colony_state.h"
#include "core/counter.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "economy/buildings_manager.h"
#include "economy/resourses_manager.h"
#include "items/armor_item_manager.h"
#include "items/main_inventory_manager.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

namespace {
// A vector of shared_ptr to a derived type does not convert to one of the base by itself, so the
// pointers are copied one by one. The items themselves stay shared with the catalogue.
template <typename T>
std::vector<ItemPtr> Items(const std::vector<std::shared_ptr<T>>& list) {
    return std::vector<ItemPtr>(list.begin(), list.end());
}
}  // namespace

CraftLogic* CraftLogic::Instance() { return engine::Instance<CraftLogic>(); }

// Only connects. The ticker may already call in, but `started` holds Advance back until StartSteps
// has replayed the loaded queue.
void CraftLogic::Start() {
    craftingStage_ = ColonyTicker::Instance().Connect(ColonyTicker::Stage::Crafting, [this](float dt) {
        if (started) Advance(dt);
    });
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Crafting, [this] { StartSteps(); });
}

// `started` is set last, so no tick counts down a queue whose time away has not been taken off
// yet.
void CraftLogic::StartSteps() {
    auto* gm = GameManager::Instance();
    StartFromLoadedData(gm ? static_cast<float>(gm->timePassedTrue) : 0.f);
    OnFirstStateChanged(0);
    started = true;
}

// Uses the item's own craftTime when the effective time is zero or less.
float CraftLogic::Duration(const Item& item) {
    int effective = MainInventoryManager::CraftTime(item);
    return static_cast<float>(effective > 0 ? effective : item.craftTime);
}

// With a duration of 200 and 50 seconds left this gives 0.75. A duration of zero counts as done
// and avoids the division, and the clamp covers a remaining time below zero or above the duration.
float CraftLogic::Progress() const {
    if (!craftingItem) return 0;
    float d = Duration(*craftingItem);
    if (d <= 0) return 1;
    return std::clamp(1.0f - currentCraftTime / d, 0.0f, 1.0f);
}

// Rounds up, so 0.2 seconds left still shows as 1 and 0 appears only when the time has run out.
int CraftLogic::TimeLeft() const { return std::max(0, static_cast<int>(std::ceil(currentCraftTime))); }

int CraftLogic::WorkshopLvl() {
    auto* bm = BuildingsManager::Instance();
    return bm ? bm->GetBuildLvl(BuildingsManager::WORKSHOP) : 0;
}

// `first` picks the group (melee, ranged, armour, tools) and `second` the filter in it, with 0 for
// the whole group. A missing manager or an unknown filter gives an empty list, so callers need no
// range check of their own.
std::vector<ItemPtr> CraftLogic::TabItems(int first, int second) {
    auto* w = WeaponItemsManager::Instance();
    auto* a = ArmorItemManager::Instance();
    auto* t = ToolItemsManager::Instance();
    switch (first) {
        case 0:
            if (!w) return {};
            switch (second) {
                case 0: return Items(w->GetAllMeele());
                case 1: return Items(w->GetAllSpears());
                case 2: return Items(w->GetAllSwords());
                case 3: return Items(w->GetAllDaggers());
                case 4: return Items(w->GetAllAxes());
                case 5: return Items(w->GetAllHammers());
                default: return {};
            }
        case 1:
            if (!w) return {};
            switch (second) {
                case 0: return Items(w->GetAllRange());
                case 1: return Items(w->GetAllBows());
                case 2: return Items(w->GetAllCrossbows());
                case 3: return Items(w->GetAllPistols());
                case 4: return Items(w->GetAllRifles());
                default: return {};
            }
        case 2:
            if (!a) return {};
            switch (second) {
                case 0: return Items(a->GetAllArmor());
                case 1: return Items(a->GetAllLightArmor());
                case 2: return Items(a->GetAllMediumArmor());
                case 3: return Items(a->GetAllHeavyArmor());
                default: return {};
            }
        case 3:
            if (!t) return {};
            switch (second) {
                case 0: return Items(t->GetAllTools());
                case 1: return Items(t->GetAllSaws());
                case 2: return Items(t->GetAllPicaxes());
                case 3: return Items(t->GetAllHammers());
                default: return {};
            }
        default: return {};
    }
}

std::vector<ItemPtr> CraftLogic::CraftableItems(int first, int second, int workshopLvl) {
    std::vector<ItemPtr> out;
    // TabItems returns its own vector, so moving the pointers out of it leaves the catalogues as
    // they were. A tier 2 item shows from workshop level 4.
    for (ItemPtr& item : TabItems(first, second))
        if (workshopLvl >= 2 * item->tier) out.push_back(std::move(item));
    return out;
}

void CraftLogic::BuildGui() {
    itemsList.clear();
    for (ItemPtr& item : CraftableItems(firstState, secondState, WorkshopLvl())) itemsList.push_back({item});
}

void CraftLogic::OnFirstStateChanged(int ind) {
    if (ind < 0 || ind > 3) return;
    if (ind == 3)
        if (auto* practice = engine::Instance<IPracticeSteps>()) practice->StartPractice(5);
    firstState = ind;
    // The groups have different numbers of filters, so a filter kept from the last group could
    // select nothing in the new one.
    secondState = 0;
    BuildGui();
}

void CraftLogic::OnSecondStateChanged(int ind) {
    // Five is the last filter of the melee group, the longest. In a shorter group a number past
    // its end passes here and shows an empty list.
    if (ind < 0 || ind > 5) return;
    secondState = ind;
    BuildGui();
}

// Without a resources manager nothing counts as affordable, so QueueRefusal turns the item down.
bool CraftLogic::CheckResToCraft(const Item& item) const {
    return ResoursesManager::Instance() && ColonyModel::Instance().CanPay(ColonyModel::Materials(item.cost));
}

// The order decides which reason the player gets when several hold: a full queue, then the
// workshop, then the cost. A tier 1 item at workshop level 1 is "craft_locked" even if it is also
// too dear. An empty string means the item may be queued.
std::string CraftLogic::QueueRefusal(const Item& item) const {
    if (static_cast<int>(itemCode.size()) >= kQueueLength) return "craft_queue_full";
    if (WorkshopLvl() < 2 * item.tier) return "craft_locked";
    if (!CheckResToCraft(item)) return "craft_not_enough";
    return "";
}

// Keeps the item beside the message so that RefreshMessage can test it again. Without an item the
// message stays until another click replaces or clears it.
void CraftLogic::Refuse(const std::string& key, const ItemPtr& item) {
    lastMessage = key;
    refused_ = item;
    engine::Log::Info("Craft: refused, " + key);
    if (auto* notices = TopMessageManager::Instance()) notices->StartMessage({Loc(key)});
}

bool CraftLogic::OnCraftClick(int code) {
    ItemPtr item = MainInventoryManager::GetItemById(code);
    if (!item) {
        Refuse("craft_unknown_item");
        return false;
    }
    return OnCraftClick(item);
}

bool CraftLogic::OnCraftClick(const ItemPtr& item) {
    if (!item) return false;
    // The dialog was opened earlier: the stock and the queue are checked again now.
    if (std::string why = QueueRefusal(*item); !why.empty()) {
        Refuse(why, item);
        return false;
    }
    if (ResoursesManager::Instance()) {
        // Payment comes before the queue changes, so a failed payment leaves the queue as it was.
        if (ColonyResult paid = ColonyModel::Instance().Pay(ColonyModel::Materials(item->cost)); !paid) {
            Refuse("craft_not_enough", item);
            return false;
        }
    }
    // Read before the push, since only an item entering an empty queue starts at once. Starting
    // any other would replace the head's record and time; it waits for PopHeadAndStartNext.
    bool wasEmpty = itemCode.empty();
    itemCode.push_back(item->itemCode);
    if (wasEmpty) OnCraft(item);
    lastMessage.clear();
    refused_ = nullptr;
    if (auto* sound = SoundFactory::Instance()) sound->InvokeCraftSound();
    // Saved after both the payment and the push, so the save holds the two together.
    if (auto* state = ColonyState::Instance()) state->SaveNow();
    return true;
}

// Sets the head's state with its full duration but does not touch itemCode: the caller must
// already have this item's code at the front.
void CraftLogic::OnCraft(const ItemPtr& item) {
    craftingItem = item;
    inCraft = true;
    waitingForRoom = false;
    currentCraftTime = Duration(*item);
    StartCraftProcess(*item);
}

// Sets up the ad button only; the countdown is OnCraft's. A duration of 599 gives variant 0, 600
// gives 1 and 2000 gives 2. The button is built anew, so points gathered before are gone.
void CraftLogic::StartCraftProcess(const Item& item) {
    float d = Duration(item);
    adButton = AdButton{};
    adButton.shown = true;
    adButton.variant = d < 600 ? 0 : d < 2000 ? 1 : 2;
    adButton.dots = std::max(1, adBtDots[static_cast<size_t>(adButton.variant)]);
    adButton.id = "c" + std::to_string(item.itemCode);
}

void CraftLogic::RemoveAdButton() { adButton = AdButton{}; }

// With three dots the third completed ad ends the craft, by the same path as the timer. If the
// warehouse is full the button stays, and a further ad tries to store the item again.
void CraftLogic::OnAdCompleted() {
    if (!adButton.shown) return;
    ++adButton.points;
    if (adButton.points >= adButton.dots) OnCraftEnded();
}

bool CraftLogic::StoreHead() {
    auto* wh = MainInventoryManager::Instance();
    return craftingItem && wh && wh->AddItem(craftingItem);
}

// Shared by finishing and cancelling, so it neither stores nor refunds: the caller must do that
// first, while craftingItem is still set. Codes that name no item are dropped until one can start;
// if none can, the queue ends empty and idle.
void CraftLogic::PopHeadAndStartNext() {
    RemoveAdButton();
    inCraft = false;
    craftingItem = nullptr;
    currentCraftTime = 0;
    waitingForRoom = false;
    if (!itemCode.empty()) itemCode.erase(itemCode.begin());
    while (!itemCode.empty()) {
        if (ItemPtr next = MainInventoryManager::GetItemById(itemCode.front())) {
            OnCraft(next);
            return;
        }
        engine::Log::Error("Craft: the queued item code " + std::to_string(itemCode.front()) + " names no item; skipped");
        itemCode.erase(itemCode.begin());
    }
}

void CraftLogic::OnCraftEnded() {
    if (itemCode.empty() || !craftingItem) return;
    // An ad can end the craft with time still left, and an item waiting for room must show none.
    currentCraftTime = 0;
    // A full warehouse keeps the finished item at the head until there is room.
    if (!StoreHead()) {
        waitingForRoom = true;
        return;
    }
    PopHeadAndStartNext();
}

bool CraftLogic::CraftCompleteInBackground(const ItemPtr& item) {
    auto* wh = MainInventoryManager::Instance();
    return item && wh && wh->AddItem(item);
}

// Also works for a finished item waiting for room, because inCraft stays true until the head is
// popped. The refund is the item's whole cost and must come before the pop, which clears
// craftingItem.
void CraftLogic::OnCancelClick() {
    if (!inCraft || !craftingItem) return;
    if (ResoursesManager::Instance()) ColonyModel::Instance().Grant(ColonyModel::Materials(craftingItem->cost));
    PopHeadAndStartNext();
    if (auto* state = ColonyState::Instance()) state->SaveNow();
}

void CraftLogic::OnAlertClick() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
}

// Spends `time` on the queue from the front. With 30 seconds left on the head, a next item of 100
// and 50 seconds away, the head is delivered, 20 seconds remain and the next item has 80 left. The
// loop stops at the first item that is unfinished or cannot be stored.
void CraftLogic::StartFromLoadedData(float time) {
    float t = std::max(0.0f, time);  // a clock set back pays nothing
    try {
        bool freshHead = false;  // the head's time is not the saved one: it starts whole
        while (!itemCode.empty()) {
            ItemPtr head = MainInventoryManager::GetItemById(itemCode.front());
            if (!head) {
                engine::Log::Error("Craft: the saved item code " + std::to_string(itemCode.front()) +
                                   " names no item; skipped");
                itemCode.erase(itemCode.begin());
                freshHead = true;
                continue;
            }
            // currentCraftTime belonged to the head just delivered or skipped, so the new one
            // needs its own duration.
            if (freshHead) currentCraftTime = Duration(*head);
            freshHead = false;
            inCraft = true;
            // The same head keeps its button, and with it the ad points gathered so far.
            if (craftingItem != head) RemoveAdButton();
            craftingItem = head;
            if (currentCraftTime > t) {
                currentCraftTime -= t;
                break;
            }
            float r = currentCraftTime;
            currentCraftTime = 0;
            if (!CraftCompleteInBackground(head)) {
                // Done but with nowhere to go: it waits at the head, and so does the rest.
                waitingForRoom = true;
                break;
            }
            RemoveAdButton();
            itemCode.erase(itemCode.begin());
            craftingItem = nullptr;
            inCraft = false;
            freshHead = true;
            // Only whole seconds are charged: a head with 30.7 seconds left takes 30 from the time
            // away.
            t -= std::trunc(std::max(0.0f, r));
        }
        if (itemCode.empty()) {
            craftingItem = nullptr;
            inCraft = false;
            currentCraftTime = 0;
        }
        if (!pause && !itemCode.empty() && craftingItem && !adButton.shown) StartCraftProcess(*craftingItem);
    } catch (const std::exception& e) {
        // What was delivered stays delivered; the queue stays as far as it got.
        std::string message = std::string("LocalLoader: Deserializer error ") + e.what();
        engine::Log::Error(message + " (" + COLONY_VERSION + ")");
        if (auto* state = ColonyState::Instance()) state->ReportLoadError(message);
    }
}

void CraftLogic::RefreshMessage() {
    if (lastMessage.empty() || !refused_) return;
    // The first reason that holds now is what the player reads; none, and nothing is said.
    lastMessage = QueueRefusal(*refused_);
    if (lastMessage.empty()) refused_ = nullptr;
}

// Refreshes just the message; the countdown runs on the ticker's Crafting stage through Advance.
void CraftLogic::Update() {
    if (started) RefreshMessage();
}

void CraftLogic::Advance(float seconds) {
    try {
        if (itemCode.empty()) return;
        if (!craftingItem) {
            // The head is known by its code only (a delivery after the start): take its record.
            if (ItemPtr head = MainInventoryManager::GetItemById(itemCode.front())) {
                // Does not go through OnCraft, which would reset the delivered remaining time to
                // the full duration.
                craftingItem = head;
                inCraft = true;
            } else {
                PopHeadAndStartNext();
                return;
            }
        }
        if (waitingForRoom) {
            auto* wh = MainInventoryManager::Instance();
            // Asks for room first, so a full warehouse is not offered the item on each tick.
            if (wh && !wh->IsFull()) OnCraftEnded();
            return;
        }
        if (currentCraftTime < 0.01f) {
            OnCraftEnded();
            return;
        }
        currentCraftTime -= seconds;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Craft: ") + e.what());
    }
}

void CraftLogic::OnApplicationPause(bool paused) {
    // Called on pausing as well as on resuming, so it has to stand before the early return.
    auto away = MiscFunc::SecondsAway(paused, pauseTime);
    if (paused) return;
    pause = true;
    // Time in the background goes through the same replay as time between two runs, so items can
    // finish while the game is away.
    if (away) StartFromLoadedData(static_cast<float>(*away));
}

nlohmann::ordered_json CraftLogic::Dump() const {
    auto list = nlohmann::ordered_json::array();
    for (const CraftObjectPair& p : itemsList) list.push_back(p.item->itemCode);
    // Stays null in the dump while no button is shown.
    nlohmann::ordered_json ad = nullptr;
    if (adButton.shown)
        ad = {{"id", adButton.id}, {"variant", adButton.variant}, {"dots", adButton.dots}, {"points", adButton.points}};
    return {{"itemCode", itemCode},
            {"craftingItem", craftingItem ? craftingItem->itemCode : 0},
            {"currentCraftTime", currentCraftTime},
            {"timeLeft", TimeLeft()},
            {"progress", Progress()},
            {"inCraft", inCraft},
            {"waitingForRoom", waitingForRoom},
            {"firstState", firstState},
            {"secondState", secondState},
            {"workshopLvl", WorkshopLvl()},
            {"itemsList", list},
            {"pause", pause},
            {"adButton", ad},
            {"lastMessage", lastMessage}};
}
