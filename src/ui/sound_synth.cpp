/*
 * Synthesises the game's sounds from a table of recipes, each a length in seconds and a function
 * that layers tones and noise into a buffer. Make looks up the recipe, runs it and converts the
 * mix to 16-bit samples at a common peak. Length and Names answer from the same table without
 * making any sound. The noise seeds are fixed, so a clip comes out the same on each run.
 */
#include "ui/sound_synth.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace SoundSynth {
namespace {

constexpr double kRate = engine::AudioClip::kRate;
constexpr double kPi = 3.14159265358979323846;

// Layers are added up as doubles and may pass 1 while mixing, because Done rescales the result.
// The amplitudes in a recipe therefore only set the balance within that clip, not its loudness.
struct Buffer {
    std::vector<double> s;
    explicit Buffer(double seconds) : s(static_cast<size_t>(seconds * kRate), 0.0) {}
    // A tone gliding from f0 to f1 with a quick attack and an exponential decay.
    void Tone(double at, double len, double f0, double f1, double amp, double decay = 6, int shape = 0) {
        // The phase is summed step by step because the pitch moves. Computing sin(2 * pi * f * t)
        // with a gliding f would bend it too far: from 1400 to 900 it would end at 400 Hz.
        double phase = 0;
        size_t start = static_cast<size_t>(at * kRate);
        size_t n = static_cast<size_t>(len * kRate);
        // The second test cuts off whatever runs past the end of the buffer.
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double f = f0 + (f1 - f0) * (t / len);
            phase += 2 * kPi * f / kRate;
            // Shape 0 is a sine, 1 a square wave held to 0.6, and any other value a sawtooth: a
            // quarter of the way through a cycle it gives 0.5, at three quarters -0.5.
            double v = shape == 0 ? std::sin(phase)
                       : shape == 1 ? (std::sin(phase) > 0 ? 1.0 : -1.0) * 0.6
                                    : 2.0 * (phase / (2 * kPi) - std::floor(phase / (2 * kPi) + 0.5));
            // The attack takes 1/400 s, or 2.5 ms, which avoids a click at the start. The decay is
            // spread over the tone's length, so it ends near exp(-decay): about 0.0025 for 6, but
            // 0.61 for 0.5.
            double env = std::min(1.0, t * 400) * std::exp(-decay * t / len);
            s[start + i] += v * amp * env;
        }
    }
    // Filtered noise: a hit, a step, a swish.
    void Noise(double at, double len, double amp, double smooth, double decay = 8, uint32_t seed = 1) {
        // The + 1 keeps seed 0 from giving a zero state, which the shifts below could never leave.
        // The multiplication is meant to wrap.
        uint32_t x = seed * 2654435761u + 1;
        double last = 0;
        size_t start = static_cast<size_t>(at * kRate);
        size_t n = static_cast<size_t>(len * kRate);
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            double white = static_cast<double>(x) / 4294967295.0 * 2 - 1;
            // A simple low-pass: `smooth` is the share of the previous value that is kept. At 0.95
            // only 5% of the new noise enters and the sound is dull; at 0.05 it is nearly raw
            // hiss.
            last = last + (white - last) * (1 - smooth);
            double t = static_cast<double>(i) / kRate;
            double env = std::min(1.0, t * 800) * std::exp(-decay * t / len);
            s[start + i] += last * amp * env;
        }
    }
    engine::AudioClip Done(const std::string& name) const {
        engine::AudioClip clip;
        clip.name = name;
        // A tiny starting peak avoids a division by zero for an all-zero buffer.
        double peak = 1e-9;
        for (double v : s) peak = std::max(peak, std::abs(v));
        double gain = 0.9 / peak;  // every clip at the same peak; the player sets the loudness
        clip.samples.reserve(s.size());
        // The loudest sample lands at 0.9 * 32767, about 29490, so the cast to 16 bits cannot
        // overflow.
        for (double v : s) clip.samples.push_back(static_cast<int16_t>(std::lround(v * gain * 32767)));
        return clip;
    }
};

// A sound's length is known without making it, so a silent run can skip the work.
struct Recipe {
    double seconds;
    std::function<void(Buffer&)> fill;
};

