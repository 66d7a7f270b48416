/*
 * Runs the travelling trader: he is away for traiderCd seconds, then here for traiderTime seconds,
 * and each arrival draws a new offer from the item catalogues. Awake reads the settings,
 * SetMarketState takes in the save, and the start-up step looks up the offer and catches up on
 * missed time before Update may tick. The offer lives in parallel lists of codes, items, prices
 * and bought flags that share one index, with the advert entry after the coin entries. Commands
 * ask the same refusal methods as the screen, then change the state and emit changed.
 */
#include "items/market_controller.h"

#include <algorithm>
#include <cmath>

#include "core/colony_startup.h"
#include "core/game_manager.h"
#include "core/rewarded_ad.h"
#include "core/top_message_manager.h"
#include "economy/content.h"
#include "items/armor_item_manager.h"
#include "items/main_inventory_manager.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

namespace {

constexpr int kWorkshop = 2;  // BuildingsManager::WORKSHOP

// The material of a value "r" followed by its digit, or -1.
int ResOfValue(const std::string& value) {
    if (value.size() != 2 || value[0] != 'r' || value[1] < '0' || value[1] > '9') return -1;
    int res = value[1] - '0';
    return res < MarketController::kResources ? res : -1;
}

// Bare hands, no armour and the wall's tower and armour stand in empty slots and defences; the
// trader never sells them (they carry no tier of their own, which reads as the first).
bool IsSpecial(int code) {
    return code == ItemCodes::kBareHands || code == ItemCodes::kNoArmor || code == ItemCodes::kTowerWeapon ||
           code == ItemCodes::kWallArmor;
}

void CoinSound() {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeCoinSound();
}

}  // namespace

MarketController* MarketController::Instance() { return engine::Instance<MarketController>(); }

// Both durations are at least 1, which keeps the cycle length used as a divisor above zero. Prices
// cannot go below 0. A short price list leaves the remaining defaults in place, and extra entries
// are ignored.
void MarketController::Awake() {
    nlohmann::json data = ReadContent("market.json");
    traiderCd = std::max(1, ContentValue<int>(data, "traiderCd", traiderCd));
    traiderTime = std::max(1, ContentValue<int>(data, "traiderTime", traiderTime));
    auto buy = ContentValue<std::vector<int>>(data, "resBuyPrice", {});
    auto sell = ContentValue<std::vector<int>>(data, "resSellPrice", {});
    for (size_t i = 0; i < buy.size() && i < resBuyPrice.size(); ++i) resBuyPrice[i] = std::max(0, buy[i]);
    for (size_t i = 0; i < sell.size() && i < resSellPrice.size(); ++i) resSellPrice[i] = std::max(0, sell[i]);
}

void MarketController::Start() {
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Market, [this] { StartSteps(); });
}

// The offer is looked up again here, so that the items come from the catalogues as they stand at
// this step. Without a game manager no time counts as missed.
void MarketController::StartSteps() {
    LookUpOffer();
    auto* gm = GameManager::Instance();
    StartFromLoadedData(gm ? gm->timePassedTrue : 0);
}

// Waits for the catch-up: ticking earlier would run the timers before the missed time has been
// applied.
void MarketController::Update() {
    if (!ready) return;
    Advance(static_cast<float>(engine::E().Time().deltaTime));
}

// Time spent in the background goes through the same catch-up as time missed between sessions.
// Before the start-up step has run it is left out.
void MarketController::OnApplicationPause(bool paused) {
    if (auto away = MiscFunc::SecondsAway(paused, pauseTime); away && ready) StartFromLoadedData(*away);
}

// ---- the cycle ----

void MarketController::StartFromLoadedData(int timePassed) {
    const int cycle = traiderCd + traiderTime;
    int rest = std::max(0, timePassed) % cycle;  // whole cycles missed change nothing
    Advance(static_cast<float>(rest));
    ready = true;
    changed.Emit();
}

