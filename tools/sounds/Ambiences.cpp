// The houses' own sounds: one seamless loop per house, what the house sounds like when nothing
// moves in it. Each loop is a bed of continuous sound (rain, wind, a hum) with events laid in
// and wrapped round the loop's end (drips, ticks, creaks), then put in a room.

#include "Ambiences.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Biquad.h"
#include "Reverb.h"
#include "Rng.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

double T(size_t i) {
    return static_cast<double>(i) / kRate;
}

// A loop of `seconds`: `bed(i, t)` gives the continuous part sample by sample over a little
// more than the loop, so that filters settle; the extra is crossfaded over the start.
template <class Bed>
Signal LoopBed(double seconds, Bed bed) {
    const size_t length = Samples(seconds), fade = Samples(1.5);
    Signal raw(length + fade);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = bed(i, T(i));
    Signal y(raw.begin(), raw.begin() + static_cast<long>(length));
    for (size_t i = 0; i < fade; ++i) {
        const double w = kPi / 2 * static_cast<double>(i) / static_cast<double>(fade);
        y[i] = static_cast<float>(raw[i] * std::sin(w) + raw[length + i] * std::cos(w));
    }
    return y;
}

// The loop in a room of `size` (0..1): the loop is played through it twice and the second
// pass kept, so the echo of the end rings on over the start.
Signal InRoom(const Signal& dry, float wet, float size) {
    Signal twice(dry);
    twice.insert(twice.end(), dry.begin(), dry.end());
    const Signal wetted = WithReverb(twice, wet, size, 0.5f, 0);
    return Signal(wetted.begin() + static_cast<long>(dry.size()), wetted.end());
}

// A struck, decaying tone whose pitch falls: a drop into water, a tap on a pipe.
Signal Plink(double fromHz, double toHz, double decay, float level) {
    Signal s(Samples(decay * 6));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = T(i);
        const double hz = toHz + (fromHz - toHz) * std::exp(-t / (decay * 0.6));
        phase += kTau * hz / kRate;
        s[i] = static_cast<float>(level * std::exp(-t / decay) * std::sin(phase) *
                                  std::min(1.0, t * 3000));
    }
    return s;
}

// A short knock through resonant modes: a clock's tick, a cinder settling.
Signal Knock(std::initializer_list<double> modes, double q, double burst, double seconds,
             float level, Rng& rng) {
    Signal s(Samples(seconds), 0.0f);
    std::vector<Biquad> res;
    for (double m : modes) res.push_back(Biquad::BandPass(kRate, m, q));
    const size_t n = std::max<size_t>(1, Samples(burst));
    for (size_t i = 0; i < s.size(); ++i) {
        const float x = i < n ? rng.Noise() * (1.0f - static_cast<float>(i) / n) : 0.0f;
        float y = 0;
        for (size_t k = 0; k < res.size(); ++k) y += res[k].Process(x) / static_cast<float>(k + 1);
        s[i] = y * level;
    }
    return s;
}

// Wood under strain: a stick-slip train of clicks through a few body modes.
Signal Creak(double seconds, double rateFrom, double rateTo, double pitch, float level, Rng& rng) {
    Signal s(Samples(seconds), 0.0f);
    std::vector<Biquad> res = {Biquad::BandPass(kRate, pitch, 16),
                               Biquad::BandPass(kRate, pitch * 2.3, 20),
                               Biquad::BandPass(kRate, pitch * 3.7, 24)};
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double u = T(i) / seconds;
        phase += (rateFrom + (rateTo - rateFrom) * u) * (1 + 0.3 * rng.Noise()) / kRate;
        float x = 0;
        if (phase >= 1) {
            phase -= 1;
            x = static_cast<float>(rng.Range(0.5, 1.0));
        }
        float y = 0;
        for (auto& r : res) y += r.Process(x);
        s[i] = static_cast<float>(y * std::sin(kPi * u) * level);
    }
    return s;
}

