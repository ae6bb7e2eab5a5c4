/*
 * Synthesises sounds from sines, noise and resonant filters, and lists them by name as recipes.
 * One-shots here end in Finish, which adds room, edge fades and level. Loops take another path:
 * beds of continuous sound run two seconds long, FoldLoop closes their seam, MixWrapped lets
 * struck sounds ring across it, and LoopWithReverb adds an echo already running at the start.
 * Random detail comes from generators with fixed seeds, created inside the recipes that need one,
 * so adding or reordering draws within a recipe changes everything drawn after them.
 */
#include "SoundBank.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Ambiences.h"
#include "Biquad.h"
#include "GhostSounds.h"
#include "HurtSounds.h"
#include "Reverb.h"
#include "Rng.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

double T(size_t i) {
    return static_cast<double>(i) / kRate;
}

// --- instruments -------------------------------------------------------------------------

// A music-box tine: a struck fundamental with quickly fading upper partials and a pluck.
// Each partial is a decaying phasor turned once per sample: no sin or exp in the loop, as the
// music needs a few hundred of these.
Signal Tine(double hz, double seconds, float level, Rng& rng) {
    Signal s(Samples(seconds), 0.0f);
    const double partials[][3] = {{1.0, 1.0, 1.6},
                                  {2.0, 0.22, 0.5},
                                  {4.07, 0.16, 0.18},
                                  {6.27, 0.1, 0.07}};  // ratio, amplitude, decay (s)
    // Up to 8 cents either way, shared by all partials of the tine: 440 Hz may land as high as
    // about 442.
    const double detune = std::pow(2.0, rng.Range(-8, 8) / 1200);
    for (const auto& p : partials) {
        const double w = kTau * hz * detune * p[0] / kRate;
        if (w >= kPi) continue;  // above what the file can hold
        // The loss per sample that leaves a partial at 1/e of its amplitude after its decay time,
        // 1.6 s for the fundamental.
        const double fade = std::exp(-1.0 / (p[2] * kRate));
        const double c = std::cos(w) * fade, sn = std::sin(w) * fade;
        // The phasor starts on the real axis and the imaginary part is what is heard, so each
        // partial begins at zero.
        double re = p[1], im = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            s[i] += static_cast<float>(im);
            const double r = re * c - im * sn;
            im = re * sn + im * c;
            re = r;
        }
    }
    for (size_t i = 0; i < s.size(); ++i) {
        double v = s[i];
        // The noise fades out over 120 samples, about 2.7 ms, and the ramp below reaches full
        // level after 0.5 ms.
        if (i < 120) v += 0.3 * rng.Noise() * (1 - i / 120.0);  // the pin plucking the tine
        s[i] = static_cast<float>(v * level * std::min(1.0, T(i) * 2000));
    }
    return s;
}

// A low impact whose pitch falls as it dies, like a body landing on boards.
Signal Thump(double fromHz, double toHz, double decay, double seconds, float level) {
    Signal s(Samples(seconds));
    // Phase is summed step by step, so the falling pitch bends the wave without breaking it. With
    // 85 to 48 Hz and a decay of 0.09 s, the pitch has reached about 61.6 Hz after 45 ms.
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double hz = toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.5));
        phase += kTau * hz / kRate;
        s[i] = static_cast<float>(level * std::exp(-t / decay) * std::sin(phase) *
                                  std::min(1.0, t * 4000));
    }
    return s;
}

// Wood answering a knock: a short noise burst through a few resonant modes.
Signal Knock(const std::vector<double>& modes, double q, double burst, double seconds, float level,
             Rng& rng) {
    Signal s(Samples(seconds), 0.0f);
    std::vector<Biquad> res;
    for (double m : modes) res.push_back(Biquad::BandPass(kRate, m, q));
    const size_t n = Samples(burst);
    for (size_t i = 0; i < s.size(); ++i) {
        // Only the first n samples are noise (176 for a burst of 0.004 s). After that the filters
        // are fed zeros, and what is heard is their own ringing. The first mode is loudest, the
        // second counts half, the third a third.
        const float x = i < n ? rng.Noise() * (1.0f - float(i) / n) : 0.0f;
        float y = 0;
        for (size_t k = 0; k < res.size(); ++k) y += res[k].Process(x) / float(k + 1);
        s[i] = y * level;
    }
    return s;
}

