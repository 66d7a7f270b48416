/*
 * Plays the game's sounds through the engine's audio device: one-shot effects, a looping battle
 * ambience and looping music. The factory first registers the clips by name without samples, a
 * worker thread synthesises them, and Update moves them into place on a later frame. One-shots are
 * separate SoundControll objects in the active scene, while AudioController repeats its request
 * until the device accepts the theme. Players use pointers into the factory's clip map, so its
 * entries must stay in place while they play.
 */
#include "ui/sound_factory.h"

#include <chrono>

#include "platform/engine.h"
#include "ui/settings_manager.h"
#include "ui/sound_synth.h"

using engine::Engine;

SoundFactory* SoundFactory::Instance() { return engine::Instance<SoundFactory>(); }

// The table follows the order of the enum, and the result is part of a recipe's key. A new kind
// needs its name at the same position and a higher bound than 12.
const char* SoundFactory::WeaponName(WeaponSoundType kind) {
    static const char* names[] = {"PISTOL_9MM", "CROSSBOW", "BOW", "MOSIN", "MUSKET", "KNIFE",
                                  "E_KNIFE",    "STAFF",    "REVOLVER", "SPEAR", "PISTOL", "FIST"};
    int i = static_cast<int>(kind);
    return i >= 0 && i < 12 ? names[i] : "FIST";
}

const char* SoundFactory::WorkName(WorkSoundType kind) {
    static const char* names[] = {"NONE", "WOOD", "STONE", "IRON", "PLANKS"};
    int i = static_cast<int>(kind);
    return i >= 0 && i < 5 ? names[i] : "NONE";
}

void SoundFactory::Awake() {
    // One factory serves every screen: a later copy gives way to the first.
    for (SoundFactory* other : Engine::Current().FindObjectsOfType<SoundFactory>())
        if (other != this) {
            // Returns before the clips are registered or a worker is started, so the extra copy
            // has nothing to wait for in OnDestroy.
            Destroy();
            return;
        }
    Engine::Current().DontDestroyOnLoad(this);
    // Every clip is there at once with its name and length; a silent run needs no more.
    for (const char* const* n = SoundSynth::Names(); *n; ++n)
        clips_[*n] = engine::AudioClip{*n, {}, SoundSynth::Length(*n)};
    // Leaves `synthesis_` invalid, so SoundsReady is true at once although the clips have no
    // samples.
    if (dynamic_cast<engine::SilentAudio*>(&Engine::Current().Audio())) return;
    // The worker fills a map of its own and never touches `clips_`, so no lock is needed.
    synthesis_ = std::async(std::launch::async, [] {
        std::map<std::string, std::vector<int16_t>> made;
        for (const char* const* n = SoundSynth::Names(); *n; ++n) made[*n] = SoundSynth::Make(*n).samples;
        return made;
    });
}

void SoundFactory::Update() { TakeSynthesised(); }

