#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A sound in memory: 16-bit mono samples at 44100 Hz.
struct AudioClip {
    static constexpr int kRate = 44100;
    std::string name;
    std::vector<int16_t> samples;
    double seconds = 0;  // the length of a clip known without its samples (no sound device)
    double Length() const { return samples.empty() ? seconds : static_cast<double>(samples.size()) / kRate; }
};

// Plays clips. Handles stay valid until the sound ends or is stopped.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual bool IsPlaying(int handle) const = 0;
    virtual void Stop(int handle) = 0;
    virtual void SetVolume(int handle, float volume) = 0;
    // Called once per frame with the real time since start.
    virtual void Update(double /*realTime*/) {}
};

// Keeps time of what would be playing; used without a sound device.
class SilentAudio : public AudioOut {
public:
    int Play(const AudioClip& clip, float volume, bool loop) override;
    bool IsPlaying(int handle) const override;
    void Stop(int handle) override;
    void SetVolume(int handle, float volume) override;
    void Update(double realTime) override { now_ = realTime; }

    struct Voice {
        int handle;
        std::string clip;
        float volume;
        bool loop;
        double endsAt;
    };
    const std::vector<Voice>& Voices() const { return voices_; }
    const std::vector<std::string>& History() const { return history_; }

private:
    std::vector<Voice> voices_;
    std::vector<std::string> history_;
    double now_ = 0;
    int next_ = 1;
};

}  // namespace engine
