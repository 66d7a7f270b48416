/*
 * Builds the rows of the works screen, turns taps into production points, and runs the tap streak
 * and the advert boost. Start waits for the game state, builds the rows once and sets `ready`,
 * which holds Update back until then. A tap on an available work passes through OnWorkClick for
 * the first-tap advice, then OnExtraClick for sound and effects, with TapStep doing the streak
 * arithmetic. Update ends streaks that ran out, counts the advert cooldown down and redraws rows
 * whose data changed. Two small behaviours at the end animate the advert button and write the
 * character names.
 */
#include "economy/works_gui_controller.h"

#include <algorithm>
#include <cmath>

#include "core/colony_hooks.h"
#include "core/colony_state.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "core/rewarded_ad.h"
#include "economy/boost_manager.h"
#include "economy/colony_lvl_manager.h"
#include "economy/content.h"
#include "economy/economy_bonus_source.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"
#include "ui/ui_kit.h"

using engine::Color;
using namespace UiKit;

WorksGUIController* WorksGUIController::Instance() { return engine::Instance<WorksGUIController>(); }

void WorksGUIController::Awake() {
    nlohmann::json data = ReadContent("economy.json");
    // The field's own value is the fallback, so content without this key keeps the default of 2
    // seconds.
    exitTime = ContentValue<float>(data, "streakExitTime", exitTime);
}

void WorksGUIController::Start() { StartRoutine(StartRoutineBody()); }

// The order matters: the rows are built from the works list, so the state must be ready first, and
// `ready` is set before the wait for the texts so that the screen already runs while they load.
// The captions in forTranslate are written last, once.
engine::Routine WorksGUIController::StartRoutineBody() {
    while (!GameStateReady()) co_await engine::WaitForFixedUpdate();
    locManager = LocalizationManager::instance;
    skillsAndBonusManager = engine::Instance<IEconomyBonusSource>();
    works = Works::Instance();
    RefreshRows();
    StartRoutine(CoverFade());
    // Time spent away counts towards the advert cooldown, which may go below zero; every check
    // treats that as finished.
    if (auto* gm = GameManager::Instance()) StartFromLoadedData(static_cast<float>(gm->timePassedTrue));
    ready = true;
    while (!LocalizationManager::instance || !LocalizationManager::instance->isReady)
        co_await engine::WaitForSecondsRealtime(0.2);
    for (auto& [text, key] : forTranslate)
        if (text) text->text = Loc(key);
}

// Waits 0.2 s, then fades at 2 opacity units per second, so a full cover is gone after half a
// second. Unscaled time keeps the fade going when game time is slowed or stopped.
engine::Routine WorksGUIController::CoverFade() {
    co_await engine::WaitForSecondsRealtime(0.2);
    // After a battle the cover stays up unless the hand-over has said that the player is back.
    if (!loadScreen || (cameFromBattle && !battleSaysBack)) co_return;
    while (loadScreen->opacity > 0) {
        loadScreen->opacity = std::max(0.f, loadScreen->opacity - 2.f * static_cast<float>(engine::E().Time().unscaledDeltaTime));
        co_await engine::NextFrame();
    }
    loadScreen->visible = false;
    // Hidden first, then made opaque again, so the cover is solid the next time it is made
    // visible.
    loadScreen->opacity = 1;
}

// Adds ten points per level of the colony's tap bonus to the material's tap income, applies the
// tap boost as a percentage, cuts the result to a whole number and multiplies by 5, or by 15
// during the advert boost. With workTapBonus 1, a tap income of 20 and a boost of 50, the base is
// 30 * 1.5 = 45, so a tap gives 225, or 675 with the advert. The streak factor is not included;
// TapStep applies it.
int WorksGUIController::GetTapPower(int ind) const {
    auto* bonus = engine::Instance<IEconomyBonusSource>();
    auto* colony = ColonyLvlManager::Instance();
    auto* boosts = BoostManager::Instance();
    if (!bonus || ind < 0 || ind >= 10) return 0;
    int m = inAdBoost ? 3 : 1;
    int tapBonus = colony ? colony->workTapBonus : 0;
    int boost = boosts ? boosts->tapBoost : 0;
    float base = static_cast<float>(tapBonus * 10 + bonus->ResTapIncoming(ind)) * static_cast<float>(boost + 100) / 100.f;
    return 5 * m * static_cast<int>(base);
}

