#include "app/views/battle_view.h"
#include "app/views/view_texts.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "battle/auto_battle_manager.h"
#include "battle/battle_effects.h"
#include "battle/core_battle_manager.h"
#include "battle/sandbox_battle_manager.h"
#include "battle/unit_info.h"
#include "battle/units_manager.h"
#include "caves/cave_battle_manager.h"
#include "caves/cave_translator.h"
#include "core/threat.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"
#include "ui/theme.h"
#include "ui/ui_kit.h"
#include "ui/pictures.h"

using namespace engine;

namespace {
// How long the notice of a fallen character stays, in seconds.
constexpr float kFallenNoticeSeconds = 2.5f;
// ... and the banner of a wave beaten back.
constexpr float kBannerSeconds = 2.2f;
// A floating number rises this far (canvas units) in a second.
constexpr float kNumberRise = 70;
// ... for as long as it shows (BattleEffects keeps a number this long).
constexpr float kNumberLife = 0.9f;

Color NumberColour(BattleEffects::NumberKind kind) {
    const Theme& th = Theme::Current();
    switch (kind) {
        case BattleEffects::NumberKind::Crit: return th.colour.crit;
        case BattleEffects::NumberKind::Heal: return th.colour.heal;
        case BattleEffects::NumberKind::Pure: return th.colour.pure;
        case BattleEffects::NumberKind::Damage: break;
    }
    return th.colour.damage;
}

// A floating number as shown: healing "+12", a critical hit "12!"; with the colour-blind
// palette damage also takes a "−", so healing and damage differ by sign, not by hue alone.
std::string NumberText(BattleEffects::NumberKind kind, const std::string& value) {
    using K = BattleEffects::NumberKind;
    if (kind == K::Heal) return "+" + value;
    std::string shown = Theme::Current().colourBlind ? "−" + value : value;
    return kind == K::Crit ? shown + "!" : shown;
}

std::string LocOr(const std::string& key) {
    std::string t = Loc(key);
    return t == LocalizationManager::missingTextString ? key : t;
}
}  // namespace

BattleView* BattleView::Instance() { return engine::Instance<BattleView>(); }

float BattleView::CellPx() const {
    auto* core = CoreBattleManager::Instance();
    return gridRect.w / static_cast<float>(core ? core->xBattleGround : 8);
}

Vec2 BattleView::WorldToCanvas(Vec2 w) const {
    auto* core = CoreBattleManager::Instance();
    if (!core) return w;
    float px = CellPx();
    float gx = (w.x - core->zeroPoint.x) / core->xShift, gy = (w.y - core->zeroPoint.y) / core->yShift;
    // Row 0 (the colony's side) is drawn at the bottom.
    return {gridRect.x + px * (0.5f + gx), gridRect.y + px * (static_cast<float>(core->yBattleGround) - 0.5f - gy)};
}

Vec2 BattleView::CanvasToWorld(Vec2 c) const {
    auto* core = CoreBattleManager::Instance();
    if (!core) return c;
    float px = CellPx();
    float gx = (c.x - gridRect.x) / px - 0.5f;
    float gy = static_cast<float>(core->yBattleGround) - 0.5f - (c.y - gridRect.y) / px;
    return {core->zeroPoint.x + gx * core->xShift, core->zeroPoint.y + gy * core->yShift};
}

int BattleView::CellAt(Vec2 c) const {
    auto* core = CoreBattleManager::Instance();
    if (!core || !gridRect.Contains(c)) return -1;
    float px = CellPx();
    int x = static_cast<int>((c.x - gridRect.x) / px);
    int row = static_cast<int>((c.y - gridRect.y) / px);
    int y = core->yBattleGround - 1 - row;
    if (x < 0 || y < 0 || x >= core->xBattleGround || y >= core->yBattleGround) return -1;
    return y * core->xBattleGround + x;
}

Widget* BattleView::MakeLayer(const char* name) {
    auto* w = battleGround->Add<Widget>(name);
    UiKit::Place(*w, 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight);
    return w;
}

void BattleView::Start() { Build(); }

