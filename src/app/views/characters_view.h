#pragma once
#include <array>

#include "platform/behaviour.h"
#include "platform/widgets.h"

// The survivors' window: each survivor's portrait, class and battle figures, the middle
// panel with the choose-class button or the two skill slots, the three description panels,
// and the way to the squad's skill screen.
class CharactersView : public engine::Behaviour {
public:
    static constexpr float kPortrait = 150;

    engine::Panel* screen = nullptr;
    engine::Panel* backGuard = nullptr;  // an empty modal entry, so the back key closes the window
    engine::Panel* discriptionPanel = nullptr;
    engine::Button* skillsScreenBt = nullptr;
    engine::Widget* host = nullptr;        // the row the opening button sits in (the colony's strip)
    engine::Button* charactersBt = nullptr;  // opens the window
    static constexpr float kButtonSide = 130;

    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    void Open();
    void Close();

private:
    struct CharPanel {
        engine::Panel* panel = nullptr;
        engine::Image* portrait = nullptr;
        engine::Text* name = nullptr;
        engine::Text* className = nullptr;
        engine::Text* health = nullptr;
        engine::Text* attack = nullptr;
        engine::Text* armour = nullptr;
        engine::Widget* chooseClassGroup = nullptr;
        engine::Button* chooseClassBt = nullptr;
        engine::Text* classPrice = nullptr;
        engine::Widget* slots = nullptr;
        std::array<engine::Button*, 2> slotBts{};
        unsigned shownRevision = 0;
    };
    void BuildScreen();
    void RefreshChar(int c);
    void ShowSlots(int c);
    void ShowFigures(int c);  // when the survivors' kit told a change (figuresRevision)
    std::array<CharPanel, 3> chars_{};
    std::array<engine::Text*, 4> discTexts_{};
    engine::Text* essence_ = nullptr;
    int shownDiscription_ = -2;
    unsigned shownFigures_ = ~0u;
};