// The tap is paid at the streak level held before it, and only then may the level rise. From level
// 0 the tenth tap still pays at 1.1, resets the count and moves to level 1, where 30 more taps are
// needed. At level 9 counting stops, which keeps streakLvl a valid index into both tables.
bool WorksGUIController::TapStep(int resType) {
    if (streakLvl < 9) streakCount += 1;
    if (auto* bonus = engine::Instance<IEconomyBonusSource>(); bonus && resType >= 0 && resType < 10)
        bonus->ResTimer(resType) += streaksPowers[streakLvl] * static_cast<float>(GetTapPower(resType));
    bool levelUp = false;
    if (streakLvl < 9 && streakCount >= tapToStreaks[streakLvl]) {
        streakCount = 0;
        streakLvl += 1;
        levelUp = true;
    }
    // Each tap restarts the full time allowed until the next one.
    currentTime = exitTime;
    return levelUp;
}

void WorksGUIController::OnWorkClick(int /*workCode*/) {
    Works* w = Works::Instance();
    // firstTap lives in Works, so the advice opens once per Works state and not once per screen.
    if (!w || !w->firstTap) return;
    for (engine::Widget* o : firstTapObjects)
        if (o) o->visible = true;
    w->firstTap = false;
}

void WorksGUIController::OnExtraClick(Work& work, int rowIndex) {
    if (auto* sound = SoundFactory::Instance()) sound->InvokeSoftClickSound();
    if (tapStreakObject) tapStreakObject->visible = true;
    // Gain and streak factor are read before TapStep, because that call can raise the level and
    // the floating label would then show more than the tap paid.
    int before = GetTapPower(work.resType);
    float power = streaksPowers[streakLvl];
    bool levelUp = TapStep(work.resType);
    if (rowIndex >= 0 && rowIndex < static_cast<int>(workObjects.size())) {
        WorkRow& row = workObjects[rowIndex];
        if (row.effects) {
            auto* res = ResoursesManager::Instance();
            std::string label = TapGainText(power * static_cast<float>(before),
                                            res ? res->GetResourseSprite(static_cast<int>(work.resType)) : "");
            // The start position is random across the effects area, less the label's width of 200.
            // The lower bound of 1 keeps the range valid when the area is narrower than that.
            engine::Text* fx = MakeText(*row.effects, "fx", label,
                                        static_cast<float>(engine::E().CosmeticRand().Range(0, std::max(1, static_cast<int>(row.effects->size.x) - 200))), 0, 200, 60, 40,
                                        inAdBoost ? Palette::gold : Palette::text);
            fx->bold = true;
            fx->animator.SetTrigger("FloatUp");
            StartRoutine(HideEffect(fx));
        }
    }
    if (streakTimeSlider) streakTimeSlider->value = 1;
    // TapStep has already run, so the bar uses the new level's target: it falls to empty on a
    // level-up and stays empty at the top level, where taps are not counted.
    if (streakProgressSlider)
        streakProgressSlider->value =
            std::clamp(static_cast<float>(streakCount) / static_cast<float>(tapToStreaks[streakLvl]), 0.f, 1.f);
    if (levelUp && fireworkPoint) {
        engine::Image* fw = MakeImage(*fireworkPoint, "firework", "emoji:🎆", 0, 0, 140, 140);
        StartRoutine(HideEffect(fw));
    }
}

// Ten steps of 0.05 s lift the effect by 60 and take 0.8 off its opacity, so it is removed after
// about half a second while still faintly visible. The null check on the parent covers an effect
// that is no longer attached.
engine::Routine WorksGUIController::HideEffect(engine::Widget* effect) {
    for (int i = 0; i < 10; ++i) {
        co_await engine::WaitForSecondsRealtime(0.05);
        effect->pos.y -= 6;
        effect->opacity -= 0.08f;
    }
    if (effect->Parent()) effect->Parent()->RemoveChild(effect);
}