// A voiced tone with vibrato through a soft "mm" or "oo" filter: her humming, a loon's wail.
Signal Tone(double seconds, double fromHz, double toHz, double vibrato, double formant,
            float level) {
    Signal s(Samples(seconds));
    Biquad f = Biquad::LowPass(kRate, formant, 1.4);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double u = T(i) / seconds;
        const double ease = u * u * (3 - 2 * u);
        const double hz =
            (fromHz + (toHz - fromHz) * ease) * (1 + vibrato * std::sin(kTau * 5 * T(i)));
        phase += hz / kRate;
        phase -= std::floor(phase);
        const double wave = std::sin(kTau * phase) + 0.35 * std::sin(2 * kTau * phase) +
                            0.15 * std::sin(3 * kTau * phase);
        const double env = std::min(1.0, u * 6) * std::min(1.0, (1 - u) * 4);
        s[i] = f.Process(static_cast<float>(wave * env * level));
    }
    return s;
}

// A music-box tine: a struck partial series that dies away.
Signal Tine(double hz, double seconds, float level, Rng& rng) {
    Signal s(Samples(seconds), 0.0f);
    const double partials[][3] = {{1.0, 1.0, 1.4}, {2.0, 0.2, 0.45}, {4.07, 0.14, 0.16}};
    const double detune = std::pow(2.0, rng.Range(-10, 10) / 1200);
    for (const auto& p : partials) {
        const double w = kTau * hz * detune * p[0] / kRate;
        const double fade = std::exp(-1.0 / (p[2] * kRate));
        const double c = std::cos(w) * fade, sn = std::sin(w) * fade;
        double re = p[1], im = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            s[i] += static_cast<float>(im * level);
            const double r = re * c - im * sn;
            im = re * sn + im * c;
            re = r;
        }
    }
    return s;
}

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}

// --- the ten houses ----------------------------------------------------------------------

// A rented cottage in the rain: rain on the glass, a tap that drips.
Signal Rain(int) {
    Rng rng(201);
    Biquad glass = Biquad::BandPass(kRate, 4200, 0.7), body = Biquad::LowPass(kRate, 600);
    float brown = 0;
    Signal s = LoopBed(18, [&](size_t, double t) {
        brown = brown * 0.996f + rng.Noise() * 0.04f;
        const double swell = 0.8 + 0.2 * std::sin(kTau * t / 9) + 0.1 * std::sin(kTau * t / 3.1);
        float drops = 0;
        if (rng.Uniform() < 0.004) drops = rng.Noise() * 3;  // single drops on the pane
        return static_cast<float>(
            swell * (glass.Process(rng.Noise() + drops) * 0.5 + body.Process(brown) * 1.2));
    });
    // The tap: a drop every second and a half or so, each a little different.
    for (double at = 0.4; at < 17.5; at += rng.Range(1.3, 1.8))
        MixWrapped(s, Plink(rng.Range(1500, 1800), rng.Range(700, 900), 0.05, 0.35f), Samples(at));
    Signal out = InRoom(s, 0.25f, 0.6f);
    Normalize(out, 0.55f);
    return out;
}

// A farmhouse at dusk: wind in the eaves, a barn door swinging on its hinge.
Signal Wind(int) {
    Rng rng(202);
    Biquad hollow = Biquad::BandPass(kRate, 450, 1.2), whistle = Biquad::BandPass(kRate, 900, 14);
    size_t n = 0;
    Signal s = LoopBed(20, [&](size_t, double t) {
        if (n++ % 64 == 0) {
            hollow.Retune(kRate, 380 + 220 * (0.5 + 0.5 * std::sin(kTau * 2 * t / 20)), 1.2,
                          Biquad::kBandPass);
            whistle.Retune(kRate, 820 + 160 * std::sin(kTau * 3 * t / 20), 14, Biquad::kBandPass);
        }
        const double gust =
            0.45 + 0.35 * std::sin(kTau * 3 * t / 20) + 0.2 * std::sin(kTau * 7 * t / 20);
        const float x = rng.Noise();
        return static_cast<float>(gust * (hollow.Process(x) * 0.8 +
                                          whistle.Process(x) * 2.5 * std::max(0.0, gust - 0.55)));
    });
    for (double at : {4.0, 13.5}) {
        MixWrapped(s, Creak(1.4, 18, 40, 260, 0.12f, rng), Samples(at));
        MixWrapped(s, Knock({90, 160, 240}, 6, 0.02, 0.8, 0.5f, rng),
                   Samples(at + 1.5));  // it bangs
    }
    Signal out = InRoom(s, 0.3f, 0.75f);
    Normalize(out, 0.55f);
    return out;
}

