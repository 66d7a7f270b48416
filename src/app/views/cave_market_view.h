#pragma once
#include <array>
#include <string>

#include "platform/behaviour.h"
#include "platform/widgets.h"

class CaveMarketLogic;

// The cave market's page of the cave menu: the offer in two rows (weapons, armour) with their
// prices, green while the coins cover them; the three upgrades (a better tier, a larger offer,
// a fresh offer), each with its price in green or red and, where the coins fall short, how many
// are missing; the buy dialog on the modal stack with the item's figures. Reads
// `CaveMarketLogic` and calls its commands.
class CaveMarketView : public engine::Behaviour {
public:
    static constexpr int kRowCards = 4;  // the largest offer: 2 + 2 of each kind
    static constexpr int kUpgrades = 3;

    engine::Widget* root = nullptr;
    engine::Panel* buyDialog = nullptr;

    void Build(engine::Widget& page);
    void Update() override;
    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;
    void CloseDialog();

private:
    struct Card {
        engine::Button* card = nullptr;
        engine::Panel* icon = nullptr;
        engine::Text* price = nullptr;
        engine::Text* bought = nullptr;
    };
    struct Upgrade {
        engine::Panel* row = nullptr;
        engine::Text* name = nullptr;
        engine::Text* note = nullptr;   // what it gives, or the coins missing
        engine::Text* price = nullptr;
        engine::Button* bt = nullptr;
    };
    void Refresh(CaveMarketLogic& m);
    void RefreshUpgrade(Upgrade& u, const std::string& nameKey, const std::string& about, int price, int coins);
    void OpenDialog(CaveMarketLogic& m, int entry);
    void RefreshDialog(CaveMarketLogic& m);
    // Card k of the weapon row or the armour row, as offer entry.
    int EntryOf(bool armour, int k, const CaveMarketLogic& m) const;

    std::array<Card, kRowCards> weapons_{}, armors_{};
    std::array<Upgrade, kUpgrades> upgrades_{};
    engine::Text* weaponsTitle_ = nullptr;
    engine::Text* armorsTitle_ = nullptr;
    engine::Text* dialogPrice_ = nullptr;
    engine::Text* dialogRefusal_ = nullptr;
    engine::Button* dialogBuyBt_ = nullptr;
    int dialogEntry_ = -1;
};
