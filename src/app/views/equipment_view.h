#pragma once
#include <array>
#include <string>
#include <vector>

#include "items/item.h"
#include "platform/behaviour.h"
#include "platform/signal.h"
#include "platform/widgets.h"

// The equipment screen: the three survivors with what they wear and their battle
// figures, the warehouse grid filtered to the selected slot, the detail area of the
// selected item and its actions (equip, take off, dismantle with its dialog, combine).
class EquipmentView : public engine::Behaviour {
public:
    engine::Panel* screen = nullptr;
    engine::Panel* destroyDialog = nullptr;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    void Open();
    void Close();
    // An empty entry on the modal stack while the screen is open, so the back key closes it.
    engine::Panel* backGuard = nullptr;

private:
    struct CharPanel {
        engine::Panel* panel = nullptr;
        engine::Text* name = nullptr;
        std::array<engine::Button*, 4> slots{};
        std::array<engine::Panel*, 4> icons{};
        engine::Text* hp = nullptr;
        engine::Text* attack = nullptr;
        engine::Text* defence = nullptr;
        engine::Text* tools = nullptr;
    };
    void BuildScreen();
    void RefreshChars();
    // What a survivor wears and its figures, drawn again when the kit tells a change (or the
    // screen opens), not every frame.
    void ConnectKits();
    void ShowKit(int c);
    void RefreshDetail();
    void RefreshGrid();
    void OpenDestroyDialog();

    std::array<CharPanel, 3> chars_{};
    std::array<int, 3> baseHealth_{60, 50, 55};
    engine::Text* title_ = nullptr;
    engine::Text* capacity_ = nullptr;
    engine::Text* message_ = nullptr;
    engine::Panel* detailIcon_ = nullptr;
    engine::Text* detailName_ = nullptr;
    engine::Text* detailFigures_ = nullptr;
    engine::Text* detailHint_ = nullptr;
    engine::Button* actionBt_ = nullptr;
    engine::Button* destroyBt_ = nullptr;
    engine::Button* combineBt_ = nullptr;
    engine::Text* gridTitle_ = nullptr;
    engine::Widget* grid_ = nullptr;
    engine::Text* gridEmpty_ = nullptr;
    std::vector<engine::Button*> cells_;
    std::vector<HeldItem> shownCells_;
    bool destroyAnswered_ = false;
    std::array<engine::Connection, 3> kitChanged_;
    engine::Connection bonusesChanged_;
    std::array<bool, 3> kitDirty_{true, true, true};
    int kitReads_ = 0;  // times a kit was read again (the automation dump)
};
