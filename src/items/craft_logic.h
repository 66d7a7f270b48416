#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/colony_ticker.h"
#include "economy/colony_links.h"
#include "items/item.h"
#include "platform/behaviour.h"
#include "core/misc_func.h"
#include "platform/date_time.h"

// The workshop: the list of what can be crafted at the WORKSHOP's level, a queue of up to
// three items crafted one after another, the speed-up advert, and the catch-up over the
// time the game was closed or in the background. Costs are paid when an item is queued
// and refunded when its craft is cancelled; a finished item goes into the warehouse, or
// waits at the head of the queue while the warehouse is full.
class CraftLogic : public engine::Behaviour, public IWorkshopCrafting {
public:
    static constexpr int kQueueLength = 3;

    // A listed entry: its item (the screen keeps its own card for it).
    struct CraftObjectPair {
        ItemPtr item;
    };
    // The speed-up advert offered for the item in progress: one dot per advert.
    struct AdButton {
        bool shown = false;
        std::string id;     // "c" followed by the item code
        int variant = 0;    // 0 under 600 s, 1 under 2000 s, else 2
        int dots = 0;
        int points = 0;
    };

    static CraftLogic* Instance();

    std::vector<int> itemCode;  // the queue; the head is in progress
    ItemPtr craftingItem;
    float currentCraftTime = 0;
    bool inCraft = false;
    int firstState = 0;   // 0 melee, 1 ranged, 2 armour, 3 tools
    int secondState = 0;  // 0 the whole group, 1.. one kind
    std::vector<CraftObjectPair> itemsList;
    MiscFunc::AwayMark pauseTime;  // taken on going to the background
    bool pause = false;  // the app has come back from the background in this run
    AdButton adButton;
    std::array<int, 3> adBtDots{2, 3, 4};  // dots of the three advert variants
    bool waitingForRoom = false;  // the head is done but the warehouse is full
    bool started = false;         // the catch-up at start has run
    std::string lastMessage;      // key of the last refusal the player was told, while it holds
    engine::Connection craftingStage_;

    void Start() override;
    void FixedUpdate() override { ColonyTicker::Instance().FixedStep(); }
    void Update() override;
    void OnApplicationPause(bool paused) override;
    // The ticker's crafting stage: the queue's head counts down `seconds`.
    void Advance(float seconds);
    nlohmann::ordered_json Dump() const override;

    void OnFirstStateChanged(int ind);
    void OnSecondStateChanged(int ind);
    // Rebuilds itemsList from the tabs and the WORKSHOP level.
    void BuildGui();
    void RebuildCraftList() override { BuildGui(); }
    // Every item of a tab, before the WORKSHOP filter.
    static std::vector<ItemPtr> TabItems(int first, int second);
    // A tab's items the WORKSHOP level `workshopLvl` offers (level >= 2 x tier).
    static std::vector<ItemPtr> CraftableItems(int first, int second, int workshopLvl);
    static int WorkshopLvl();

    bool CheckResToCraft(const Item& item) const;
    // Why `item` cannot be queued now ("craft_queue_full", "craft_not_enough"), or empty.
    std::string QueueRefusal(const Item& item) const;
    // The dialog's craft button: pays and queues; refused (nothing changes) when the queue is
    // full or the colony no longer holds the cost.
    bool OnCraftClick(const ItemPtr& item);
    bool OnCraftClick(int code);
    void OnCancelClick();
    void OnCraftEnded() override;
    void OnAdCompleted() override;
    void OnAlertClick();
    void StartFromLoadedData(float time);
    // Stores an item finished during the catch-up; false when the warehouse is full.
    bool CraftCompleteInBackground(const ItemPtr& item);

    // The seconds a craft of `item` takes: the effective duration, or the base one while
    // the bonuses are not computed yet (their effective duration reads 0).
    static float Duration(const Item& item);
    float Progress() const;  // 1 when done, 0 at the start
    int TimeLeft() const;    // whole seconds left on the head
    std::string AdId() const { return adButton.shown ? adButton.id : std::string(); }

private:
    // The start-up step, run by ColonyStartup in the colony's order once the state is delivered.
    void StartSteps();
    engine::Connection startupStep_;
    void OnCraft(const ItemPtr& item);
    void StartCraftProcess(const Item& item);
    void RemoveAdButton();
    bool StoreHead();
    void PopHeadAndStartNext();
    void Refuse(const std::string& key, const ItemPtr& item = nullptr);
    // Drops the refusal once it is no longer so (the queue has room, the stock or the workshop has grown).
    void RefreshMessage();
    ItemPtr refused_;  // the item the refusal was about
};
