#pragma once
#include <array>
#include <string>

#include "characters/skill.h"

class SkillManager;

// The class dialog of one character: a class already taken in the colony is dimmed and
// ignores clicks; accepting pays the class price.
class ClassChooser {
public:
    static constexpr int kPrice = 25;
    explicit ClassChooser(SkillManager& m) : manager_(m) {}

    bool shown = false;
    int charId = -1;
    int choice = -1;
    std::array<bool, 3> closed{};
    bool acceptEnabled = false;
    std::string message;  // the key of the last refusal

    // Chooser entries in order: WARRIOR, RANGER, SUPPORT.
    static Skill::ClassType ClassOf(int ind);
    static int EntryOf(Skill::ClassType type);  // -1 for GENERAL
    void Open(int charId);
    void OnClassClick(int ind);
    bool OnAcceptClick();
    void OnCloseClick() { shown = false; }

private:
    SkillManager& manager_;
};
