/*
 * Declares an audio output that keeps converted clips for its whole life and addresses playing
 * sounds by handle rather than by channel.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace engine {

// Plays clips through SDL_mixer, one channel per playing sound.
class SdlAudio : public AudioOut {
public:
    SdlAudio();
    ~SdlAudio() override;
    bool Ok() const { return ok_; }

    int Play(const AudioClip& clip, float volume, bool loop) override;
    bool IsPlaying(int handle) const override;
    void Stop(int handle) override;
    void SetVolume(int handle, float volume) override;

private:
    struct Loaded {
        std::vector<int16_t> stereo;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    bool ok_ = false;
    std::map<std::string, Loaded> chunks_;
    std::map<int, int> channelOfHandle_;
    // The newest handle given to each channel; a handle that differs from it has lost the channel
    // to a later sound.
    std::map<int, int> handleOnChannel_;
    int next_ = 1;
};

}  // namespace engine
