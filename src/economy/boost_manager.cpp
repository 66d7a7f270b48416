#include "economy/boost_manager.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/misc_func.h"
#include "economy/content.h"
#include "persistence/save_load_logic.h"
#include "platform/engine.h"
#include "ui/localization_manager.h"
#include "ui/sound_factory.h"
#include "ui/ui_kit.h"

BoostManager* BoostManager::Instance() { return engine::Instance<BoostManager>(); }

void BoostManager::Awake() {
    nlohmann::json data = ReadContent("boosts.json");
    auto list = data.find("boosts");
    if (list == data.end() || !list->is_array()) return;
    for (const auto& b : *list) {
        Boost boost;
        boost.name = ContentValue<std::string>(b, "name", "");
        boost.discr = ContentValue<std::string>(b, "discr", "");
        boost.time = ContentValue<int>(b, "time", 0);
        boost.power = ContentValue<int>(b, "power", 0);
        boost.type = static_cast<Boost::BoostType>(std::clamp(ContentValue<int>(b, "type", 0), 0, 3));
        boost.sprite = ContentValue<std::string>(b, "sprite", "");
        boostList.push_back(boost);
    }
}

void BoostManager::Start() { StartRoutine(StartRoutineBody()); }

engine::Routine BoostManager::StartRoutineBody() {
    while (!GameStateReady()) co_await engine::WaitForFixedUpdate();
    co_await engine::WaitForSecondsRealtime(0.1);
    if (auto* gm = GameManager::Instance()) ReduceTimeByIdle(gm->timePassedTrue);
    BuildBoostGui();
    started_ = true;
    StartRoutine(Countdown());
    StartRoutine(LocalizeNames());
}

engine::Routine BoostManager::Countdown() {
    while (true) {
        co_await engine::WaitForFixedUpdate();
        float step = static_cast<float>(engine::TimeState::kFixedDeltaTime);
        for (BoostState& s : activeBoost) s.time -= step;
        std::erase_if(activeBoost, [](const BoostState& s) { return s.time <= 0; });
    }
}

engine::Routine BoostManager::LocalizeNames() {
    co_await engine::WaitForSecondsRealtime(0.5);
    while (!LocalizationManager::instance || !LocalizationManager::instance->isReady)
        co_await engine::WaitForSecondsRealtime(0.5);
    for (Boost& b : boostList) {
        b.name = Loc(b.name);
        b.discr = Loc(b.discr);
    }
    namesLocalized = true;
}

void BoostManager::UseBoost(int ind) {
    if (ind < 0 || ind >= static_cast<int>(boostList.size())) return;
    activeBoost.emplace_back(ind, boostList[ind].time);
    BuildBoostGui();
}

void BoostManager::StartFromLoadedData(float timePassed) { ReduceTimeByIdle(static_cast<int>(timePassed)); }

void BoostManager::ReduceTimeByIdle(int time) {
    if (time < 0) return;  // a clock set back must not lengthen boosts
    for (BoostState& s : activeBoost) s.time -= static_cast<float>(time);
}

void BoostManager::CalculateTotals() {
    craftBoost = tapBoost = expBoost = buildBoost = 0;
    for (const BoostState& s : activeBoost) {
        if (s.boostId < 0 || s.boostId >= static_cast<int>(boostList.size())) continue;
        const Boost& b = boostList[s.boostId];
        switch (b.type) {
            case Boost::TAP_BOOST: tapBoost += b.power; break;
            case Boost::CRAFT_BOOST: craftBoost += b.power; break;
            case Boost::BUILD_BOOST: buildBoost += b.power; break;
            case Boost::EXP_BOOST: expBoost += b.power; break;
        }
    }
}

void BoostManager::Update() {
    CalculateTotals();
    // Badges follow the list: a boost added or gone (also by a load) rebuilds them.
    if (boostRoot && started_ && boostObjs.size() != activeBoost.size()) BuildBoostGui();
}

void BoostManager::OnApplicationPause(bool paused) {
    if (paused) pause = true;
    if (auto away = MiscFunc::SecondsAway(paused, pauseTime)) ReduceTimeByIdle(*away);
}

std::string BoostManager::TimeText(float seconds) {
    int total = std::max(0, static_cast<int>(seconds));
    int m = total / 60, s = total % 60;
    return std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void BoostManager::BuildBoostGui() {
    for (BoostObject* o : boostObjs) o->Destroy();
    boostObjs.clear();
    if (!boostRoot) return;
    boostRoot->ClearChildren();
    engine::Scene* scene = GetScene();
    if (!scene) return;
    for (size_t i = 0; i < activeBoost.size(); ++i) {
        const BoostState& state = activeBoost[i];
        if (state.boostId < 0 || state.boostId >= static_cast<int>(boostList.size())) continue;
        const Boost& kind = boostList[state.boostId];
        // Badges stack upwards from the bottom of their column, 120 units apart.
        float y = boostRoot->size.y - 120.f * static_cast<float>(i + 1);
        engine::Button* bt = UiKit::MakeButton(*boostRoot, "boost" + std::to_string(i), "", 0, y, boostRoot->size.x,
                                               110, UiKit::Palette::panelLight);
        float w = boostRoot->size.x;
        UiKit::MakeImage(*bt, "icon", kind.sprite, (w - 64) / 2, 6, 64, 64);
        engine::Text* text = UiKit::MakeText(*bt, "time", TimeText(state.time), 4, 70, w - 8, 36, 30,
                                             UiKit::Palette::gold);
        text->bold = true;
        auto* obj = scene->Add<BoostObject>();
        obj->stateIndex = i;
        obj->boostState = &activeBoost[i];
        obj->button = bt;
        obj->timeText = text;
        bt->onClick.AddListener([obj] { obj->OnBoostClick(); });
        boostObjs.push_back(obj);
    }
}

void BoostManager::OnBoostClick(int ind) {
    if (ind < 0 || ind >= static_cast<int>(boostList.size()) || !boostDiscDialog) return;
    if (auto* sound = SoundFactory::Instance()) sound->InvokeClickSound();
    boostDiscDialog->visible = true;
    if (boostDiscName) boostDiscName->text = boostList[ind].name;
    if (boostDiscText) boostDiscText->text = boostList[ind].discr;
}

void BoostManager::OnDestroy() {
    for (BoostObject* o : boostObjs) o->boostState = nullptr;
    boostObjs.clear();
}

nlohmann::ordered_json BoostManager::Dump() const {
    nlohmann::ordered_json states = nlohmann::ordered_json::array();
    for (const BoostState& s : activeBoost) states.push_back({{"boostId", s.boostId}, {"time", s.time}});
    return {{"activeBoost", states}, {"tapBoost", tapBoost},   {"craftBoost", craftBoost},
            {"buildBoost", buildBoost}, {"expBoost", expBoost}, {"boostKinds", boostList.size()}};
}

void BoostObject::Update() {
    BoostManager* bm = BoostManager::Instance();
    // The state list may have changed under us: look the state up by index each frame.
    bool gone = !bm || stateIndex >= bm->activeBoost.size() || &bm->activeBoost[stateIndex] != boostState;
    if (gone || boostState->time <= 0) {
        if (bm && !IsDestroyed()) {
            boostState = nullptr;
            bm->BuildBoostGui();
        }
        Destroy();
        return;
    }
    if (timeText) timeText->text = BoostManager::TimeText(boostState->time);
}

void BoostObject::OnBoostClick() {
    if (auto* bm = BoostManager::Instance(); bm && boostState) bm->OnBoostClick(boostState->boostId);
}
