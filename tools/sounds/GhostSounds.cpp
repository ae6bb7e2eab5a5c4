#include "GhostSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "Biquad.h"
#include "Rng.h"

// The ghost girl's own sounds, and the small cues of things the player does (coins, locks, the
// gate). Hers are wet and close: bare feet that stick to the boards, breath, whispers, a
// scream; mono, for placing in the house.

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

double T(size_t i) {
    return static_cast<double>(i) / kRate;
}

double Smooth(double a, double b, double x) {
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

Signal Finish(Signal s, float wet, float room, double tail, float peak) {
    Signal out = WithReverb(s, wet, room, 0.5f, tail);
    FadeEdges(out, 0.002, std::min(0.2, tail));
    Normalize(out, peak);
    return out;
}

// Filtered noise shaped by an envelope of the time in seconds.
template <class Envelope>
Signal Noise(double seconds, Biquad filter, Envelope env, Rng& rng, float level = 1) {
    Signal s(Samples(seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = filter.Process(rng.Noise()) * static_cast<float>(env(T(i)) * level);
    return s;
}

// A soft low impact whose pitch sags: flesh and bone meeting boards.
Signal Thud(double fromHz, double toHz, double decay, float level) {
    Signal s(Samples(decay * 6));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        phase += kTau * (toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.4))) / kRate;
        s[i] = static_cast<float>(level * std::sin(phase) * std::exp(-t / decay) *
                                  Smooth(0, 0.004, t));  // soft onset: skin, not a heel
    }
    return s;
}

// A drop of water: a sine that rises quickly as it dies.
Signal Drip(double hz, float level) {
    Signal s(Samples(0.05));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        phase += kTau * hz * (1 + 2.5 * t / 0.05) / kRate;
        s[i] = static_cast<float>(level * std::sin(phase) * std::exp(-t / 0.012));
    }
    return s;
}

// Breath through a throat: noise through three formants that move from `a` to `b`.
struct Formants {
    double f1, f2, f3;
};
constexpr Formants kAh{750, 1150, 2700}, kOo{380, 850, 2400}, kEe{330, 2200, 3000},
    kHuh{560, 1400, 2600}, kSh{2300, 3400, 5200};

template <class Envelope>
Signal Breath(double seconds, Formants a, Formants b, Envelope env, Rng& rng, double rasp = 0) {
    Signal s(Samples(seconds));
    Biquad f1 = Biquad::BandPass(kRate, a.f1, 5), f2 = Biquad::BandPass(kRate, a.f2, 6),
           f3 = Biquad::BandPass(kRate, a.f3, 7);
    for (size_t i = 0; i < s.size(); ++i) {
        const double u = static_cast<double>(i) / s.size();
        if (i % 32 == 0) {
            f1.Retune(kRate, a.f1 + (b.f1 - a.f1) * u, 5, Biquad::kBandPass);
            f2.Retune(kRate, a.f2 + (b.f2 - a.f2) * u, 6, Biquad::kBandPass);
            f3.Retune(kRate, a.f3 + (b.f3 - a.f3) * u, 7, Biquad::kBandPass);
        }
        const double t = T(i);
        // A rattle in the throat: the noise chopped at a low, wandering rate.
        const double rattle =
            1 - rasp * (0.5 + 0.5 * std::sin(kTau * (38 + 9 * std::sin(t * 3)) * t));
        const float x = rng.Noise() * static_cast<float>(rattle);
        s[i] = (f1.Process(x) + 0.8f * f2.Process(x) + 0.4f * f3.Process(x)) *
               static_cast<float>(env(t));
    }
    return s;
}

// --- hers --------------------------------------------------------------------------------

Signal GhostStep(int variant) {
    Rng rng(201 + static_cast<uint64_t>(variant));
    Signal s(Samples(0.4), 0.0f);
    // The ball of a bare foot, then the heel: soft and low, no shoe's click.
    const double body = 62 + 6 * variant;
    MixInto(s, Thud(body * 1.5, body, 0.035, 0.7f), 0);
    MixInto(s, Thud(body * 1.3, body * 0.9, 0.05, 0.9f), Samples(0.03 + 0.006 * variant));
    // Skin slapping wet wood: a dull smack.
    MixInto(s,
            Noise(
                0.06, Biquad::BandPass(kRate, 700 + 90 * variant, 1.3),
                [](double t) { return Smooth(0, 0.003, t) * std::exp(-t / 0.014); }, rng, 0.9f),
            Samples(0.028));
    // The boards answering, faintly.
    Signal board = Noise(
        0.2, Biquad::BandPass(kRate, 210 + 15 * variant, 14),
        [](double t) { return std::exp(-t / 0.05); }, rng, 0.7f);
    MixInto(s, board, Samples(0.03));
    // Lifting off: the sole peels from a wet floor, a sticky flutter, and drops fall.
    const double peel = 0.13 + 0.015 * variant;
    MixInto(s,
            Noise(
                0.09, Biquad::BandPass(kRate, 2600, 1.5),
                [](double t) {
                    return std::sin(kPi * std::min(1.0, t / 0.09)) *
                           (0.55 + 0.45 * std::sin(kTau * 140 * t));
                },
                rng, 0.35f),
            Samples(peel));
    MixInto(s, Drip(1900 + 230 * variant, 0.22f), Samples(peel + 0.05));
    if (variant % 2 == 0) MixInto(s, Drip(2500 - 150 * variant, 0.14f), Samples(peel + 0.11));
    return Finish(s, 0.12f, 0.35f, 0.12, 0.8f);
}

