/*
 * Turns a clip name or path into decoded samples held by shared_ptr. Load resolves the name to a
 * path, looks that path up in the running AudioSystem's map, and only then reads and decodes the
 * file. Failures are stored in the map as well as clips. Clips made by FromSamples never enter the
 * map. On destruction a clip reports to the audio system, which keeps mixer buffers by clip
 * address.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/DataRoot.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Empty until first use: then the data root's assets/ folder (or one set by a test).
std::string assetDir;

const std::string& AssetDir() {
    if (assetDir.empty()) assetDir = DataRoot::Asset("");
    return assetDir;
}

// The running audio system's loaded clips (AudioSystem::loadedClips); none without one.
std::map<std::string, std::shared_ptr<AudioClip>>* Cache() {
    AudioSystem* audio = AudioSystem::instance();
    return audio ? &audio->loadedClips() : nullptr;
}

// Content names clips; a name never walks out of the asset folder.
bool Escapes(const fs::path& p) {
    // Whole path components are compared, so "a/../b" is refused while a file named "a..b" passes.
    for (const auto& part : p)
        if (part == "..") return true;
    return false;
}

fs::path Resolve(const std::string& nameOrPath) {
    fs::path p(nameOrPath);
    if (p.is_absolute()) return p;
    // Any extension marks the name as a path relative to the asset folder, without the sounds/
    // prefix. A bare name such as "button_click" goes on to the loop, where .wav is tried before
    // .ogg.
    if (p.has_extension()) return fs::path(AssetDir()) / p;
    for (const char* ext : {".wav", ".ogg"}) {
        fs::path candidate = fs::path(AssetDir()) / "sounds" / (nameOrPath + ext);
        if (fs::exists(candidate)) return candidate;
    }
    // Neither file exists, but a concrete path is still returned: Load needs it for its warning
    // and as the key under which the failure is stored.
    return fs::path(AssetDir()) / "sounds" / (nameOrPath + ".wav");
}

bool ReadFile(const fs::path& path, std::vector<uint8_t>& out) {
    // Opening at the end makes tellg give the file size; a read that then comes up short sets the
    // stream's fail state and returns false.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(out.data()), size);
    return static_cast<bool>(in);
}

}  // namespace

// The frame count must come from data_, since the parameter has already been moved from; this
// relies on data_ being declared before frames_. Channels must not be zero. Six stereo samples
// give 3 frames.
AudioClip::AudioClip(std::string name, std::vector<int16_t> data, int channels, int sampleRate)
    : name_(std::move(name)),
      data_(std::move(data)),
      channels_(channels),
      sampleRate_(sampleRate),
      frames_(static_cast<int64_t>(data_.size()) / channels) {}

AudioClip::~AudioClip() {
    // Without this, a later clip allocated at the same address would be given this clip's buffer.
    if (AudioSystem* audio = AudioSystem::instance()) audio->ForgetClip(*this);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<int16_t> samples,
                                                  int channels, int sampleRate) {
    HH_CHECK_RETURN(channels >= 1 && channels <= 2 && sampleRate > 0, nullptr,
                    "audio clip \"" + name + "\": " + std::to_string(channels) + " channels at " +
                        std::to_string(sampleRate) + " Hz cannot be played");
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& nameOrPath) {
    if (nameOrPath.empty() || Escapes(fs::path(nameOrPath))) {
        Log::WarningOnce("clip-name/" + nameOrPath,
                         "audio clip \"" + nameOrPath + "\": not a clip name; nothing plays");
        return nullptr;
    }
    const fs::path path = Resolve(nameOrPath);
    const std::string key = path.string();
    auto* cache = Cache();
    // A hit may be null: that is a remembered failure, returned without another read or warning
    // until the cache is cleared.
    if (cache)
        if (auto it = cache->find(key); it != cache->end()) return it->second;

    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        Log::Warning("audio clip \"" + key + "\": " + why + "; nothing plays");
        if (cache) (*cache)[key] = nullptr;
        return nullptr;
    };
    std::vector<uint8_t> bytes;
    if (!fs::is_regular_file(path) || !ReadFile(path, bytes)) return fail("file not found");

    DecodedAudio decoded;
    std::string error;
    // The decoder is chosen by the file's first bytes, not by its extension.
    const bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    const bool ok = ogg ? AudioDecoder::DecodeVorbis(key, decoded, error)
                        : AudioDecoder::DecodeWav(bytes, decoded, error);
    if (!ok) return fail(error);
    auto clip = std::shared_ptr<AudioClip>(new AudioClip(
        path.stem().string(), std::move(decoded.samples), decoded.channels, decoded.sampleRate));
    if (cache) (*cache)[key] = clip;
    return clip;
}

std::string AudioClip::assetDirectory() {
    return AssetDir();
}
void AudioClip::SetAssetDirectory(std::string dir) {
    assetDir = std::move(dir);
    ClearCache();
}
void AudioClip::ClearCache() {
    // Only the cache's own references go; a clip still held by a source or voice lives on.
    if (auto* cache = Cache()) cache->clear();
}

}  // namespace engine
