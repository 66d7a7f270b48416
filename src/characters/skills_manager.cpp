/*
 * Runs the skill screen from the training ground's level, which decides both the skills listed and
 * the slots open. Storing a skill takes two clicks: OnSkillSlotClick arms a slot, then
 * OnSkillClick puts the skill's id there and ends select mode. A skill clicked with no slot armed
 * is shown instead.
 */
#include "characters/skills_manager.h"

#include <algorithm>

#include "core/top_message_manager.h"
#include "economy/buildings_manager.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"

SkillsManager* SkillsManager::Instance() { return engine::Instance<SkillsManager>(); }

void SkillsManager::Awake() {
    SkillCatalogue catalogue = SkillCatalogue::Load();
    skills = catalogue.activeSkills;
    // OnNewSkillAvailable picks the skill by position, so the list has to be in id order.
    std::sort(skills.begin(), skills.end(), [](const ActiveSkillPtr& a, const ActiveSkillPtr& b) { return a->id < b->id; });
}

int SkillsManager::TrainingGroundLvl() const {
    auto* bm = BuildingsManager::Instance();
    return bm ? bm->GetBuildLvl(BuildingsManager::TRAINING_GROUND) : 0;
}

void SkillsManager::Update() { UpdateViev(); }

// Integer division: levels 0 and 1 open no slot, 2 and 3 open one, 4 opens both. Higher levels
// push the count past the array, which is why users of slotsCount also check slots.size().
void SkillsManager::UpdateViev() { slotsCount = TrainingGroundLvl() / 2; }

std::vector<ActiveSkillPtr> SkillsManager::Listed() const {
    std::vector<ActiveSkillPtr> out;
    int tg = TrainingGroundLvl();
    for (const auto& s : skills)
        if (s->id <= tg) out.push_back(s);
    return out;
}

bool SkillsManager::Stored(int id) const {
    for (int i = 0; i < static_cast<int>(slots.size()) && i < slotsCount; ++i)
        if (slots[static_cast<size_t>(i)] == id) return true;
    return false;
}

void SkillsManager::OnOpenSkillCanvasClick() {
    if (!SkillButtonEnabled()) return;
    UpdateViev();
    shown = true;
    selectMode = false;
    shownSkill = nullptr;
}

void SkillsManager::OnSkillSlotClick(int slotInd) {
    if (slotInd < 0 || slotInd >= slotsCount || slotInd >= static_cast<int>(slots.size())) return;
    selectMode = true;
    selectedSlot = slotInd;
}

void SkillsManager::OnSkillClick(const ActiveSkillPtr& skill) {
    if (!skill) return;
    if (selectMode && selectedSlot >= 0 && selectedSlot < static_cast<int>(slots.size())) {
        slots[static_cast<size_t>(selectedSlot)] = skill->id;
        selectMode = false;
        return;
    }
    shownSkill = skill;
}

void SkillsManager::OnNewSkillAvailable() {
    // Level 3 announces the entry at index 2. Level 0, or a level beyond the last skill, announces
    // nothing.
    int at = TrainingGroundLvl() - 1;
    if (at < 0 || at >= static_cast<int>(skills.size())) return;
    std::vector<std::string> lines{Loc("skill_available"), Loc(skills[static_cast<size_t>(at)]->name)};
    lastMessage = lines[0] + "\n" + lines[1];
    // The lines are moved away here, so lastMessage has to be put together first.
    if (auto* notices = TopMessageManager::Instance()) notices->StartMessage(std::move(lines));
}

nlohmann::ordered_json SkillsManager::Dump() const {
    return {{"shown", shown},           {"slots", slots},
            {"slotsCount", slotsCount}, {"selectMode", selectMode},
            {"listed", Listed().size()}, {"shownSkill", shownSkill ? shownSkill->id : 0},
            {"lastMessage", lastMessage}};
}