// A town house shut up for years: a clock that stops and starts, dust in the silence.
Signal Clock(int) {
    Rng rng(203);
    Biquad air = Biquad::LowPass(kRate, 300);
    Signal s = LoopBed(16, [&](size_t, double) { return air.Process(rng.Noise()) * 0.05f; });
    // Tick, tock, for nine seconds; silence; it catches again, slower at first.
    double at = 0.2;
    for (int k = 0; at < 15.6; ++k) {
        if (at > 9.0 && at < 11.5) {
            at = 11.5;
            continue;
        }
        const bool tick = k % 2 == 0;
        MixWrapped(s,
                   Knock({tick ? 2600.0 : 2100.0, tick ? 4100.0 : 3500.0, 900}, 24, 0.002, 0.12,
                         0.5f, rng),
                   Samples(at));
        at += at > 11.5 && at < 13 ? 1.25 : 1.0;
    }
    Signal out = InRoom(s, 0.35f, 0.7f);
    Normalize(out, 0.5f);
    return out;
}

// A doctor's house: the fridge's hum and the buzz of the tube lights, a sink that drips.
Signal Fridge(int) {
    Rng rng(204);
    Biquad buzz = Biquad::BandPass(kRate, 1200, 2);
    Signal s = LoopBed(16, [&](size_t, double t) {
        // The compressor: mains hum with its harmonics, beating slowly; it rattles now and then.
        const double wobble = 1 + 0.002 * std::sin(kTau * 0.25 * t);
        double hum = 0;
        for (int h = 1; h <= 5; ++h)
            hum += std::sin(kTau * 50 * h * wobble * t) / (h * h) * (h == 2 ? 1.6 : 1);
        const double rattle = t > 6 && t < 7.2 ? 0.25 * (0.5 + 0.5 * std::sin(kTau * 31 * t)) : 0;
        const double saw = std::fmod(t * 100, 1.0) - 0.5;  // the tubes, at twice the mains
        return static_cast<float>(hum * (0.22 + rattle) +
                                  buzz.Process(static_cast<float>(saw)) * 0.12 +
                                  rng.Noise() * 0.004);
    });
    for (double at = 1.0; at < 15.5; at += rng.Range(2.4, 3.4))
        MixWrapped(s, Plink(rng.Range(1100, 1300), 600, 0.06, 0.3f), Samples(at));
    Signal out = InRoom(s, 0.2f, 0.5f);
    Normalize(out, 0.5f);
    return out;
}

// A schoolmaster's house: a wireless between stations, a voice or a tune coming and going.
Signal Radio(int) {
    Rng rng(205);
    Biquad band = Biquad::BandPass(kRate, 1800, 0.6), hp = Biquad::HighPass(kRate, 300);
    double whistle = 0;
    Signal s = LoopBed(18, [&](size_t, double t) {
        const double fadeIn = 0.55 + 0.45 * std::sin(kTau * t / 6) * std::sin(kTau * t / 2.3);
        // The heterodyne whistle as the dial drifts.
        const double hz = 900 + 700 * std::sin(kTau * t / 18 * 2);
        whistle += hz / kRate;
        const double tone = 0.08 * std::sin(kTau * whistle) * std::max(0.0, std::sin(kTau * t / 9));
        return static_cast<float>(band.Process(hp.Process(rng.Noise())) * 0.5 * fadeIn + tone);
    });
    // A tune from a far station, through the radio's narrow band.
    Biquad narrow = Biquad::BandPass(kRate, 1000, 1.2);
    const int tune[] = {64, 67, 69, 67, 64, 62, 60, 62};
    Signal music(Samples(4.0), 0.0f);
    for (int k = 0; k < 8; ++k)
        MixInto(music, Tine(Midi(tune[k]), 0.8, 0.25f, rng), Samples(0.45 * k));
    for (float& v : music) v = narrow.Process(v);
    MixWrapped(s, music, Samples(7.5), 0.9f);
    Signal out = InRoom(s, 0.15f, 0.5f);
    Normalize(out, 0.5f);
    return out;
}

