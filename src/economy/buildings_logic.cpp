#include "economy/buildings_logic.h"

#include <algorithm>

#include "core/colony_hooks.h"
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
#include "ui/ui_kit.h"

BuildingsLogic* BuildingsLogic::Instance() { return engine::Instance<BuildingsLogic>(); }

// ---- advert progress button ----

void CreateAdBtController::Update() {
    for (size_t i = 0; i < dots.size(); ++i)
        if (dots[i]) dots[i]->sprite = static_cast<int>(i) < points ? greenDot : greyDot;
    if (points < static_cast<int>(dots.size()) || dots.empty()) return;
    if (!id.empty() && id[0] == 'b' && id.size() > 1 && id[1] >= '0' && id[1] <= '9') {
        if (auto* logic = BuildingsLogic::Instance()) logic->OnAdContruct(id[1] - '0');
    } else if (!id.empty() && id[0] == 'c') {
        ColonyHooks::Call(ColonyHooks::endCraftByAd);
    }
}

nlohmann::ordered_json CreateAdBtController::Dump() const {
    return {{"id", id}, {"points", points}, {"dots", dots.size()}};
}

// ---- construction ----

void BuildingsLogic::Start() { StartRoutine(StartRoutineBody()); }

engine::Routine BuildingsLogic::StartRoutineBody() {
    ready = false;
    while (!GameStateReady()) co_await engine::WaitForFixedUpdate();
    co_await engine::WaitForSecondsRealtime(0.1);
    skillsAndBonusManager = engine::Instance<IEconomyBonusSource>();
    buildingsManager = BuildingsManager::Instance();
    gameManager = GameManager::Instance();
    resoursesManager = ResoursesManager::Instance();
    works = Works::Instance();
    locManager = LocalizationManager::instance;
    StartFromLoadedData(gameManager ? static_cast<float>(gameManager->timePassedTrue) : 0.f);
    StartRoutine(UpgradeMarks());
    ready = true;
}

int BuildingsLogic::AdButtonKind(int tableTime) {
    if (tableTime < 600) return 0;
    if (tableTime < 2000) return 1;
    return 2;
}

bool BuildingsLogic::CanPay(const Building& b) const {
    auto* res = ResoursesManager::Instance();
    if (!res || b.lvl < 0 || b.lvl > 11) return false;
    for (int i = 0; i < 6; ++i)
        if (res->resoursesCount[i] < b.cost[b.lvl][i]) return false;
    return true;
}