void BattleView::Build() {
    using namespace UiKit;
    const Theme& th = Theme::Current();
    Scene* scene = GetScene();
    if (!scene) return;
    Panel& root = scene->Root();
    root.color = th.colour.background;
    root.Column(th.space.s, Insets::All(th.space.s));
    root.layout.align = Align::Stretch;

    // Top bar: the title and the wave on the left, the enemies left and the experience on the right.
    Panel* top = MakePanel(root, "top", 0, 0, 0, th.height.large, th.colour.panel, th.radius.normal);
    top->Row(th.space.m, Insets::Sym(th.space.m, th.space.xs));
    top->layout.align = Align::Center;
    Widget* heading = MakeColumn(*top, "heading", 0);
    heading->size.y = th.height.large - 2 * th.space.xs;
    heading->grow = 1;
    heading->layout.justify = Justify::Center;
    title = MakeLabel(*heading, "title", "", th.font.title, views::Scaled(60), th.colour.gold);
    title->bold = true;
    title->align = Text::Align::Left;
    waveText = MakeLabel(*heading, "wave", "", th.font.body, views::Scaled(50), th.colour.textDim);
    waveText->align = Text::Align::Left;
    enemiesText = MakeLabel(*top, "enemies", "", th.font.title, 80);
    enemiesText->size.x = 170;
    expText = MakeLabel(*top, "exp", "", th.font.title, 80, th.colour.gold);
    expText->size.x = 190;
    if (CaveBattleManager::Instance()) {
        coinsText = MakeLabel(*top, "coins", "", th.font.title, 80, th.colour.gold);
        coinsText->size.x = 200;
    }

    // The board: as wide as the screen, as tall as ten rows of its square cells.
    board = MakePanel(root, "board", 0, 0, 0, 0, th.colour.panelDark, th.radius.large);

    // What the grid shows, above the board on canvas coordinates.
    battleGround = root.Add<Widget>("battleGround");
    battleGround->ignoreLayout = true;
    UiKit::Place(*battleGround, 0, 0, Scene::kCanvasWidth, Scene::kCanvasHeight);
    gridRoot_ = MakeLayer("grid");
    wallRoot_ = MakeLayer("wall");
    unitsRoot_ = MakeLayer("units");
    previewRoot_ = MakeLayer("preview");
    effectsRoot_ = MakeLayer("effects");

    // Over the grid, the banners: a wave the colony held, across the middle of the board.
    Widget* banner = MakeLayer("banner");
    wavePassedObject = MakePanel(*banner, "wavePassed", 0, 0, 0, th.height.large, th.colour.good, th.radius.normal);
    wavePassedObject->anchor = {0, 0};
    wavePassedObject->pivot = {0.5f, 0.5f};
    wavePassedObject->border = th.colour.gold;
    wavePassedObject->visible = false;
    wavePassedText = MakeLabel(*wavePassedObject, "text", "", th.font.heading, th.height.large);
    wavePassedText->bold = true;
    wavePassedText->Fill(Insets::Sym(th.space.m, 0));

    // The notice of a character that fell, at the top of the board.
    fallenBanner = MakePanel(*banner, "fallen", 0, 0, 0, th.height.normal, th.colour.bad, th.radius.normal);
    fallenBanner->anchor = {0, 0};
    fallenBanner->pivot = {0.5f, 0};
    fallenBanner->border = th.colour.text;
    fallenBanner->visible = false;
    fallenText = MakeLabel(*fallenBanner, "text", "", th.font.title, th.height.normal);
    fallenText->bold = true;
    fallenText->Fill(Insets::Sym(th.space.m, 0));
    if (auto* core = CoreBattleManager::Instance()) fallenSeen_ = core->fallenCount;
}

void BattleView::PlaceGrid() {
    const Theme& th = Theme::Current();
    auto* core = CoreBattleManager::Instance();
    Vec2 canvas = E().CanvasSize();
    UiKit::Place(*battleGround, 0, 0, canvas.x, canvas.y);
    for (auto& layer : battleGround->Children()) UiKit::Place(*layer, 0, 0, canvas.x, canvas.y);
    int X = core ? core->xBattleGround : 8, Y = core ? core->yBattleGround : 10;
    float inner = canvas.x - 2 * th.space.s - 2 * th.space.s;  // the root's padding and the board's frame
    board->size.y = inner / static_cast<float>(X) * static_cast<float>(Y) + 2 * th.space.s;
    Rect b = board->WorldRect();
    gridRect = {b.x + th.space.s, b.y + th.space.s, inner, inner / static_cast<float>(X) * static_cast<float>(Y)};
    fallenBanner->size.x = b.w - 2 * th.space.xl;
    fallenBanner->pos = {b.x + b.w / 2, b.y + th.space.xl};
    wavePassedObject->size.x = b.w - 2 * th.space.xl;
    wavePassedObject->pos = {b.x + b.w / 2, b.y + b.h / 2};
}