// A lake house: water moving under the floor, drips into it, a loon far off.
Signal Water(int) {
    Rng rng(206);
    Biquad low = Biquad::LowPass(kRate, 380, 1.0), lap = Biquad::BandPass(kRate, 700, 2);
    Signal s = LoopBed(20, [&](size_t, double t) {
        const double swell = std::pow(0.5 + 0.5 * std::sin(kTau * t / 3.3), 2) * 0.8 + 0.2;
        const float x = rng.Noise();
        return static_cast<float>(low.Process(x) * 1.4 * swell +
                                  lap.Process(x) * 0.25 * swell * swell);
    });
    for (double at = 0.7; at < 19.5; at += rng.Range(1.8, 3.2))
        MixWrapped(s, Plink(rng.Range(380, 520), rng.Range(250, 300), 0.08, 0.3f), Samples(at));
    Signal loon = Tone(2.2, 820, 1180, 0.01, 2200, 0.12f);
    MixInto(loon, Tone(1.6, 1180, 900, 0.012, 2200, 0.1f), Samples(2.0));
    MixWrapped(s, loon, Samples(11.0));
    Signal out = InRoom(s, 0.4f, 0.85f);
    Normalize(out, 0.55f);
    return out;
}

// A mansion: a music box in another room, winding down.
Signal MusicBox(int) {
    Rng rng(207);
    Biquad air = Biquad::LowPass(kRate, 250);
    Signal s = LoopBed(20, [&](size_t, double) { return air.Process(rng.Noise()) * 0.04f; });
    // A slow waltz in a minor key, its beat stretching as the spring runs down.
    const int tune[] = {69, 72, 76, 74, 72, 71, 72, 69, 68, 71, 74, 72, 71, 69, 68, 69};
    double at = 0.3, beat = 0.5;
    for (int k = 0; k < 16; ++k) {
        MixWrapped(s, Tine(Midi(tune[k] + 12), 1.6, 0.3f, rng), Samples(at));
        if (k % 3 == 0) MixWrapped(s, Tine(Midi(tune[k] - 12), 1.6, 0.16f, rng), Samples(at));
        at += beat;
        beat *= 1.04;
    }
    Signal out = InRoom(s, 0.45f, 0.8f);
    Normalize(out, 0.5f);
    return out;
}

// An orphanage wing: children whispering in the next room, a swing creaking outside.
Signal Whispers(int) {
    Rng rng(208);
    Biquad room = Biquad::LowPass(kRate, 400);
    Signal s = LoopBed(18, [&](size_t, double) { return room.Process(rng.Noise()) * 0.04f; });
    // Whispered syllables: noise through two vowel formants that glide from one vowel to the
    // next, an "s" at the start of some, in short runs; heard through a wall.
    const double vowels[][2] = {{700, 1200}, {400, 2000}, {350, 800}, {500, 1600}, {300, 2300}};
    for (double at = 0.5; at < 17; at += rng.Range(1.2, 2.6)) {
        const int syllables = 2 + static_cast<int>(rng.Uniform() * 4);
        Biquad f1 = Biquad::BandPass(kRate, 500, 6), f2 = Biquad::BandPass(kRate, 1500, 8);
        Biquad sib = Biquad::HighPass(kRate, 4000), wall = Biquad::LowPass(kRate, 3500);
        Signal phrase;
        const double* from = vowels[0];
        for (int k = 0; k < syllables; ++k) {
            const double* to = vowels[static_cast<size_t>(rng.Uniform() * 5)];
            const size_t n = Samples(rng.Range(0.14, 0.24));
            const bool hissing = rng.Uniform() < 0.4;
            for (size_t i = 0; i < n; ++i) {
                const double u = static_cast<double>(i) / static_cast<double>(n);
                if (i % 32 == 0) {
                    f1.Retune(kRate, from[0] + (to[0] - from[0]) * u, 6, Biquad::kBandPass);
                    f2.Retune(kRate, from[1] + (to[1] - from[1]) * u, 8, Biquad::kBandPass);
                }
                const float x = rng.Noise();
                const double env = 0.35 + 0.65 * std::sin(kPi * u);
                const double s_env = hissing && u < 0.3 ? std::sin(kPi * u / 0.3) : 0.0;
                phrase.push_back(wall.Process(
                    static_cast<float>((f1.Process(x) + 0.6f * f2.Process(x)) * env * 1.4 +
                                       sib.Process(x) * 0.35 * s_env)));
            }
            from = to;
        }
        FadeEdges(phrase, 0.03, 0.06);
        MixWrapped(s, phrase, Samples(at), static_cast<float>(rng.Range(0.5, 1.0)));
    }
    for (double at : {3.0, 6.2, 9.4})
        MixWrapped(s, Creak(1.0, 25, 12, 520, 0.06f, rng), Samples(at));
    Signal out = InRoom(s, 0.35f, 0.7f);
    Normalize(out, 0.5f);
    return out;
}

