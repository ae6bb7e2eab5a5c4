// The sounds the build synthesises: all present, playable, and shaped for their use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

// Loads each listed sound by name and measures its samples against limits on length, loudness and
// peak. The loop flag then picks the last check: a looping sound must join end to start smoothly,
// the others must begin and end near zero. A sound added to the table gets all of this without
// further code.
struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
    bool loop;
};

const Expected kSounds[] = {
    {"button_click", 0.03, 0.3, false},
    {"level_complete", 1, 6, false},
    {"level_failed", 1, 6, false},
    {"menu_music", 20, 30, true},
    {"gameplay_music", 20, 30, true},
    {"ambience", 15, 30, true},
    {"pickup", 0.2, 2, false},
    {"picture_thud", 0.2, 1.5, false},
    {"door_creak", 0.8, 3, false},
    {"footstep_wood_1", 0.1, 0.8, false},
    {"footstep_wood_2", 0.1, 0.8, false},
    {"footstep_wood_3", 0.1, 0.8, false},
    {"footstep_wood_4", 0.1, 0.8, false},
    {"ghost_alert_1", 0.5, 4, false},
    {"ghost_alert_2", 0.5, 4, false},
    {"ghost_alert_3", 0.5, 4, false},
    {"ghost_taunt_1", 0.5, 4, false},
    {"ghost_taunt_2", 0.5, 4, false},
    {"ghost_taunt_3", 0.5, 4, false},
    {"hurt_sting", 0.3, 1.5, false},
    {"heartbeat", 0.2, 0.8, false},
};

TEST(GeneratedSounds, EverySoundIsThereAndShapedForItsUse) {
    for (const Expected& e : kSounds) {
        SCOPED_TRACE(e.name);
        const auto clip = AudioClip::Load(e.name);
        // Stops the whole test, as the lines below use the clip; sounds later in the table then go
        // unchecked.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), 1);  // mono, so it can be placed in the world
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);

        const auto& s = clip->data();
        double sum = 0, steps = 0;
        int peak = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            // Summed as double, because a handful of full-scale squares, about 1.07e9 each, would
            // overflow a 32-bit int.
            sum += double(s[i]) * s[i];
            peak = std::max(peak, std::abs(int(s[i])));
            if (i) steps += std::abs(int(s[i]) - int(s[i - 1]));
        }
        // Loudness as a share of full scale: the 0.03 limit is about 983 in sample units.
        const double rms = std::sqrt(sum / s.size()) / 32767;
        EXPECT_GT(rms, 0.03) << "too quiet to hear";
        EXPECT_LT(peak, 32767) << "clipped";
        const double meanStep = steps / (s.size() - 1);
        const int seam = std::abs(int(s.back()) - int(s.front()));
        if (e.loop) {
            // The jump from last sample to first is judged against the clip's own average step:
            // with a mean step of 50, a seam of up to 200 passes.
            EXPECT_LE(seam, 4 * meanStep) << "the loop clicks where it joins";
        } else {
            // One-shots start and end in silence, so they never click on or off.
            EXPECT_LT(std::abs(int(s.front())), 200);
            EXPECT_LT(std::abs(int(s.back())), 200);
        }
    }
}

}  // namespace
}  // namespace engine