void BattleView::SyncCells() {
    auto* core = CoreBattleManager::Instance();
    if (!core) return;
    float px = CellPx();
    if (core->grid.size() != cellsCount_ || std::abs(px - cellsPx_) > 0.5f) {
        gridRoot_->ClearChildren();
        for (size_t i = 0; i < core->grid.size(); ++i) {
            auto* img = gridRoot_->Add<Image>("cell" + std::to_string(i), core->grid[i].defaultSprite);
            img->anchor = {0, 0};
            img->pivot = {0.5f, 0.5f};
            img->preserveAspect = false;
        }
        cellsCount_ = core->grid.size();
        cellsPx_ = px;
    }
    const auto& kids = gridRoot_->Children();
    for (size_t i = 0; i < core->grid.size() && i < kids.size(); ++i) {
        const CellObject& c = core->grid[i];
        auto* img = static_cast<Image*>(kids[i].get());
        img->size = {px - 4, px - 4};
        img->pos = WorldToCanvas(core->CellWorld(c.cellPos));
        bool barrier = c.barrierImageInd >= 0 && c.barrierImageInd < static_cast<int>(c.barrierSprites.size());
        img->sprite = barrier ? c.barrierSprites[static_cast<size_t>(c.barrierImageInd)] : c.defaultSprite;
    }
}

void BattleView::SyncFigures() {
    auto* core = CoreBattleManager::Instance();
    float px = CellPx();
    uint64_t selected = core ? core->SelectedSerial() : 0;
    std::set<uint64_t> live;
    for (UnitObject* u : E().FindObjectsOfType<UnitObject>()) {
        if (u->IsDestroyed()) continue;
        live.insert(u->Serial());
        UnitFigureView& f = figures_[u->Serial()];
        if (f.root && std::abs(f.px - px) > 0.5f) f.Remove();
        if (!f.root) f.Build(u->isWallPiece ? *wallRoot_ : *unitsRoot_, *u, px);
        f.Sync(*u, WorldToCanvas(u->worldPos), u->Serial() == selected);
    }
    for (auto it = figures_.begin(); it != figures_.end();)
        if (!live.count(it->first)) {
            it->second.Remove();
            it = figures_.erase(it);
        } else {
            ++it;
        }
}

void BattleView::SyncPreview() {
    auto* core = CoreBattleManager::Instance();
    if (!core) return;
    float px = CellPx();
    std::string key;
    if (core->enemiesShown) {
        key = std::to_string(px);
        for (size_t i = 0; i < core->enemiesList.size() && i < core->unitPos.size(); ++i)
            key += " " + std::to_string(core->enemiesList[i]) + "@" + std::to_string(core->unitPos[i]);
    }
    if (key == previewKey_) return;
    previewKey_ = key;
    previewRoot_->ClearChildren();
    if (!core->enemiesShown) return;
    auto* units = UnitsManager::Instance();
    for (size_t i = 0; i < core->enemiesList.size() && i < core->unitPos.size(); ++i) {
        CellObject* cell = core->CellAt(core->unitPos[i]);
        if (!cell) continue;
        std::string sprite = units ? units->FindUnitById(core->enemiesList[i])->sprite : "";
        auto* marker = UiKit::MakeImage(*previewRoot_, "enemy" + std::to_string(i), sprite, 0, 0, px * 0.7f, px * 0.7f);
        marker->anchor = {0, 0};
        marker->pivot = {0.5f, 0.5f};
        marker->pos = WorldToCanvas(core->CellWorld(cell->cellPos));
        marker->opacity = 0.85f;
    }
}