// Stick-slip friction: pulses at a wandering rate ringing wooden modes. Door hinges and boards.
Signal Creak(double seconds, double fromRate, double peakRate, double toRate, float level,
             Rng& rng) {
    Signal s(Samples(seconds), 0.0f);
    std::vector<Biquad> res = {Biquad::BandPass(kRate, 340, 18), Biquad::BandPass(kRate, 760, 22),
                               Biquad::BandPass(kRate, 1240, 26),
                               Biquad::BandPass(kRate, 2150, 30)};
    Biquad groan = Biquad::LowPass(kRate, 420, 2);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double u = T(i) / seconds;
        // The rate climbs for the first 40 percent and falls for the rest. For a creak of 22, 75
        // and 38 pulses a second, it is 48.5 at u = 0.2, 75 at 0.4 and 56.5 at 0.7.
        const double rate = u < 0.4 ? fromRate + (peakRate - fromRate) * (u / 0.4)
                                    : peakRate + (toRate - peakRate) * ((u - 0.4) / 0.6);
        // Noise on the step makes the gaps between pulses uneven, without which the creak would
        // sound like a steady tone.
        phase += rate * (1 + 0.25 * rng.Noise()) / kRate;
        float x = 0;
        if (phase >= 1) {
            // Subtracting one, not resetting to zero, keeps the overshoot, so the average rate
            // holds.
            phase -= 1;
            x = static_cast<float>(rng.Range(0.6, 1.0));
        }
        float y = 0;
        for (size_t k = 0; k < res.size(); ++k) y += res[k].Process(x) * (k == 1 ? 1.2f : 0.8f);
        // The same phase, centred on zero, is a sawtooth locked to the pulses; low-passed, it
        // gives the creak its body.
        y += groan.Process(static_cast<float>(phase - 0.5)) * 0.35f;
        // The arch comes back to zero at about 87 percent of the length and stays there, muting
        // whatever the modes still ring.
        const double env = std::sin(kPi * std::min(1.0, u * 1.15)) * (0.7 + 0.3 * std::sin(u * 23));
        s[i] = static_cast<float>(y * env * level);
    }
    return s;
}

// --- the ghost girl's voice --------------------------------------------------------------

struct Vowel {
    // Centre frequencies in Hz for the three band-pass filters in Voice, which glides each one
    // separately.
    double f1, f2, f3;
};
constexpr Vowel kA{800, 1200, 2900}, kE{450, 1900, 2800}, kI{320, 2400, 3100}, kO{480, 820, 2800},
    kU{340, 720, 2500}, kM{260, 1000, 2400};

// One stretch of voice: pitch and vowel glide from start to end; breath 0 is a clean tone,
// 1 a whisper.
struct Syllable {
    double seconds;
    double pitchFrom, pitchTo;  // Hz
    Vowel from, to;
    double breath;
    float level;
};