void SoundFactory::TakeSynthesised() {
    // The future becomes invalid once its result is taken, so the transfer happens a single time.
    if (!synthesis_.valid()) return;
    // A zero wait only polls, so the frame is not held up by the worker.
    if (synthesis_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // The clips stay where they are (players hold pointers to them); only their samples arrive.
    for (auto& [name, samples] : synthesis_.get())
        if (auto it = clips_.find(name); it != clips_.end()) it->second.samples = std::move(samples);
}

void SoundFactory::OnDestroy() {
    StopBattleSound();
    if (synthesis_.valid()) synthesis_.wait();  // the worker must not outlive its factory's run
}

// The pointer leads into a map node and stays valid when other clips are added. An unknown name
// gives null, which PlayOnce ignores.
const engine::AudioClip* SoundFactory::Clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

const engine::AudioClip* SoundFactory::GetWeaponSound(WeaponSoundType kind) const {
    return Clip(std::string("weapon.") + WeaponName(kind));
}

const engine::AudioClip* SoundFactory::GetWorkSound(WorkSoundType kind) const {
    if (kind == WorkSoundType::NONE) return nullptr;
    return Clip(std::string("work.") + WorkName(kind));
}

float SoundFactory::SfxVolume() const {
    auto* settings = SettingsManager::Instance();
    return settings ? settings->settingsState.sfxVolume : 1.0f;
}

// Each call adds its own player, so the same sound can overlap itself. The volume is fixed here:
// an effects volume of 0.8 plays at 0.4.
void SoundFactory::PlayOnce(const engine::AudioClip* clip) {
    engine::Scene* scene = Engine::Current().ActiveScene();
    if (!clip || !scene) return;
    auto* player = scene->Add<SoundControll>();
    player->sound = clip;
    player->volume = SfxVolume() * 0.5f;
}

void SoundFactory::InvokeBattleSound() {
    // Keeps repeated calls from stacking loops, yet starts a new one if the old handle has fallen
    // silent.
    if (battleAmbience_ && Engine::Current().Audio().IsPlaying(battleAmbience_)) return;
    if (const auto* clip = Clip("battle")) battleAmbience_ = Engine::Current().Audio().Play(*clip, SfxVolume() * 0.1f, true);
}

void SoundFactory::StopBattleSound() {
    // The factory may be destroyed after the engine is gone, so the engine is checked before it is
    // used.
    if (battleAmbience_ && engine::Engine::Exists()) Engine::Current().Audio().Stop(battleAmbience_);
    battleAmbience_ = 0;
}

nlohmann::ordered_json SoundFactory::Dump() const {
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (auto& [k, v] : clips_) names.push_back(k);
    return {{"clips", names}, {"battleSound", battleAmbience_ != 0}, {"soundsReady", SoundsReady()}};
}

void SoundControll::Start() {
    if (sound) handle_ = Engine::Current().Audio().Play(*sound, volume, false);
}

void SoundControll::Update() {
    // A missing clip or a refused Play leaves the handle at 0, so the player goes away at its
    // first update.
    if (!handle_ || !Engine::Current().Audio().IsPlaying(handle_)) Destroy();
}

void AudioController::Start() {
    // Must come before StartAudio, which passes `volume_` to the device. A music volume of 0.5
    // gives 0.5 * 0.57 = 0.285 with the default scale.
    if (auto* settings = SettingsManager::Instance()) volume_ = settings->settingsState.musicVolume * musicScale;
    StartAudio(startClip);
}

void AudioController::OnDestroy() {
    if (handle_ && Engine::Exists()) Engine::Current().Audio().Stop(handle_);
    handle_ = 0;
}

void AudioController::Update() {
    if (!handle_ && waitingFor_ >= 0) StartAudio(waitingFor_);
}

void AudioController::StartAudio(int ind) {
    // Clearing the request first means a bad index or an unknown clip ends the retries. In those
    // cases a theme already playing goes on.
    waitingFor_ = -1;
    auto* factory = SoundFactory::Instance();
    if (!factory || ind < 0 || ind >= static_cast<int>(clips.size())) return;
    const engine::AudioClip* clip = factory->Clip(clips[static_cast<size_t>(ind)]);
    if (!clip) return;
    if (handle_) Engine::Current().Audio().Stop(handle_);
    handle_ = Engine::Current().Audio().Play(*clip, volume_, true);
    // A device plays nothing of a clip still being made: try again on later frames.
    if (!handle_) waitingFor_ = ind;
}

// Takes the final volume, without applying `musicScale`. It is stored even when nothing plays, so
// a waiting theme starts with it.
void AudioController::SetVolume(float v) {
    volume_ = v;
    if (handle_) Engine::Current().Audio().SetVolume(handle_, v);
}

nlohmann::ordered_json AudioController::Dump() const { return {{"volume", volume_}, {"playing", handle_ != 0}}; }