void WorksGUIController::OnWorkAdClick() {
    // Refused while the boost runs and for 60 s after it ends.
    if (workBoostCd > 0 || inAdBoost) return;
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    // This only asks for the advert; the boost itself begins in OnWorkAd.
    if (auto* ads = engine::Instance<IRewardedAd>()) ads->ShowAd("w");
}

void WorksGUIController::OnWorkAd() {
    inAdBoost = true;
    adBoostTime = 0;
    // The cooldown is set at the start of the boost, but Update leaves it alone while the boost
    // runs. The button therefore comes back about 90 s after the reward: 30 s of boost and 60 s of
    // waiting, less any time spent away.
    workBoostCd = 60;
    if (workAdFill) workAdFill->visible = true;
    StartRoutine(AdBoost());
}

// Counts fixed steps up to 30 s. Clearing inAdBoost is what returns GetTapPower to its normal
// factor and lets Update start on the cooldown.
engine::Routine WorksGUIController::AdBoost() {
    while (adBoostTime < 30) {
        co_await engine::WaitForFixedUpdate();
        adBoostTime += static_cast<float>(engine::TimeState::kFixedDeltaTime);
    }
    adBoostTime = 0;
    inAdBoost = false;
}

void WorksGUIController::OnFirstTapObjCloseClick() {
    for (engine::Widget* o : firstTapObjects)
        if (o) o->visible = false;
}

void WorksGUIController::OnResReqCanvasBgClick() {
    if (reqCanvas) reqCanvas->visible = false;
}

std::string WorksGUIController::RateNumber(float v) { return MiscFunc::OneDecimal(v); }

// Both rates arrive per hour and are shown per minute: 90 and 30 read as 1.5+0.5. An active rate
// without a work rate keeps a leading 0, so the second number is still seen as the tools' share.
std::string WorksGUIController::ActiveRateText(int workRate, int activeRate) {
    float w = static_cast<float>(workRate) / 60.f;
    float a = static_cast<float>(activeRate) / 60.f;
    if (workRate != 0) {
        if (activeRate != 0) return RateNumber(w) + "+" + RateNumber(a) + " " + Loc("per_min");
        return RateNumber(w) + " " + Loc("per_min");
    }
    if (activeRate != 0) return "0+" + RateNumber(a) + " " + Loc("per_min");
    return "";
}

std::string WorksGUIController::TapGainText(float points, const std::string& sprite) {
    // What a tap brings in the material's own units: whole units with a decimal, or the
    // share of the next unit when a tap brings less than one.
    float units = points / 3600.f;
    // 4320 points are 1.2 units, while 216 points are 0.06 of a unit and show as 6%.
    std::string text = units >= 1.f ? "+" + MiscFunc::OneDecimal(units) : "+" + MiscFunc::OneDecimal(units * 100.f) + "%";
    // Only emoji sprites can be written inside a text, so the six characters of the prefix are cut
    // off and other sprites are left out.
    if (sprite.rfind("emoji:", 0) == 0) text += " " + sprite.substr(6);
    return text;
}

std::string WorksGUIController::TapPowerText(int tapRate) const {
    std::string text = Loc("tap_power") + " " + std::to_string(tapRate);
    auto* boosts = BoostManager::Instance();
    if (boosts && boosts->tapBoost != 0) text += " +" + std::to_string(boosts->tapBoost) + "%";
    // The advert's remaining time is part of the label, so the label has to be rebuilt as the
    // boost counts down; adBoostLeft in the row key takes care of that.
    if (inAdBoost) text += " ×3 " + BoostManager::TimeText(std::max(0.f, 30.f - adBoostTime));
    return text;
}