Signal Voice(const std::vector<Syllable>& line, double vibratoDepth, Rng& rng) {
    Signal out;
    // Phase, filters and clock live outside the syllable loop, so pitch and vibrato run on through
    // a whole line. Only the envelope starts afresh with each syllable.
    double phase = 0;
    Biquad f1 = Biquad::BandPass(kRate, 800, 8), f2 = Biquad::BandPass(kRate, 1200, 10),
           f3 = Biquad::BandPass(kRate, 2900, 12);
    Biquad breathTone = Biquad::HighPass(kRate, 500);
    size_t clock = 0;
    for (const Syllable& syl : line) {
        const size_t n = Samples(syl.seconds);
        for (size_t i = 0; i < n; ++i, ++clock) {
            const double u = static_cast<double>(i) / n;
            // Eases the glide at both ends: a quarter of the way through, pitch and vowel have
            // moved only about 16 percent.
            const double ease = u * u * (3 - 2 * u);
            // Retuning costs a sine and a cosine, so it is done every 32 samples. Counting from
            // the syllable's own start sets the new vowel on its first sample.
            if (i % 32 == 0) {
                f1.Retune(kRate, syl.from.f1 + (syl.to.f1 - syl.from.f1) * ease, 8,
                          Biquad::kBandPass);
                f2.Retune(kRate, syl.from.f2 + (syl.to.f2 - syl.from.f2) * ease, 10,
                          Biquad::kBandPass);
                f3.Retune(kRate, syl.from.f3 + (syl.to.f3 - syl.from.f3) * ease, 12,
                          Biquad::kBandPass);
            }
            const double t = T(clock);
            const double vibrato =
                1 + vibratoDepth * std::sin(kTau * 5.5 * t) + 0.004 * std::sin(kTau * 0.7 * t);
            const double hz = (syl.pitchFrom + (syl.pitchTo - syl.pitchFrom) * ease) * vibrato;
            // Phase is counted in cycles here, not radians, so the pulse below can be cut by a
            // fraction of the cycle.
            phase += hz / kRate;
            phase -= std::floor(phase);
            const double glottal = phase < 0.7 ? std::sin(kPi * phase / 0.7) : 0.0;  // pulse
            // The pulse averages about 0.446 over a cycle (0.7 times 2 / pi), so taking off 0.45
            // nearly centres it on zero.
            const float voiced = static_cast<float>(glottal - 0.45);
            const float breath = breathTone.Process(rng.Noise());
            // At breath 1 the voiced share is zero, so the pitch values of a whispered syllable
            // are not heard.
            const float src =
                static_cast<float>((1 - syl.breath) * voiced + syl.breath * 1.6 * breath);
            const float y = f1.Process(src) + 0.7f * f2.Process(src) + 0.35f * f3.Process(src);
            // Attack and release scale with the syllable: a twelfth of its length to rise and an
            // eighth to fall, so 0.25 s gives about 21 and 31 ms.
            const double env = std::min(1.0, u * 12) * std::min(1.0, (1 - u) * 8);
            out.push_back(static_cast<float>(y * env * syl.level));
        }
    }
    return out;
}

// A consonant: a burst of filtered noise ("s", "k", "p").
Signal Hiss(double seconds, double lowHz, float level, Rng& rng) {
    Signal s(Samples(seconds));
    Biquad hp = Biquad::HighPass(kRate, lowHz, 1.2);
    for (size_t i = 0; i < s.size(); ++i) {
        const double u = static_cast<double>(i) / s.size();
        s[i] = hp.Process(rng.Noise()) * level * static_cast<float>(std::sin(kPi * u));
    }
    return s;
}

// Normalising comes last because the room and the fades both change the peak. The closing fade is
// never longer than `tail`, so it touches only the added echo and not the dry sound.
Signal Finish(Signal s, float wet, float room, double tail, float peak) {
    Signal out = WithReverb(s, wet, room, 0.4f, tail);
    FadeEdges(out, 0.002, std::min(0.25, tail));
    Normalize(out, peak);
    return out;
}

// A loop of `seconds` with its echo folded back in: the dry loop is run through the room
// twice and the second pass kept, so the end flows into the start.
Signal LoopWithReverb(const Signal& dry, float wet, float room) {
    // The first pass fills the room's delay lines. The kept second pass therefore opens with the
    // echo of the loop's end, as it will when repeated. The dry loop must already join without a
    // seam.
    Signal twice(dry);
    twice.insert(twice.end(), dry.begin(), dry.end());
    Signal wetted = WithReverb(twice, wet, room, 0.45f, 0);
    return Signal(wetted.begin() + static_cast<long>(dry.size()), wetted.end());
}

