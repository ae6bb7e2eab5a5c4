#pragma once

#include <vector>

namespace videos {

// The short sound under a title card, synthesised.
class Sting {
  public:
    enum class Kind {
        LowSwell,     // a sub boom under a dark minor swell with a cold shimmer
        BrightPluck,  // a rising plucked arpeggio that settles into a major chord
        Bell,         // two struck bells over a low drone
    };

    // Interleaved stereo floats in [-1, 1], `seconds` long at `sampleRate` Hz, fading to
    // silence at the end.
    static std::vector<float> Make(Kind kind, float seconds, int sampleRate);
};

}  // namespace videos
