#pragma once
#include <string>

#include "platform/audio.h"

// The game's short sounds are made at start-up from a few recipes, so every kind
// is audible and distinct without shipping sound files.
namespace SoundSynth {
engine::AudioClip Make(const std::string& name);  // an empty clip for an unknown name
const char* const* Names();                        // null-terminated list of every recipe
}  // namespace SoundSynth
