/*
 * Runs all playing voices on the game clock and mirrors them to a backend that makes the sound.
 * StartVoice creates a voice record and, where the mixer has room, a backend voice. Update then
 * advances positions, ends or wraps clips, and sends fresh gain, pitch and placement. Because the
 * records do not depend on the backend, timing and play counts are kept even when nothing can be
 * heard. Stopping only marks a record as done; the end of Update removes it.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Captions.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/EventStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

AudioSystem* theAudio = nullptr;

Vec3 ListenerPosition() {
    AudioListener* l = AudioListener::current();
    return l ? l->transform().position() : Vec3(0);
}

}  // namespace

AudioSystem::AudioSystem(bool headless) {
    theAudio = this;
    AudioListener::SetVolume(1);  // every launch starts at the platform's default
    Captions::Clear();            // nothing said in an earlier launch shows in this one
    if (!headless) backend_ = OpenALBackend::OpenDevice();
    if (!backend_) {
        if (!headless) Log::Warning("audio: no sound device; the game runs silent");
        backend_ = std::make_unique<SilentBackend>();
    }
}

AudioSystem::~AudioSystem() {
    // Voices and buffers belong to the backend, so they have to be released while it still exists.
    ReleaseAll();
    backend_.reset();
    // A newer system may have taken the pointer over already, and it must then stay.
    if (theAudio == this) theAudio = nullptr;
}

AudioSystem* AudioSystem::instance() {
    return theAudio;
}

void AudioSystem::ReleaseAll() {
    // Voices are stopped before the buffers they play are destroyed. Clearing them may also drop
    // the last reference to a clip, whose destructor calls ForgetClip and erases from buffers_;
    // that must not happen during the loop over buffers_ below.
    for (Voice& v : voices_)
        if (v.backendVoice) backend_->StopVoice(v.backendVoice);
    voices_.clear();
    for (const auto& [clip, buffer] : buffers_) backend_->DestroyBuffer(buffer);
    buffers_.clear();
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    ReleaseAll();
    backend_.reset();  // the old one lets go of its device before the new one takes over
    backend_ = std::move(backend);
    backend_->Activate();
    // The new backend has not been told of any pause. Resetting the flag makes the next Update
    // send SetPaused if the game is still paused.
    paused_ = false;
}

uint32_t AudioSystem::BufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(&clip); it != buffers_.end()) return it->second;
    const uint32_t buffer = backend_->CreateBuffer(clip);
    if (!buffer)
        Log::WarningOnce("audio-buffer/" + clip.name(),
                         "audio clip \"" + clip.name() + "\" could not be loaded into the mixer");
    // A failed buffer is stored as 0 too, so creation is not tried again at each play. The key is
    // the clip's address, which is why a dying clip has to go through ForgetClip.
    buffers_[&clip] = buffer;
    return buffer;
}

void AudioSystem::ForgetClip(const AudioClip& clip) {
    auto it = buffers_.find(&clip);
    if (it == buffers_.end()) return;
    if (it->second) backend_->DestroyBuffer(it->second);
    buffers_.erase(it);
}

VoiceParams AudioSystem::ParamsFor(const Voice& v, const AudioSource& s) const {
    VoiceParams p;
    const Vec3 position = s.transform().position();
    // Relies on listenerPosition_ being current; both StartVoice and Update refresh it before
    // calling here.
    p.gain = s.GainAt(math::Distance(position, listenerPosition_)) * v.volumeScale;
    p.pitch = s.pitch;
    p.loop = !v.oneShot && s.loop;
    p.spatial = s.spatialBlend > 0;
    p.position = position;
    // Doppler: only the source's share of the relative motion is kept.
    const float dt = Time::deltaTime();
    // The first time a source is heard there is no earlier position, so its velocity is zero
    // rather than a jump from the origin.
    const Vec3 velocity =
        (dt > 0 && s.lastPositionFrame >= 0) ? (position - s.lastPosition) / dt : Vec3(0);
    const Vec3 listenerVelocity =
        (dt > 0 && listenerLastFrame_ >= 0) ? (listenerPosition_ - listenerLast_) / dt : Vec3(0);
    // On one axis, a listener at 2 m/s and a source at 10 with level 0.5 give 2 + 8 * 0.5 = 6.
    // Level 0 gives the source the listener's own velocity, so no relative motion is left to shift
    // the pitch.
    p.velocity = listenerVelocity + (velocity - listenerVelocity) * std::max(0.0f, s.dopplerLevel);
    return p;
}

uint32_t AudioSystem::StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                                 bool oneShot, float volumeScale) {
    if (!clip) return 0;  // an unset clip plays nothing
    // Counting and the event come before the backend is asked, so they record the play even if no
    // buffer or mixer voice can be had.
    ++plays_;
    ++playsByClip_[clip->name()];
    EventStream::Emit("sound", {{"clip", clip->name()}, {"source", source.gameObject().name()}});

    Voice v;
    v.id = nextVoice_++;
    v.source = &source;
    v.clip = clip;
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    v.startFrame = Time::frameCount();
    // Play can be called before this frame's Update, when the stored listener position is still
    // last frame's.
    listenerPosition_ = ListenerPosition();
    const VoiceParams params = ParamsFor(v, source);
    v.gain = params.gain;
    Captions::Heard(*clip, source, params.gain);
    // When either step yields 0, the record is still kept and runs its full time unheard, so
    // isPlaying and time work the same. Later backend calls are skipped for it.
    if (const uint32_t buffer = BufferFor(*clip))
        v.backendVoice = backend_->StartVoice(buffer, params);
    voices_.push_back(std::move(v));
    // The local voice has been moved from, so the id is read from the stored one. The push may
    // also move the vector's storage, so pointers from Find must not be held across this method.
    return voices_.back().id;
}

AudioSystem::Voice* AudioSystem::Find(uint32_t voice) {
    // Stopped voices remain in the list until Update ends, so they have to be skipped here to
    // count as gone at once.
    for (Voice& v : voices_)
        if (v.id == voice && !v.done) return &v;
    return nullptr;
}
const AudioSystem::Voice* AudioSystem::Find(uint32_t voice) const {
    return const_cast<AudioSystem*>(this)->Find(voice);
}

void AudioSystem::StopVoice(uint32_t voice) {
    if (Voice* v = Find(voice)) {
        if (v->backendVoice) backend_->StopVoice(v->backendVoice);
        v->backendVoice = 0;
        // Marking instead of erasing lets StopVoicesOf and Update stop voices while they loop over
        // voices_.
        v->done = true;
    }
}

void AudioSystem::StopVoicesOf(const AudioSource& source) {
    for (Voice& v : voices_)
        if (!v.done && v.source.get() == &source) StopVoice(v.id);
}

bool AudioSystem::IsVoicePlaying(uint32_t voice) const {
    return voice && Find(voice);
}

bool AudioSystem::HasVoicesOf(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return !v.done && v.source.get() == &source; });
}

double AudioSystem::VoiceTime(uint32_t voice) const {
    const Voice* v = Find(voice);
    return v ? v->position : 0.0;
}

float AudioSystem::VoiceGain(uint32_t voice) const {
    const Voice* v = Find(voice);
    return v ? v->gain : 0.0f;
}

size_t AudioSystem::voiceCount() const {
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done; }));
}

int AudioSystem::PlayCountOf(const std::string& clipName) const {
    // Looking up with find keeps a query from adding an entry. Counts go by name, so clips that
    // share a name share a count.
    auto it = playsByClip_.find(clipName);
    return it == playsByClip_.end() ? 0 : it->second;
}

void AudioSystem::Update(bool activityPaused) {
    const int64_t frame = Time::frameCount();
    const float dt = Time::deltaTime();

    // The game clock stands still at time scale 0 (the game hidden) and while the game's
    // activity is paused: so does its sound.
    const bool paused = activityPaused || Time::timeScale() <= 0;
    // The backend is told only when the state changes, not each frame.
    if (paused != paused_) {
        paused_ = paused;
        backend_->SetPaused(paused);
    }

    ListenerParams lp;
    lp.gain = AudioListener::volume();
    listenerPosition_ = ListenerPosition();
    if (AudioListener* l = AudioListener::current()) {
        lp.forward = l->transform().forward();
        lp.up = l->transform().up();
    }
    lp.position = listenerPosition_;
    lp.velocity =
        (dt > 0 && listenerLastFrame_ >= 0) ? (listenerPosition_ - listenerLast_) / dt : Vec3(0);
    backend_->SetListener(lp);

    for (Voice& v : voices_) {
        if (v.done) continue;
        AudioSource* s = v.source.get();
        // A source switched off or given another clip falls silent, as the mixer would have it.
        if (!s || !s->isActiveAndEnabled() || (!v.oneShot && s->clip != v.clip)) {
            StopVoice(v.id);
            continue;
        }
        // A voice started in this frame stays at 0; otherwise it would begin one frame's time into
        // the clip. The floor of 0.01 keeps positions moving forward at zero or negative pitch, so
        // a clip that does not loop still ends.
        if (v.startFrame != frame)
            v.position += static_cast<double>(dt) * std::max(0.01f, s->pitch);
        const double length = v.clip->length();
        const bool loop = !v.oneShot && s->loop;
        if (v.position >= length) {
            // An empty clip has to stop even when looping, since fmod by zero gives NaN.
            if (!loop || length <= 0) {
                StopVoice(v.id);
                continue;
            }
            // The overshoot is kept so loops stay in time: in a 2 second clip, 2.05 becomes 0.05.
            // A step longer than the clip also lands inside it, 5.5 becoming 1.5.
            v.position = std::fmod(v.position, length);
        }
        const VoiceParams params = ParamsFor(v, *s);
        v.gain = params.gain;
        if (v.backendVoice) backend_->UpdateVoice(v.backendVoice, params);
    }
    // Positions are remembered after every voice has used the last ones, for next frame's
    // velocities.
    for (Voice& v : voices_) {
        if (v.done) continue;
        AudioSource* s = v.source.get();
        // Several voices can share one source; the frame check stores its position once per frame.
        if (s && s->lastPositionFrame != frame) {
            s->lastPosition = s->transform().position();
            s->lastPositionFrame = frame;
        }
    }
    listenerLast_ = listenerPosition_;
    listenerLastFrame_ = frame;
    // Erasing waits until both loops are over, as it would invalidate their iterators.
    std::erase_if(voices_, [](const Voice& v) { return v.done; });
}

}  // namespace engine
