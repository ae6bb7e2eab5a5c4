#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Mono sound under construction: float samples at kRate.
using Signal = std::vector<float>;

inline constexpr int kRate = 44100;

inline size_t Samples(double seconds) {
    return static_cast<size_t>(seconds * kRate);
}

// Adds `src` into `dst` from sample `at`, growing `dst` as needed.
void MixInto(Signal& dst, const Signal& src, size_t at, float gain = 1);
// Adds `src` into a loop of dst.size() samples: what runs past the end comes round to the
// start, so the loop has no seam.
void MixWrapped(Signal& dst, const Signal& src, size_t at, float gain = 1);
// Room sound, mixed wet over dry; `tail` seconds are added for the echo to die away.
Signal WithReverb(const Signal& dry, float wet, float roomSize, float damping, double tail);
// Scales to the given peak (0..1).
void Normalize(Signal& s, float peak);
// Fades the first and last `seconds` (for one-shots that must not click).
void FadeEdges(Signal& s, double in, double out);
// 16-bit mono WAV; false when the file cannot be written.
bool WriteWav(const std::string& path, const Signal& s);
// A note's frequency: MIDI number 69 is A4 (440 Hz).
double Midi(double note);
