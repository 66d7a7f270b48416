// Automation commands for the workshop and the equipment, so scripts can drive the rules
// where no screen is built for them yet.
#include <sstream>

#include "app/screens.h"
#include "items/craft_logic.h"
#include "items/inventory_logic.h"
#include "items/main_inventory_manager.h"
#include "items/market_controller.h"
#include "platform/automation.h"

namespace {

nlohmann::ordered_json Fail(const std::string& why) { return {{"ok", false}, {"error", why}}; }

}  // namespace

void RegisterItemsAutomation(engine::ScriptRunner& runner) {
    // "trader [SECONDS]": runs the trader's cycle on by SECONDS of game time, or to his next
    // arrival without one, so a script need not sit out the cooldown.
    runner.AddCommand("trader", [](const std::string& arg) -> nlohmann::ordered_json {
        auto* market = MarketController::Instance();
        if (!market) return Fail("no market on this screen");
        std::istringstream in(arg);
        float seconds = 0;
        if (!(in >> seconds)) seconds = market->traderIsHere ? 0 : market->cdTime;
        if (seconds < 0) return Fail("give seconds of zero or more");
        market->Advance(seconds);
        return {{"ok", true}, {"traderIsHere", market->traderIsHere}, {"goneTime", market->goneTime},
                {"cdTime", market->cdTime}, {"itemList", market->itemCodes}};
    });
    // "craft CODE": the craft dialog's button for that item.
    runner.AddCommand("craft", [](const std::string& arg) -> nlohmann::ordered_json {
        auto* craft = CraftLogic::Instance();
        if (!craft) return Fail("no workshop on this screen");
        std::istringstream in(arg);
        int code = 0;
        if (!(in >> code)) return Fail("give an item code");
        bool ok = craft->OnCraftClick(code);
        return {{"ok", ok}, {"queue", craft->itemCode}, {"message", craft->lastMessage}};
    });
    // "equip CHAR SLOT CODE": puts the first stored item of that code on (slots 0, 1 tools, 2 weapon, 3 armour).
    runner.AddCommand("equip", [](const std::string& arg) -> nlohmann::ordered_json {
        auto* inv = InventoryLogic::Instance();
        auto* wh = MainInventoryManager::Instance();
        if (!inv || !wh) return Fail("no equipment on this screen");
        std::istringstream in(arg);
        int character = 0, slot = 0, code = 0;
        if (!(in >> character >> slot >> code)) return Fail("give a character, a slot and an item code");
        for (const HeldItem& item : wh->mainItemList)
            if (item.Code() == code) return {{"ok", inv->Equip(character, slot, item)}};
        return Fail("no stored item " + std::to_string(code));
    });
    // "takeoff CHAR SLOT".
    runner.AddCommand("takeoff", [](const std::string& arg) -> nlohmann::ordered_json {
        auto* inv = InventoryLogic::Instance();
        if (!inv) return Fail("no equipment on this screen");
        std::istringstream in(arg);
        int character = 0, slot = 0;
        if (!(in >> character >> slot)) return Fail("give a character and a slot");
        return {{"ok", inv->TakeOff(character, slot)}};
    });
}