// Makes a loop of `length` samples from a longer bed of continuous sound (noise, drones,
// filters that take time to settle): the part past the end is crossfaded over the start, so
// the last sample leads straight into the first.
Signal FoldLoop(const Signal& bed, size_t length) {
    // The bed must be at least `length` long, and the surplus no longer than the loop itself, or
    // the indices below run out of range. A 26 s bed for a 24 s loop gives a 2 s crossfade.
    const size_t fade = bed.size() - length;
    Signal y(bed.begin(), bed.begin() + static_cast<long>(length));
    for (size_t i = 0; i < fade; ++i) {
        const double w = kPi / 2 * static_cast<double>(i) / fade;
        // At i = 0 the sine is 0 and the cosine 1, so the loop opens with bed[length], the very
        // sample that followed its last one. The squares of the two weights add up to one, which
        // holds the loudness of noise steady through the fade.
        y[i] = static_cast<float>(bed[i] * std::sin(w) + bed[length + i] * std::cos(w));
    }
    return y;
}

// --- the sounds --------------------------------------------------------------------------

Signal ButtonClick(int) {
    Signal s(Samples(0.09));
    Rng rng(11);
    // Two short tones, the higher dying first, with about 2 ms of noise for the contact.
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        s[i] = static_cast<float>(0.6 * std::exp(-t / 0.006) * std::sin(kTau * 2600 * t) +
                                  0.4 * std::exp(-t / 0.015) * std::sin(kTau * 1250 * t) +
                                  (i < 90 ? 0.3 * rng.Noise() : 0.0));
    }
    return Finish(s, 0.1f, 0.3f, 0.05, 0.7f);
}

Signal LevelComplete(int) {
    Rng rng(21);
    Signal s;
    const int notes[] = {72, 76, 79, 84};
    // Four rising notes 0.13 s apart, the last at 0.39 s; the full chord lands at 0.62 s while
    // they still ring.
    for (int k = 0; k < 4; ++k) MixInto(s, Tine(Midi(notes[k]), 1.6, 0.6f, rng), Samples(0.13 * k));
    for (int n : {72, 76, 79, 84, 88}) MixInto(s, Tine(Midi(n), 2.0, 0.35f, rng), Samples(0.62));
    Signal pad(Samples(2.4));
    for (size_t i = 0; i < pad.size(); ++i) {
        const double t = T(i);
        const double env = std::sin(kPi * std::min(1.0, t / 2.4));
        pad[i] = static_cast<float>(
            0.08 * env * (std::sin(kTau * Midi(60) * t) + std::sin(kTau * Midi(67) * t * 1.002)));
    }
    MixInto(s, pad, Samples(0.5));
    return Finish(s, 0.3f, 0.7f, 1.0, 0.85f);
}

Signal LevelFailed(int) {
    Rng rng(31);
    Signal s;
    const int notes[] = {67, 63, 60, 55};
    // The factor 0.99 puts the falling notes about 17 cents flat.
    for (int k = 0; k < 4; ++k) {
        Signal tine = Tine(Midi(notes[k]) * 0.99, 1.8, 0.55f, rng);
        MixInto(s, tine, Samples(0.32 * k));
    }
    // A low cluster that sags as it fades.
    Signal drone(Samples(2.6));
    for (size_t i = 0; i < drone.size(); ++i) {
        const double t = T(i);
        // The bend scales the whole elapsed phase, so the heard pitch sinks further than the
        // factor itself: at 2.6 s the factor is 0.89, but 65.4 Hz has dropped to about 51.5. The
        // two lowest tones, a semitone apart, beat at roughly 4 Hz to begin with.
        const double bend = std::pow(2.0, -t / 2.6 / 6);
        const double env = std::min(1.0, t / 0.4) * std::exp(-t / 1.2);
        drone[i] = static_cast<float>(0.25 * env *
                                      (std::sin(kTau * 65.4 * bend * t) +
                                       0.7 * std::sin(kTau * 69.3 * bend * t) +
                                       0.3 * std::sin(kTau * 98.0 * bend * t)));
    }
    MixInto(s, drone, Samples(0.9));
    return Finish(s, 0.4f, 0.85f, 1.2, 0.85f);
}

