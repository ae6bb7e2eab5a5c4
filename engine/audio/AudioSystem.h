#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioClip;
class AudioSource;

// The voices of every audio source, on the sound device (OpenAL Soft) or, when there is none
// (headless, CI), on a silent backend that keeps the same state. Either way each voice lasts
// its clip's length on the game clock (stretched by pitch, held while the time scale is 0), and
// every play is reported as a "sound" event naming the clip and the source's object.
class AudioSystem {
  public:
    // Headless runs never open a device; windowed runs try the default one.
    explicit AudioSystem(bool headless);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* instance();

    // Swaps the backend (tests: a loopback device). Every voice stops first.
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    bool hasDevice() const { return backend_->audible(); }

    // Once per frame, after LateUpdate: listener and source placement, gains, finished voices.
    // `activityPaused`: the game's activity is paused (Engine::PauseActivity); its sound holds.
    void Update(bool activityPaused = false);

    // --- AudioSource use ---
    // A new voice of `clip` on the source; returns its id (0 when nothing could play).
    uint32_t StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool oneShot,
                        float volumeScale);
    void StopVoice(uint32_t voice);
    void StopVoicesOf(const AudioSource& source);
    bool IsVoicePlaying(uint32_t voice) const;
    bool HasVoicesOf(const AudioSource& source) const;
    double VoiceTime(uint32_t voice) const;  // seconds into the clip
    // AudioClip use: the clip is going away; its buffer goes with it.
    void ForgetClip(const AudioClip& clip);
    // AudioClip use: the clips loaded from files while this system runs, by resolved path; a
    // failed load is kept as null so that it warns once. They go with the system (the engine),
    // so a relaunch reads the files again.
    std::map<std::string, std::shared_ptr<AudioClip>>& loadedClips() { return loaded_; }

    // --- what played ---
    int playCount() const { return plays_; }
    int PlayCountOf(const std::string& clipName) const;
    size_t voiceCount() const;  // voices sounding now
    // The gain given to the voice in the last update (tests and tools).
    float VoiceGain(uint32_t voice) const;

  private:
    struct Voice {
        uint32_t id = 0;
        Ref<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        bool oneShot = false;
        float volumeScale = 1;
        double position = 0;  // seconds into the clip
        int64_t startFrame = 0;
        uint32_t backendVoice = 0;
        float gain = 0;
        bool done = false;
    };
    uint32_t BufferFor(const AudioClip& clip);
    void ReleaseAll();
    VoiceParams ParamsFor(const Voice& v, const AudioSource& s) const;
    Voice* Find(uint32_t voice);
    const Voice* Find(uint32_t voice) const;

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;  // start order
    std::map<const AudioClip*, uint32_t> buffers_;
    // Let go after the destructor's body: the clips' ForgetClip finds no system by then.
    std::map<std::string, std::shared_ptr<AudioClip>> loaded_;
    uint32_t nextVoice_ = 1;
    int plays_ = 0;
    std::map<std::string, int> playsByClip_;
    Vec3 listenerPosition_{0};
    Vec3 listenerLast_{0};
    int64_t listenerLastFrame_ = -1;
    bool paused_ = false;
};

}  // namespace engine
