/*
 * Feeds each sample to four damped combs side by side, then through two all-passes in turn. The
 * delay lines persist between calls, so silence fed in afterwards draws out the tail.
 */
#include "Reverb.h"

// Feedback runs from 0.7 to 0.98 as roomSize goes from 0 to 1, staying below one so echoes die
// away.
Reverb::Reverb(int sampleRate, float roomSize, float damping)
    : feedback_(0.7f + 0.28f * roomSize), damping_(damping) {
    const double scale = sampleRate / 44100.0;
    for (int len : {1557, 1617, 1491, 1422})
        combs_.push_back(Comb{std::vector<float>(static_cast<size_t>(len * scale), 0.0f), 0, 0.0f});
    for (int len : {556, 441})
        allPasses_.push_back(
            AllPass{std::vector<float>(static_cast<size_t>(len * scale), 0.0f), 0});
}

float Reverb::Process(float x) {
    float out = 0;
    for (Comb& c : combs_) {
        const float y = c.line[c.at];
        c.store = y * (1 - damping_) + c.store * damping_;
        c.line[c.at] = x + c.store * feedback_;
        c.at = (c.at + 1) % c.line.size();
        out += y;
    }
    out *= 0.25f;
    for (AllPass& a : allPasses_) {
        const float buffered = a.line[a.at];
        a.line[a.at] = out + buffered * 0.5f;
        a.at = (a.at + 1) % a.line.size();
        out = buffered - out;
    }
    return out;
}