Signal MenuMusic(int) {
    // A lullaby in A minor on a music box that is slightly out of tune, over a cold drone.
    constexpr double beat = 0.5;
    constexpr int bars = 16;
    const double length = bars * 3 * beat;  // 24 s
    Signal dry(Samples(length), 0.0f);
    Rng rng(41);
    // One row per bar of three beats, as MIDI notes; 0 is a rest.
    const int melody[bars][3] = {{76, 81, 83}, {84, 0, 83},  {81, 79, 77}, {76, 0, 0},
                                 {74, 77, 81}, {80, 0, 77},  {76, 74, 71}, {76, 0, 0},
                                 {76, 81, 83}, {84, 0, 86},  {88, 84, 81}, {83, 0, 0},
                                 {84, 83, 81}, {80, 81, 83}, {76, 80, 83}, {81, 0, 0}};
    const int roots[bars] = {57, 57, 62, 57, 62, 64, 64, 57, 57, 65, 57, 64, 65, 64, 64, 57};
    for (int bar = 0; bar < bars; ++bar) {
        for (int b = 0; b < 3; ++b) {
            // Each beat comes up to 20 ms late, like a worn mechanism. A melody note on the last
            // beat, at 23.5 s, rings for 2.2 s and so wraps about 1.7 s into the start.
            const size_t at = Samples((bar * 3 + b) * beat + rng.Range(0, 0.02));
            if (melody[bar][b]) MixWrapped(dry, Tine(Midi(melody[bar][b]), 2.2, 0.5f, rng), at);
            const int root = roots[bar];
            // Roots 57 and 62 take a minor third, the others a major one: 57 gives 57, 60, 64 and
            // 64 gives 64, 68, 71. The beat picks which of the three is played, root first and
            // loudest.
            const bool minor = root == 57 || root == 62;
            const int chord[3] = {root, root + (minor ? 3 : 4), root + 7};
            MixWrapped(dry, Tine(Midi(chord[b]), 1.8, b == 0 ? 0.3f : 0.18f, rng), at);
        }
    }
    // The drone breathes twice per loop.
    Signal drone(Samples(length + 2));
    for (size_t i = 0; i < drone.size(); ++i) {
        const double t = T(i);
        const double swell = 0.6 + 0.4 * std::sin(kTau * 2 * t / length);
        drone[i] = static_cast<float>(0.05 * swell *
                                      (std::sin(kTau * 110 * t) + std::sin(kTau * 164.81 * t) +
                                       0.5 * std::sin(kTau * 220.6 * t)));
    }
    // Folded to exactly dry.size(), the drone cannot make MixInto lengthen the loop.
    MixInto(dry, FoldLoop(drone, dry.size()), 0);
    // Finish is not used for loops: its added tail and edge fades would open a gap at the seam.
    Signal out = LoopWithReverb(dry, 0.35f, 0.85f);
    Normalize(out, 0.8f);
    return out;
}

