#include "HurtSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Biquad.h"
#include "Rng.h"

namespace {

constexpr double kTau = 2 * std::numbers::pi;

double T(size_t i) {
    return static_cast<double>(i) / kRate;
}

// A body blow: a low sine whose pitch drops as it dies away.
Signal Blow(double fromHz, double toHz, double decay, double seconds, float level) {
    Signal s(Samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        phase += kTau * (toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.4))) / kRate;
        s[i] = static_cast<float>(level * std::exp(-t / decay) * std::sin(phase) *
                                  std::min(1.0, t * 3000));
    }
    return s;
}

// A bowed-string stab: a bright tone of odd and even partials, struck hard, sagging a little
// in pitch as it fades.
Signal Stab(double hz, double decay, double seconds, float level) {
    Signal s(Samples(seconds));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        phase += kTau * hz * (1 - 0.03 * (1 - std::exp(-t / 0.2))) / kRate;
        double v = 0;
        for (int k = 1; k <= 7; ++k) v += std::sin(phase * k) / k;
        s[i] = static_cast<float>(level * v * std::exp(-t / decay) * std::min(1.0, t * 500));
    }
    return s;
}

}  // namespace

Signal HurtSting(int) {
    Rng rng(131);
    Signal s;
    // The blow itself, then a dissonant cluster that shrieks and dies: a tritone and a
    // semitone rub, so it is felt as wrong rather than heard as music.
    MixInto(s, Blow(110, 48, 0.09, 0.35, 1.0f), 0);
    for (const double note : {78.0, 84.0, 85.0, 90.0})
        MixInto(s, Stab(Midi(note), 0.16, 0.8, 0.22f), Samples(0.004));
    // A scrape of noise on top, like nails: band-passed high and over in a moment.
    Biquad scrape = Biquad::BandPass(kRate, 4200, 1.2);
    Signal hiss(Samples(0.25));
    for (size_t i = 0; i < hiss.size(); ++i)
        hiss[i] = scrape.Process(rng.Noise()) * static_cast<float>(0.8 * std::exp(-T(i) / 0.04));
    MixInto(s, hiss, 0);
    Signal out = WithReverb(s, 0.25f, 0.5f, 0.4f, 0.4);
    FadeEdges(out, 0.001, 0.2);
    Normalize(out, 0.9f);
    return out;
}

Signal Heartbeat(int) {
    // Heard from inside: low, muffled, the second beat softer and a touch higher.
    Signal s;
    MixInto(s, Blow(62, 38, 0.07, 0.3, 1.0f), 0);
    MixInto(s, Blow(74, 44, 0.06, 0.3, 0.7f), Samples(0.17));
    Biquad muffle = Biquad::LowPass(kRate, 180, 0.8);
    for (float& v : s) v = muffle.Process(v);
    FadeEdges(s, 0.001, 0.05);
    Normalize(s, 0.8f);
    return s;
}
