/*
 * Takes building upgrades from payment to the raised level. A start command pays through
 * ColonyModel, marks the building `inBuild` and calls OnBuild, which sets the remaining time and
 * adds an advert button. Progress, driven by the ticker's construction stage, runs that time down
 * and calls OnBuildEnd, which raises the level; cancelling refunds the materials instead.
 * StartFromLoadedData takes off time spent away, at start-up and after a pause. Completed adverts
 * add points to a button, and a full button cuts the remaining time to one second.
 */
#include "economy/buildings_logic.h"

#include <algorithm>

#include "core/colony_startup.h"
#include "economy/colony_links.h"
#include "core/counter.h"
#include "economy/skill_links.h"
#include "core/colony_state.h"
#include "core/game_manager.h"
#include "core/misc_func.h"
#include "core/rewarded_ad.h"
#include "economy/buildings_manager.h"
#include "economy/economy_bonus_source.h"
#include "economy/resourses_manager.h"
#include "economy/works.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"

BuildingsLogic* BuildingsLogic::Instance() { return engine::Instance<BuildingsLogic>(); }

// ---- advert progress button ----

void CreateAdBtController::Update() {
    for (size_t i = 0; i < dots.size(); ++i) dots[i] = static_cast<int>(i) < points;
    if (points < static_cast<int>(dots.size()) || dots.empty()) return;
    // An id of `b3` speeds up building 3; one digit is enough for the six indices OnAdContruct
    // accepts. An id starting with `c` ends the craft.
    if (!id.empty() && id[0] == 'b' && id.size() > 1 && id[1] >= '0' && id[1] <= '9') {
        if (auto* logic = BuildingsLogic::Instance()) logic->OnAdContruct(id[1] - '0');
    } else if (!id.empty() && id[0] == 'c') {
        if (auto* craft = engine::Instance<IWorkshopCrafting>()) craft->OnCraftEnded();
    }
}

nlohmann::ordered_json CreateAdBtController::Dump() const {
    return {{"id", id}, {"points", points}, {"dots", dots.size()}};
}

// ---- construction ----

void BuildingsLogic::Start() {
    constructionStage_ = ColonyTicker::Instance().Connect(ColonyTicker::Stage::Construction, [this](float dt) {
        if (ready) Progress(dt);
    });
    startupStep_ = ColonyStartup::Instance().Connect(ColonyStartup::Step::Construction, [this] { StartRoutineBody(); });
}

void BuildingsLogic::StartRoutineBody() {
    ready = false;
    skillsAndBonusManager = engine::Instance<IEconomyBonusSource>();
    buildingsManager = BuildingsManager::Instance();
    gameManager = GameManager::Instance();
    resoursesManager = ResoursesManager::Instance();
    works = Works::Instance();
    locManager = LocalizationManager::instance;
    StartFromLoadedData(gameManager ? static_cast<float>(gameManager->timePassedTrue) : 0.f);
    StartRoutine(UpgradeMarks());
    // Raised last, after the time away is taken off, because the construction stage skips its work
    // until then.
    ready = true;
}

// The result picks the entry of adBtDots that sizes the button: 599 gives 0, 600 and 1999 give 1,
// 2000 gives 2.
int BuildingsLogic::AdButtonKind(int tableTime) {
    if (tableTime < 600) return 0;
    if (tableTime < 2000) return 1;
    return 2;
}

// The row of the current level is the price of the next one. The level does not move until
// OnBuildEnd, so payment and refund read the same row.
ColonyModel::Amounts BuildingsLogic::CostOf(const Building& b) {
    return ColonyModel::Materials(b.cost[static_cast<size_t>(std::clamp(b.Lvl(), 0, 11))]);
}

bool BuildingsLogic::CanPay(const Building& b) const {
    if (!ResoursesManager::Instance() || b.lvl < 0 || b.lvl > 11) return false;
    return static_cast<bool>(ColonyModel::Instance().CanPay(CostOf(b)));
}

void BuildingsLogic::OnBuildClick(int ind) {
    auto* bm = BuildingsManager::Instance();
    auto* res = ResoursesManager::Instance();
    if (!bm || !res || ind < 0 || ind >= static_cast<int>(bm->buildings.size())) return;
    Building& b = bm->buildings[ind];
    // The menu guards level and coins; a second start of a running upgrade would
    // charge twice, so it is refused here too.
    if (!b.inBuild && b.lvl <= 9 && CanPay(b) && ColonyModel::Instance().Pay(CostOf(b))) {
        b.inBuild = true;
        OnBuild(ind);
    }
    if (auto* state = ColonyState::Instance()) state->SaveNow();
}

