#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Assert.h"
#include "engine/core/EventStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DataRoot.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

namespace {

VideoPlayer* thePlayer = nullptr;

// A clip's sound is held whole in memory (about 11 MB a minute): fine for splash clips, not for
// a film.
constexpr double kMaxSoundSeconds = 120.0;

std::string DefaultFolder() {
    return DataRoot::Asset("video");
}

std::string Stem(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Names come from content; a name is a file in the video folder and never a path elsewhere.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

struct VideoPlayer::State {
    bool decode = false;
    std::string folder = DefaultFolder();

    std::string file;  // the last name asked for
    VideoStatus status = VideoStatus::Idle;
    bool reported = false;      // Played / Failed was already returned by Play
    int64_t startTicks = 0;     // game clock at the start
    int64_t durationTicks = 0;  // length on the game clock

    std::unique_ptr<VideoDecoder> decoder;
    VideoPicture shown;  // on screen now
    VideoPicture next;   // decoded, due later
    bool haveShown = false;
    bool haveNext = false;
    bool decoderEnded = false;
    uint64_t serial = 0;

    Ref<GameObject> sound;  // the object whose audio source plays the clip's sound

    std::set<std::string, std::less<>> warned;  // files already reported as unplayable

    void Release() {
        decoder.reset();
        shown = VideoPicture{};
        next = VideoPicture{};
        haveShown = haveNext = decoderEnded = false;
        if (GameObject* holder = sound.get()) Destroy(holder);  // its source stops with it
        sound.reset();
    }

    void Warn(const std::string& name, const std::string& why) {
        if (!warned.insert(name).second) return;
        Log::Warning("Video \"" + name + "\" cannot be played: " + why);
    }

    VideoStatus Fail(const std::string& name, const std::string& why) {
        Release();
        Warn(name, why);
        status = VideoStatus::Failed;
        return status;
    }

    // The end is decided by the game clock alone, so windowed and headless runs agree on the
    // frame a video ends.
    void Refresh() {
        if (status != VideoStatus::Playing) return;
        if (Time::ticks() - startTicks >= durationTicks) {
            status = VideoStatus::Played;
            Release();
        }
    }

    double Elapsed() const {
        return static_cast<double>(Time::ticks() - startTicks) / Time::kTicksPerSecond;
    }

    VideoStatus Start(const std::string& name) {
        Release();
        file = name;
        reported = false;
        if (!IsPlainFileName(name)) return Fail(name, "not a plain file name");
        const std::string path = folder + "/" + name;
        decoder = std::make_unique<VideoDecoder>();
        VideoDecoder::Options options;
        options.audio = false;  // the sound is read separately, whole (StartSound)
        options.threads = decode ? 3 : 1;
        if (!decoder->Open(path, options)) return Fail(name, decoder->error() + " (" + path + ")");
        // The first picture is decoded in every mode, so a file whose video cannot be decoded
        // fails headless too instead of passing for played.
        if (!decoder->NextPicture(shown, decode)) {
            const std::string why =
                decoder->error().empty() ? "no picture in it" : decoder->error();
            return Fail(name, why + " (" + path + ")");
        }
        const double seconds = decoder->duration();
        if (seconds <= 0.0) return Fail(name, "it has no length (" + path + ")");
        durationTicks = std::max<int64_t>(1, Time::TicksFor(seconds));
        startTicks = Time::ticks();
        status = VideoStatus::Playing;
        if (decode) {
            haveShown = true;
            serial++;
            StartSound(name, path);
        } else {
            decoder.reset();  // timing needs nothing more from the file
        }
        EventStream::Emit("video", {{"file", name}});
        return status;
    }

    // The sound track is short: it is read whole and played as one clip, on the game clock
    // like the pictures, from an audio source heard alike everywhere. The source's object is
    // kept across scene loads so a load during the video does not cut it off.
    void StartSound(const std::string& name, const std::string& path) {
        if (AudioSystem::instance() == nullptr || !World::HasCurrent()) return;
        VideoDecoder track;
        if (!track.Open(path) || !track.hasAudio()) return;
        if (track.duration() > kMaxSoundSeconds) {
            Log::Info("Video \"" + name + "\" is too long to hold its sound; it plays silent");
            return;
        }
        std::vector<int16_t> pcm;
        track.ReadAllAudio(pcm);
        if (pcm.empty()) return;
        AudioSourceDef def;
        def.clip = AudioClip::FromSamples(Stem(name), std::move(pcm), track.channels(),
                                          track.sampleRate());
        def.spatialBlend = 0;
        GameObject& holder = CreateGameObject("Video Sound");
        DontDestroyOnLoad(holder);
        holder.AddComponent<AudioSource>(def).Play();
        sound = &holder;
    }

    void Advance() {
        if (status != VideoStatus::Playing || decoder == nullptr) return;
        const double now = Elapsed();
        // Show the latest picture that is due; pictures behind the clock are passed over.
        for (;;) {
            if (!haveNext) {
                if (decoderEnded) break;
                if (!decoder->NextPicture(next, true)) {
                    if (!decoder->error().empty()) {
                        Fail(file, decoder->error());
                        return;
                    }
                    decoderEnded = true;  // the last picture stays up until the clip's end
                    break;
                }
                haveNext = true;
            }
            if (next.time > now) break;
            std::swap(shown, next);
            haveNext = false;
            haveShown = true;
            serial++;
        }
    }
};

VideoPlayer::VideoPlayer(bool decode) : state_(std::make_unique<State>()) {
    HH_ASSERT(thePlayer == nullptr, "one video player at a time");
    state_->decode = decode;
    thePlayer = this;
}

VideoPlayer::~VideoPlayer() {
    if (thePlayer == this) thePlayer = nullptr;
}

VideoPlayer* VideoPlayer::instance() {
    return thePlayer;
}

VideoStatus VideoPlayer::Play(const std::string& fileName) {
    if (thePlayer == nullptr) {
        Log::WarningOnce("video-no-player",
                         "Video \"" + fileName + "\" cannot be played: no engine is running");
        return VideoStatus::Failed;
    }
    State& s = *thePlayer->state_;
    s.Refresh();
    if (s.file == fileName) {
        if (s.status == VideoStatus::Playing) return s.status;
        if ((s.status == VideoStatus::Played || s.status == VideoStatus::Failed) && !s.reported) {
            s.reported = true;
            return s.status;
        }
    }
    const VideoStatus result = s.Start(fileName);
    if (result == VideoStatus::Failed) s.reported = true;  // this call reports it
    return result;
}

VideoStatus VideoPlayer::status() {
    if (thePlayer == nullptr) return VideoStatus::Idle;
    thePlayer->state_->Refresh();
    return thePlayer->state_->status;
}

std::string VideoPlayer::currentFile() {
    return thePlayer != nullptr ? thePlayer->state_->file : std::string();
}

void VideoPlayer::Stop() {
    if (thePlayer == nullptr) return;
    State& s = *thePlayer->state_;
    s.Release();
    s.status = VideoStatus::Idle;
    s.file.clear();
    s.reported = false;
}

bool VideoPlayer::IsShowing() {
    return status() == VideoStatus::Playing;
}

bool VideoPlayer::CurrentFrame(VideoFrameView& out) {
    out = VideoFrameView{};
    if (!IsShowing()) return false;
    const State& s = *thePlayer->state_;
    if (!s.haveShown || s.shown.rgba.empty()) return false;
    out.pixels = s.shown.rgba.data();
    out.width = s.shown.width;
    out.height = s.shown.height;
    out.serial = s.serial;
    return true;
}

GameObject* VideoPlayer::soundObject() {
    return thePlayer != nullptr ? thePlayer->state_->sound.get() : nullptr;
}

void VideoPlayer::SetFolder(const std::string& folder) {
    if (thePlayer == nullptr) return;
    thePlayer->state_->folder = folder.empty() ? DefaultFolder() : folder;
}

std::string VideoPlayer::folder() {
    return thePlayer != nullptr ? thePlayer->state_->folder : DefaultFolder();
}

void VideoPlayer::SetDecoding(bool decode) {
    state_->decode = decode;
}

void VideoPlayer::Update() {
    state_->Refresh();
    state_->Advance();
}

}  // namespace engine
