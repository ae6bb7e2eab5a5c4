#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <filesystem>
#include <limits>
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
#include "engine/video/VideoLibraries.h"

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

    // Headless, a start is answered before the file is read: the video libraries load on a
    // thread of their own while the first frames run, and the file is judged (opened, its
    // first picture decoded, its length read) at the first look in the frame after next.
    bool judging = false;
    int64_t judgeFrame = 0;  // Time::frameCount() from which the file is judged
    std::string judgedPath;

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
        judging = false;
        decoder.reset();
        shown = VideoPicture{};
        next = VideoPicture{};
        haveShown = haveNext = decoderEnded = false;
        if (GameObject* holder = sound.get()) Destroy(holder);  // its source stops with it
        sound.reset();
    }

    // A played or stopped video leaves nothing that needs the video libraries: they go, with
    // the memory their code and codecs take (a splash plays once; the next video loads them
    // again). A failed one keeps them, for the next request of the same file.
    static void LetTheLibrariesGo() { VideoLibraries::Unload(); }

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
        if (judging && (Time::frameCount() < judgeFrame || !Judge())) return;
        if (Time::ticks() - startTicks >= durationTicks) {
            status = VideoStatus::Played;
            Release();
            LetTheLibrariesGo();
        }
    }

    double Elapsed() const {
        return static_cast<double>(Time::ticks() - startTicks) / Time::kTicksPerSecond;
    }

    // Opens `path` on `d` and decodes its first picture (into `first`, converted when
    // `convert`), so a file whose video cannot be decoded fails headless too instead of passing
    // for played. Its length on the game clock, or 0 with `why` set.
    static int64_t OpenToFirstPicture(VideoDecoder& d, const std::string& path, int threads,
                                      bool convert, VideoPicture& first, std::string& why) {
        VideoDecoder::Options options;
        options.audio = false;  // a window's sound is read separately, whole (StartSound)
        options.threads = threads;
        if (!d.Open(path, options)) {
            why = d.error() + " (" + path + ")";
            return 0;
        }
        if (!d.NextPicture(first, convert)) {
            why = (d.error().empty() ? "no picture in it" : d.error()) + " (" + path + ")";
            return 0;
        }
        const double seconds = d.duration();
        if (seconds <= 0.0) {
            why = "it has no length (" + path + ")";
            return 0;
        }
        return std::max<int64_t>(1, Time::TicksFor(seconds));
    }

    VideoStatus Start(const std::string& name) {
        Release();
        file = name;
        reported = false;
        if (!IsPlainFileName(name)) return Fail(name, "not a plain file name");
        const std::string path = folder + "/" + name;
        if (!decode) return StartJudging(name, path);
        decoder = std::make_unique<VideoDecoder>();
        std::string why;
        durationTicks = OpenToFirstPicture(*decoder, path, 3, true, shown, why);
        if (durationTicks == 0) return Fail(name, why);
        startTicks = Time::ticks();
        status = VideoStatus::Playing;
        haveShown = true;
        serial++;
        StartSound(name, path);
        EventStream::Emit("video", {{"file", name}});
        return status;
    }

    // Headless: playing from now on the game clock, until the file is judged. A file that is
    // not there is known at once, as when the file is read at the start; so is one that failed
    // before in this run (the libraries are loaded by then), which is judged again at once.
    VideoStatus StartJudging(const std::string& name, const std::string& path) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec))
            return Fail(name, "file not found (" + path + ")");
        judgedPath = path;
        if (warned.contains(name)) {
            if (!Judge()) return status;
        } else {
            VideoLibraries::LoadInBackground();
            judging = true;
            judgeFrame = Time::frameCount() + 2;
            durationTicks = std::numeric_limits<int64_t>::max();
        }
        startTicks = Time::ticks();
        status = VideoStatus::Playing;
        EventStream::Emit("video", {{"file", name}});
        return status;
    }

    // False when the file cannot be played (then Failed, with its warning). Headless, timing
    // needs nothing more from the file than its length.
    bool Judge() {
        judging = false;
        VideoDecoder probe;
        VideoPicture first;
        std::string why;
        durationTicks = OpenToFirstPicture(probe, judgedPath, 1, false, first, why);
        if (durationTicks > 0) return true;
        Fail(file, why);
        return false;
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
        if (status != VideoStatus::Playing || decoder == nullptr || judging) return;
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
    State::LetTheLibrariesGo();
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
