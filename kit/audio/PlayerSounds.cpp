#include "kit/audio/PlayerSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"

namespace kit {

namespace {

constexpr int kRate = 22050;

// A small fixed generator: the clips are the same on every run and do not draw from the
// game's seeded randomness.
struct Noise {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;  // -1..1
    }
};

std::vector<int16_t> ToPcm(const std::vector<float>& v) {
    float peak = 1e-6f;
    for (float s : v) peak = std::max(peak, std::abs(s));
    std::vector<int16_t> out(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(v[i] / peak * 0.8f * 32767));
    return out;
}

// A footfall: a low knock of the heel and a short scuff of filtered noise.
std::shared_ptr<engine::AudioClip> Footfall(int variant) {
    const float seconds = 0.22f;
    const size_t n = static_cast<size_t>(seconds * kRate);
    std::vector<float> v(n);
    Noise noise{0x9E3779B9u * static_cast<uint32_t>(variant + 1)};
    const float knock = 70.0f + 9.0f * static_cast<float>(variant);  // Hz
    float low = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        low += 0.08f * (noise.Next() - low);  // one-pole low-pass: a dull scuff
        const float heel = std::sin(2 * 3.14159265f * knock * t) * std::exp(-t * 38);
        const float scuff = low * std::exp(-t * 22) * 0.9f;
        const float attack = std::min(1.0f, t / 0.004f);
        v[i] = attack * (heel + scuff);
    }
    return engine::AudioClip::FromSamples("player_footstep_" + std::to_string(variant + 1),
                                          ToPcm(v), 1, kRate);
}

}  // namespace

std::vector<std::shared_ptr<engine::AudioClip>> PlayerSounds::Footsteps() {
    static const std::vector<std::shared_ptr<engine::AudioClip>> madeInCode = [] {
        std::vector<std::shared_ptr<engine::AudioClip>> c;
        for (int i = 0; i < 4; ++i) c.push_back(Footfall(i));
        return c;
    }();
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "footstep_wood_" + std::to_string(i + 1);
        const std::filesystem::path dir =
            std::filesystem::path(engine::AudioClip::assetDirectory()) / "sounds";
        std::error_code ec;
        // Asked only when it is there, so a build without assets plays the stand-ins quietly.
        const bool present = std::filesystem::exists(dir / (name + ".wav"), ec) ||
                             std::filesystem::exists(dir / (name + ".ogg"), ec);
        std::shared_ptr<engine::AudioClip> clip = present ? engine::AudioClip::Load(name) : nullptr;
        clips.push_back(clip ? clip : madeInCode[static_cast<size_t>(i)]);
    }
    return clips;
}

std::shared_ptr<engine::AudioClip> PlayerSounds::Death() {
    static const std::shared_ptr<engine::AudioClip> clip = [] {
        const float seconds = 1.6f;
        const size_t n = static_cast<size_t>(seconds * kRate);
        std::vector<float> v(n);
        Noise noise{0xC0FFEEu};
        float low = 0;
        float phase = 0;
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            low += 0.05f * (noise.Next() - low);
            // The body hits the boards, then the floor groans down in pitch.
            const float hit = (std::sin(2 * 3.14159265f * 48 * t) + low * 2) * std::exp(-t * 9);
            phase += 2 * 3.14159265f * (110 - 55 * std::min(t / seconds, 1.0f)) / kRate;
            const float groan =
                std::sin(phase) * 0.35f * std::exp(-t * 1.8f) * std::min(1.0f, t / 0.2f);
            v[i] = hit + groan;
        }
        return engine::AudioClip::FromSamples("player_death", ToPcm(v), 1, kRate);
    }();
    return clip;
}

}  // namespace kit