Signal GameplayMusic(int) {
    // A low drone under a heartbeat at 80 beats a minute.
    const double length = 24.0;
    Signal dry(Samples(length + 2), 0.0f);
    Biquad lp = Biquad::LowPass(kRate, 240, 1.5);
    double p1 = 0, p2 = 0, p3 = 0;
    for (size_t i = 0; i < dry.size(); ++i) {
        const double t = T(i);
        // Two saws 0.35 Hz apart drift in and out of step about every 2.9 s; the third lies near a
        // fifth above them.
        p1 += 55.0 / kRate;
        p2 += 55.35 / kRate;
        p3 += 82.6 / kRate;
        // The three ramps average 0.5, 0.5 and 0.3, so subtracting 1.3 removes the constant
        // offset.
        const double saw =
            (p1 - std::floor(p1)) + (p2 - std::floor(p2)) + 0.6 * (p3 - std::floor(p3)) - 1.3;
        if (i % 64 == 0)
            lp.Retune(kRate, 180 + 140 * (0.5 + 0.5 * std::sin(kTau * 3 * t / length)), 1.5,
                      Biquad::kLowPass);
        // The eighth power leaves the whine near silence except around 6 s and 18 s, where it
        // swells to its small peak.
        const double whine =
            0.012 * std::pow(std::sin(kPi * 2 * t / length), 8) * std::sin(kTau * 1244.5 * t);
        dry[i] = static_cast<float>(0.3 * lp.Process(static_cast<float>(saw)) + whine);
    }
    // The fold must come before the heartbeats: MixWrapped wraps at the buffer's size, which is
    // only now the loop's length.
    dry = FoldLoop(dry, Samples(length));
    const Signal lub = Thump(85, 48, 0.09, 0.35, 0.9f);
    const Signal dub = Thump(95, 55, 0.07, 0.3, 0.6f);
    // 32 beats of 0.75 s fill the 24 s exactly, so the pulse stays even across the seam; a new
    // length needs a new count.
    for (int beat = 0; beat < 32; ++beat) {
        MixWrapped(dry, lub, Samples(beat * 0.75));
        MixWrapped(dry, dub, Samples(beat * 0.75 + 0.2));
    }
    Signal out = LoopWithReverb(dry, 0.2f, 0.6f);
    Normalize(out, 0.8f);
    return out;
}

Signal Footstep(int variant) {
    Rng rng(51 + static_cast<uint64_t>(variant));
    Signal s(Samples(0.35), 0.0f);
    // Variants 0 to 3 move the body from 95 to 131 Hz, and the toe below from 45 to 75 ms after
    // the heel.
    const double body = 95 + 12 * variant;
    MixInto(s, Thump(body * 1.6, body, 0.05, 0.2, 0.8f), 0);
    MixInto(s, Knock({230.0 + 20 * variant, 520, 1150 + 60.0 * variant}, 7, 0.004, 0.2, 0.9f, rng),
            0);
    // The toe, a moment after the heel.
    const size_t toe = Samples(0.045 + 0.01 * variant);
    MixInto(s, Thump(body * 1.8, body * 1.1, 0.03, 0.12, 0.35f), toe);
    MixInto(s, Knock({300, 700, 1600}, 6, 0.003, 0.12, 0.4f, rng), toe);
    // Only variants 2 and 3 get a creaking board.
    if (variant >= 2) MixInto(s, Creak(0.12, 60, 110, 70, 0.25f, rng), Samples(0.06));
    return Finish(s, 0.15f, 0.4f, 0.15, 0.8f);
}

Signal GhostAlert(int variant) {
    Rng rng(61 + static_cast<uint64_t>(variant));
    Signal s;
    if (variant == 0) {
        // A sharp breath in, then a rising cry.
        s = Voice({{0.25, 300, 300, kA, kA, 1.0, 0.6f}, {1.3, 360, 540, kA, kO, 0.3, 1.0f}}, 0.03,
                  rng);
    } else if (variant == 1) {
        // "I see you", whispered.
        s = Voice({{0.35, 250, 250, kA, kI, 1.0, 0.9f}}, 0, rng);
        // The position is read before MixInto grows the buffer, so passing s.size() appends the
        // next sound of the phrase.
        MixInto(s, Hiss(0.16, 4500, 0.35f, rng), s.size());
        MixInto(s,
                Voice({{0.25, 250, 250, kI, kI, 1.0, 0.9f}, {0.4, 250, 250, kI, kU, 1.0, 0.9f}}, 0,
                      rng),
                s.size());
    } else {
        // A long wail that swells and sinks.
        s = Voice({{0.8, 280, 600, kO, kA, 0.35, 0.9f}, {1.1, 600, 400, kA, kO, 0.4, 1.0f}}, 0.06,
                  rng);
    }
    return Finish(s, 0.45f, 0.85f, 0.9, 0.9f);
}