void WorksGUIController::RefreshRows() {
    Works* w = Works::Instance();
    // Does nothing once rows exist, so calling it again neither duplicates widgets nor adds a
    // second listener to a button.
    if (!w || !worksRoot || !workObjects.empty()) return;
    // Two columns of three rows, as the works screen lays them out.
    engine::Rect area = rowsArea.w > 0 ? rowsArea : engine::Rect{0, 0, worksRoot->size.x, worksRoot->size.y};
    // Gaps of 20 separate the two columns and the three rows. An area of 1020 by 640 gives rows of
    // 500 by 200, and row 4 then sits at x 520, y 220 from the area's corner.
    float colW = (area.w - 20) / 2, rowH = (area.h - 40) / 3;
    for (size_t i = 0; i < w->works.size(); ++i) {
        float x = area.x + (i < 3 ? 0 : colW + 20);
        float y = area.y + static_cast<float>(i % 3) * (rowH + 20);
        WorkRow row;
        row.root = MakePanel(*worksRoot, "row" + std::to_string(i), x, y, colW, rowH, Palette::panel, 28);
        MakeImage(*row.root, "workIcon", w->works[i].sprite, 20, 20, 110, 110);
        row.picture = MakeImage(*row.root, "picture", "", 140, 80, 40, 40);
        row.nameText = MakeText(*row.root, "name", "", 140, 18, colW - 156, 60, 38, Palette::text, engine::Text::Align::Left);
        row.nameText->bold = true;
        row.activeText = MakeText(*row.root, "activeRate", "", 188, 78, colW - 204, 44, 32, Palette::good,
                                  engine::Text::Align::Left);
        row.idleText = MakeText(*row.root, "idleRate", "", 20, 140, colW - 40, 40, 28, Palette::textDim,
                                engine::Text::Align::Left);
        row.slider = row.root->Add<engine::Slider>("progress");
        Place(*row.slider, 20, 186, colW - 40, 22);
        // The bar only displays progress: it cannot be dragged and does not catch taps.
        row.slider->interactable = false;
        row.slider->raycastTarget = false;
        row.slider->fill = Palette::gold;
        row.tap = MakeButton(*row.root, "tap", "", 20, 224, colW - 40, rowH - 244, Palette::panelLight);
        // Wired once: a locked work's tap does nothing.
        row.tap->onClick.AddListener([this, i] {
            // The work is looked up by index at each tap, so no reference into the list is kept
            // that a rebuild by OrderWorks would leave dangling.
            Works* ws = Works::Instance();
            if (!ws || i >= ws->works.size() || !ws->works[i].isAvailable) return;
            OnWorkClick(ws->works[i].workCode);
            OnExtraClick(ws->works[i], static_cast<int>(i));
        });
        row.tapPic1 = MakeImage(*row.tap, "tapBg", "", 0, 0, colW - 40, rowH - 244);
        row.tapPic1->radius = 24;
        row.tapPic2 = MakeImage(*row.tap, "tapIcon", "emoji:👆", 16, (rowH - 244 - 70) / 2, 70, 70);
        row.tapText = MakeText(*row.tap, "tapPower", "", 96, 10, colW - 152, rowH - 264, 34, Palette::text,
                               engine::Text::Align::Left);
        row.tapText->bold = true;
        row.effects = row.root->Add<engine::Widget>("effects");
        Place(*row.effects, 140, 96, colW - 160, 70);
        // The lock covers all but the work's picture and name, so the player sees what it guards.
        float lockH = rowH - 140;
        engine::Panel* lock = MakePanel(*row.root, "lock", 0, 140, colW, lockH, Palette::panelDark, 28);
        lock->raycastTarget = true;
        MakeImage(*lock, "icon", "emoji:🔒", 20, 14, 64, 64);
        row.lockText = MakeText(*lock, "text", "", 96, 10, colW - 116, 72, 34, Palette::text, engine::Text::Align::Left);
        row.lockNotice = lock;
        // Only a first guess until RefreshRow has read the real state: the first work starts
        // without a lock, the others with one.
        lock->visible = i > 0;
        row.caveBt = MakeButton(*lock, "caveBt", "", 20, lockH - 96, colW - 40, 84, Palette::bad, "emoji:⚔️");
        row.caveBt->visible = false;
        // The index passed to the cave battle is the work's position, so row 1 stands for the cave
        // that CompleteMineCave(1) records.
        int index = static_cast<int>(i);
        row.caveBt->onClick.AddListener([index] { ColonyHooks::Call(ColonyHooks::startCaveBattle, index); });
        workObjects.push_back(row);
    }
}

