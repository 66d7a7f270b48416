#pragma once
#include <future>
#include <map>
#include <string>

#include "platform/audio.h"
#include "platform/behaviour.h"

// Plays every short sound of the game once, at the effects volume.
class SoundFactory : public engine::Behaviour {
public:
    enum class WeaponSoundType { PISTOL_9MM, CROSSBOW, BOW, MOSIN, MUSKET, KNIFE, E_KNIFE, STAFF, REVOLVER, SPEAR, PISTOL, FIST };
    enum class WorkSoundType { NONE, WOOD, STONE, IRON, PLANKS };

    static SoundFactory* Instance();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    nlohmann::ordered_json Dump() const override;
    // False while the clips' samples are still being made; until then they play as silence.
    bool SoundsReady() const { return !synthesis_.valid(); }

    void InvokeLvlUpSound() { PlayOnce(Clip("lvlUp")); }
    void InvokeClickSound() { PlayOnce(Clip("click")); }
    void InvokeStepsSound() { PlayOnce(Clip("steps")); }
    void InvokeDestructSound() { PlayOnce(Clip("destruct")); }
    void InvokeWinSound() { PlayOnce(Clip("win")); }
    void InvokeLoseSound() { PlayOnce(Clip("lose")); }
    void InvokeQuestCompleteSound() { PlayOnce(Clip("questComplete")); }
    void InvokeBuildSound() { PlayOnce(Clip("build")); }
    void InvokeSoftClickSound() { PlayOnce(Clip("softClick")); }
    void InvokeCraftSound() { PlayOnce(Clip("craft")); }
    void InvokeCoinSound() { PlayOnce(Clip("coin")); }
    void CastSound(const engine::AudioClip* clip) { PlayOnce(clip); }
    void CastAttackSound(WeaponSoundType kind) { PlayOnce(GetWeaponSound(kind)); }
    void InvokeBattleSound();
    void StopBattleSound();

    const engine::AudioClip* GetWeaponSound(WeaponSoundType kind) const;
    const engine::AudioClip* GetWorkSound(WorkSoundType kind) const;  // null for NONE
    const engine::AudioClip* Clip(const std::string& name) const;

    static const char* WeaponName(WeaponSoundType kind);
    static const char* WorkName(WorkSoundType kind);

private:
    void PlayOnce(const engine::AudioClip* clip);
    float SfxVolume() const;

    void TakeSynthesised();

    std::map<std::string, engine::AudioClip> clips_;
    // Making the samples takes tens of milliseconds: a worker does it while the first
    // frames run, and only where a sound device will play them.
    std::future<std::map<std::string, std::vector<int16_t>>> synthesis_;
    int battleAmbience_ = 0;
};

// A one-shot player: plays its clip when it starts and removes itself once silent.
class SoundControll : public engine::Behaviour {
public:
    const engine::AudioClip* sound = nullptr;
    float volume = 1;

    void Start() override;
    void Update() override;

private:
    int handle_ = 0;
};

// The music source: switches the theme by screen and follows the music volume.
class AudioController : public engine::Behaviour {
public:
    std::vector<std::string> clips{"theme", "levelsTheme"};
    int startClip = 0;          // the screen's theme
    float musicScale = 0.57f;   // the volume is the settings' music volume times this

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void StartAudio(int ind);
    void SetVolume(float v);
    float Volume() const { return volume_; }
    nlohmann::ordered_json Dump() const override;

private:
    int handle_ = 0;
    int waitingFor_ = -1;  // a theme asked for before its samples were made
    float volume_ = 0.57f;
};
