#pragma once
#include <string>

#include "platform/audio.h"

// The game's short sounds are made from a few recipes, so every kind
// is audible and distinct without shipping sound files.
namespace SoundSynth {
engine::AudioClip Make(const std::string& name);  // an empty clip for an unknown name
double Length(const std::string& name);           // seconds Make's clip lasts, without making it
const char* const* Names();                        // null-terminated list of every recipe
}  // namespace SoundSynth