Signal GhostTaunt(int variant) {
    Rng rng(71 + static_cast<uint64_t>(variant));
    Signal s;
    if (variant == 0) {
        // The playground sing-song, sung softly and a little flat.
        const int notes[] = {67, 64, 69, 67, 64};
        const double lengths[] = {0.34, 0.34, 0.3, 0.34, 0.75};
        std::vector<Syllable> line;
        for (int k = 0; k < 5; ++k) {
            // A quarter of a semitone flat: note 67 becomes about 386.4 Hz instead of 392. The
            // last syllable also sinks by 6 percent.
            const double hz = Midi(notes[k] - 0.25);
            line.push_back(
                {lengths[k], hz, hz * (k == 4 ? 0.94 : 1.0), kM, k == 4 ? kU : kA, 0.3, 0.9f});
        }
        s = Voice(line, 0.015, rng);
        std::vector<Syllable> low = line;  // a colder double, an octave under
        for (Syllable& syl : low) {
            // A little under half, so the double sits just off a true octave: 386.4 Hz gives about
            // 192.
            syl.pitchFrom *= 0.497;
            syl.pitchTo *= 0.497;
            syl.breath = 0.6;
            syl.level = 0.35f;
        }
        MixInto(s, Voice(low, 0.02, rng), Samples(0.03));
    } else if (variant == 1) {
        // A giggle: short breathy "hi"s falling away.
        for (int k = 0; k < 6; ++k) {
            // Six notes step down from 620 to 470 Hz while the level halves. Each lasts 0.09 s and
            // they start 0.13 s apart, leaving 40 ms gaps.
            const double hz = 620 - 30 * k;
            MixInto(s, Voice({{0.09, hz, hz * 0.92, kI, kE, 0.45, 1.0f - 0.1f * k}}, 0, rng),
                    Samples(0.13 * k));
        }
    } else {
        // "Come play", half whispered.
        s = Hiss(0.05, 1500, 0.6f, rng);
        MixInto(s,
                Voice({{0.22, 330, 310, kO, kU, 0.7, 0.9f}, {0.14, 300, 290, kM, kM, 0.5, 0.7f}}, 0,
                      rng),
                s.size());
        MixInto(s, Hiss(0.04, 1200, 0.5f, rng), s.size());
        MixInto(s, Voice({{0.5, 340, 300, kE, kI, 0.6, 1.0f}}, 0.02, rng), s.size());
    }
    return Finish(s, 0.45f, 0.85f, 0.9, 0.9f);
}

Signal Pickup(int) {
    Rng rng(81);
    Signal s;
    // The notes rise by a fifth and then to the octave, 70 ms apart and each softer than the last.
    MixInto(s, Tine(Midi(88), 0.9, 0.6f, rng), 0);
    MixInto(s, Tine(Midi(95), 0.9, 0.5f, rng), Samples(0.07));
    MixInto(s, Tine(Midi(100), 0.7, 0.3f, rng), Samples(0.14));
    Signal sparkle(Samples(0.4));
    Biquad bp = Biquad::BandPass(kRate, 7000, 2);
    for (size_t i = 0; i < sparkle.size(); ++i)
        sparkle[i] = bp.Process(rng.Noise()) * static_cast<float>(0.3 * std::exp(-T(i) / 0.08));
    MixInto(s, sparkle, 0);
    return Finish(s, 0.3f, 0.6f, 0.5, 0.75f);
}

Signal PictureThud(int) {
    Rng rng(91);
    Signal s(Samples(0.6), 0.0f);
    MixInto(s, Thump(75, 46, 0.12, 0.5, 1.0f), 0);
    MixInto(s, Knock({180, 420, 900}, 6, 0.006, 0.4, 0.8f, rng), 0);
    for (double at : {0.055, 0.1, 0.135})  // the frame settling on its nail
        MixInto(s, Knock({2400, 3900}, 12, 0.001, 0.05, 0.25f, rng), Samples(at));
    return Finish(s, 0.2f, 0.5f, 0.3, 0.9f);
}