Signal GhostBreath(int variant) {
    Rng rng(211 + static_cast<uint64_t>(variant));
    Signal s;
    // A slow, shaking breath in through the mouth, held, and let out with a rattle.
    const double in = 1.1 + 0.2 * variant, out = 1.5;
    MixInto(s,
            Breath(
                in, kHuh, kAh,
                [in](double t) {
                    return Smooth(0, in * 0.7, t) * Smooth(in, in * 0.85, t) *
                           (0.8 + 0.2 * std::sin(kTau * 7 * t));
                },
                rng, 0.2),
            0);
    MixInto(s,
            Breath(
                out, kAh, kOo,
                [out](double t) {
                    return Smooth(0, 0.12, t) * std::exp(-t / (out * 0.55)) *
                           (0.7 + 0.3 * std::sin(kTau * 11 * t));
                },
                rng, 0.6),
            Samples(in + 0.35));
    return Finish(s, 0.2f, 0.5f, 0.4, 0.7f);
}

Signal GhostWhisper(int variant) {
    Rng rng(221 + static_cast<uint64_t>(variant));
    Signal s;
    // Breathy syllables with hissed consonants: "stay with me" and "behind you".
    struct Piece {
        double at, seconds;
        Formants a, b;
    };
    const Piece words[2][6] = {
        {{0.0, 0.12, kSh, kSh},
         {0.1, 0.22, kHuh, kEe},
         {0.36, 0.2, kOo, kEe},
         {0.6, 0.1, kSh, kSh},
         {0.68, 0.34, kEe, kHuh},
         {1.1, 0.0, kAh, kAh}},
        {{0.0, 0.16, kHuh, kEe},
         {0.2, 0.26, kAh, kEe},
         {0.5, 0.08, kSh, kSh},
         {0.6, 0.22, kEe, kOo},
         {0.86, 0.3, kOo, kOo},
         {1.2, 0.0, kAh, kAh}},
    };
    for (const Piece& w : words[variant % 2]) {
        if (w.seconds <= 0) continue;
        const double len = w.seconds;
        MixInto(s,
                Breath(
                    len, w.a, w.b,
                    [len](double t) { return std::sin(kPi * std::min(1.0, t / len)); }, rng),
                Samples(w.at));
    }
    return Finish(s, 0.35f, 0.7f, 0.6, 0.75f);
}

Signal GhostScream(int variant) {
    Rng rng(231 + static_cast<uint64_t>(variant));
    const double seconds = 1.5 + 0.25 * variant;
    Signal s(Samples(seconds));
    Biquad f1 = Biquad::BandPass(kRate, 900, 4), f2 = Biquad::BandPass(kRate, 1500, 5),
           f3 = Biquad::BandPass(kRate, 3000, 6);
    Biquad hiss = Biquad::HighPass(kRate, 2500);
    double phase = 0;
    const double base = 640 + 90 * variant;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i), u = t / seconds;
        // Torn out of her: a leap up, a strained hold, a break at the end.
        const double contour = 0.75 + 0.45 * Smooth(0, 0.12, u) - 0.3 * Smooth(0.7, 1, u);
        const double jitter = 1 + 0.015 * rng.Noise() + 0.03 * std::sin(kTau * 6.5 * t);
        phase += base * contour * jitter / kRate;
        phase -= std::floor(phase);
        const double buzz = 2 * phase - 1;  // a harsh, bright source
        const float x = static_cast<float>(buzz + 0.35 * rng.Noise());
        const double voiced = f1.Process(x) + 0.9 * f2.Process(x) + 0.5 * f3.Process(x);
        const double y = std::tanh(2.8 * voiced) + 0.25 * hiss.Process(rng.Noise());
        const double env = Smooth(0, 0.04, t) * (1 - Smooth(0.75, 1, u));
        s[i] = static_cast<float>(y * env);
    }
    return Finish(s, 0.4f, 0.85f, 0.9, 0.9f);
}

