/*
 * Keeps the characters' classes and chosen skills, and the skill levels the whole colony shares,
 * across screens. Awake loads the catalogue once for the kept manager, and Start waits for the
 * colony's startup step before it draws the characters' panels and fetches the texts. The two
 * dialogs call back into this class to set classes and skills and to pay essence. Changes to a
 * character are followed by a rebuild of its panel, and class changes also emit classChanged.
 * Battles receive copies of the chosen skills.
 */
#include "characters/skill_manager.h"

#include <algorithm>

#include "core/colony_startup.h"
#include "economy/buildings_manager.h"
#include "economy/resourses_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/localization_manager.h"

SkillManager* SkillManager::Instance() { return engine::Instance<SkillManager>(); }

void SkillManager::Awake() {
    // One manager for the whole run: a screen that brings a second copy starts the kept one
    // afresh (its state then comes from the save's delivery) and drops the newcomer.
    for (SkillManager* other : engine::E().FindObjectsOfType<SkillManager>())
        if (other != this && other->primary_) {
            other->OnNewGame();
            Destroy();
            return;
        }
    primary_ = true;
    tag = kTag;
    engine::E().DontDestroyOnLoad(this);
    SkillCatalogue catalogue = SkillCatalogue::Load();
    activeSkills = std::move(catalogue.activeSkills);
    passiveSkills = std::move(catalogue.passiveSkills);
    // Needs both lists filled, as it joins them into skillList.
    SetSkills();
    if (auto* images = ImageFactory::Instance())
        for (size_t c = 0; c < 3; ++c) charStats[c].charSprite = images->GetCharImage(static_cast<int>(c));
}

void SkillManager::Start() {
    // A copy dropped in Awake must not join the startup steps.
    if (!primary_) return;
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Skills, [this] {
        RefreshMidCanvas();
        StartRoutine(NameSteps());
    });
}

engine::Routine SkillManager::NameSteps() {
    while (!LocalizationManager::instance || !LocalizationManager::instance->isReady) {
        co_await engine::NextFrame();
        // Checked again after the wait, because the manager may have gone with its screen in
        // between. A manager that is absent at first gets one frame to appear.
        if (!LocalizationManager::instance) co_return;  // no texts on this screen: the keys stay
    }
    SetNames();
}

void SkillManager::SetNames() {
    // Keys follow the position in the list, not the skill's id: the third active skill reads
    // abilityActive2Name. The texts replace the name and description taken from the catalogue.
    for (size_t i = 0; i < activeSkills.size(); ++i) {
        activeSkills[i]->name = Loc("abilityActive" + std::to_string(i) + "Name");
        activeSkills[i]->description = Loc("abilityActive" + std::to_string(i) + "Desc");
    }
    for (size_t i = 0; i < passiveSkills.size(); ++i) {
        passiveSkills[i]->name = Loc("abilityPassive" + std::to_string(i) + "Name");
        passiveSkills[i]->description = Loc("abilityPassive" + std::to_string(i) + "Desc");
    }
    namesSet = true;
}

void SkillManager::Update() {
    // Whole essence, so this means at least the class price: 24 is too little and 25 is enough.
    // Refreshed each update because the stock changes without telling the panels.
    bool can = Essence() > ClassChooser::kPrice - 1;
    for (MidGUI& m : midGuis) m.canChooseClass = can;
}

// Active skills come first, then passive ones, and RestoreLevels counts on this order: with 10
// active skills, saved level 10 belongs to the first passive one. The entries are shared with the
// two source lists, so a level set through one is seen in the others.
void SkillManager::SetSkills() {
    skillList.clear();
    for (const auto& s : activeSkills) skillList.push_back(s);
    for (const auto& s : passiveSkills) skillList.push_back(s);
}

