/*
 * Plays voices through OpenAL Soft, with the gain, pitch and placement the caller works out. A
 * voice id is the OpenAL source itself; sources move between a busy and a free list, so an id
 * returns to use after its voice stops. Device and loopback both go through OnDevice, which
 * creates the context and makes it current. The AL calls act on whichever context is current, so
 * with several backends the right one must be activated first.
 */
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

ALCdevice* Dev(void* p) {
    return static_cast<ALCdevice*>(p);
}
ALCcontext* Ctx(void* p) {
    return static_cast<ALCcontext*>(p);
}

// The engine's axes are left-handed (+Z forward); OpenAL's are right-handed (-Z forward).
void ToAL(const Vec3& v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Writes the whole state each time, since a reused source still carries the settings of its last
// voice: one that was spatial must be put back at the listener, and the reverse.
void Apply(ALuint source, const VoiceParams& p) {
    alSourcef(source, AL_GAIN, std::max(0.0f, p.gain));
    // OpenAL rejects a negative gain and would keep the old one, so it becomes 0. Pitch is held to
    // a range: 0 becomes 0.01 and 6 becomes 4.
    alSourcef(source, AL_PITCH, std::clamp(p.pitch, 0.01f, 4.0f));
    alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    ALfloat v[3];
    if (p.spatial) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        ToAL(p.position, v);
        alSourcefv(source, AL_POSITION, v);
        ToAL(p.velocity, v);
        alSourcefv(source, AL_VELOCITY, v);
    } else {
        // At the listener: centred, no Doppler.
        const ALfloat zero[3] = {0, 0, 0};
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcefv(source, AL_POSITION, zero);
        alSourcefv(source, AL_VELOCITY, zero);
    }
}

// ALSA's error handler: says nothing.
void SayNothing(const char*, int, const char*, int, const char*, ...) {}

// Looking for a device on a machine without one, ALSA writes a dozen lines and OpenAL Soft
// more; the game says it in one warning. OpenAL Soft's log level is read once, at its first
// call (a level the user set is kept); ALSA's handler is set in the library OpenAL Soft loads
// (the same copy: same name), without linking it, so a machine without ALSA runs as before.
void QuietDeviceSearch() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    // The handle is not closed, which keeps the library loaded and the handler in place for OpenAL
    // Soft's search.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL))
        if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(SayNothing);
}

}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::OpenDevice() {
    QuietDeviceSearch();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    return OnDevice(device, nullptr);
}

// Takes over the device: on failure it is already closed, so callers just pass the null on.
std::unique_ptr<OpenALBackend> OpenALBackend::OnDevice(void* device, const int* attributes) {
    ALCcontext* context = alcCreateContext(Dev(device), attributes);
    if (!context) {
        alcCloseDevice(Dev(device));
        return nullptr;
    }
    std::unique_ptr<OpenALBackend> b(new OpenALBackend());
    // Both handles are stored before MakeCurrent, which reads the context. If that call fails, the
    // destructor of `b` frees the context and the device.
    b->device_ = device;
    b->context_ = context;
    if (!b->MakeCurrent()) return nullptr;
    return b;
}

std::unique_ptr<OpenALBackend> OpenALBackend::OpenLoopback(int sampleRate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    // An extension function is fetched by name at run time; a null device asks the library itself,
    // as no device is open yet.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return nullptr;
    ALCdevice* device = open(nullptr);
    if (!device) return nullptr;
    // A plain stereo mix: no head-related filtering, so gains can be read off the samples.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            0};
    std::unique_ptr<OpenALBackend> b = OnDevice(device, attrs);
    if (!b) return nullptr;
    b->loopback_ = true;
    b->sampleRate_ = sampleRate;
    return b;
}

// The distance model and Doppler factor belong to the context, so they can be set only once it is
// current.
bool OpenALBackend::MakeCurrent() {
    if (!alcMakeContextCurrent(Ctx(context_))) return false;
    // Roll-off is worked out by the audio system (linear between min and max distance);
    // OpenAL only pans.
    alDistanceModel(AL_NONE);
    alDopplerFactor(1.0f);
    return true;
}

