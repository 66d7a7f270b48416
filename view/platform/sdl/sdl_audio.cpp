/*
 * Turns clips into SDL_mixer chunks, kept by clip name, and plays them on mixer channels. Play
 * gives each sound a fresh handle, and two maps tie handles and channels together, since a channel
 * serves later sounds while a caller may still hold an old handle. Without a sound device Play
 * returns 0 and the other calls find nothing to act on.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "platform/log.h"

namespace engine {

SdlAudio::SdlAudio() {
    if (Mix_OpenAudio(AudioClip::kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Error(std::string("Audio: no sound device: ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(32);
    ok_ = true;
}

SdlAudio::~SdlAudio() {
    if (!ok_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, l] : chunks_) Mix_FreeChunk(l.chunk);
    Mix_CloseAudio();
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.name);
    if (it != chunks_.end()) return it->second.chunk;
    Loaded& l = chunks_[clip.name];
    l.stereo.reserve(clip.samples.size() * 2);
    // Each sample is written twice, for left and right, as the device was opened with two
    // channels: 5, 7 becomes 5, 5, 7, 7.
    for (int16_t s : clip.samples) {
        l.stereo.push_back(s);
        l.stereo.push_back(s);
    }
    // The chunk points into `stereo` without copying it, so the vector must not change from here
    // on. Adding other clips to the map does not move it.
    l.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(l.stereo.data()),
                                static_cast<Uint32>(l.stereo.size() * sizeof(int16_t)));
    return l.chunk;
}

int SdlAudio::Play(const AudioClip& clip, float volume, bool loop) {
    if (!ok_ || clip.samples.empty()) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With all 32 channels busy the sound is dropped; 0 is never a real handle, as they start at
    // 1.
    if (channel < 0) return 0;
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    int handle = next_++;
    if (auto old = handleOnChannel_.find(channel); old != handleOnChannel_.end()) channelOfHandle_.erase(old->second);
    channelOfHandle_[handle] = channel;
    handleOnChannel_[channel] = handle;
    return handle;
}

bool SdlAudio::IsPlaying(int handle) const {
    auto it = channelOfHandle_.find(handle);
    if (it == channelOfHandle_.end()) return false;
    auto owner = handleOnChannel_.find(it->second);
    return owner != handleOnChannel_.end() && owner->second == handle && Mix_Playing(it->second);
}

void SdlAudio::Stop(int handle) {
    if (IsPlaying(handle)) Mix_HaltChannel(channelOfHandle_[handle]);
    channelOfHandle_.erase(handle);
}

void SdlAudio::SetVolume(int handle, float volume) {
    if (IsPlaying(handle))
        Mix_Volume(channelOfHandle_[handle], static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace engine
