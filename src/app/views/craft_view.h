#pragma once
#include <string>
#include <vector>

#include "items/item.h"
#include "platform/behaviour.h"
#include "platform/widgets.h"

class CraftLogic;

// The workshop screen: two rows of tabs, the list of what the WORKSHOP can craft, the
// queue of up to three with its progress and the speed-up advert, the craft dialog on
// the modal stack, and the small widget over the colony that shows the item in progress.
class CraftView : public engine::Behaviour {
public:
    // The width of the workshop and equipment buttons at the end of the tab bar; the widget covers the first.
    static constexpr float kSideColumn = 130;

    engine::Panel* screen = nullptr;   // the whole workshop screen, hidden until opened
    engine::Button* craftWidget = nullptr;  // over the workshop button while something is crafted
    engine::Panel* dialog = nullptr;   // the open craft dialog, or none

    void Awake() override;
    void Start() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    void Open();
    void Close();
    // An empty entry on the modal stack while the screen is open, so the back key closes it.
    engine::Panel* backGuard = nullptr;
    void OpenDialog(const ItemPtr& item);

private:
    void BuildScreen();
    void BuildWidget();
    void RebuildList(CraftLogic& craft);
    void RefreshTabs(CraftLogic& craft);
    void RefreshQueue(CraftLogic& craft);
    void RefreshDialog();

    std::vector<engine::Button*> firstTabs_, secondTabs_;
    engine::Text* title_ = nullptr;
    engine::Text* message_ = nullptr;
    engine::Widget* listContent_ = nullptr;
    engine::Text* emptyList_ = nullptr;
    engine::Widget* queueBody_ = nullptr;
    engine::Text* queueEmpty_ = nullptr;
    std::vector<engine::Panel*> queueIcons_;
    engine::Text* headName_ = nullptr;
    engine::Image* progress_ = nullptr;
    engine::Text* timeLeft_ = nullptr;
    engine::Button* cancelBt_ = nullptr;
    engine::Button* adBt_ = nullptr;
    engine::Text* adDots_ = nullptr;
    engine::Panel* widgetIcon_ = nullptr;
    engine::Image* widgetBar_ = nullptr;
    engine::Text* widgetTime_ = nullptr;
    ItemPtr dialogItem_;
    std::vector<std::pair<engine::Text*, int>> dialogCosts_;  // cost text, resource
    engine::Button* dialogCraftBt_ = nullptr;
    engine::Text* dialogRefusal_ = nullptr;
    struct ListCost {
        engine::Text* text;
        int res;
        ItemPtr item;
    };
    std::vector<ListCost> listCosts_;  // the cost texts of the list's cards
    std::vector<std::pair<engine::Button*, ItemPtr>> listCards_;  // the list's cards and their items
    std::string listKey_;      // what the list shows (tab, items, language)
    std::string language_;
};
