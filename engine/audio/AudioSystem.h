#pragma once

namespace engine {

// The audio device (OpenAL Soft), or a silent backend when there is none (headless, CI) that
// keeps the same state and reports what played as "sound" events.
class AudioSystem {
public:
    explicit AudioSystem(bool headless);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* instance();

    // Once per frame, after LateUpdate: listener and source positions, finished voices.
    void Update();
};

}  // namespace engine
