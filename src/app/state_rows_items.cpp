// The items' share of the saved state: what the characters wear, the warehouse and the craft queue.
#include <stdexcept>

#include "app/state_links.h"
#include "app/state_rows.h"
#include "items/character_inventory.h"
#include "items/craft_logic.h"
#include "items/main_inventory_manager.h"
#include "items/market_controller.h"
#include "persistence/game_state_creator.h"

using M = MainInventoryManager;

namespace {

// A list shorter than n throws before its caller indexes it: five saved tools give
// "charactersTools has 5 entries, fewer than 6".
template <typename V>
void NeedSize(const V& v, size_t n, const char* what) {
    if (v.size() < n)
        throw std::runtime_error(std::string(what) + " has " + std::to_string(v.size()) + " entries, fewer than " +
                                 std::to_string(n));
}

// Returns a writable inventory even from a const manager, since constness does not reach through
// the stored pointer; capture and delivery can therefore share it. The index must be valid for
// charInventories, and the callers pass 0 to 2.
CharacterInventory& Character(const M& m, size_t c) {
    CharacterInventory* inv = m.charInventories[c];
    if (!inv) throw std::runtime_error("no CharacterInventory " + std::to_string(c) + " on the screen");
    return *inv;
}

}  // namespace

// The links of the members list (persistence/game_state_fields.h) that need code of their own.

StateLink<M> WornWeaponsLink() {
    return {nullptr,
            [](const M& m, GameState& s) {
                // The record's list is written by index and not resized, so it must hold three
                // entries before the capture.
                NeedSize(s.charactersWeapon, 3, "charactersWeapon");
                for (size_t c = 0; c < 3; ++c) s.charactersWeapon[c] = Character(m, c).weaponCode;
            },
            [](M& m, const GameState& s) {
                NeedSize(s.charactersWeapon, 3, "charactersWeapon");
                for (size_t c = 0; c < 3; ++c) Character(m, c).weaponCode = s.charactersWeapon[c];
            }};
}

StateLink<M> WornArmorLink() {
    return {nullptr,
            [](const M& m, GameState& s) {
                NeedSize(s.charactersArmor, 3, "charactersArmor");
                for (size_t c = 0; c < 3; ++c) s.charactersArmor[c] = Character(m, c).armorCode;
            },
            [](M& m, const GameState& s) {
                NeedSize(s.charactersArmor, 3, "charactersArmor");
                for (size_t c = 0; c < 3; ++c) Character(m, c).armorCode = s.charactersArmor[c];
            }};
}

StateLink<M> WornToolsLink() {
    return {nullptr,
            [](const M& m, GameState& s) {
                // Two tools per character lie side by side in one flat list: character 1's tool 1
                // is at 2 * 1 + 1 = 3, and character 2's last is at 5, hence the six entries
                // required.
                NeedSize(s.charactersTools, 6, "charactersTools");
                for (size_t c = 0; c < 3; ++c)
                    for (size_t i = 0; i < 2; ++i) s.charactersTools[2 * c + i] = Character(m, c).toolsCode[i];
            },
            [](M& m, const GameState& s) {
                NeedSize(s.charactersTools, 6, "charactersTools");
                for (size_t c = 0; c < 3; ++c)
                    for (size_t i = 0; i < 2; ++i) Character(m, c).toolsCode[i] = s.charactersTools[2 * c + i];
            }};
}

StateLink<M> WarehouseLink() {
    return {nullptr,
            [](const M& m, GameState& s) {
                // Gives the record its fixed number of slots, all 0, which clears an earlier
                // capture; slots not written below stay 0.
                s.warehouseInvent.assign(GameState::kWarehouseSlots, 0);
                // The delivery fills itemsCode alone, so a capture made before loaded is set must
                // take the codes from there and not from mainItemList, or they would be missing
                // from the save.
                if (!m.loaded) {
                    // Saved before the delivered codes were read in: they pass through as they came.
                    for (size_t i = 0; i < m.itemsCode.size() && i < s.warehouseInvent.size(); ++i)
                        s.warehouseInvent[i] = m.itemsCode[i];
                    return;
                }
                // The size counts empty places as well as items, because each place keeps its
                // index in the record.
                if (m.mainItemList.size() > s.warehouseInvent.size())
                    throw std::runtime_error("the warehouse holds " + std::to_string(m.mainItemList.size()) +
                                             " items, more than the record's " +
                                             std::to_string(s.warehouseInvent.size()));
                // Gaps are kept: places holding code 12, nothing and code 7 are saved as 12, 0, 7,
                // with 0 in the remaining slots.
                for (size_t i = 0; i < m.mainItemList.size(); ++i)
                    if (m.mainItemList[i]) s.warehouseInvent[i] = m.mainItemList[i]->itemCode;
            },
            [](M& m, const GameState& s) { m.itemsCode = s.warehouseInvent; }};
}

StateLink<M> WaitingItemsLink() {
    return {nullptr,
            [](const M& m, GameState& s) {
                // An empty list is saved as an absent one, and the reset also drops a list left
                // from an earlier capture; delivery turns absent back into empty.
                if (m.waitingItems.empty()) s.waitingItems.reset();
                else s.waitingItems = m.waitingItems;
            },
            [](M& m, const GameState& s) { m.waitingItems = s.waitingItems.value_or(std::vector<int>{}); }};
}

StateLink<CraftLogic> CraftQueueLink() {
    return {nullptr,
            [](const CraftLogic& c, GameState& s) {
                if (c.itemCode.empty()) s.craftItemCode.reset();
                else s.craftItemCode = c.itemCode;
            },
            [](CraftLogic& c, const GameState& s) { c.itemCode = s.craftItemCode.value_or(std::vector<int>{}); }};
}

// The trader's record, always captured (a fresh colony's too, so its first cooldown is kept); a
// save without one delivers the first visit's cooldown.
StateLink<MarketController> MarketStateLink() {
    return {nullptr,
            [](const MarketController& m, GameState& s) {
                MarketController::State st = m.GetState();
                // A new object for each capture, so whoever still shares the previous marketState
                // pointer does not see it change.
                auto out = std::make_shared<MarketState>();
                out->traiderCd = st.traiderCd;
                out->itemList = st.itemList;
                out->goneTime = st.goneTime;
                out->traderIsHere = st.traderIsHere;
                out->itemsPriceList = st.itemsPriceList;
                out->hasBought = st.hasBought;
                s.marketState = std::move(out);
            },
            [](MarketController& m, const GameState& s) {
                if (!s.marketState) {
                    m.SetMarketState(nullptr);
                    return;
                }
                const MarketState& in = *s.marketState;
                MarketController::State st;
                st.traiderCd = in.traiderCd;
                st.itemList = in.itemList.value_or(std::vector<int>{});
                st.goneTime = in.goneTime;
                st.traderIsHere = in.traderIsHere;
                st.itemsPriceList = in.itemsPriceList;
                st.hasBought = in.hasBought;
                // st is a local, so the pointer holds good only during this call.
                m.SetMarketState(&st);
            }};
}

void AddItemsStateRows(StateRowTable& table) {
    // One manager has two rows because its links are split over steps 12 and 13; LinksOf gives
    // each row the entries of its own step.
    table.Add(RowOf<M, 12>("MainInventoryManager"));
    table.Add(RowOf<M, 13>("MainInventoryManager"));
    table.Add(RowOf<CraftLogic, 14>("CraftLogic"));
    // A new colony gets the same null state as a save without a market record.
    table.Add(RowOf<MarketController, 20>("MarketController",
                                          [](MarketController& m) { m.SetMarketState(nullptr); }));
}