// Sets levels by position in skillList. Skills beyond the end of a shorter saved list keep the
// level they have, so a clean start depends on an earlier reset such as OnNewGame.
void SkillManager::RestoreLevels(const std::vector<int>& skillLvls) {
    for (size_t j = 0; j < skillLvls.size(); ++j) {
        if (j >= skillList.size()) {
            // Surplus zeros lose nothing and are passed over silently; only a surplus learned
            // level is reported.
            if (skillLvls[j] != 0)
                engine::Log::Error("SkillManager: the save has a level for skill " + std::to_string(j) + " of " +
                                   std::to_string(skillList.size()) + "; skipped");
            continue;
        }
        // The range check refuses such a file; a level that gets here anyway is told.
        int lvl = std::clamp(skillLvls[j], 0, 3);
        if (lvl != skillLvls[j])
            engine::Log::Error("SkillManager: skillState.skillLvls[" + std::to_string(j) + "] is " +
                               std::to_string(skillLvls[j]) + ", outside 0..3; skill " +
                               std::to_string(skillList[j]->id) + " takes level " + std::to_string(lvl));
        skillList[j]->lvl = lvl;
    }
}

std::shared_ptr<Skill> SkillManager::GetSkillById(int id) const {
    for (const auto& s : skillList)
        if (s->id == id) return s;
    return nullptr;
}

void SkillManager::OnSkillSelect(Skill::ClassType classType, int charInd, int cellInd) {
    if (charInd < 0 || charInd > 2) return;
    // Construct leaves the detail and the message alone, so without this a newly opened dialog
    // would show those of the last one.
    skillChooser.detail = nullptr;
    skillChooser.message.clear();
    skillChooser.Construct(classType, charInd, cellInd, charStats[static_cast<size_t>(charInd)].skillInds);
}

void SkillManager::OnSkillSelected(const std::shared_ptr<Skill>& skill, int charInd) {
    if (!skill || charInd < 0 || charInd > 2) return;
    std::vector<int>& inds = charStats[static_cast<size_t>(charInd)].skillInds;
    // A shorter list is filled up with 0, meaning no skill, so the write below stays in bounds.
    if (inds.size() < 2) inds.resize(2, 0);
    // The type decides the slot, so choosing a passive skill replaces the old passive one and
    // leaves the active one in place.
    inds[skill->skillType == Skill::ACTIVE ? 0 : 1] = skill->id;
    UpdateMidCanvas(charInd);
}

void SkillManager::SetCharClass(int classInd, int charInd) {
    if (charInd < 0 || charInd > 2) return;
    Skill::ClassType type = ClassChooser::ClassOf(classInd);
    // ClassOf gives GENERAL for an unknown entry, so a bad index cannot wipe a class already
    // taken.
    if (type == Skill::GENERAL) return;
    charStats[static_cast<size_t>(charInd)].classType = type;
    UpdateMidCanvas(charInd);
    classChanged.Emit(charInd);
}

void SkillManager::UpdateMidCanvas(int charInd) {
    if (charInd >= 0 && charInd < 3) midGuis[static_cast<size_t>(charInd)].ConstructGui(*this, charInd);
}

void SkillManager::RefreshMidCanvas() {
    for (int c = 0; c < 3; ++c) UpdateMidCanvas(c);
}

// Puts classes, choices and levels back to their starting values and hides both dialogs, whose
// contents would be out of date. Essence is not touched.
void SkillManager::OnNewGame() {
    for (CharacterStats& c : charStats) {
        c.classType = Skill::GENERAL;
        c.skillInds = {0, 0};
    }
    for (const auto& s : skillList) s->lvl = 0;
    classChooser.shown = false;
    skillChooser.shown = false;
    RefreshMidCanvas();
    // Listeners get -1 in place of a character's index when the change covers all characters.
    classChanged.Emit(-1);
}

// Unlike OnNewGame, this leaves open dialogs showing. Levels belong to the colony's shared skills,
// so they fall to 0 for all characters together, and no essence is returned here.
void SkillManager::ResetClassesAndSkills() {
    for (CharacterStats& c : charStats) {
        c.classType = Skill::GENERAL;
        c.skillInds = {0, 0, 0};
    }
    for (const auto& s : skillList) s->lvl = 0;
    RefreshMidCanvas();
    classChanged.Emit(-1);
}

ActiveSkillPtr SkillManager::BattleActive(int charInd) const {
    if (charInd < 0 || charInd > 2) return nullptr;
    return ActiveCopy(charStats[static_cast<size_t>(charInd)].SkillAt(0));
}

PassiveSkillPtr SkillManager::BattlePassive(int charInd) const {
    if (charInd < 0 || charInd > 2) return nullptr;
    return PassiveCopy(charStats[static_cast<size_t>(charInd)].SkillAt(1));
}

