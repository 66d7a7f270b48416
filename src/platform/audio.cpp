/*
 * Imitates playback by arithmetic: Play stamps each voice with an end time from the clock that
 * Update sets, and IsPlaying compares the two.
 */
#include "platform/audio.h"

#include <algorithm>

namespace engine {

int SilentAudio::Play(const AudioClip& clip, float volume, bool loop) {
    voices_.push_back({next_, clip.name, volume, loop, now_ + clip.Length()});
    history_.push_back(clip.name);
    return next_++;
}

bool SilentAudio::IsPlaying(int handle) const {
    // An ended voice stays listed until Stop, so the clock decides, not its presence.
    for (const auto& v : voices_)
        if (v.handle == handle) return v.loop || now_ < v.endsAt;
    return false;
}

void SilentAudio::Stop(int handle) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.handle == handle; }),
                  voices_.end());
}

void SilentAudio::SetVolume(int handle, float volume) {
    for (auto& v : voices_)
        if (v.handle == handle) v.volume = volume;
}

}  // namespace engine
