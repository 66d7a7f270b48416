#pragma once
#include <string>

#include "core/colony_prompts.h"
#include "platform/behaviour.h"

// The prompt asking the player to rate the game in the store. The game manager opens it (the
// first time once the fourth camp is won, then every 300 s of game time while the player asked
// for later); its state lives in the settings record: `reviewed`, `reviewLater`, `reviewFirst`.
// The dialog is a view that reads `reviewDialog`.
class RewiewManager : public engine::Behaviour, public IReviewPrompt {
public:
    static RewiewManager* Instance();

    bool reviewDialog = false;  // the prompt is on show
    // The game's page in the store: a configuration value (assets/data/economy.json, "storeUrl").
    std::string storeUrl;

    void OpenReviewDialog() override;
    // Rate: the store's page opens, and the prompt never comes again.
    void OnAcceptBtClick();
    // No: the prompt never comes again.
    void OnDeniedBtClick();
    // Later: again after 300 s of game time.
    void OnLaterBtClick();
    nlohmann::ordered_json Dump() const override;

private:
    void Close();
};
