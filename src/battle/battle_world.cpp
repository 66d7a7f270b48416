#include "battle/battle_world.h"

#include <cstdio>

#include "battle/attack_translator.h"
#include "battle/battle_setup.h"
#include "battle/auto_battle_manager.h"
#include "battle/char_placer.h"
#include "characters/skill_manager.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

// The world's own notes (each run loads its screen) stay out of the log; its errors go in.
class InfoHidden {
public:
    InfoHidden() : wasQuiet_(engine::Log::IsQuiet()) {
        engine::Log::SetQuiet(true);
        previous_ = engine::Log::SetSink([this](bool isError, const std::string& line) {
            if (!isError) return;
            if (!wasQuiet_) std::fprintf(stderr, "error: %s\n", line.c_str());
            if (previous_) previous_(isError, line);
        });
    }
    ~InfoHidden() {
        engine::Log::SetSink(previous_);
        engine::Log::SetQuiet(wasQuiet_);
    }
    InfoHidden(const InfoHidden&) = delete;
    InfoHidden& operator=(const InfoHidden&) = delete;

private:
    bool wasQuiet_;
    engine::Log::Sink previous_;
};

// Inside a world: it is the current engine and its notes are hidden.
struct Inside {
    explicit Inside(engine::Engine* world) : scope(world) {}
    InfoHidden hidden;
    engine::Engine::Scope scope;
};

// Presses the random placement for the player when the world's runner says so. It is the
// first object of the screen, so the press comes before the other objects' frame, where a
// tap would come.
class PlacementHand : public engine::Behaviour {
public:
    bool armed = false;
    void Update() override {
        if (!armed) return;
        armed = false;
        if (auto* placer = CharPlacer::Instance(); placer && placer->IsOpen()) placer->OnRandomClick();
    }
};

}  // namespace

BattleWorld::Screen BattleWorld::ViewlessScreen() {
    Screen screen;
    screen.build = [](engine::Scene& s) {
        AddBattleObjects(s);
        s.Add<CharPlacer>();
        s.Add<AutoBattleManager>();
    };
    screen.outcome = [] {
        auto* m = AutoBattleManager::Instance();
        if (!m || !m->Finished()) return -1;
        return m->win ? 1 : 0;
    };
    return screen;
}

std::shared_ptr<Threat> BattleWorld::CopyThreat(const Threat& threat) {
    std::shared_ptr<Threat> copy;
    if (auto* ev = dynamic_cast<const Event*>(&threat)) copy = std::make_shared<Event>(*ev);
    else if (auto* cave = dynamic_cast<const CaveThreat*>(&threat)) copy = std::make_shared<CaveThreat>(*cave);
    else if (auto* at = dynamic_cast<const Attack*>(&threat)) copy = std::make_shared<Attack>(*at);
    else {
        auto a = std::make_shared<Attack>();
        a->stack = threat.stack;
        a->power = threat.power;
        a->reward = threat.reward;
        a->type = threat.type;
        copy = a;
    }
    return copy;
}

void BattleWorld::Prepare(engine::Engine& e, const Setup& setup) {
    engine::Engine::Scope scope(&e);
    auto* carrier = e.AddPersistent<AttackTranslator>();
    carrier->PrepareAttackTranslatorToBattle(setup.threat ? CopyThreat(*setup.threat) : nullptr, {}, setup.wallLvl,
                                             setup.charStats, setup.hpRecovery);
    if (!setup.skillLevels.empty()) {
        auto* skills = e.AddPersistent<SkillManager>();
        for (auto [id, lvl] : setup.skillLevels)
            if (auto s = skills->GetSkillById(id)) s->lvl = lvl;
    }
    ColonyEquipment& equipment = ColonyEquipment::Of(e);
    for (size_t c = 0; c < 3; ++c) {
        ColonyEquipment::Worn worn = setup.worn[c];
        // Copies of the things worn: a battle changes nothing the colony holds.
        if (worn.weapon) worn.weapon = std::make_shared<Weapon>(*worn.weapon);
        if (worn.armor) worn.armor = std::make_shared<Armor>(*worn.armor);
        equipment.worn[c] = worn;
    }
}

BattleWorld::BattleWorld(engine::Engine& host, const Setup& setup, uint64_t seed, Screen screen)
    : screen_(std::move(screen)) {
    engine::Engine::Config config;
    config.assetsPath = host.Files().AssetsPath();
    // Nothing in a battle writes; a folder of its own keeps any slip away from the save.
    config.dataPath = host.Files().DataPath() + "/battle-world";
    config.seed = seed;
    {
        Inside none(nullptr);
        engine_ = std::make_unique<engine::Engine>(config);
    }
    Prepare(*engine_, setup);
    Inside inside(engine_.get());
    auto build = screen_.build;
    engine_->RegisterScene(kSceneName, [build](engine::Scene& s) {
        s.Add<PlacementHand>();
        build(s);
    });
    engine_->LoadScene(kSceneName);
}

BattleWorld::~BattleWorld() {
    Inside inside(engine_.get());
    engine_.reset();
}

int BattleWorld::Run(int frames) {
    if (done_ || frames <= 0) return 0;
    Inside inside(engine_.get());
    int ran = 0;
    while (ran < frames && !done_) {
        engine_->RunFrame(kStep);
        ++ran;
        ++frames_;
        auto* placer = CharPlacer::Instance();
        openFrames_ = placer && placer->IsOpen() ? openFrames_ + 1 : 0;
        if (openFrames_ >= kPlaceAfterFrames)
            if (auto* hand = engine_->FindObjectOfType<PlacementHand>()) hand->armed = true;
        int outcome = screen_.outcome ? screen_.outcome() : -1;
        if (outcome >= 0 || frames_ >= kFrameLimit) {
            done_ = true;
            won_ = outcome == 1;
        }
    }
    return ran;
}