void BuildingsLogic::OnInstantBuildClick(int ind) {
    auto* bm = BuildingsManager::Instance();
    auto* res = ResoursesManager::Instance();
    auto* gm = GameManager::Instance();
    if (!bm || !res || ind < 0 || ind >= static_cast<int>(bm->buildings.size())) return;
    Building& b = bm->buildings[ind];
    if (b.inBuild || b.lvl > 9 || !CanPay(b)) return;
    ColonyModel& model = ColonyModel::Instance();
    // The menu only offers it with coins enough; any other caller must not run coins negative.
    if (gm && !model.CanPayCoins(InstantPrice(b.lvl))) return;
    int lvl = b.lvl;
    // Materials go first: if that payment fails, the method returns with the coins untouched.
    if (!model.Pay(CostOf(b))) return;
    if (gm) model.PayCoins(InstantPrice(lvl));
    b.inBuild = true;
    OnBuild(ind);
    // OnBuild has just set the full build time, so the one second must be written after it.
    // Progress then ends the upgrade in the usual way.
    model.SetBuildTime(ind, 1.0f);
}

// Expects a valid index and a level from 0 to 9, which both callers check, because buildTime is
// read without a clamp.
void BuildingsLogic::OnBuild(int ind) {
    auto* bm = BuildingsManager::Instance();
    Building& b = bm->buildings[ind];
    if (auto* sound = SoundFactory::Instance()) sound->InvokeBuildSound();
    ColonyModel::Instance().SetBuildTime(ind, static_cast<float>(b.buildTime[b.lvl] - b.bonusTime));
    StartProcessView(ind);
}

void BuildingsLogic::StartProcessView(int ind) {
    auto* bm = BuildingsManager::Instance();
    engine::Scene* scene = GetScene();
    if (!bm || !scene) return;
    const Building& b = bm->buildings[ind];
    RemoveAdButtons(ind);
    int kind = AdButtonKind(b.buildTime[std::clamp(b.Lvl(), 0, 9)]);
    auto* ad = scene->Add<CreateAdBtController>();
    ad->id = "b" + std::to_string(ind);
    // At least one dot, because a button without dots would not fire in Update however many points
    // it had.
    ad->dots.assign(static_cast<size_t>(std::max(1, adBtDots[kind])), false);
    adBts.push_back(ad);
}

CreateAdBtController* BuildingsLogic::AdFor(int ind) const {
    std::string id = "b" + std::to_string(ind);
    for (CreateAdBtController* ad : adBts)
        if (ad->id == id && !ad->IsDestroyed()) return ad;
    return nullptr;
}

float BuildingsLogic::BuildProgress(int ind) const {
    auto* bm = BuildingsManager::Instance();
    if (!bm || ind < 0 || ind >= static_cast<int>(bm->buildings.size()) ||
        ind >= static_cast<int>(bm->buildTimes.size()))
        return 0;
    const Building& b = bm->buildings[ind];
    if (!b.inBuild) return 0;
    // Measured against the shortened time: a table time of 120 with a bonus of 20 and 25 seconds
    // left gives (100 - 25) / 100 = 0.75. A span of zero or less counts as finished, which also
    // avoids dividing by zero.
    float span = static_cast<float>(b.buildTime[std::clamp(b.Lvl(), 0, 9)] - b.bonusTime);
    if (span <= 0) return 1;
    return std::clamp((span - bm->buildTimes[ind]) / span, 0.f, 1.f);
}

void BuildingsLogic::RemoveAdButtons(int ind) {
    std::string id = "b" + std::to_string(ind);
    for (CreateAdBtController* ad : adBts)
        if (ad->id == id) ad->Destroy();
    std::erase_if(adBts, [&](CreateAdBtController* ad) { return ad->id == id; });
}

void BuildingsLogic::OnBuildEnd(int ind) {
    auto* bm = BuildingsManager::Instance();
    Building& b = bm->buildings[ind];
    // A second call for the same upgrade stops here, so the level rises once.
    if (!b.inBuild) return;
    b.inBuild = false;
    ColonyModel::Instance().RaiseBuildLvl(ind);  // the record reads its level from the model
    if (ind == BuildingsManager::WORKSHOP)
        if (auto* craft = engine::Instance<IWorkshopCrafting>()) craft->RebuildCraftList();
    if (auto* bonus = engine::Instance<IEconomyBonusSource>()) {
        bonus->CalculateCraftAndBuildSpeed();
        bonus->Recalculate();
    }
    if (ind == BuildingsManager::TRAINING_GROUND)
        if (auto* skills = engine::Instance<INewSkillAnnouncer>()) skills->OnNewSkillAvailable();
    RemoveAdButtons(ind);
}

