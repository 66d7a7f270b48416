#pragma once
#include "platform/behaviour.h"

// The highlight the tutorial puts on four of the colony's buttons: each flag is the "Focus"
// flag of that button's animator (the colony's view copies them onto the buttons).
class UiFocusManager : public engine::Behaviour {
public:
    static UiFocusManager* Instance();
    static constexpr const char* kFlag = "Focus";

    bool warehouseBt = false;
    bool inventoryBt = false;
    bool toolsBt = false;
    bool craftBt = false;

    void FocusWarehouseBt(bool v) { warehouseBt = v; }
    void FocusInventoryBt(bool v) { inventoryBt = v; }
    void FocusToolsBt(bool v) { toolsBt = v; }
    void FocusCraftBt(bool v) { craftBt = v; }
    nlohmann::ordered_json Dump() const override;
};
