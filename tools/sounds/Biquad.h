/*
 * Runs a signal through a second-order recursion one sample at a time, using the last two inputs
 * and outputs. The factories and Retune share one coefficient builder, which can carry the running
 * history over, so a filter may be swept in mid-signal. Process changes that history, so samples
 * must arrive in order and each stream needs its own instance.
 */
#pragma once

#include <cmath>
#include <numbers>

// A second-order filter section (the usual cookbook designs). Frequencies in Hz.
class Biquad {
  public:
    static Biquad LowPass(double rate, double hz, double q = 0.7071) {
        return Make(rate, hz, q, 0);
    }
    static Biquad HighPass(double rate, double hz, double q = 0.7071) {
        return Make(rate, hz, q, 1);
    }
    // Unit gain at the centre; q sets the width (a resonator for high q).
    static Biquad BandPass(double rate, double hz, double q) { return Make(rate, hz, q, 2); }

    float Process(float x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }
    // Moves the centre or corner without resetting the state (vowel glides, wind).
    void Retune(double rate, double hz, double q, int kind) {
        *this = Make(rate, hz, q, kind, this);
    }

    static constexpr int kLowPass = 0, kHighPass = 1, kBandPass = 2;

  private:
    // Retune passes the filter itself as `keep`; f is complete before it is assigned back over it.
    static Biquad Make(double rate, double hz, double q, int kind, const Biquad* keep = nullptr) {
        Biquad f;
        if (keep) {
            f.x1_ = keep->x1_;
            f.x2_ = keep->x2_;
            f.y1_ = keep->y1_;
            f.y2_ = keep->y2_;
        }
        // The cap keeps w below pi: at 44100 Hz nothing is tuned above 19845 Hz.
        const double w = 2 * std::numbers::pi * std::fmin(hz, rate * 0.45) / rate;
        const double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        double b0, b1, b2;
        if (kind == kLowPass) {
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = (1 - cw) / 2;
        } else if (kind == kHighPass) {
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
        } else {
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
        }
        // Dividing by a0 here lets Process leave that term out.
        f.b0_ = b0 / a0;
        f.b1_ = b1 / a0;
        f.b2_ = b2 / a0;
        f.a1_ = -2 * cw / a0;
        f.a2_ = (1 - alpha) / a0;
        return f;
    }

    // These defaults pass the input through unchanged.
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};
