#pragma once
#include <memory>
#include <vector>

#include "characters/skill.h"
#include "platform/behaviour.h"
#include "platform/widgets.h"

// The skill dialog of one survivor's slot: the class's four tiers (closed, not bought with
// the price, learned with level dots), the general skills, and the detail of the skill
// tapped with its buy/upgrade and choose buttons.
class SkillChooserView : public engine::Behaviour {
public:
    static constexpr float kCell = 130;

    engine::Panel* root = nullptr;
    engine::Widget* tiers = nullptr;
    engine::Widget* general = nullptr;
    engine::Panel* detailPanel = nullptr;
    engine::Image* classEmblem = nullptr;
    engine::Image* detailIcon = nullptr;
    engine::Text* detailName = nullptr;
    engine::Text* detailDisc = nullptr;
    engine::Text* detailMana = nullptr;
    engine::Button* upgradeBt = nullptr;
    engine::Button* selectBt = nullptr;
    engine::Text* message = nullptr;

    void Update() override;

private:
    void Open();
    void Fill();
    void RefreshDetail();
    engine::Button* MakeCell(engine::Widget& parent, const std::string& name, const std::shared_ptr<Skill>& skill,
                             int state);
    engine::Text* essence_ = nullptr;
    unsigned shownRevision_ = 0;
    std::shared_ptr<Skill> shownDetail_;
    int shownLvl_ = -1;
};