void BattleView::SyncEffects() {
    auto* fx = BattleEffects::Instance();
    const Theme& th = Theme::Current();
    float px = CellPx();
    std::set<uint64_t> seen;
    if (fx && fx->effectsOn)
        for (const auto& [id, p] : fx->Pieces()) {
            seen.insert(id);
            Widget*& w = effects_[id];
            if (!w) {
                if (p.text) {
                    // A number with a dark outline, so it reads over any cell.
                    bool crit = p.kind == BattleEffects::NumberKind::Crit;
                    float size = crit ? th.font.heading : th.font.title;
                    std::string shown = NumberText(p.kind, p.sprite);
                    w = effectsRoot_->Add<Widget>(p.name + std::to_string(id));
                    w->anchor = {0, 0};
                    w->pivot = {0.5f, 0.5f};
                    // As wide as its digits (the count of bytes over-reads "!" and "+" a little).
                    w->size = {size * (0.62f * static_cast<float>(shown.size()) + 0.8f), size * 1.3f};
                    const float o = 3;
                    const Vec2 offsets[] = {{-o, 0}, {o, 0}, {0, -o}, {0, o}, {0, 0}};
                    for (size_t k = 0; k < 5; ++k) {
                        auto* t = w->Add<Text>(k < 4 ? "outline" + std::to_string(k) : "value", shown);
                        t->size = w->size;
                        t->pos = offsets[k];
                        t->fontSize = size;
                        t->bold = true;
                        t->wrap = false;
                        t->color = k < 4 ? Color::Rgb(12, 12, 16) : NumberColour(p.kind);
                        t->overhangs = k < 4;  // the outline's copies stand a few units out
                    }
                } else {
                    auto* img = effectsRoot_->Add<Image>(p.name + std::to_string(id), p.sprite);
                    img->anchor = {0, 0};
                    img->pivot = {0.5f, 0.5f};
                    w = img;
                }
            }
            Vec2 c = WorldToCanvas(p.world);
            if (p.text) {
                if (!numberShift_.count(id)) numberShift_[id] = StaggerNumber(id, c, w->size, p.age);
                c = NumberPlace(c, numberShift_[id], p.age, w->size);
                w->opacity = std::clamp(1.0f - (p.age - 0.45f) / 0.45f, 0.0f, 1.0f);
            } else {
                w->opacity = p.opacity;
                auto* img = static_cast<Image*>(w);
                float turn = p.rotation;
                // A swing sweeps across the target in its 0.3 s, the mirrored one the other way.
                if (p.name == "swing") turn += (p.mirrored ? -1.f : 1.f) * (std::min(p.age / 0.3f, 1.f) * 90.f - 45.f);
                img->rotation = turn;
                img->flipX = p.mirrored;
                // The renderer fits a turned picture inside its rectangle; the rectangle grows
                // with the turn so the picture keeps its size.
                float rad = turn * 3.14159265f / 180.f;
                float grow = std::fabs(std::cos(rad)) + std::fabs(std::sin(rad));
                w->size = {p.size * px * grow, p.size * px * grow};
            }
            w->pos = c;
        }
    for (auto it = effects_.begin(); it != effects_.end();)
        if (!seen.count(it->first)) {
            if (it->second) effectsRoot_->RemoveChild(it->second);
            numberShift_.erase(it->first);
            it = effects_.erase(it);
        } else {
            ++it;
        }
}

Vec2 BattleView::NumberPlace(Vec2 base, Vec2 shift, float age, Vec2 size) const {
    // Inside the board for its whole rise: a number never covers the bars and labels around
    // it, and numbers that rise together keep their distances.
    Vec2 c{base.x + shift.x, base.y + shift.y};
    c.x = std::clamp(c.x, gridRect.x + size.x / 2, gridRect.x + gridRect.w - size.x / 2);
    c.y = std::clamp(c.y, gridRect.y + size.y / 2 + kNumberLife * kNumberRise, gridRect.y + gridRect.h - size.y / 2);
    c.y -= std::min(age, kNumberLife) * kNumberRise;  // numbers rise as they fade
    return c;
}