OpenALBackend::~OpenALBackend() {
    if (!context_) return;
    // Another backend's context may be current, and the sources below must be deleted in their
    // own. Then the order is fixed: release the context, destroy it, close the device.
    alcMakeContextCurrent(Ctx(context_));
    for (ALuint s : busySources_) alSourceStop(s);
    for (ALuint s : busySources_) alDeleteSources(1, &s);
    for (ALuint s : freeSources_) alDeleteSources(1, &s);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
}

uint32_t OpenALBackend::CreateBuffer(const AudioClip& clip) {
    // Clears any error left by an earlier call, which the check below would otherwise take for its
    // own. 0 is returned for failure, as it is never the name of a real buffer.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    // OpenAL places only mono buffers in space; a stereo one plays unpanned even on a spatial
    // voice.
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: one second of stereo at 48000 Hz is 96000 samples, so 192000. OpenAL
    // copies the data, so the buffer does not depend on the clip's memory.
    alBufferData(buffer, format, clip.data().data(),
                 static_cast<ALsizei>(clip.data().size() * sizeof(int16_t)), clip.frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return buffer;
}

void OpenALBackend::DestroyBuffer(uint32_t buffer) {
    ALuint b = buffer;
    alDeleteBuffers(1, &b);
}

uint32_t OpenALBackend::StartVoice(uint32_t buffer, const VoiceParams& params) {
    ALuint source = 0;
    if (!freeSources_.empty()) {
        source = freeSources_.back();
        freeSources_.pop_back();
    } else {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            Log::WarningOnce("openal-voices", "audio: out of voices; a sound is skipped");
            return 0;
        }
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
    Apply(source, params);
    alSourcePlay(source);
    // Played first and then paused, so that its state is AL_PAUSED; SetPaused(false) resumes only
    // sources in that state.
    if (paused_) alSourcePause(source);
    busySources_.push_back(source);
    return source;
}

// The id is not looked up, so it must belong to a voice still running: after StopVoice the same id
// may name a newer one.
void OpenALBackend::UpdateVoice(uint32_t voice, const VoiceParams& params) {
    Apply(voice, params);
}

void OpenALBackend::StopVoice(uint32_t voice) {
    auto it = std::find(busySources_.begin(), busySources_.end(), voice);
    // An id that is not busy is ignored. Stopping twice would otherwise put the source in the free
    // list twice, and two voices would share it.
    if (it == busySources_.end()) return;
    busySources_.erase(it);
    ALuint s = voice;
    alSourceStop(s);
    // Detaches the buffer, as OpenAL refuses to delete one that a source still holds.
    alSourcei(s, AL_BUFFER, 0);
    freeSources_.push_back(s);
}

void OpenALBackend::SetListener(const ListenerParams& p) {
    ALfloat v[3];
    ToAL(p.position, v);
    alListenerfv(AL_POSITION, v);
    ToAL(p.velocity, v);
    alListenerfv(AL_VELOCITY, v);
    // OpenAL takes the forward vector and then the up vector as six floats in a row.
    ALfloat orientation[6];
    ToAL(p.forward, orientation);
    ToAL(p.up, orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, std::max(0.0f, p.gain));
}

void OpenALBackend::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (ALuint s : busySources_) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        // A voice that has reached its end is AL_STOPPED and is left alone both ways; playing it
        // on resume would start it again from the beginning.
        if (paused && state == AL_PLAYING) alSourcePause(s);
        if (!paused && state == AL_PAUSED) alSourcePlay(s);
    }
}

void OpenALBackend::Render(std::vector<float>& out, int frames) {
    // Sized and silenced first, two floats a frame (480 frames make 960), so a backend that is not
    // a loopback gives silence rather than old samples.
    out.assign(static_cast<size_t>(frames) * 2, 0.0f);
    if (!loopback_ || frames <= 0) return;
    static auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(Dev(device_), "alcRenderSamplesSOFT"));
    if (render) render(Dev(device_), out.data(), frames);
}

}  // namespace engine
