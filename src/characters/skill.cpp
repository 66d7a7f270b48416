/*
 * Turns the skill JSON into shared active and passive records and finds them by id. Load reads the
 * asset and hands it to Parse, which fills the fields common to both kinds through ReadCommon and
 * then those of the kind. Entries that are no objects are skipped, and unreadable data gives an
 * empty catalogue.
 */
#include "characters/skill.h"
#include "items/json_read.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/safe_json.h"

namespace {

Skill::ClassType ParseClass(const std::string& s) {
    if (s == "WARRIOR") return Skill::WARRIOR;
    if (s == "SUPPORT") return Skill::SUPPORT;
    if (s == "RANGER") return Skill::RANGER;
    // An unknown class name makes the skill general, open to each character.
    return Skill::GENERAL;
}

void ReadCommon(const nlohmann::json& e, Skill& s) {
    s.id = JsonGet(e, "id", 0);
    s.sprite = JsonGet(e, "sprite", std::string());
    s.name = JsonGet(e, "name", std::string());
    s.description = JsonGet(e, "description", std::string());
    // Missing or non-integer prices stay 0 and entries past the third are ignored: [5, 10] gives
    // 5, 10, 0.
    if (auto it = e.find("cost"); it != e.end() && it->is_array())
        for (size_t i = 0; i < 3 && i < it->size(); ++i)
            if ((*it)[i].is_number_integer()) s.cost[i] = (*it)[i].get<int>();
    s.tier = JsonGet(e, "tier", 0);
    s.classType = ParseClass(JsonGet(e, "classType", std::string("GENERAL")));
    s.lvl = JsonGet(e, "lvl", 0);
}

}  // namespace

SkillCatalogue SkillCatalogue::Parse(const nlohmann::json& data) {
    SkillCatalogue out;
    if (!data.is_object()) return out;
    // File order is kept, and it matters: SkillManager matches saved levels and text keys to
    // skills by position.
    if (auto it = data.find("active"); it != data.end() && it->is_array())
        for (auto& e : *it) {
            if (!e.is_object()) continue;
            auto s = std::make_shared<ActiveSkill>();
            ReadCommon(e, *s);
            s->skillType = Skill::ACTIVE;
            s->manaCost = JsonGet(e, "manaCost", 0);
            std::string t = JsonGet(e, "targetType", std::string("ENEMY"));
            // Unknown target names fall back to ENEMY.
            s->targetType = t == "SELF" ? ActiveSkill::SELF : t == "ALLY" ? ActiveSkill::ALLY : ActiveSkill::ENEMY;
            s->melle = JsonGet(e, "melle", false);
            out.activeSkills.push_back(s);
        }
    if (auto it = data.find("passive"); it != data.end() && it->is_array())
        for (auto& e : *it) {
            if (!e.is_object()) continue;
            auto s = std::make_shared<PassiveSkil>();
            ReadCommon(e, *s);
            s->skillType = Skill::PASSIVE;
            out.passiveSkills.push_back(s);
        }
    return out;
}

SkillCatalogue SkillCatalogue::Load() {
    // Without an engine there are no assets to read, so the result is empty and nothing is logged.
    if (!engine::Engine::Exists()) return {};
    auto text = engine::E().Files().ReadAsset("data/skills.json");
    nlohmann::json data;
    std::string error;
    if (!text || !engine::ParseJsonLimited(*text, data, error)) {
        engine::Log::Error("Skills: cannot read data/skills.json " + error);
        return {};
    }
    return Parse(data);
}

std::shared_ptr<Skill> SkillCatalogue::GetSkillById(int id) const {
    // The active list goes first, so an id used in both lists gives the active skill. The pointer
    // is to the catalogue's own record, not a copy.
    if (auto a = GetActive(id)) return a;
    return GetPassive(id);
}

ActiveSkillPtr SkillCatalogue::GetActive(int id) const {
    for (auto& s : activeSkills)
        if (s->id == id) return s;
    return nullptr;
}

PassiveSkillPtr SkillCatalogue::GetPassive(int id) const {
    for (auto& s : passiveSkills)
        if (s->id == id) return s;
    return nullptr;
}