Vec2 BattleView::StaggerNumber(uint64_t id, Vec2 base, Vec2 size, float age) const {
    // Numbers showing now, where they stand; they all rise alike, so a place free now stays free.
    auto* fx = BattleEffects::Instance();
    std::vector<Rect> taken;
    if (fx)
        for (const auto& [other, w] : effects_) {
            auto shift = numberShift_.find(other);
            auto it = fx->Pieces().find(other);
            if (other == id || !w || shift == numberShift_.end() || it == fx->Pieces().end()) continue;
            Vec2 at = NumberPlace(WorldToCanvas(it->second.world), shift->second, it->second.age, w->size);
            taken.push_back({at.x - w->size.x / 2, at.y - w->size.y / 2, w->size.x, w->size.y});
        }
    auto blocker = [&](Vec2 shift) -> const Rect* {
        Vec2 c = NumberPlace(base, shift, age, size);
        Rect r{c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
        for (const Rect& o : taken)
            if (r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h) return &o;
        return nullptr;
    };
    // From the hit, step over whatever covers the place: upwards first, then downwards
    // (by the board's top edge there is no room above).
    for (float dir : {-1.f, 1.f}) {
        Vec2 shift{0, 0};
        for (size_t step = 0; step <= taken.size(); ++step) {
            const Rect* o = blocker(shift);
            if (!o) return shift;
            // The place's centre (before its rise) just past the one in the way.
            float edge = dir < 0 ? o->y - size.y / 2 : o->y + o->h + size.y / 2;
            shift.y = edge + std::min(age, kNumberLife) * kNumberRise - base.y + dir * 0.5f;
        }
    }
    return {0, 0};
}

void BattleView::SyncTexts() {
    auto* core = CoreBattleManager::Instance();
    if (core && !manager)
        if (auto* colony = AutoBattleManager::Instance()) {
            SyncColonyTexts(*core, *colony);
            return;
        }
    if (core && !manager)
        if (auto* cave = CaveBattleManager::Instance()) {
            SyncCaveTexts(*core, *cave);
            return;
        }
    if (!core || !manager) return;
    int enemies = core->IsRunning() || core->isEnded ? core->GetEnemyCount() : static_cast<int>(core->enemiesList.size());
    std::string key = std::to_string(manager->firstWave + manager->currentWave) + " " +
                      std::to_string(manager->waveCount) + " " + std::to_string(manager->wallLvl) + " " +
                      std::to_string(enemies) + " " + std::to_string(core->expGained) + " " +
                      Loc("battle_title");
    if (key == textsKey_) return;
    textsKey_ = key;
    title->text = Loc("battle_title");
    // Waves count from the chosen first one: each is one strength above the last.
    waveText->text = Loc("battle_wave") + " " + std::to_string(manager->firstWave + manager->currentWave) + "/" +
                     std::to_string(manager->firstWave + manager->waveCount - 1) + "   🧱 " + Loc("battle_wall") + " " +
                     std::to_string(manager->wallLvl);
    enemiesText->text = "👾 " + std::to_string(enemies);
    expText->text = pictures::Glyph(pictures::kExp) + " " + std::to_string(core->expGained);
}

void BattleView::SyncColonyTexts(CoreBattleManager& core, AutoBattleManager& m) {
    int enemies = core.IsRunning() || core.isEnded ? core.GetEnemyCount() : static_cast<int>(core.enemiesList.size());
    bool event = m.threat && m.threat->type == Threat::ThreatType::EVENT;
    // Once the battle is over the header shows what it pays, doubled by the advert too.
    int exp = m.ended ? m.expGained : core.expGained;
    std::string key = std::to_string(m.CurrentWave()) + " " + std::to_string(m.WaveCount()) + " " +
                      std::to_string(enemies) + " " + std::to_string(exp) + " " + std::to_string(m.waveShown) +
                      " " + std::to_string(event) + Loc("wave");
    if (key != textsKey_) {
        textsKey_ = key;
        title->text = Loc(event ? "battle_event_title" : "battle_attack_title");
        // The wave label shows while a wave is on: "Wave 2" and how many there are.
        waveText->text = m.waveShown ? m.WaveLabel() + "/" + std::to_string(m.WaveCount()) : "";
        enemiesText->text = "👾 " + std::to_string(enemies);
        expText->text = pictures::Glyph(pictures::kExp) + " " + std::to_string(exp);
    }
    // The wave-passed banner, for a while after each wave the colony held.
    SyncWavePassed(m.wavePassedPlays, m.wavePassedText, m.ended);
}

void BattleView::SyncWavePassed(unsigned plays, const std::string& text, bool ended) {
    if (plays != wavePassedSeen_) {
        wavePassedSeen_ = plays;
        wavePassedText->text = text;
        wavePassedObject->visible = true;
        wavePassedObject->BringToFront();
        wavePassedObject->animator.SetTrigger("Play");
        wavePassedLeft_ = kBannerSeconds;
    }
    if (wavePassedObject->visible) {
        wavePassedLeft_ -= static_cast<float>(E().Time().unscaledDeltaTime);
        wavePassedObject->opacity = std::clamp(wavePassedLeft_ / 0.4f, 0.0f, 1.0f);
        if (wavePassedLeft_ <= 0 || ended) wavePassedObject->visible = false;
    }
}

void BattleView::SyncCaveTexts(CoreBattleManager& core, CaveBattleManager& m) {
    int enemies = core.IsRunning() || core.isEnded ? core.GetEnemyCount() : static_cast<int>(core.enemiesList.size());
    int exp = m.ended ? m.expGained : core.expGained;
    int cave = m.caveTranslator() ? m.caveTranslator()->workLvl : 0;
    std::string label = m.WaveLabel();
    std::string key = label + " " + std::to_string(enemies) + " " + std::to_string(exp) + " " +
                      std::to_string(m.coinCount) + " " + std::to_string(cave) + Loc("cave_battle_title");
    if (key != textsKey_) {
        textsKey_ = key;
        std::string t = Loc("cave_battle_title");
        // Without a hand-over there is no number to name the cave by.
        if (auto at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, cave > 0 ? std::to_string(cave) : "");
        while (!t.empty() && t.back() == ' ') t.pop_back();
        title->text = t;
        // The wave stays in the header between waves: the cave counts them all, "Wave 2/5".
        waveText->text = label;
        enemiesText->text = "👾 " + std::to_string(enemies);
        expText->text = pictures::Glyph(pictures::kExp) + " " + std::to_string(exp);
        if (coinsText) coinsText->text = pictures::Glyph(pictures::kCaveCoin) + " " + std::to_string(m.coinCount);
    }
    SyncWavePassed(m.wavePassedPlays, m.wavePassedText, m.ended);
}

void BattleView::SyncFallen() {
    auto* core = CoreBattleManager::Instance();
    if (!core) return;
    if (core->fallenCount != fallenSeen_) {
        if (core->fallenCount > fallenSeen_) {
            std::string text = Loc("battle_fallen_notice");
            if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, LocOr(core->lastFallenName));
            fallenText->text = text;
            fallenBanner->visible = true;
            fallenBanner->BringToFront();
            fallenLeft_ = kFallenNoticeSeconds;
        }
        fallenSeen_ = core->fallenCount;
    }
    if (fallenBanner->visible) {
        fallenLeft_ -= static_cast<float>(E().Time().unscaledDeltaTime);
        if (fallenLeft_ <= 0) fallenBanner->visible = false;
    }
}

void BattleView::Update() {
    if (!board) return;
    auto* core = CoreBattleManager::Instance();
    PlaceGrid();
    SyncCells();
    SyncFigures();
    SyncPreview();
    SyncEffects();
    SyncTexts();
    SyncFallen();
    if (!core) return;
    // A tap on the grid (not on a control) chooses the unit on that cell.
    for (const auto& touch : E().Input().touches) {
        if (touch.phase != TouchPhase::Began || E().HitTestAt(touch.position)) continue;
        int index = CellAt(touch.position);
        // A waiting enemy opens its card.
        if (core->enemiesShown)
            for (size_t i = 0; i < core->unitPos.size() && i < core->enemiesList.size(); ++i)
                if (core->unitPos[i] == index)
                    if (auto* info = UnitInfo::Instance(); info && core->unitsManager)
                        info->OnUnitClick(*core->unitsManager->FindUnitById(core->enemiesList[i]));
        if (CellObject* cell = core->CellAt(index)) core->OnCellClick(*cell);
    }
    // The fight's ambience plays while the tick runs.
    bool running = core->IsRunning();
    if (running != ambience_)
        if (auto* s = SoundFactory::Instance()) running ? s->InvokeBattleSound() : s->StopBattleSound();
    ambience_ = running;
}
