// The colony battle screen "TestBattleScene": the grid with the wall, the placement of the
// three characters, the fight with its bars, projectiles and damage numbers, and the end of
// each wave. Until the colony hands it a threat it runs the sandbox battle.
#include <cstdio>

#include "app/screens.h"
#include "battle/battle_setup.h"
#include "battle/char_placer.h"
#include "battle/core_battle_manager.h"
#include "battle/sandbox_battle_manager.h"
#include "battle/skill_behaviour.h"
#include "battle/units_manager.h"
#include "items/armor_item_manager.h"
#include "items/tool_items_manager.h"
#include "items/weapon_items_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"
#include "ui/ui_kit.h"

using namespace engine;
using namespace UiKit;

namespace {

int OptionInt(const RunOptions& options, const char* key, int fallback, int lo, int hi) {
    auto it = options.find(key);
    if (it == options.end() || it->second.empty()) return fallback;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    if (!end || *end != '\0') {
        Log::Error(std::string("Battle: --") + key + " takes a number, not \"" + it->second + "\"; using " +
                   std::to_string(fallback));
        return fallback;
    }
    if (v < lo || v > hi) {
        long clamped = std::clamp<long>(v, lo, hi);
        Log::Error(std::string("Battle: --") + key + " " + it->second + " is outside " + std::to_string(lo) + ".." +
                   std::to_string(hi) + "; using " + std::to_string(clamped));
        return static_cast<int>(clamped);
    }
    return static_cast<int>(v);
}

std::string Fmt(const char* f, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// Everything the screen shows around the engine: the top bar, the unit panel, the end panel.
class BattleScreenView : public Behaviour {
public:
    SandboxBattleManager* manager = nullptr;
    Text* title = nullptr;
    Text* waveText = nullptr;
    Text* enemiesText = nullptr;
    Text* expText = nullptr;
    Text* placeText = nullptr;
    Button* randomBt = nullptr;
    Button* startBt = nullptr;
    std::array<Text*, 3> charNames{};
    Widget* unitPanel = nullptr;
    Image* unitPicture = nullptr;
    Widget* portrait = nullptr;
    Text* unitName = nullptr;
    Text* unitHp = nullptr;
    Text* unitArmor = nullptr;
    Text* unitMana = nullptr;
    Text* unitDamage = nullptr;
    Text* unitDefence = nullptr;
    Text* unitSpeed = nullptr;
    Text* unitHint = nullptr;
    Image* activeIcon = nullptr;
    Image* passiveIcon = nullptr;
    Text* activeName = nullptr;
    Text* passiveName = nullptr;
    Image* weaponIcon = nullptr;
    Image* unitHpBar = nullptr;
    Panel* endDialog = nullptr;
    Text* endTitle = nullptr;
    Text* endText = nullptr;
    Text* endExp = nullptr;
    Button* nextBt = nullptr;
    Button* retryBt = nullptr;
    Button* backBt = nullptr;
    UnitRef selected;
    bool ambience_ = false;

    void Start() override {
        if (manager) {
            manager->onWaveEnded.AddListener([this](bool win) { ShowEnd(win); });
            manager->onWaveStarted.AddListener([this] { endDialog->visible = false; });
        }
        if (auto* core = CoreBattleManager::Instance())
            core->onUnitSelected.AddListener([this](UnitObject* u) { selected = u; });
    }

    void ShowEnd(bool win) {
        if (auto* s = SoundFactory::Instance()) s->StopBattleSound();
        endDialog->visible = true;
        endDialog->BringToFront();
        endTitle->text = Loc(win ? "victory" : "defeat");
        endTitle->color = win ? Palette::gold : Palette::bad;
        bool all = win && manager && manager->finished;
        endText->text = Loc(all ? "battle_all_waves" : win ? "victory_text" : "defeat_text");
        auto* core = CoreBattleManager::Instance();
        endExp->text = "⭐ " + Loc("battle_exp") + ": +" + std::to_string(core ? core->expGained : 0);
        nextBt->visible = win && manager && !manager->finished;
        retryBt->visible = !nextBt->visible;
        if (auto* s = SoundFactory::Instance()) win ? s->InvokeWinSound() : s->InvokeLoseSound();
    }

    void Update() override {
        auto* core = CoreBattleManager::Instance();
        auto* placer = CharPlacer::Instance();
        if (!core || !manager) return;
        title->text = Loc("battle_title");
        // Waves count from the chosen first one: each is one strength above the last.
        waveText->text = Loc("battle_wave") + " " + std::to_string(manager->firstWave + manager->currentWave) + "/" +
                         std::to_string(manager->firstWave + manager->waveCount - 1) + "   🧱 " + Loc("battle_wall") + " " +
                         std::to_string(manager->wallLvl);
        int enemies = core->IsRunning() || core->isEnded ? core->GetEnemyCount()
                                                          : static_cast<int>(core->enemiesList.size());
        enemiesText->text = "👾 " + std::to_string(enemies);
        expText->text = "⭐ " + std::to_string(core->expGained);
        placeText->text = Loc("battle_place_chars");
        if (randomBt->label) randomBt->label->text = Loc("battle_at_random");
        if (startBt->label) startBt->label->text = Loc("to_battle");
        startBt->color = startBt->interactable ? Palette::good : Palette::panelLight;
        if (nextBt->label) nextBt->label->text = Loc("battle_next_wave");
        if (retryBt->label) retryBt->label->text = Loc("try_again");
        if (backBt->label) backBt->label->text = Loc("back");
        if (auto* units = UnitsManager::Instance())
            for (int c = 0; c < 3; ++c) {
                std::string name = units->FindUnitById(100 + c)->name;
                std::string text = Loc(name);
                charNames[static_cast<size_t>(c)]->text = text == LocalizationManager::missingTextString ? name : text;
            }
        unitPanel->visible = !(placer && placer->IsOpen());
        // The fight's ambience plays while the tick runs.
        bool running = core->IsRunning();
        if (running != ambience_)
            if (auto* s = SoundFactory::Instance()) running ? s->InvokeBattleSound() : s->StopBattleSound();
        ambience_ = running;
        ShowUnit(selected.get());
    }

    void ShowUnit(UnitObject* u) {
        bool has = u != nullptr;
        for (Widget* w : std::initializer_list<Widget*>{unitPicture, unitName, unitHp, unitArmor, unitMana, unitDamage,
                                                        unitDefence, unitSpeed, activeIcon, passiveIcon, activeName,
                                                        passiveName, weaponIcon, unitHpBar->Parent()})
            w->visible = has;
        unitHint->visible = !has;
        portrait->visible = has;
        unitHint->text = Loc("battle_tap_unit");
        if (!u) return;
        unitPicture->sprite = u->sprite;
        std::string name = Loc(u->unitName);
        unitName->text = name == LocalizationManager::missingTextString ? u->unitName : name;
        unitName->color = u->isAlly ? engine::Color::Rgb(120, 170, 255) : engine::Color::Rgb(255, 120, 110);
        unitHp->text = "❤️ " + std::to_string(std::max(0, u->curHp)) + "/" + std::to_string(u->maxHp);
        unitHpBar->fillAmount = u->maxHp > 0 ? std::clamp(float(u->curHp) / u->maxHp, 0.0f, 1.0f) : 0;
        // Armour shows only while it still absorbs.
        unitArmor->visible = u->curArmor > 0;
        unitArmor->text = "🛡️ " + std::to_string(u->curArmor) + "/" + std::to_string(u->maxArmor);
        unitMana->text = u->maxMana > 0 ? "🔷 " + std::to_string(u->curMana) + "/" + std::to_string(u->maxMana) : "";
        if (u->weapon) {
            const auto& d = u->weapon->damage;
            unitDamage->text = "⚔️ " + Fmt("%.1f", d.slash) + " / " + Fmt("%.1f", d.piersing) + " / " +
                               Fmt("%.1f", d.smash) + (d.pure > 0 ? " + " + Fmt("%.1f", d.pure) : "");
            weaponIcon->sprite = u->weapon->sprite;
            weaponIcon->visible = u->isAlly && !u->weapon->sprite.empty();
            const std::string& wn = u->weapon->name;
            std::string mark = wn.size() >= 2 && wn.compare(wn.size() - 2, 2, "**") == 0 ? " ★★"
                               : !wn.empty() && wn.back() == '*'                          ? " ★"
                                                                                           : "";
            if (u->isAlly && !wn.empty()) unitName->text += "  · " + wn.substr(0, wn.find('*')) + mark;
        }
        if (u->armor) {
            const auto& f = u->armor->defence;
            unitDefence->text = "🛡 " + Fmt("%.0f%%", f.slash * 100) + " / " + Fmt("%.0f%%", f.piersing * 100) + " / " +
                                Fmt("%.0f%%", f.smash * 100);
        }
        unitSpeed->text = "⏱ " + Loc("battle_attack_speed") + " " + Fmt("%.2f", u->attackSpeed) + " " +
                          Loc("battle_seconds") + "  · " +
                          Loc(u->weapon && u->weapon->melee ? "melee_attack" : "range_attack");
        activeIcon->visible = u->activeSkill != nullptr;
        activeName->visible = u->activeSkill != nullptr;
        if (u->activeSkill) {
            activeIcon->sprite = u->activeSkill->sprite;
            activeName->text = Loc(u->activeSkill->name);
        }
        passiveIcon->visible = u->passiveSkill != nullptr;
        passiveName->visible = u->passiveSkill != nullptr;
        if (u->passiveSkill) {
            passiveIcon->sprite = u->passiveSkill->sprite;
            passiveName->text = Loc(u->passiveSkill->name);
        }
    }
};

void BuildBattle(Scene& s, int wave, int wall) {
    s.Add<SoundFactory>();
    auto* core = AddBattleObjects(s);
    s.Add<ToolItemsManager>();
    auto* placer = s.Add<CharPlacer>();
    auto* manager = s.Add<SandboxBattleManager>();
    manager->firstWave = wave;
    manager->wallLvl = wall;
    auto* view = s.Add<BattleScreenView>();
    view->manager = manager;

    Panel& root = s.Root();
    root.color = Palette::background;
    MakePanel(root, "background", 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight, Palette::background, 0);

    // Top bar.
    Panel* top = MakePanel(root, "top", 20, 20, 1040, 140, Palette::panel, 28);
    view->title = MakeText(*top, "title", "", 30, 10, 560, 64, 44, Palette::gold, Text::Align::Left);
    view->title->bold = true;
    view->waveText = MakeText(*top, "wave", "", 30, 74, 620, 54, 34, Palette::textDim, Text::Align::Left);
    view->enemiesText = MakeText(*top, "enemies", "", 660, 24, 170, 90, 44, Palette::text);
    view->expText = MakeText(*top, "exp", "", 840, 24, 180, 90, 44, Palette::gold);

    // The battlefield: a framed board under the grid.
    MakePanel(root, "board", 32, 168, 1016, 1264, Palette::panelDark, 30);
    auto* ground = root.Add<Widget>("battleGround");
    Place(*ground, 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight);
    core->battleGround = ground;
    core->gridRect = {44, 180, 992, 1240};

    // The placement overlay above the board.
    auto* placement = root.Add<Widget>("placement");
    Place(*placement, 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight);
    placer->cellRoot = placement->Add<Widget>("cells");
    Place(*placer->cellRoot, 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight);
    placer->placeRoot = placement->Add<Widget>("markers");
    Place(*placer->placeRoot, 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight);

    // The placement panel: the three characters to drag, at random, to battle.
    Panel* panel = MakePanel(root, "placer", 20, 1450, 1040, 450, Palette::panel, 32);
    placer->panel = panel;
    view->placeText = MakeText(*panel, "hint", "", 30, 14, 980, 60, 36, Palette::textDim);
    placer->plaseCharText = view->placeText;
    for (int c = 0; c < 3; ++c) {
        Panel* icon = MakePanel(*panel, "char" + std::to_string(c), 30 + 230.0f * c, 90, 210, 300, Palette::panelLight, 24);
        MakeImage(*icon, "picture", placer->charSprites[static_cast<size_t>(c)], 25, 16, 160, 160);
        view->charNames[static_cast<size_t>(c)] = MakeText(*icon, "name", "", 8, 186, 194, 50, 32, Palette::text);
        MakeBar(*icon, "health", 20, 250, 170, 18, Palette::good);
        icon->raycastTarget = true;  // tapped or dragged from
        placer->charsColliders[static_cast<size_t>(c)] = icon;
    }
    Button* random = MakeButton(*panel, "random", " ", 730, 90, 280, 130, Palette::accent, "emoji:🎲");
    random->onClick.AddListener([placer] { placer->OnRandomClick(); });
    placer->randomBt = random;
    view->randomBt = random;
    Button* start = MakeButton(*panel, "start", " ", 730, 240, 280, 150, Palette::good, "emoji:⚔️");
    start->onClick.AddListener([placer] {
        if (auto* snd = SoundFactory::Instance()) snd->InvokeClickSound();
        placer->OnReadyClickClick();
    });
    placer->startBt = start;
    view->startBt = start;
    placer->atRandomText = random->label;
    placer->toBatleText = start->label;

    // The unit panel, shown while fighting.
    Panel* unit = MakePanel(root, "unit", 20, 1450, 1040, 450, Palette::panel, 32);
    view->unitPanel = unit;
    unit->visible = false;
    Panel* portrait = MakePanel(*unit, "portrait", 24, 24, 200, 200, Palette::panelLight, 24);
    view->portrait = portrait;
    view->unitPicture = MakeImage(*portrait, "picture", "", 16, 16, 168, 168);
    view->weaponIcon = MakeImage(*unit, "weapon", "", 150, 150, 90, 90);
    view->unitName = MakeText(*unit, "name", "", 250, 20, 760, 64, 44, Palette::text, Text::Align::Left);
    view->unitName->bold = true;
    view->unitHpBar = MakeBar(*unit, "healthBar", 250, 92, 500, 20, Palette::good);
    view->unitHp = MakeText(*unit, "hp", "", 250, 118, 260, 54, 34, Palette::text, Text::Align::Left);
    view->unitArmor = MakeText(*unit, "armor", "", 520, 118, 240, 54, 34, Palette::text, Text::Align::Left);
    view->unitMana = MakeText(*unit, "mana", "", 770, 118, 240, 54, 34, Palette::text, Text::Align::Left);
    view->unitDamage = MakeText(*unit, "damage", "", 250, 176, 760, 50, 32, Palette::textDim, Text::Align::Left);
    view->unitDefence = MakeText(*unit, "defence", "", 250, 228, 760, 50, 32, Palette::textDim, Text::Align::Left);
    view->unitSpeed = MakeText(*unit, "speed", "", 24, 290, 990, 50, 32, Palette::textDim, Text::Align::Left);
    view->activeIcon = MakeImage(*unit, "activeSkill", "", 24, 350, 80, 80);
    view->activeName = MakeText(*unit, "activeName", "", 112, 360, 380, 60, 32, Palette::text, Text::Align::Left);
    view->passiveIcon = MakeImage(*unit, "passiveSkill", "", 520, 350, 80, 80);
    view->passiveName = MakeText(*unit, "passiveName", "", 608, 360, 400, 60, 32, Palette::text, Text::Align::Left);
    view->unitHint = MakeText(*unit, "hint", "", 30, 180, 980, 80, 38, Palette::textDim);

    // The end of a wave.
    Panel* end = MakeDialog(root, "end", 860, 640);
    Panel* window = DialogWindow(end);
    view->endDialog = end;
    end->visible = false;
    view->endTitle = MakeText(*window, "title", "", 30, 40, 800, 110, 80, Palette::gold);
    view->endTitle->bold = true;
    view->endText = MakeText(*window, "text", "", 40, 160, 780, 90, 40, Palette::text);
    view->endExp = MakeText(*window, "exp", "", 40, 260, 780, 80, 44, Palette::gold);
    view->nextBt = MakeButton(*window, "next", " ", 80, 380, 700, 120, Palette::good, "emoji:➡️");
    view->nextBt->onClick.AddListener([manager] { manager->NextWave(); });
    view->retryBt = MakeButton(*window, "retry", " ", 80, 380, 700, 120, Palette::accent, "emoji:🔁");
    view->retryBt->onClick.AddListener([manager] { manager->Restart(); });
    view->backBt = MakeButton(*window, "back", "", 80, 516, 700, 100, Palette::panelLight);
    view->backBt->onClick.AddListener([] { E().LoadScene("StartScene"); });
}

}  // namespace

void RegisterBattleScenes(engine::Engine& engine, const RunOptions& options) {
    int wave = OptionInt(options, "wave", 1, 1, 10);
    int wall = OptionInt(options, "wall", 3, 0, 10);
    engine.RegisterScene("TestBattleScene", [wave, wall](Scene& s) { BuildBattle(s, wave, wall); });
}