void BuildingsLogic::OnBuildClick(int ind) {
    auto* bm = BuildingsManager::Instance();
    auto* res = ResoursesManager::Instance();
    if (!bm || !res || ind < 0 || ind >= static_cast<int>(bm->buildings.size())) return;
    Building& b = bm->buildings[ind];
    // The menu guards level and coins; a second start of a running upgrade would
    // charge twice, so it is refused here too.
    if (!b.inBuild && b.lvl <= 9 && CanPay(b)) {
        int lvl = b.lvl;
        b.inBuild = true;
        OnBuild(ind);
        for (int i = 0; i < 6; ++i) res->resoursesCount[i] -= b.cost[lvl][i];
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
    // The menu only offers it with coins enough; any other caller must not run coins negative.
    if (gm && gm->coinCount < InstantPrice(b.lvl)) return;
    int lvl = b.lvl;
    b.inBuild = true;
    OnBuild(ind);
    bm->buildTimes[ind] = 1.0f;
    for (int i = 0; i < 6; ++i) res->resoursesCount[i] -= b.cost[lvl][i];
    if (gm) gm->coinCount -= InstantPrice(lvl);
}

void BuildingsLogic::OnBuild(int ind) {
    auto* bm = BuildingsManager::Instance();
    Building& b = bm->buildings[ind];
    if (auto* sound = SoundFactory::Instance()) sound->InvokeBuildSound();
    if (buildProcessCanvases[ind].title) buildProcessCanvases[ind].title->text = b.name;
    bm->buildTimes[ind] = static_cast<float>(b.buildTime[b.lvl] - b.bonusTime);
    StartProcessView(ind);
}

void BuildingsLogic::StartProcessView(int ind) {
    auto* bm = BuildingsManager::Instance();
    if (!bm) return;
    const Building& b = bm->buildings[ind];
    RemoveAdButtons(ind);
    engine::Scene* scene = GetScene();
    BuildProcessCanvas& canvas = buildProcessCanvases[ind];
    if (scene) {
        int kind = AdButtonKind(b.buildTime[std::clamp(b.lvl, 0, 9)]);
        auto* ad = scene->Add<CreateAdBtController>();
        ad->id = "b" + std::to_string(ind);
        if (canvas.panel) {
            // The advert button sits in the progress panel, left of the bar.
            engine::Button* bt = UiKit::MakeButton(*canvas.panel, "adBt", "", 10, 84, 150, 74,
                                                   UiKit::Palette::gold, "");
            bt->color = engine::Color::Rgb(120, 84, 196);
            UiKit::MakeImage(*bt, "icon", "emoji:📺", 6, 8, 56, 56);
            int n = adBtDots[kind];
            for (int d = 0; d < n; ++d)
                ad->dots.push_back(UiKit::MakeImage(*bt, "dot" + std::to_string(d), ad->greyDot,
                                                    64.f + 21.f * static_cast<float>(d), 24, 20, 26));
            std::string id = ad->id;
            bt->onClick.AddListener([id] {
                if (auto* ads = engine::Instance<IRewardedAd>()) ads->ShowAd(id);
            });
            ad->button = bt;
        } else {
            for (int d = 0; d < adBtDots[kind]; ++d) ad->dots.push_back(nullptr);
        }
        adBts.push_back(ad);
    }
    if (ind != BuildingsManager::WALL && buildObjs[ind]) buildObjs[ind]->animator.SetTrigger("Start");
}

void BuildingsLogic::RemoveAdButtons(int ind) {
    std::string id = "b" + std::to_string(ind);
    for (CreateAdBtController* ad : adBts) {
        if (ad->id != id) continue;
        if (ad->button && ad->button->Parent()) ad->button->Parent()->RemoveChild(ad->button);
        ad->Destroy();
    }
    std::erase_if(adBts, [&](CreateAdBtController* ad) { return ad->id == id; });
}

void BuildingsLogic::OnBuildEnd(int ind) {
    auto* bm = BuildingsManager::Instance();
    Building& b = bm->buildings[ind];
    if (!b.inBuild) return;
    if (buildObjs[ind]) {
        if (ind == BuildingsManager::WALL) buildObjs[ind]->visible = false;
        else buildObjs[ind]->animator.SetTrigger("End");
    }
    bm->buildTimes[ind] = 0;
    b.inBuild = false;
    b.lvl += 1;
    bm->RefreshBuildLvls();
    if (ind == BuildingsManager::WORKSHOP) ColonyHooks::Call(ColonyHooks::rebuildCraftList);
    if (auto* bonus = engine::Instance<IEconomyBonusSource>()) {
        bonus->CalculateCraftAndBuildSpeed();
        bonus->Recalculate();
    }
    if (ind == BuildingsManager::TRAINING_GROUND) ColonyHooks::Call(ColonyHooks::announceNewSkills);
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
    bm->buildTimes[ind] = 0;
    b.inBuild = false;
    bm->RefreshBuildLvls();
    if (res && b.lvl >= 0 && b.lvl <= 11)
        for (int j = 0; j < 6; ++j) res->resoursesCount[j] += b.cost[b.lvl][j];
    if (auto* bonus = engine::Instance<IEconomyBonusSource>()) bonus->CalculateCraftAndBuildSpeed();
    if (buildObjs[ind]) {
        if (ind == BuildingsManager::WALL) buildObjs[ind]->visible = false;
        else buildObjs[ind]->animator.SetTrigger("End");
        if (ind != BuildingsManager::WALL) buildObjs[ind]->animator.SetTrigger("Explode");
    }
    RemoveAdButtons(ind);
}

void BuildingsLogic::OnAdCompleted(const std::string& id) {
    for (CreateAdBtController* ad : adBts)
        if (ad->id == id) ad->points += 1;
}

void BuildingsLogic::OnAdContruct(int ind) {
    auto* bm = BuildingsManager::Instance();
    if (!bm || ind < 0 || ind >= 6) return;
    bm->buildTimes[ind] = 1.0f;
    RemoveAdButtons(ind);
}

void BuildingsLogic::StartFromLoadedData(float t) {
    auto* bm = BuildingsManager::Instance();
    if (!bm) return;
    if (t < 0) t = 0;  // a clock set back must not lengthen upgrades
    for (size_t i = 0; i < bm->buildings.size() && i < bm->buildTimes.size(); ++i) {
        if (!bm->buildings[i].inBuild) continue;
        if (!pause) StartProcessView(static_cast<int>(i));
        bm->buildTimes[i] -= t;
    }
}

void BuildingsLogic::Progress() {
    auto* bm = BuildingsManager::Instance();
    if (!bm) return;
    float dt = static_cast<float>(engine::E().Time().deltaTime);
    for (size_t i = 0; i < bm->buildings.size() && i < bm->buildTimes.size(); ++i) {
        Building& b = bm->buildings[i];
        if (!b.inBuild) continue;
        float& remaining = bm->buildTimes[i];
        if (remaining < 1.0f) {
            OnBuildEnd(static_cast<int>(i));
            continue;
        }
        int t = b.buildTime[std::clamp(b.lvl, 0, 9)];
        BuildProcessCanvas& canvas = buildProcessCanvases[i];
        float span = static_cast<float>(t - b.bonusTime);
        if (canvas.slider && span > 0) canvas.slider->value = std::clamp((static_cast<float>(t) - remaining) / span, 0.f, 1.f);
        if (canvas.timeText) canvas.timeText->text = MiscFunc::TimeToString(static_cast<int>(remaining));
        remaining -= dt;
    }
}

void BuildingsLogic::View() {
    auto* bm = BuildingsManager::Instance();
    if (!bm) return;
    for (int i = 0; i < static_cast<int>(bm->buildings.size()) && i < 6; ++i) {
        if (i == BuildingsManager::WAREHOUSE) continue;
        const Building& b = bm->buildings[i];
        bool building = b.inBuild;
        if (plotBts[i]) plotBts[i]->visible = b.lvl == 0 && !building;
        if (buildingObjs[i]) buildingObjs[i]->visible = b.lvl > 0 && !building;
        if (buildObjs[i]) buildObjs[i]->visible = building;
        if (buildProcessCanvases[i].panel) buildProcessCanvases[i].panel->visible = building;
        if (!building && b.lvl > 0) {
            if (buildingPictures[i]) buildingPictures[i]->sprite = b.SpriteForLvl();
            if (buildingLvlTexts[i]) buildingLvlTexts[i]->text = Loc("lvl") + ". " + std::to_string(b.lvl);
        }
    }
}

void BuildingsLogic::Update() {
    if (!ready) return;
    Progress();
    View();
}

engine::Routine BuildingsLogic::UpgradeMarks() {
    while (!ResoursesManager::Instance() || !BuildingsManager::Instance()) co_await engine::WaitForFixedUpdate();
    while (true) {
        auto* bm = BuildingsManager::Instance();
        auto* res = ResoursesManager::Instance();
        if (bm && res) {
            for (int i = 0; i < static_cast<int>(bm->buildings.size()) && i < 6; ++i) {
                const Building& b = bm->buildings[i];
                bool show = !b.inBuild && b.lvl != b.maxLvl;
                if (show && b.lvl >= 0 && b.lvl <= 9)
                    for (int m = 0; m < 6; ++m)
                        if (b.cost[b.lvl][m] != 0 && res->resoursesCount[m] < b.cost[b.lvl][m]) show = false;
                if (upgradeImages[i]) upgradeImages[i]->visible = show;
            }
        }
        co_await engine::WaitForSecondsRealtime(1.0);
    }
}

void BuildingsLogic::OnApplicationPause(bool paused) {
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