Signal GhostRelease(int) {
    // She is loose: a rush of air drawn in, a deep blow, and a high cluster that beats.
    Rng rng(241);
    const double seconds = 4.2;
    Signal s(Samples(seconds), 0.0f);
    MixInto(s,
            Noise(
                1.4, Biquad::BandPass(kRate, 1200, 0.8),
                [](double t) { return std::pow(Smooth(0, 1.4, t), 2.2); }, rng, 0.6f),
            0);
    Signal boom(Samples(3.0));
    double phase = 0;
    for (size_t i = 0; i < boom.size(); ++i) {
        const double t = T(i);
        phase += kTau * (28 + 40 * std::exp(-t / 0.15)) / kRate;
        boom[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.9) * Smooth(0, 0.01, t));
    }
    MixInto(s, boom, Samples(1.4));
    Signal cluster(Samples(2.8));
    for (size_t i = 0; i < cluster.size(); ++i) {
        const double t = T(i);
        const double env = Smooth(0, 0.05, t) * std::exp(-t / 1.1);
        cluster[i] = static_cast<float>(0.12 * env *
                                        (std::sin(kTau * 1244.5 * t) + std::sin(kTau * 1318.5 * t) +
                                         std::sin(kTau * 1396.9 * t)));
    }
    MixInto(s, cluster, Samples(1.4));
    return Finish(s, 0.45f, 0.9f, 1.2, 0.85f);
}

// --- the cues of what the player does ------------------------------------------------------

Signal CoinTick(int) {
    // A small, soft tick: it plays once per coin counted, so many in a row.
    Signal s(Samples(0.045));
    Rng rng(251);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        s[i] = static_cast<float>(0.6 * std::exp(-t / 0.005) * std::sin(kTau * 3150 * t) +
                                  0.25 * std::exp(-t / 0.012) * std::sin(kTau * 1580 * t) +
                                  (i < 40 ? 0.15 * rng.Noise() : 0.0));
    }
    FadeEdges(s, 0.0005, 0.01);
    Normalize(s, 0.35f);
    return s;
}

Signal DoorUnlock(int) {
    // A key turning an old lock: the bolt drawn, a thunk, the latch dropping.
    Rng rng(261);
    Signal s(Samples(0.5), 0.0f);
    auto click = [&](double hz, float level) {
        return Noise(
            0.03, Biquad::BandPass(kRate, hz, 4), [](double t) { return std::exp(-t / 0.004); },
            rng, level);
    };
    MixInto(s, click(3200, 0.6f), 0);
    MixInto(s,
            Noise(
                0.12, Biquad::BandPass(kRate, 1800, 2),
                [](double t) { return std::sin(kPi * std::min(1.0, t / 0.12)); }, rng, 0.15f),
            Samples(0.02));
    MixInto(s, Thud(180, 110, 0.03, 0.8f), Samples(0.14));
    MixInto(s, click(2400, 0.9f), Samples(0.14));
    MixInto(s, click(4100, 0.4f), Samples(0.26));
    return Finish(s, 0.2f, 0.5f, 0.25, 0.85f);
}

Signal GateCreak(int) {
    // Iron hinges: stick and slip ringing high, narrow metal modes, and a chain's rattle.
    Rng rng(271);
    const double seconds = 2.2;
    Signal s(Samples(seconds), 0.0f);
    Biquad modes[4] = {Biquad::BandPass(kRate, 420, 40), Biquad::BandPass(kRate, 1130, 50),
                       Biquad::BandPass(kRate, 2270, 60), Biquad::BandPass(kRate, 3710, 60)};
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i), u = t / seconds;
        const double rate = 18 + 60 * std::sin(kPi * std::min(1.0, u * 1.3));
        phase += rate * (1 + 0.3 * rng.Noise()) / kRate;
        float x = 0;
        if (phase >= 1) {
            phase -= 1;
            x = static_cast<float>(rng.Range(0.5, 1.0));
        }
        float y = 0;
        for (int k = 0; k < 4; ++k) y += modes[k].Process(x) * (k == 1 ? 1.0f : 0.6f);
        s[i] = y * static_cast<float>(std::sin(kPi * std::min(1.0, u * 1.1)));
    }
    for (double at : {0.2, 0.55, 0.9, 1.3}) {
        MixInto(s,
                Noise(
                    0.05, Biquad::BandPass(kRate, 5200, 3),
                    [](double t) { return std::exp(-t / 0.01); }, rng, 0.25f),
                Samples(at));
    }
    return Finish(s, 0.3f, 0.7f, 0.6, 0.85f);
}

}  // namespace

std::vector<SoundRecipe> GhostSounds() {
    std::vector<SoundRecipe> bank;
    for (int i = 0; i < 4; ++i)
        bank.push_back({"ghost_step_" + std::to_string(i + 1), GhostStep, i});
    for (int i = 0; i < 2; ++i)
        bank.push_back({"ghost_breath_" + std::to_string(i + 1), GhostBreath, i});
    for (int i = 0; i < 2; ++i)
        bank.push_back({"ghost_whisper_" + std::to_string(i + 1), GhostWhisper, i});
    for (int i = 0; i < 3; ++i)
        bank.push_back({"ghost_scream_" + std::to_string(i + 1), GhostScream, i});
    bank.push_back({"ghost_release", GhostRelease});
    bank.push_back({"coin_tick", CoinTick});
    bank.push_back({"door_unlock", DoorUnlock});
    bank.push_back({"gate_creak", GateCreak});
    return bank;
}
