#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_rewards.h"
#include "core/colony_model.h"
#include "core/misc_func.h"
#include "items/item.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

// The travelling trader. After a cooldown (`cdTime`) he arrives and stays `traiderTime` seconds
// (`goneTime` left), then leaves and the cooldown starts again: on game time while the colony
// runs, on wall-clock time while it is closed or in the background, whole cycles missed being
// skipped. While he is here the colony buys and sells materials by tens for coins, buys three
// items of the WORKSHOP's tier and gets a fourth for a rewarded advert ("m"). Holds no widget:
// the market view reads the fields and the questions below and calls the commands.
class MarketController : public engine::Behaviour, public IMarketAdReward {
public:
    static constexpr int kResources = 5;    // materials 0..4 are traded
    static constexpr int kBatch = 10;       // units per buy or sell
    static constexpr int kCoinEntries = 3;  // offer entries 0..2 are bought for coins
    static constexpr int kAdEntry = 3;      // offer entry 3 is paid by an advert
    static constexpr int kOfferSize = 4;
    static constexpr float kNoSaveCooldown = 600;  // the first visit of a colony without a market record
    static constexpr float kTimeShownBelow = 3600;  // the cooldown is shown once below this

    static MarketController* Instance();

    // What the save keeps of the market (the app's row copies it to and from the saved record).
    struct State {
        float traiderCd = 0;  // holds cdTime
        std::vector<int> itemList;
        float goneTime = 0;
        bool traderIsHere = false;
        std::vector<int> itemsPriceList = std::vector<int>(kCoinEntries);
        std::vector<bool> hasBought = std::vector<bool>(kOfferSize);
    };

    // Authored (assets/data/market.json; these are the fallbacks).
    int traiderCd = 3600;   // seconds between a departure and the next arrival
    int traiderTime = 600;  // seconds a visit lasts
    std::array<int, kResources> resBuyPrice{10, 20, 40, 80, 160};  // coins for 10 units of material i
    std::array<int, kResources> resSellPrice{4, 8, 16, 32, 64};    // coins paid for 10 units of material i

    // The offer while the trader is here: entries 0..2 for coins, 3 for the advert; empty
    // otherwise. `itemCodes` are the codes as drawn or saved; an entry of `itemList` is null when
    // its code names no catalogue item (yet), and the code is still saved.
    std::vector<int> itemCodes;
    std::vector<ItemPtr> itemList;
    bool traderIsHere = false;
    bool ready = false;  // the catch-up after loading has run
    float goneTime = 0;  // seconds until the trader leaves
    float cdTime = kNoSaveCooldown;  // seconds until the trader arrives
    std::vector<int> itemsPriceList = std::vector<int>(kCoinEntries);
    std::vector<bool> hasBought = std::vector<bool>(kOfferSize);  // always at least four flags
    MiscFunc::AwayMark pauseTime;  // taken on going to the background

    // The buy dialog: the offer entry it shows, -1 when closed.
    int buyDialogEntry = -1;
    // A market advert was asked for and has not paid yet.
    bool adRequested = false;
    // Key of the last refusal the player was told ("market_not_enough_coins", ...), or empty.
    std::string lastMessage;

    // Anything the screen shows changed: a visit began or ended, a purchase, a sale, the dialog.
    // Not raised for the countdown ticking: the view reads the time each frame.
    engine::Signal<> changed;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    nlohmann::ordered_json Dump() const override;

    const std::array<int, kResources>& ResSellPrice() const { return resSellPrice; }
    const std::array<int, kResources>& ResBuyPrice() const { return resBuyPrice; }
    const std::vector<int>& ItemsPriceList() const { return itemsPriceList; }
    const std::vector<bool>& HasBought() const { return hasBought; }

    // ---- the cycle ----
    // The record for the save: the offer's codes, cdTime (in `traiderCd`), goneTime, the flags.
    State GetState() const;
    // A save's record (null: none, the cooldown becomes kNoSaveCooldown). Short lists are made
    // whole (three prices, four flags); the offer is looked up by code.
    void SetMarketState(const State* state);
    // The catch-up over `timePassed` seconds away: whole cycles are skipped, the rest counts.
    void StartFromLoadedData(int timePassed);
    // The trader arrives `time` seconds late (ignored while he is here).
    void SpawnTraider(int time);
    // The trader leaves; `addTime` seconds of the cooldown have already passed.
    void OnTraderHasGone(int addTime);
    // Runs the cycle on by `seconds`, through as many arrivals and departures as they cover.
    void Advance(float seconds);

    // ---- the offer ----
    // The WORKSHOP level's tier: level / 2.
    static int OfferTier();
    void GenerateItems();
    // Every weapon, tool and armour of the catalogues' main lists of this tier.
    static std::vector<ItemPtr> GetItemsByTier(int tier);
    // Those of them at upgrade level 1 (one star): the advert entry's candidates.
    static std::vector<ItemPtr> GetItemsByTierInAd(int tier);
    // The coin price of an item of the offer: 5 x tier + 5, x2 at one star, x4 at two.
    static int PriceOf(const Item& item, int tier);

    // ---- what the screen asks ----
    // The seconds the screen shows: goneTime while the trader is here, else cdTime.
    float ShownTime() const { return traderIsHere ? goneTime : cdTime; }
    // Whether a time is shown at all (always while here; the cooldown only below kTimeShownBelow).
    bool TimeShown() const;
    // Minutes and seconds as two texts ("12", ":05"); both empty for 0 or less.
    static std::pair<std::string, std::string> TimeTexts(float seconds);
    // Why a command would be refused now (a localization key), or empty when it would work.
    std::string BuyResRefusal(int res) const;
    std::string SellResRefusal(int res) const;
    std::string BuyItemRefusal(int ind) const;  // entries 0..2
    std::string AdItemRefusal() const;          // entry 3
    bool CanBuyRes(int res) const { return BuyResRefusal(res).empty(); }
    bool CanSellRes(int res) const { return SellResRefusal(res).empty(); }
    // The offer entry `ind`, or null.
    ItemPtr Entry(int ind) const;

    // ---- commands (each checks, then applies, and says why not) ----
    // value "r" followed by the material's digit; the price is the authored one when given -1.
    ColonyResult OnBuyClick(const std::string& value, int price = -1);
    ColonyResult OnSellClick(const std::string& value, int price = -1);
    // Opens the buy dialog for offer entry `ind` (0..2).
    ColonyResult OnBuyItemClick(const std::string& value, int ind);
    void CloseBuyDialog();
    // The dialog's accept: the item into the warehouse, the coins paid, the entry marked bought.
    // A full warehouse refuses it and keeps the coins and the entry.
    ColonyResult OnItemBuyAccept(int ind);
    // Asks for the advert ("m") that pays offer entry 3.
    ColonyResult OnAdItemClick(const std::string& value, int ind = kAdEntry);
    // The market advert has been watched: entry 3 goes into the warehouse.
    void OnAdComplete() override;

private:
    // The start-up step: the saved offer looked up, then the catch-up over the time away.
    void StartSteps();
    void LookUpOffer();
    ColonyResult Refuse(const std::string& key);
    void MakeWhole();
    engine::Connection startupStep_;
};
