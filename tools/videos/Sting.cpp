/*
 * Synthesises a short stereo sound one frame at a time, then scales it to a fixed peak. For each
 * frame the chosen recipe sums its voices, shaped by envelopes that depend on the time in seconds.
 * The boom's phase, the filtered noise and the noise generator carry over from one frame to the
 * next, so frames must be made once each and in order. Levels inside a recipe are only relative,
 * because the loudest sample of the whole mix sets the final gain.
 */
#include "tools/videos/Sting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace videos {

namespace {

constexpr double kTau = 6.283185307179586;

// Seconds since `start`, or a negative number before it.
double Since(double t, double start) {
    return t - start;
}

double Decay(double since, double tau) {
    return since < 0 ? 0.0 : std::exp(-since / tau);
}

// A straight ramp from 0 to 1 over `rise` seconds: 0.15 s into a rise of 0.3 gives 0.5. Multiplied
// with Decay, it softens an onset that would otherwise jump.
double Attack(double since, double rise) {
    if (since < 0) return 0.0;
    return since >= rise ? 1.0 : since / rise;
}

struct Stereo {
    double l = 0, r = 0;
    // Equal-power panning: the squares of the two gains sum to 1, so a centred voice gets about
    // 0.707 on each side. A pan outside the range would take the root of a negative number.
    void Add(double v, double pan) {  // pan -1 left .. 1 right
        l += v * std::sqrt(0.5 * (1.0 - pan));
        r += v * std::sqrt(0.5 * (1.0 + pan));
    }
};

// Repeatable noise: the generator's output is the same on every build.
class Noise {
  public:
    double Next() {
        // Unsigned overflow wraps modulo 2^64, which this generator relies on; the next line maps
        // the top 53 bits to -1 up to, but not including, 1.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }

  private:
    uint64_t state_ = 0x9e3779b97f4a7c15ULL;
};

Stereo LowSwell(double t, double length, double rate, double& boomPhase) {
    Stereo s;
    // Sub boom: a pitch falling from 110 to 42 Hz as the mark lands.
    const double b = Since(t, 0.1);
    if (b >= 0) {
        const double f = 42.0 + 68.0 * std::exp(-b / 0.18);
        // The pitch is moving, so the phase is summed sample by sample; the sine of the current f
        // times t would give a different pitch curve.
        boomPhase += kTau * f / rate;
        s.Add(0.55 * Decay(b, 0.55) * Attack(b, 0.008) * std::sin(boomPhase), 0.0);
    }
    // A minor swell, each voice a detuned pair spread across the stereo field.
    const double notes[] = {110.0, 130.81, 164.81, 220.0};
    // Stays at 1 until 0.9 s before the end, then falls to 0: with length 3, t = 2.55 gives 0.5.
    const double release = std::clamp((length - t) / 0.9, 0.0, 1.0);
    const double swell = Attack(Since(t, 0.2), 1.1) * release;
    const double tremolo = 0.85 + 0.15 * std::sin(kTau * 4.5 * t);
    for (int i = 0; i < 4; ++i) {
        const double f = notes[i];
        const double v = 0.07 * swell * tremolo;
        s.Add(v * std::sin(kTau * f * 0.996 * t), -0.6);
        s.Add(v * std::sin(kTau * f * 1.004 * t + i), 0.6);
        s.Add(0.025 * swell * std::sin(kTau * f * 2.003 * t), i % 2 ? 0.4 : -0.4);
    }
    // Shimmer when the name appears: inharmonic, bright, dying away.
    const double sh = Since(t, 0.75);
    const double partials[] = {1811.0, 2637.0, 3719.0, 4903.0};
    for (int i = 0; i < 4; ++i) {
        s.Add(
            0.03 * Decay(sh, 0.8 - 0.12 * i) * Attack(sh, 0.02) * std::sin(kTau * partials[i] * t),
            i % 2 ? 0.7 : -0.7);
    }
    return s;
}

Stereo Pluck(double since, double f, double pan) {
    Stereo s;
    if (since < 0) return s;
    double v = 0;
    for (int k = 1; k <= 5; ++k) {
        // Higher harmonics start weaker and die faster, at a rate of 4.7 per second for k = 1 and
        // 13.5 for k = 5, so the note dulls as it rings.
        v +=
            std::pow(k, -1.4) * std::exp(-since * (2.5 + 2.2 * k)) * std::sin(kTau * f * k * since);
    }
    s.Add(0.22 * Attack(since, 0.003) * v, pan);
    return s;
}

Stereo BrightPluck(double t, double length, Noise& noise, double& whoosh) {
    Stereo s;
    // A soft breath of filtered noise rising into the first note.
    const double w = Attack(t, 0.3) * Decay(Since(t, 0.3), 0.08);
    // A one-pole low-pass: whoosh moves 8 percent of the way to each new noise value.
    whoosh += 0.08 * (noise.Next() - whoosh);
    s.Add(0.5 * w * whoosh, std::sin(kTau * 0.8 * t));
    const double notes[] = {659.26, 830.61, 987.77, 1318.51};
    for (int i = 0; i < 4; ++i) {
        const Stereo p = Pluck(Since(t, 0.15 + 0.12 * i), notes[i], i % 2 ? 0.45 : -0.45);
        s.l += p.l;
        s.r += p.r;
    }
    // E major chord settling under the name.
    const double c = Since(t, 0.68);
    const double release = std::clamp((length - t) / 0.8, 0.0, 1.0);
    const double chord[] = {329.63, 415.30, 493.88, 659.26};
    for (int i = 0; i < 4; ++i) {
        const double env = 0.06 * Attack(c, 0.05) * Decay(c, 1.4) * release;
        s.Add(env * std::sin(kTau * chord[i] * t), -0.5 + i / 3.0);
        s.Add(0.4 * env * std::sin(kTau * chord[i] * 2.0 * t), 0.5 - i / 3.0);
    }
    return s;
}

Stereo StruckBell(double since, double f, double pan) {
    Stereo s;
    if (since < 0) return s;
    const double index = 3.5 * std::exp(-since / 0.35);
    // Frequency modulation at 1.4 times the pitch gives inharmonic overtones; as index decays from
    // 3.5 they fade, leaving nearly a pure sine.
    const double v = std::sin(kTau * f * since + index * std::sin(kTau * f * 1.4 * since));
    s.Add(0.3 * Attack(since, 0.002) * Decay(since, 1.0) * v, pan);
    return s;
}

Stereo Bell(double t, double length) {
    Stereo s;
    const Stereo first = StruckBell(Since(t, 0.15), 523.25, -0.3);
    const Stereo second = StruckBell(Since(t, 0.78), 783.99, 0.3);
    s.l = first.l + second.l;
    s.r = first.r + second.r;
    const double release = std::clamp((length - t) / 1.0, 0.0, 1.0);
    const double drone = Attack(t, 0.9) * release;
    s.Add(0.12 * drone * std::sin(kTau * 65.41 * t), -0.2);
    s.Add(0.06 * drone * std::sin(kTau * 130.81 * t + 0.3), 0.2);
    s.Add(0.03 * drone * std::sin(kTau * 196.0 * t * 1.002), 0.0);
    return s;
}

}  // namespace

std::vector<float> Sting::Make(Kind kind, float seconds, int sampleRate) {
    const size_t frames = static_cast<size_t>(std::lround(seconds * sampleRate));
    std::vector<double> mix(frames * 2);
    Noise noise;
    double boomPhase = 0.0;
    double whoosh = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        Stereo s;
        switch (kind) {
            case Kind::LowSwell:
                s = LowSwell(t, seconds, sampleRate, boomPhase);
                break;
            case Kind::BrightPluck:
                s = BrightPluck(t, seconds, noise, whoosh);
                break;
            case Kind::Bell:
                s = Bell(t, seconds);
                break;
        }
        // The last 0.25 s fade to silence so the cut to the menu does not click.
        const double tail = std::clamp((seconds - t) / 0.25, 0.0, 1.0);
        mix[2 * i] = s.l * tail;
        mix[2 * i + 1] = s.r * tail;
    }
    // The floor keeps the division below finite when the mix is empty or silent.
    double peak = 1e-9;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    // One gain for both channels keeps the stereo balance; a peak of 0.5 gives a gain of 1.7.
    const double gain = 0.85 / peak;
    std::vector<float> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] * gain);
    return out;
}

}  // namespace videos
