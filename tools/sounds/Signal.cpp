/*
 * Holds the buffer operations that sounds are assembled with: mixing layers, adding room sound,
 * setting level and edges, and writing the result to disk. They work in place, except WithReverb,
 * which returns a longer copy. Samples stay unbounded floats until WriteWav clamps them, so
 * Normalize belongs before it.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "Reverb.h"

void MixInto(Signal& dst, const Signal& src, size_t at, float gain) {
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void MixWrapped(Signal& dst, const Signal& src, size_t at, float gain) {
    if (dst.empty()) return;
    for (size_t i = 0; i < src.size(); ++i) dst[(at + i) % dst.size()] += src[i] * gain;
}

Signal WithReverb(const Signal& dry, float wet, float roomSize, float damping, double tail) {
    Reverb room(kRate, roomSize, damping);
    // The extra samples feed the room silence, leaving only its echo in the tail.
    Signal out(dry.size() + Samples(tail), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = i < dry.size() ? dry[i] : 0.0f;
        out[i] = x * (1 - wet) + room.Process(x) * wet;
    }
    return out;
}

void Normalize(Signal& s, float peak) {
    float most = 0;
    for (float v : s) most = std::max(most, std::abs(v));
    // A silent signal is left as it is, which also avoids dividing by zero.
    if (most <= 0) return;
    const float k = peak / most;
    for (float& v : s) v *= k;
}

void FadeEdges(Signal& s, double in, double out) {
    // Fades longer than the signal are cut to its length; in a short signal the two may overlap
    // and multiply.
    const size_t a = std::min(Samples(in), s.size()), b = std::min(Samples(out), s.size());
    for (size_t i = 0; i < a; ++i) s[i] *= static_cast<float>(i) / a;
    for (size_t i = 0; i < b; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / b;
}

bool WriteWav(const std::string& path, const Signal& s) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 36 header bytes plus two per sample.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s[i], -1.0f, 1.0f) * 32767));
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(bytes));
    return static_cast<bool>(out);
}

// Twelve notes double the frequency: 81 gives 880 Hz.
double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}
