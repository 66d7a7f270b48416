#pragma once
#include <array>
#include <string>

#include "items/item.h"
#include "platform/behaviour.h"
#include "platform/signal.h"

// The characters window: open or closed, which description panel shows, and each
// survivor's battle figures as the battle will take them.
class StatsGuiController : public engine::Behaviour {
public:
    static StatsGuiController* Instance();

    struct Figures {
        int health = 0;
        float attackInterval = 0;  // seconds between two attacks
        Weapon::Damage damage;
        int armour = 0;
        Armor::Defence defence;
        bool hasArmour = false;
    };

    bool shown = false;
    int discription = -1;                   // the description panel shown, -1 none
    std::array<std::string, 4> discriptionKeys;  // its title and three lines
    std::array<int, 3> baseHealth{60, 50, 55};   // the unit records' health (data/characters.json)

    // Each survivor's figures as its kit last told them; `figuresRevision` moves with every
    // change, so the window draws them again then and not every frame.
    std::array<Figures, 3> figures{};
    unsigned figuresRevision = 0;
    int derivations = 0;  // times a survivor's figures were read from the kit

    void Awake() override;
    void Start() override;
    nlohmann::ordered_json Dump() const override;

    void Open();
    void OnBackgroundClick();
    void closeWindow() { shown = false; CloseDiscriptionsOpen(); }
    void ShowDiscription(int ind);
    void CloseDiscriptionsOpen() { discription = -1; }
    // Health = base + bonus; interval = GetAs(weapon); damage = GetDamage(weapon); armour = worn + bonus.
    Figures FiguresOf(int charInd) const;

private:
    void ConnectKits();
    void Derive(int charInd);
    std::array<engine::Connection, 3> kitChanged_;
};