// A burned house: embers crackling, beams settling.
Signal Fire(int) {
    Rng rng(209);
    Biquad roar = Biquad::LowPass(kRate, 220, 0.8), pop = Biquad::BandPass(kRate, 2500, 1.5);
    float brown = 0;
    Signal s = LoopBed(16, [&](size_t, double t) {
        brown = brown * 0.995f + rng.Noise() * 0.05f;
        float x = 0;
        const double busy = 0.6 + 0.4 * std::sin(kTau * t / 5.3);
        if (rng.Uniform() < 0.004 * busy) x = rng.Noise() * 6;  // a crackle
        if (rng.Uniform() < 0.0001) x = rng.Noise() * 20;       // a pop
        return static_cast<float>(roar.Process(brown) * 0.7 + pop.Process(x) * 1.4);
    });
    for (double at : {5.0, 12.0}) {
        MixWrapped(s, Creak(1.8, 10, 4, 140, 0.14f, rng), Samples(at));
        MixWrapped(s, Knock({180, 320, 610}, 5, 0.01, 0.5, 0.4f, rng), Samples(at + 1.9));
    }
    Signal out = InRoom(s, 0.25f, 0.6f);
    Normalize(out, 0.55f);
    return out;
}

// Her own house: her breathing, close, and the tune she hums.
Signal Breath(int) {
    Rng rng(210);
    Biquad breath = Biquad::BandPass(kRate, 1100, 1.2), low = Biquad::LowPass(kRate, 200);
    Signal s = LoopBed(16, [&](size_t, double t) {
        // In for a second and a half, out for two, a pause: slow, wet, near.
        const double cycle = std::fmod(t, 4.0);
        double env = 0;
        if (cycle < 1.5)
            env = std::sin(kPi * cycle / 1.5) * 0.7;
        else if (cycle < 3.5)
            env = std::sin(kPi * (cycle - 1.5) / 2.0);
        const float x = rng.Noise();
        return static_cast<float>(breath.Process(x) * env * 0.8 + low.Process(x) * 0.05);
    });
    // The hummed tune, under the breath, every other breath.
    const int tune[] = {67, 69, 67, 64, 62, 64};
    double at = 8.2;
    for (int k = 0; k < 6; ++k) {
        const double len = k == 5 ? 1.2 : 0.55;
        MixWrapped(s, Tone(len, Midi(tune[k] - 12), Midi(tune[k] - 12), 0.006, 900, 0.22f),
                   Samples(at));
        at += len * 0.92;
    }
    Signal out = InRoom(s, 0.2f, 0.5f);
    Normalize(out, 0.5f);
    return out;
}

}  // namespace

void AppendAmbiences(std::vector<SoundRecipe>& bank) {
    bank.push_back({"ambience_rain", Rain});
    bank.push_back({"ambience_wind", Wind});
    bank.push_back({"ambience_clock", Clock});
    bank.push_back({"ambience_fridge", Fridge});
    bank.push_back({"ambience_radio", Radio});
    bank.push_back({"ambience_water", Water});
    bank.push_back({"ambience_musicbox", MusicBox});
    bank.push_back({"ambience_whispers", Whispers});
    bank.push_back({"ambience_fire", Fire});
    bank.push_back({"ambience_breath", Breath});
}
