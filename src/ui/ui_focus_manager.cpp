/*
 * Finds the shared focus manager and reports its four button flags as ordered JSON.
 */
#include "ui/ui_focus_manager.h"

#include "platform/engine.h"

UiFocusManager* UiFocusManager::Instance() { return engine::Instance<UiFocusManager>(); }

nlohmann::ordered_json UiFocusManager::Dump() const {
    return {{"warehouseBt", warehouseBt}, {"inventoryBt", inventoryBt}, {"toolsBt", toolsBt}, {"craftBt", craftBt}};
}