Signal DoorCreak(int) {
    Rng rng(101);
    // The pulse rate peaks 0.72 s into the creak.
    Signal s = Creak(1.8, 22, 75, 38, 1.0f, rng);
    return Finish(s, 0.3f, 0.7f, 0.5, 0.85f);
}

Signal Ambience(int) {
    // Wind in the walls, the house settling now and then.
    const double length = 20.0;
    Signal dry(Samples(length + 2), 0.0f);
    Rng rng(111);
    Biquad wind = Biquad::BandPass(kRate, 400, 1.5);
    Biquad rumble = Biquad::LowPass(kRate, 90, 0.8);
    float brown = 0;
    for (size_t i = 0; i < dry.size(); ++i) {
        const double t = T(i);
        // A leaky sum of noise favours the lowest frequencies; the factor 0.995 keeps it from
        // drifting away as a plain sum could.
        brown = brown * 0.995f + rng.Noise() * 0.05f;
        if (i % 64 == 0)
            wind.Retune(kRate,
                        300 + 250 * (0.5 + 0.5 * std::sin(kTau * 2 * t / length)) +
                            80 * std::sin(kTau * 5 * t / length),
                        1.5, Biquad::kBandPass);
        // The weights keep the gust between 0 and 1. Every slow wave here makes a whole number of
        // turns in 20 s, so the two ends of the bed agree where they are crossfaded.
        const double gust =
            0.5 + 0.35 * std::sin(kTau * 3 * t / length) + 0.15 * std::sin(kTau * 7 * t / length);
        dry[i] = static_cast<float>(gust * wind.Process(rng.Noise()) * 0.5 +
                                    rumble.Process(brown) * 2.0);
    }
    dry = FoldLoop(dry, Samples(length));
    Biquad far = Biquad::LowPass(kRate, 1200);
    // The creaks go in after the fold, so they are not crossfaded and can wrap. The low-pass dulls
    // them, as if heard from another room.
    for (double at : {3.1, 9.7, 15.2}) {
        Signal creak = Creak(rng.Range(0.6, 1.1), 15, rng.Range(40, 70), 20, 0.12f, rng);
        for (float& v : creak) v = far.Process(v);
        MixWrapped(dry, creak, Samples(at));
    }
    Signal out = LoopWithReverb(dry, 0.3f, 0.8f);
    Normalize(out, 0.6f);
    return out;
}

}  // namespace

// Only names, functions and variant numbers are gathered here; no sound is rendered by this call.
std::vector<SoundRecipe> SoundBank() {
    std::vector<SoundRecipe> bank = {
        {"button_click", ButtonClick},
        {"level_complete", LevelComplete},
        {"level_failed", LevelFailed},
        {"menu_music", MenuMusic},
        {"gameplay_music", GameplayMusic},
        {"pickup", Pickup},
        {"picture_thud", PictureThud},
        {"door_creak", DoorCreak},
        {"ambience", Ambience},
        {"hurt_sting", HurtSting},
        {"heartbeat", Heartbeat},
    };
    // Names count from 1 but variants from 0, so footstep_wood_1 is variant 0.
    for (int i = 0; i < 4; ++i)
        bank.push_back({"footstep_wood_" + std::to_string(i + 1), Footstep, i});
    for (int i = 0; i < 3; ++i)
        bank.push_back({"ghost_alert_" + std::to_string(i + 1), GhostAlert, i});
    for (int i = 0; i < 3; ++i)
        bank.push_back({"ghost_taunt_" + std::to_string(i + 1), GhostTaunt, i});
    AppendAmbiences(bank);
    for (SoundRecipe& r : GhostSounds()) bank.push_back(std::move(r));
    return bank;
}
