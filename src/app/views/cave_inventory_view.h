#pragma once
#include <array>

#include "caves/cave_inventory_logic.h"
#include "platform/behaviour.h"
#include "platform/widgets.h"

// One survivor's card in the cave inventory: portrait and name, the worn weapon and armour with
// their upgrade badges (a tap takes one off; a selector over it wears the stash's choice), the
// damage and defence of each kind, the attack interval, health and armour with their bars, and
// the buy-health or the revive button.
class CaveInventoryObject {
public:
    engine::Panel* panel = nullptr;
    engine::Image* portrait = nullptr;
    engine::Text* name = nullptr;
    engine::Button* weaponBt = nullptr;
    engine::Button* armorBt = nullptr;
    engine::Panel* weaponIcon = nullptr;
    engine::Panel* armorIcon = nullptr;
    engine::Button* weaponSelector = nullptr;
    engine::Button* armorSelector = nullptr;
    std::array<engine::Text*, 3> damage{};   // slash, pierce, smash
    std::array<engine::Text*, 3> defence{};
    engine::Text* reload = nullptr;
    engine::Text* health = nullptr;
    engine::Text* armor = nullptr;
    engine::Image* hpSlider = nullptr;     // the bars' fills
    engine::Image* armorSlider = nullptr;
    engine::Button* healthBt = nullptr;
    engine::Button* reviveBt = nullptr;

    void Build(engine::Widget& parent, int c);
    // What the card shows, from the figures; `selecting`: 0 none, 1 a weapon, 2 an armour.
    void Show(const CaveInventoryLogic::Figures& f, int selecting, bool canHealth, bool canRevive);

private:
    int c_ = 0;
};

// The three survivors under the stash on the cave menu's kit page. Reads `CaveInventoryLogic`
// and the stash's choice, and calls their commands.
class CaveInventoryView : public engine::Behaviour {
public:
    engine::Widget* root = nullptr;
    std::array<CaveInventoryObject, 3> invObjects{};

    void Build(engine::Widget& page);
    void Update() override;
    nlohmann::ordered_json Dump() const override;
};
