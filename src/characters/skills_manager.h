#pragma once
#include <array>
#include <string>
#include <vector>

#include "characters/skill.h"
#include "economy/skill_links.h"
#include "platform/behaviour.h"

// The main menu's skill screen: the active skills the training ground has opened, with two
// slots to put them in (a slot opens with every second training ground level), and the
// announcer of the skill a new training ground level opens.
class SkillsManager : public engine::Behaviour, public INewSkillAnnouncer {
public:
    static SkillsManager* Instance();

    std::vector<ActiveSkillPtr> skills;  // its own list of active skills, by id
    std::array<int, 2> slots{0, 0};      // stored skill ids, 0 empty
    int slotsCount = 0;
    bool shown = false;
    bool selectMode = false;
    int selectedSlot = -1;
    ActiveSkillPtr shownSkill;
    std::string lastMessage;

    void Awake() override;
    void Update() override;
    nlohmann::ordered_json Dump() const override;

    // The main menu's skills button is enabled while the training ground stands.
    bool SkillButtonEnabled() const { return TrainingGroundLvl() > 0; }
    int GetSlotCount() const { return slotsCount; }
    void OnOpenSkillCanvasClick();
    void OnCloseSkillCanvasClick() { shown = false; selectMode = false; }
    void OnSkillClick(const ActiveSkillPtr& skill);
    void OnSkillSlotClick(int slotInd);
    // The skills the screen lists: those with an id up to the training ground level.
    std::vector<ActiveSkillPtr> Listed() const;
    bool Stored(int id) const;
    void UpdateViev();
    void OnNewSkillAvailable() override;
    int TrainingGroundLvl() const;
};
