#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

// Words on screen for the sounds that matter, with the side they come from: "[footsteps,
// behind]", "[a scream, left]". Content describes a clip (or every clip whose name starts with
// a stem) once; from then on each time such a clip starts from a source the listener can hear,
// its caption shows for a few seconds of game time. The same words playing again while they
// show are refreshed, not repeated. Every caption that appears, or turns to a new side, is
// also written to the automation stream as a "caption" event. Nothing shows, and nothing is
// written, while captions are off.
class Captions {
  public:
    // The stored setting (an int, 0 or 1), beside the look settings.
    static constexpr const char* kPrefKey = "Captions";
    static constexpr double kShowSeconds = 3.0;  // game seconds a caption stays after its sound
    static constexpr size_t kMaxLines = 3;

    // On or off, as stored. The first time it is asked with nothing stored (a first launch),
    // it is on when there is no sound device to hear with, off otherwise, and that is stored.
    static bool enabled();
    // For the settings screen's toggle: stored at once.
    static void SetEnabled(bool on);

    // Captions clips named `stem` or starting with it: `words` ("footsteps"), shown while the
    // listener is within `range` metres of the source (0: wherever the source can be heard).
    static void Describe(const std::string& stem, const std::string& words, float range = 0);
    static void ClearDescriptions();

    struct Line {
        std::string text;       // "[footsteps, behind]"
        std::string words;      // "footsteps"
        std::string direction;  // "left", "right", "behind", "ahead"; empty for sounds heard alike
                                // everywhere
        double until = 0;       // game time it goes
    };
    // What shows now, oldest first.
    static std::vector<Line> Current();
    static void Clear();

    // Which side a sound at `offset` from the listener comes from, for a listener facing
    // `forward` (both in the world's axes; only the horizontal part counts).
    static std::string DirectionOf(float offsetX, float offsetZ, float forwardX, float forwardZ);

    // The audio system, as a voice starts: `gain` is what the listener hears of it.
    static void Heard(const AudioClip& clip, const AudioSource& source, float gain);
};

}  // namespace engine