void WorksGUIController::Update() {
    if (!ready) return;
    // Streak timer: it ends the streak when it has run out at the start of a frame.
    if (currentTime <= 0) {
        streakCount = 0;
        streakLvl = 0;
        if (tapStreakObject) tapStreakObject->visible = false;
    }
    currentTime -= static_cast<float>(engine::TimeState::kFixedDeltaTime);

    Works* w = Works::Instance();
    // The rows are drawn only while the works tab shows, and their texts change only
    // when what they say changed.
    if (w && worksRoot && worksRoot->VisibleInTree())
        for (size_t i = 0; i < workObjects.size() && i < w->works.size(); ++i) RefreshRow(i, w->works[i]);

    if (streakText) streakText->text = "x" + RateNumber(streaksPowers[streakLvl]);
    // The bar stays full for the first part of the time left after a tap, then drains. With an
    // exitTime of 2 it starts moving below 1.8 s and is at half with 0.9 s left.
    if (streakTimeSlider && currentTime < 1.8f) streakTimeSlider->value = std::clamp(currentTime / (exitTime - 0.2f), 0.f, 1.f);

    if (workAdBt) workAdBt->interactable = workBoostCd <= 0;
    // The fill grows from 0 to 1 during the 30 s boost, then drains from 1 to 0 over the 60 s
    // cooldown. It is at half after 15 s of boost and again with 30 s of cooldown left.
    if (workAdFill) {
        if (inAdBoost) workAdFill->fillAmount = adBoostTime / 30.f;
        else workAdFill->fillAmount = workBoostCd > 0 ? workBoostCd / 60.f : 0.f;
    }
    if (!inAdBoost) workBoostCd -= static_cast<float>(engine::E().Time().deltaTime);
    // This general label shows the tap rate of the first work's material.
    if (tapPowerText && w && !w->works.empty())
        if (auto* bonus = engine::Instance<IEconomyBonusSource>())
            tapPowerText->text = TapPowerText(bonus->ResTapIncoming(static_cast<int>(w->works[0].resType)));
}

void WorksGUIController::OnApplicationPause(bool paused) {
    // Time away is taken off the cooldown in one go, and only when SecondsAway returns a value.
    // The boost's own time is not touched.
    if (auto away = MiscFunc::SecondsAway(paused, pauseTime)) workBoostCd -= static_cast<float>(*away);
}

void WorksGUIController::RefreshRow(size_t i, const Work& work) {
    auto* bonus = engine::Instance<IEconomyBonusSource>();
    if (!bonus) return;
    WorkRow& row = workObjects[i];
    int r = static_cast<int>(work.resType);
    // The progress bar is set before the key comparison below, because it moves while the texts
    // stay the same. 1800 of 3600 points fill it to half.
    row.slider->value = std::clamp(bonus->ResTimer(r) / 3600.f, 0.f, 1.f);
    Works* w = Works::Instance();
    auto* boosts = BoostManager::Instance();
    RowKey key;
    key.available = work.isAvailable;
    key.mineMet = work.mineIsMeetRequirements;
    // Rows without a cave count as cleared: the first one and any beyond the five caves. The shift
    // by one matches Works::Update.
    key.caveCleared = i == 0 || !w || i > w->mineCaveCompleted.size() || w->mineCaveCompleted[i - 1];
    key.caveHook = static_cast<bool>(ColonyHooks::startCaveBattle);
    key.locReady = LocalizationManager::instance && LocalizationManager::instance->isReady;
    key.workRate = bonus->ResWorkIncoming(r);
    key.activeRate = bonus->ResActiveIncoming(r);
    key.idleRate = bonus->ResIdleIncoming(r);
    key.tapRate = bonus->ResTapIncoming(r);
    key.tapBoost = boosts ? boosts->tapBoost : 0;
    // Cut to whole seconds, so the countdown rebuilds a row's texts once a second and not each
    // frame. The -1 keeps "no boost" apart from the last second, which is 0.
    key.adBoostLeft = inAdBoost ? static_cast<int>(std::max(0.f, 30.f - adBoostTime)) : -1;
    // `shown` forces the first drawing even if the key happens to equal its defaults. The name is
    // compared separately because Works replaces the key with its translation later on.
    if (row.shown && key == row.key && row.shownName == work.workName) return;
    row.shown = true;
    row.key = key;
    row.shownName = work.workName;

    Color c = work.isAvailable ? activeColor : disabledColor;
    row.tapPic1->color = c;
    row.tapPic2->color = work.isAvailable ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.4f};
    if (auto* res = ResoursesManager::Instance()) row.picture->sprite = res->GetResourseSprite(r);
    row.activeText->color = work.isAvailable ? Palette::good : Palette::textDim;
    // An existing rate hides the lock first, and the mine check below can show it again. Keep this
    // order, or a work with an unmet mine level would lose its notice as soon as it had a rate.
    std::string rate = ActiveRateText(key.workRate, key.activeRate);
    if (!rate.empty()) {
        row.activeText->text = rate;
        if (row.lockNotice) row.lockNotice->visible = false;
    }
    if (!work.mineIsMeetRequirements) {
        if (row.lockNotice) row.lockNotice->visible = true;
        if (row.lockText) row.lockText->text = Loc("mine") + " " + std::to_string(2 * i) + Loc("lvl");
        row.activeText->text = Loc("unavailable");
        if (row.caveBt) row.caveBt->visible = false;
    } else if (!key.caveCleared) {
        if (row.lockText) row.lockText->text = Loc("cave_guarded");
        if (row.caveBt) {
            row.caveBt->visible = true;
            // The button is shown for any guarded cave but can be pressed only when a battle
            // handler is installed. The handler's presence is in the key, so installing one later
            // refreshes the row.
            row.caveBt->interactable = key.caveHook;
            if (row.caveBt->label) row.caveBt->label->text = Loc("to_clear");
        }
    } else if (row.caveBt) {
        row.caveBt->visible = false;
    }
    row.nameText->text = work.workName;
    row.idleText->text =
        key.idleRate != 0 ? std::to_string(key.idleRate) + " " + Loc("per_hour") + " (" + Loc("idle") + ")" : "";
    row.tapText->text = TapPowerText(key.tapRate);
}