// Moves the cycle on and carries what is left over from one phase into the next. With 100 seconds
// away, 50 here and 10 left of the visit, a step of 120 ends the visit 110 too late; the absence
// is then overdue by 10, so he comes again with 40 seconds left. Zero, negative and NaN steps do
// nothing.
void MarketController::Advance(float seconds) {
    if (!(seconds > 0)) return;
    // A whole cycle brings him back to where he was.
    seconds = std::fmod(seconds, static_cast<float>(traiderCd + traiderTime));
    if (traderIsHere) {
        goneTime -= seconds;
        // Each pass moves at least one phase on; two arrivals or departures at most for less
        // than a cycle, so the loop ends.
        while (traderIsHere && goneTime <= 0) {
            float over = -goneTime;
            goneTime = 0;
            OnTraderHasGone(static_cast<int>(over));
            // OnTraderHasGone and SpawnTraider take whole seconds, so the fraction is subtracted
            // here. An overrun of 2.5 passes 2 to the call and takes 0.5 off afterwards; without
            // this, time would be lost at each change of phase.
            cdTime -= over - std::trunc(over);
            if (cdTime <= 0) {
                over = -cdTime;
                cdTime = 0;
                SpawnTraider(static_cast<int>(over));
                goneTime -= over - std::trunc(over);
            }
        }
    } else {
        cdTime -= seconds;
        while (!traderIsHere && cdTime <= 0) {
            float over = -cdTime;
            cdTime = 0;
            SpawnTraider(static_cast<int>(over));
            goneTime -= over - std::trunc(over);
            if (goneTime <= 0) {
                over = -goneTime;
                goneTime = 0;
                OnTraderHasGone(static_cast<int>(over));
                cdTime -= over - std::trunc(over);
            }
        }
    }
}

// `time` is how many whole seconds ago he arrived, taken off his stay; the result can be negative,
// which Advance handles. A call while he is here does nothing, so a standing offer is not drawn
// anew. The offer is complete before the signal goes out.
void MarketController::SpawnTraider(int time) {
    if (traderIsHere) return;
    traderIsHere = true;
    GenerateItems();
    goneTime = static_cast<float>(traiderTime - time);
    engine::Log::Info("Market: the trader has come");
    changed.Emit();
}

// `addTime` is how long ago he left, in whole seconds. The offer, the open dialog and the advert
// request all end with the visit, so an advert that finishes later finds no entry in OnAdComplete.
void MarketController::OnTraderHasGone(int addTime) {
    traderIsHere = false;
    cdTime = static_cast<float>(traiderCd - addTime);
    itemCodes.clear();
    itemList.clear();
    // Four flags as the offer has four entries: the advert entry's flag is always there.
    itemsPriceList.assign(kCoinEntries, 0);
    hasBought.assign(kOfferSize, false);
    buyDialogEntry = -1;
    adRequested = false;
    engine::Log::Info("Market: the trader has gone");
    changed.Emit();
}

// ---- the offer ----

int MarketController::OfferTier() { return ColonyModel::Instance().BuildLvls()[kWorkshop] / 2; }

std::vector<ItemPtr> MarketController::GetItemsByTier(int tier) {
    std::vector<ItemPtr> out;
    auto take = [&](const auto& list) {
        for (const auto& item : list)
            if (item && item->tier == tier && !IsSpecial(item->itemCode)) out.push_back(item);
    };
    if (auto* w = WeaponItemsManager::Instance()) take(w->weapons);
    if (auto* t = ToolItemsManager::Instance()) take(t->tools);
    if (auto* a = ArmorItemManager::Instance()) take(a->armors);
    return out;
}

// The advert entry is drawn only from the level 1 items of the tier.
std::vector<ItemPtr> MarketController::GetItemsByTierInAd(int tier) {
    std::vector<ItemPtr> out;
    for (const ItemPtr& item : GetItemsByTier(tier))
        if (item->level == 1) out.push_back(item);
    return out;
}

// A tier 2 item costs 5 * 2 + 5 = 15 at level 0, 30 at level 1 and 60 from level 2 up.
int MarketController::PriceOf(const Item& item, int tier) {
    int price = 5 * tier + 5;
    if (item.level == 1) price *= 2;
    if (item.level >= 2) price *= 4;
    return price;
}