// Gives the battle its own copy, so changes made there do not reach the colony's record. Id 0
// means no skill and is no error, while an id missing from the active list, a passive skill's
// included, is logged and gives none.
ActiveSkillPtr SkillManager::ActiveCopy(int id) const {
    if (id == 0) return nullptr;
    for (const auto& s : activeSkills)
        if (s->id == id) return std::make_shared<ActiveSkill>(*s);
    engine::Log::Error("SkillManager: the active skill " + std::to_string(id) +
                       " is no active skill; the character fights without one");
    return nullptr;
}

PassiveSkillPtr SkillManager::PassiveCopy(int id) const {
    if (id == 0) return nullptr;
    for (const auto& s : passiveSkills)
        if (s->id == id) return std::make_shared<PassiveSkil>(*s);
    engine::Log::Error("SkillManager: the passive skill " + std::to_string(id) +
                       " is no passive skill; the character fights without one");
    return nullptr;
}

std::array<CharacterStatsData, 3> SkillManager::GetCharDatas() const {
    std::array<CharacterStatsData, 3> out;
    for (size_t c = 0; c < 3; ++c) out[c] = charStats[c].GetCharData();
    return out;
}

int SkillManager::Essence() const {
    auto* res = ResoursesManager::Instance();
    // Without a resource manager the stock counts as 0, so the dialogs refuse whatever has a
    // price.
    return res ? res->resoursesCount[kEssence] : 0;
}

bool SkillManager::Pay(int essence) {
    auto* res = ResoursesManager::Instance();
    // A negative amount would add essence, so it is refused.
    if (!res || essence < 0) return false;
    // Starts with zeros, so only essence is charged.
    ColonyModel::Amounts cost{};
    cost[kEssence] = essence;
    return static_cast<bool>(ColonyModel::Instance().Pay(cost));
}

int SkillManager::TrainingGroundLvl() const {
    auto* bm = BuildingsManager::Instance();
    // With no buildings manager the level is 0, which opens tier 0 alone.
    return bm ? bm->GetBuildLvl(BuildingsManager::TRAINING_GROUND) : 0;
}

int SkillManager::CharClass(int charInd) const {
    if (charInd < 0 || charInd > 2) return 0;
    return static_cast<int>(charStats[static_cast<size_t>(charInd)].classType);
}

// Adds the class's share to bonuses the caller has already begun. The range and damage factors are
// assigned and replace what was there, while armour and health are added to it. A warrior with a
// melee weapon gets damage 1.2 and 15 armour; one without a weapon gets the armour alone.
void SkillManager::ApplyClassBonus(int charInd, const Weapon* weapon, StatsBonus& b) const {
    if (charInd < 0 || charInd > 2) return;
    Skill::ClassType cls = charStats[static_cast<size_t>(charInd)].classType;
    bool melee = weapon && weapon->melee;
    // The weapon is tested as well, because melee is also false for empty hands, which must not
    // count as a ranged weapon.
    if (cls == Skill::RANGER && weapon && !melee) b.asRangeBonus = 1.15f;
    if (cls == Skill::WARRIOR && melee) b.dmgBonus = 1.2f;
    if (cls == Skill::WARRIOR) b.armorBonus += 15;
    if (cls == Skill::SUPPORT) b.heatlhBonus += 6;
}

nlohmann::ordered_json SkillManager::Dump() const {
    nlohmann::ordered_json chars = nlohmann::ordered_json::array();
    for (const CharacterStats& c : charStats)
        chars.push_back({{"classType", static_cast<int>(c.classType)}, {"skillInds", c.skillInds}});
    // Lists learned skills only, keyed by id where the save's levels go by position.
    nlohmann::ordered_json lvls = nlohmann::ordered_json::object();
    for (const auto& s : skillList)
        if (s->lvl > 0) lvls[std::to_string(s->id)] = s->lvl;
    return {{"chars", chars},
            {"skillLvls", lvls},
            {"classChooser", {{"shown", classChooser.shown}, {"choice", classChooser.choice},
                              {"closed", classChooser.closed}, {"message", classChooser.message}}},
            {"skillChooser", {{"shown", skillChooser.shown}, {"detail", skillChooser.detail ? skillChooser.detail->id : 0},
                              {"message", skillChooser.message}}}};
}