// Built on the first call and only read afterwards; the language makes that first call safe across
// threads. The "weapon." and "work." keys must match what SoundFactory builds from its name
// tables, or its lookup returns null.
const std::map<std::string, Recipe>& Recipes() {
    static const std::map<std::string, Recipe> recipes = {
        {"click", {0.08, [](Buffer& b) { b.Tone(0, 0.06, 1400, 900, 0.6, 9); }}},
        {"softClick", {0.06, [](Buffer& b) { b.Tone(0, 0.05, 700, 600, 0.4, 10); }}},
        {"lvlUp", {0.7, [](Buffer& b) { double notes[] = {523, 659, 784, 1047};
            // Notes start 0.12 s apart but last 0.3 s, so they overlap. The last ends at 0.36 +
            // 0.3 = 0.66 s, inside the 0.7 s buffer.
            for (int i = 0; i < 4; ++i) { b.Tone(i * 0.12, 0.3, notes[i], notes[i], 0.45, 4); } }}},
        {"steps", {0.5, [](Buffer& b) { for (int i = 0; i < 3; ++i) { b.Noise(i * 0.16, 0.08, 0.7, 0.9, 10, i + 3); } }}},
        {"destruct", {0.9, [](Buffer& b) { b.Noise(0, 0.85, 0.9, 0.75, 5, 7); b.Tone(0, 0.6, 120, 40, 0.5, 4); }}},
        {"win", {1.1, [](Buffer& b) { double notes[] = {392, 523, 659, 784, 1047};
            for (int i = 0; i < 5; ++i) { b.Tone(i * 0.13, 0.45, notes[i], notes[i], 0.4, 3, 1); } }}},
        {"lose", {1.2, [](Buffer& b) { double notes[] = {440, 392, 349, 262};
            // Each sawtooth note sags by 3%, the first from 440 to about 427 Hz.
            for (int i = 0; i < 4; ++i) { b.Tone(i * 0.22, 0.5, notes[i], notes[i] * 0.97, 0.45, 3, 2); } }}},
        {"questComplete", {0.8, [](Buffer& b) { b.Tone(0, 0.25, 784, 784, 0.4, 3); b.Tone(0.15, 0.5, 1175, 1175, 0.4, 3);
            b.Tone(0.15, 0.5, 1568, 1568, 0.2, 3); }}},
        {"build", {0.7, [](Buffer& b) { for (int i = 0; i < 3; ++i) { b.Noise(i * 0.2, 0.09, 0.8, 0.5, 9, 11 + i);
            b.Tone(i * 0.2, 0.1, 300, 180, 0.5, 8); } }}},
        {"craft", {0.6, [](Buffer& b) { b.Tone(0, 0.12, 2200, 1800, 0.4, 8, 1); b.Tone(0.18, 0.12, 2400, 2000, 0.4, 8, 1);
            b.Noise(0.3, 0.25, 0.3, 0.2, 6, 19); }}},
        {"coin", {0.45, [](Buffer& b) { b.Tone(0, 0.08, 1318, 1318, 0.5, 3, 1); b.Tone(0.07, 0.35, 1760, 1760, 0.5, 5, 1); }}},
        {"battle", {4.0, [](Buffer& b) { b.Tone(0, 4.0, 55, 55, 0.3, 0.5, 2); b.Tone(0, 4.0, 82.5, 80, 0.2, 0.5);
            // Eight hits 0.5 s apart fill the 4 s exactly, so the beat carries on when the clip
            // loops.
            for (int i = 0; i < 8; ++i) { b.Noise(i * 0.5, 0.12, 0.35, 0.85, 7, 23 + i); } }}},
        {"theme", {8.0, [](Buffer& b) { double melody[] = {262, 330, 392, 330, 294, 349, 440, 349, 262, 330, 392, 523, 494, 392, 330, 294};
            for (int i = 0; i < 16; ++i) { b.Tone(i * 0.5, 0.48, melody[i], melody[i], 0.22, 2.5);
                // The same note an octave lower. Sixteen steps of 0.5 s make up the 8 s, which
                // keeps the loop in time.
                b.Tone(i * 0.5, 0.48, melody[i] / 2, melody[i] / 2, 0.12, 1.5); } }}},
        {"levelsTheme", {8.0, [](Buffer& b) { double melody[] = {220, 262, 330, 262, 247, 294, 349, 294, 220, 262, 330, 440, 392, 330, 294, 247};
            for (int i = 0; i < 16; ++i) { b.Tone(i * 0.5, 0.46, melody[i], melody[i], 0.2, 2.0);
                // The low notes last almost two steps and run into each other. The last would end
                // at 7.5 + 0.96 = 8.46 s and is cut at 8.
                b.Tone(i * 0.5, 0.96, melody[i] / 2, melody[i] / 2, 0.1, 1.0); } }}},
        // weapons
        {"weapon.PISTOL_9MM", {0.3, [](Buffer& b) { b.Noise(0, 0.25, 1.0, 0.3, 10, 31); b.Tone(0, 0.1, 180, 60, 0.6, 6); }}},
        {"weapon.CROSSBOW", {0.35, [](Buffer& b) { b.Tone(0, 0.08, 900, 300, 0.5, 6, 2); b.Noise(0.05, 0.25, 0.4, 0.95, 6, 32); }}},
        {"weapon.BOW", {0.4, [](Buffer& b) { b.Tone(0, 0.2, 220, 180, 0.5, 5, 2); b.Noise(0.05, 0.3, 0.3, 0.97, 5, 33); }}},
        {"weapon.MOSIN", {0.6, [](Buffer& b) { b.Noise(0, 0.5, 1.0, 0.45, 6, 34); b.Tone(0, 0.3, 110, 40, 0.7, 4); }}},
        {"weapon.MUSKET", {0.8, [](Buffer& b) { b.Noise(0, 0.7, 1.0, 0.7, 4, 35); b.Tone(0, 0.5, 80, 30, 0.7, 3); }}},
        {"weapon.KNIFE", {0.25, [](Buffer& b) { b.Noise(0, 0.2, 0.6, 0.05, 7, 36); b.Tone(0, 0.15, 3000, 4000, 0.15, 6); }}},
        {"weapon.E_KNIFE", {0.35, [](Buffer& b) { b.Tone(0, 0.3, 120, 120, 0.4, 3, 1); b.Noise(0, 0.3, 0.4, 0.1, 4, 37); }}},
        {"weapon.STAFF", {0.3, [](Buffer& b) { b.Noise(0, 0.12, 0.8, 0.8, 10, 38); b.Tone(0, 0.15, 260, 200, 0.4, 7); }}},
        {"weapon.REVOLVER", {0.45, [](Buffer& b) { b.Noise(0, 0.35, 1.0, 0.4, 8, 39); b.Tone(0, 0.15, 240, 70, 0.6, 5);
            b.Tone(0.3, 0.05, 2500, 2500, 0.2, 8, 1); }}},
        {"weapon.SPEAR", {0.35, [](Buffer& b) { b.Noise(0, 0.3, 0.5, 0.9, 3, 40); b.Noise(0.22, 0.08, 0.8, 0.6, 8, 41); }}},
        {"weapon.PISTOL", {0.3, [](Buffer& b) { b.Noise(0, 0.22, 0.9, 0.5, 9, 42); b.Tone(0, 0.12, 150, 50, 0.6, 6); }}},
        {"weapon.FIST", {0.2, [](Buffer& b) { b.Noise(0, 0.1, 0.9, 0.88, 12, 43); b.Tone(0, 0.08, 110, 70, 0.7, 8); }}},
        // works
        {"work.WOOD", {0.3, [](Buffer& b) { b.Noise(0, 0.12, 0.9, 0.8, 10, 51); b.Tone(0, 0.1, 420, 260, 0.5, 8); }}},
        {"work.STONE", {0.3, [](Buffer& b) { b.Noise(0, 0.18, 1.0, 0.55, 9, 52); b.Tone(0, 0.06, 1800, 1500, 0.3, 10); }}},
        {"work.IRON", {0.5, [](Buffer& b) { b.Tone(0, 0.45, 1250, 1240, 0.5, 5); b.Tone(0, 0.45, 2710, 2700, 0.25, 6);
            // The two tones above are not in a whole-number ratio (2710 / 1250 is about 2.17),
            // which gives a metallic ring.
            b.Noise(0, 0.04, 0.6, 0.3, 10, 53); }}},
        {"work.PLANKS", {0.4, [](Buffer& b) { for (int i = 0; i < 5; ++i) { b.Noise(i * 0.07, 0.06, 0.6, 0.35, 9, 54 + i); } }}},
    };
    return recipes;
}

}  // namespace

// Synthesises anew on each call, so callers keep the result. The recipe writes only into the local
// buffer, which lets a worker thread call this.
engine::AudioClip Make(const std::string& name) {
    auto it = Recipes().find(name);
    if (it == Recipes().end()) return engine::AudioClip{name, {}};
    Buffer b(it->second.seconds);
    it->second.fill(b);
    return b.Done(name);
}

double Length(const std::string& name) {
    auto it = Recipes().find(name);
    if (it == Recipes().end()) return 0;
    // Rounds down to whole samples just as the Buffer constructor does; the two must stay alike
    // for the length to match Make's clip.
    return static_cast<double>(static_cast<size_t>(it->second.seconds * kRate)) / kRate;
}

// The pointers refer to the keys of the recipe table, which is static and never changed, so they
// stay valid. Callers walk the list up to the closing null.
const char* const* Names() {
    static std::vector<const char*> names = [] {
        std::vector<const char*> v;
        for (auto& [k, r] : Recipes()) v.push_back(k.c_str());
        v.push_back(nullptr);
        return v;
    }();
    return names.data();
}

}  // namespace SoundSynth