// All four lists are reset before anything is drawn, so a tier without items leaves an empty offer
// and not the previous one. Every coin entry is drawn from the full list, so the same item can
// appear more than once.
void MarketController::GenerateItems() {
    const int tier = OfferTier();
    itemCodes.clear();
    itemList.clear();
    itemsPriceList.assign(kCoinEntries, 0);
    hasBought.assign(kOfferSize, false);
    std::vector<ItemPtr> all = GetItemsByTier(tier);
    std::vector<ItemPtr> ad = GetItemsByTierInAd(tier);
    if (all.empty()) {
        engine::Log::Error("Market: no item of tier " + std::to_string(tier) + " to offer");
        return;
    }
    auto& rand = engine::E().Rand();
    for (int i = 0; i < kCoinEntries; ++i) {
        ItemPtr item = all[static_cast<size_t>(rand.Range(0, static_cast<int>(all.size())))];
        itemList.push_back(item);
        itemCodes.push_back(item->itemCode);
        itemsPriceList[static_cast<size_t>(i)] = PriceOf(*item, tier);
    }
    // Pushed last because the advert entry is found by its index. It gets no price; when the tier
    // has no level 1 item, the offer ends with the coin entries.
    if (!ad.empty()) {
        ItemPtr item = ad[static_cast<size_t>(rand.Range(0, static_cast<int>(ad.size())))];
        itemList.push_back(item);
        itemCodes.push_back(item->itemCode);
    }
}

// An unknown code still adds a null item. Dropping it would shift the later items away from their
// codes, prices and bought flags; as it is, Entry gives null and the entry is refused as
// "market_no_item".
void MarketController::LookUpOffer() {
    itemList.clear();
    for (int code : itemCodes) {
        ItemPtr item = MainInventoryManager::GetItemById(code);
        if (!item) engine::Log::Error("Market: the saved offer's code " + std::to_string(code) + " names no item");
        itemList.push_back(item);
    }
}

// ---- the save ----

MarketController::State MarketController::GetState() const {
    State s;
    s.traiderCd = cdTime;
    s.itemList = itemCodes;
    s.goneTime = goneTime;
    s.traderIsHere = traderIsHere;
    s.itemsPriceList = itemsPriceList;
    s.hasBought = hasBought;
    return s;
}

// Only lengthens the lists. The refusal methods index prices and flags without checking their
// size, so every loaded state has to pass through here.
void MarketController::MakeWhole() {
    if (itemsPriceList.size() < static_cast<size_t>(kCoinEntries)) itemsPriceList.resize(kCoinEntries, 0);
    if (hasBought.size() < static_cast<size_t>(kOfferSize)) hasBought.resize(kOfferSize, false);
}

// Null means there is no save: the trader is away, with the first-visit cooldown running. Clearing
// ready holds Update back until StartFromLoadedData has applied the missed time to the new timers.
void MarketController::SetMarketState(const State* state) {
    buyDialogEntry = -1;
    adRequested = false;
    ready = false;
    if (!state) {
        traderIsHere = false;
        goneTime = 0;
        cdTime = kNoSaveCooldown;
        itemCodes.clear();
        itemList.clear();
        itemsPriceList.assign(kCoinEntries, 0);
        hasBought.assign(kOfferSize, false);
        return;
    }
    hasBought = state->hasBought;
    itemsPriceList = state->itemsPriceList;
    traderIsHere = state->traderIsHere;
    goneTime = state->goneTime;
    cdTime = state->traiderCd;
    itemCodes = state->itemList;
    // A save made on a departure of an older game has three flags: the advert entry gets its own.
    MakeWhole();
    LookUpOffer();
}

// ---- what the screen asks ----

bool MarketController::TimeShown() const { return traderIsHere || (cdTime > 0 && cdTime < kTimeShownBelow); }

// Gives minutes and seconds as two texts, the second with its colon: 65.9 is cut to 65 and gives
// "1" and ":05". Less than one whole second gives two empty texts.
std::pair<std::string, std::string> MarketController::TimeTexts(float seconds) {
    int t = static_cast<int>(seconds);
    if (t <= 0) return {"", ""};
    int sec = t % 60;
    return {std::to_string(t / 60), (sec < 10 ? ":0" : ":") + std::to_string(sec)};
}

