#pragma once

// What the colony's economy asks of the characters' skill managers, which sit above it.
// Each is found with engine::Instance<>() and skipped when absent.

// Announces the skills a new training ground level opens.
class INewSkillAnnouncer {
public:
    virtual ~INewSkillAnnouncer() = default;
    virtual void OnNewSkillAvailable() = 0;
};

// Takes every class and skill back: characters without class or skills, no skill learned.
class ISkillReset {
public:
    virtual ~ISkillReset() = default;
    virtual void ResetClassesAndSkills() = 0;
};