nlohmann::ordered_json WorksGUIController::Dump() const {
    return {{"streakCount", streakCount},
            {"streakLvl", streakLvl},
            {"streakPower", streaksPowers[streakLvl]},
            {"currentTime", currentTime},
            {"inAdBoost", inAdBoost},
            {"adBoostTime", adBoostTime},
            {"workBoostCd", static_cast<int>(workBoostCd)},
            {"rows", workObjects.size()}};
}

// The caption's colour moves back and forth between the two colours, and the hands play one after
// the other. At a speed of 0.8 one sweep takes 1.25 s.
void WorkAdButtonLogic::Update() {
    if (text) {
        float dt = static_cast<float>(engine::E().Time().deltaTime);
        t_ += dt * _colorChangeSpeed * dir_;
        // Pinning t_ to the end before turning round keeps a long frame from pushing the colour
        // mix outside the two colours.
        if (t_ >= 1) { t_ = 1; dir_ = -1; }
        if (t_ <= 0) { t_ = 0; dir_ = 1; }
        auto mix = [&](float a, float b) { return a + (b - a) * t_; };
        text->color = {mix(_textColor0.r, _textColor1.r), mix(_textColor0.g, _textColor1.g),
                       mix(_textColor0.b, _textColor1.b), 1};
    }
    if (_hands.empty()) return;
    handTimer_ -= static_cast<float>(engine::E().Time().deltaTime);
    // The timer starts at 0, so the first hand plays on the first update. After that one hand
    // plays every 4 s by default, so with two hands each plays every 8 s. A null entry still uses
    // up its turn.
    if (handTimer_ <= 0) {
        handTimer_ = _timeBetweenHandAnim;
        if (_hands[hand_]) _hands[hand_]->animator.SetTrigger("Play");
        hand_ = (hand_ + 1) % _hands.size();
    }
}

// The texts are written again each frame, so they pick up the translation once it is there without
// needing a signal. Numbers follow the slot, starting at 1, so an empty slot does not shift the
// later names.
void WorkLocalization::Update() {
    for (size_t k = 0; k < charTexts1.size(); ++k)
        if (charTexts1[k]) charTexts1[k]->text = Loc("char_name") + std::to_string(k + 1);
    if (reqText) reqText->text = Loc("req_fail");
}