void BuildingsLogic::OnBuildCancelClick(int ind) {
    auto* bm = BuildingsManager::Instance();
    auto* res = ResoursesManager::Instance();
    if (!bm || ind < 0 || ind >= static_cast<int>(bm->buildings.size())) return;
    Building& b = bm->buildings[ind];
    // Only a running upgrade was paid for; cancelling anything else would pay out
    // materials that were never spent.
    if (!b.inBuild) return;
    if (auto* sound = SoundFactory::Instance()) sound->InvokeDestructSound();
    ColonyModel& model = ColonyModel::Instance();
    model.SetBuildTime(ind, 0);
    b.inBuild = false;
    if (res && b.lvl >= 0 && b.lvl <= 11) model.Grant(CostOf(b));
    if (auto* bonus = engine::Instance<IEconomyBonusSource>()) bonus->CalculateCraftAndBuildSpeed();
    RemoveAdButtons(ind);
}

void BuildingsLogic::OnAdCompleted(const std::string& id) {
    // This just counts; the button's own Update acts when its dots are full. An id without a
    // button changes nothing.
    for (CreateAdBtController* ad : adBts)
        if (ad->id == id) ad->points += 1;
}

void BuildingsLogic::OnAdContruct(int ind) {
    auto* bm = BuildingsManager::Instance();
    if (!bm || ind < 0 || ind >= 6) return;
    // The upgrade is not ended here: one second is left for Progress to run down.
    ColonyModel::Instance().SetBuildTime(ind, 1.0f);
    RemoveAdButtons(ind);
}

void BuildingsLogic::StartFromLoadedData(float t) {
    auto* bm = BuildingsManager::Instance();
    if (!bm) return;
    if (t < 0) t = 0;  // a clock set back must not lengthen upgrades
    for (size_t i = 0; i < bm->buildings.size() && i < bm->buildTimes.size(); ++i) {
        if (!bm->buildings[i].inBuild) continue;
        // At start-up, running upgrades need their buttons made. After a return from the
        // background `pause` is set, and existing buttons keep their points instead of being
        // replaced.
        if (!pause) StartProcessView(static_cast<int>(i));
        // With 300 seconds left, 400 away ends the upgrade here, while 100 away leaves 200 for
        // Progress. When `t` is 0 the ending is left to Progress too.
        ColonyModel::Instance().MoveBuildTime(static_cast<int>(i), -t);
        // An upgrade that ended while away is done when the colony comes back.
        if (t > 0 && bm->buildTimes[i] < 1.0f) OnBuildEnd(static_cast<int>(i));
    }
}

void BuildingsLogic::Progress(float dt) {
    auto* bm = BuildingsManager::Instance();
    if (!bm) return;
    for (size_t i = 0; i < bm->buildings.size() && i < bm->buildTimes.size(); ++i) {
        Building& b = bm->buildings[i];
        if (!b.inBuild) continue;
        // The test comes before the subtraction, so an upgrade ends on the step after its time
        // drops below one second: at 1.0 a step of 0.02 leaves 0.98, and the next step ends it.
        if (bm->buildTimes[i] < 1.0f) {
            OnBuildEnd(static_cast<int>(i));
            continue;
        }
        ColonyModel::Instance().MoveBuildTime(static_cast<int>(i), -dt);
    }
}

engine::Routine BuildingsLogic::UpgradeMarks() {
    while (!ResoursesManager::Instance() || !BuildingsManager::Instance()) co_await engine::WaitForFixedUpdate();
    while (true) {
        auto* bm = BuildingsManager::Instance();
        auto* res = ResoursesManager::Instance();
        if (bm && res) {
            for (int i = 0; i < static_cast<int>(bm->buildings.size()) && i < 6; ++i) {
                const Building& b = bm->buildings[i];
                // A mark needs an idle building that is not at its current cap and whose materials
                // are covered; coins play no part.
                bool show = !b.inBuild && b.lvl != b.maxLvl;
                if (show && b.lvl >= 0 && b.lvl <= 9 && !ColonyModel::Instance().CanPay(CostOf(b))) show = false;
                upgradeMarks[static_cast<size_t>(i)] = show;
            }
        }
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

void BuildingsLogic::OnApplicationPause(bool paused) {
    // Called on both edges, since the mark in pauseTime is taken on going to the background; it
    // must therefore stand before the early return.
    std::optional<int> away = MiscFunc::SecondsAway(paused, pauseTime);
    if (paused) return;
    pause = true;
    if (away) StartFromLoadedData(static_cast<float>(*away));
}

nlohmann::ordered_json BuildingsLogic::Dump() const {
    nlohmann::ordered_json ads = nlohmann::ordered_json::array();
    for (const CreateAdBtController* ad : adBts) ads.push_back(ad->Dump());
    return {{"ready", ready}, {"pause", pause}, {"adBts", ads}};
}