ItemPtr MarketController::Entry(int ind) const {
    if (ind < 0 || ind >= static_cast<int>(itemList.size())) return nullptr;
    return itemList[static_cast<size_t>(ind)];
}

// An empty text means the purchase is allowed; otherwise the result is the text key of the first
// reason found. It tests the listed price, so OnBuyClick has to test a price of its own
// separately.
std::string MarketController::BuyResRefusal(int res) const {
    if (!traderIsHere) return "market_trader_away";
    if (res < 0 || res >= kResources) return "market_no_item";
    if (!ColonyModel::Instance().CanPayCoins(resBuyPrice[static_cast<size_t>(res)])) return "market_not_enough_coins";
    return "";
}

std::string MarketController::SellResRefusal(int res) const {
    if (!traderIsHere) return "market_trader_away";
    if (res < 0 || res >= kResources) return "market_no_item";
    if (ColonyModel::Instance().Resourse(res) < kBatch) return "market_not_enough_res";
    return "";
}

// The range test must come before the flag and price look-ups that use the index. The warehouse is
// tested last, so "warehouse_full" tells the caller that everything else is in order;
// OnBuyItemClick relies on this.
std::string MarketController::BuyItemRefusal(int ind) const {
    if (!traderIsHere) return "market_trader_away";
    if (ind < 0 || ind >= kCoinEntries || !Entry(ind)) return "market_no_item";
    if (hasBought[static_cast<size_t>(ind)]) return "market_bought";
    if (!ColonyModel::Instance().CanPayCoins(itemsPriceList[static_cast<size_t>(ind)])) return "market_not_enough_coins";
    auto* wh = MainInventoryManager::Instance();
    if (!wh || wh->IsFull()) return "warehouse_full";
    return "";
}

std::string MarketController::AdItemRefusal() const {
    if (!traderIsHere) return "market_trader_away";
    if (!Entry(kAdEntry)) return "market_no_item";
    if (hasBought[kAdEntry]) return "market_bought";
    auto* wh = MainInventoryManager::Instance();
    if (!wh || wh->IsFull()) return "warehouse_full";
    return "";
}

// ---- commands ----

ColonyResult MarketController::Refuse(const std::string& key) {
    lastMessage = key;
    engine::Log::Info("Market: " + key);
    if (auto* notices = TopMessageManager::Instance()) notices->StartMessage({Loc(key)});
    return ColonyResult::No(key);
}

// A negative price stands for the listed one. Payment comes before the goods, so a refused payment
// grants nothing.
ColonyResult MarketController::OnBuyClick(const std::string& value, int price) {
    int res = ResOfValue(value);
    if (res < 0) return ColonyResult::No("market_no_item");
    if (price < 0) price = resBuyPrice[static_cast<size_t>(res)];
    std::string why = BuyResRefusal(res);
    if (why.empty() && !ColonyModel::Instance().CanPayCoins(price)) why = "market_not_enough_coins";
    if (!why.empty()) return Refuse(why);
    ColonyModel& model = ColonyModel::Instance();
    if (auto paid = model.PayCoins(price); !paid) return Refuse(paid.reason);
    model.Grant(res, kBatch);
    lastMessage.clear();
    CoinSound();
    changed.Emit();
    return ColonyResult::Done();
}

// The batch is an amount list that is zero except for the material sold. The material is taken
// before the coins are granted, so a failed payment earns nothing.
ColonyResult MarketController::OnSellClick(const std::string& value, int price) {
    int res = ResOfValue(value);
    if (res < 0) return ColonyResult::No("market_no_item");
    if (price < 0) price = resSellPrice[static_cast<size_t>(res)];
    if (std::string why = SellResRefusal(res); !why.empty()) return Refuse(why);
    ColonyModel& model = ColonyModel::Instance();
    ColonyModel::Amounts batch{};
    batch[static_cast<size_t>(res)] = kBatch;
    if (auto paid = model.Pay(batch); !paid) return Refuse(paid.reason);
    model.GrantCoins(price);
    lastMessage.clear();
    CoinSound();
    changed.Emit();
    return ColonyResult::Done();
}

// Only opens the dialog; coins and items move in OnItemBuyAccept.
ColonyResult MarketController::OnBuyItemClick(const std::string&, int ind) {
    std::string why = BuyItemRefusal(ind);
    // A full warehouse still opens the dialog: it says so there, and accept is refused.
    if (!why.empty() && why != "warehouse_full") return Refuse(why);
    buyDialogEntry = ind;
    lastMessage.clear();
    changed.Emit();
    return ColonyResult::Done();
}

void MarketController::CloseBuyDialog() {
    if (buyDialogEntry < 0) return;
    buyDialogEntry = -1;
    changed.Emit();
}

// Everything is tested again, because coins, warehouse and trader may have changed while the
// dialog was open. This test also refuses when there is no warehouse, so the pointer below is not
// null.
ColonyResult MarketController::OnItemBuyAccept(int ind) {
    if (std::string why = BuyItemRefusal(ind); !why.empty()) return Refuse(why);
    auto* wh = MainInventoryManager::Instance();
    // The item is stored before the coins are taken, so a warehouse that turns it away costs the
    // player nothing.
    if (!wh->AddItem(HeldItem(Entry(ind)))) return Refuse("warehouse_full");
    ColonyModel::Instance().PayCoins(itemsPriceList[static_cast<size_t>(ind)]);
    hasBought[static_cast<size_t>(ind)] = true;
    buyDialogEntry = -1;
    lastMessage.clear();
    CoinSound();
    changed.Emit();
    return ColonyResult::Done();
}

ColonyResult MarketController::OnAdItemClick(const std::string&, int ind) {
    if (ind != kAdEntry) return ColonyResult::No("market_no_item");
    if (std::string why = AdItemRefusal(); !why.empty()) return Refuse(why);
    auto* ad = engine::Instance<IRewardedAd>();
    if (!ad) return Refuse("market_no_video");
    // Set before the advert is shown: if it completes inside ShowAd, OnAdComplete clears the flag
    // and nothing sets it again. The item itself is given only in OnAdComplete.
    adRequested = true;
    lastMessage.clear();
    ad->ShowAd("m");
    changed.Emit();
    return ColonyResult::Done();
}

// The entry is tested again because the trader may have left while the advert ran. The bought flag
// is set only after the warehouse has stored or queued the item, so a failed gift leaves the entry
// open.
void MarketController::OnAdComplete() {
    adRequested = false;
    ItemPtr item = Entry(kAdEntry);
    if (!traderIsHere || !item || hasBought[kAdEntry]) {
        engine::Log::Info("Market: an advert paid with no advert entry left to give");
        changed.Emit();
        return;
    }
    // The advert has been watched: a warehouse filled meanwhile holds the item until there is room.
    auto* wh = MainInventoryManager::Instance();
    if (!wh || !wh->GiveOrHoldById(item->itemCode)) {
        engine::Log::Error("Market: the advert entry could not be given");
        changed.Emit();
        return;
    }
    hasBought[kAdEntry] = true;
    CoinSound();
    changed.Emit();
}

// Here traiderCd is the configured length and cdTime the time left, unlike in the saved state. The
// tier is worked out from the workshop now and can differ from that of the offer on show.
nlohmann::ordered_json MarketController::Dump() const {
    auto codes = nlohmann::ordered_json::array();
    for (int c : itemCodes) codes.push_back(c);
    auto bought = nlohmann::ordered_json::array();
    for (bool b : hasBought) bought.push_back(b);
    return {{"traiderCd", traiderCd},
            {"traiderTime", traiderTime},
            {"traderIsHere", traderIsHere},
            {"goneTime", goneTime},
            {"cdTime", cdTime},
            {"itemList", codes},
            {"itemsPriceList", itemsPriceList},
            {"hasBought", bought},
            {"resBuyPrice", resBuyPrice},
            {"resSellPrice", resSellPrice},
            {"tier", OfferTier()},
            {"buyDialogEntry", buyDialogEntry},
            {"adRequested", adRequested},
            {"lastMessage", lastMessage}};
}
