// make_videos: writes the brand splash videos into the asset folder at build time.
//   make_videos OUTPUT_DIR
// Each clip is written under a temporary name and renamed when complete, so an interrupted
// build never leaves a half file that looks up to date.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/VideoEncoder.h"
#include "tools/videos/Canvas.h"
#include "tools/videos/Sting.h"
#include "tools/videos/TitleCard.h"

namespace {

using videos::BrandLook;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFps = 30;
// A multiple of kFps, so each picture spans a whole number of sound frames: 48000 / 30 = 1600.
constexpr int kSampleRate = 48000;

// Each `file` must be different, because the clips are written at the same time and the temporary
// name is made from it. Names should keep to capitals StrokeFont has, as other characters come out
// as gaps.
std::vector<BrandLook> Brands() {
    BrandLook vantoro;
    vantoro.file = "vantoro.mp4";
    vantoro.name = "VANTORO";
    vantoro.seconds = 3.2f;
    vantoro.top = {0.10f, 0.015f, 0.025f};
    vantoro.bottom = {0.02f, 0.005f, 0.01f};
    vantoro.accent = {0.86f, 0.09f, 0.13f};
    vantoro.ink = {0.93f, 0.9f, 0.88f};
    vantoro.mark = BrandLook::Mark::Chevron;
    vantoro.sting = videos::Sting::Kind::LowSwell;

    BrandLook brisko;
    brisko.file = "brisko.mp4";
    brisko.name = "BRISKO";
    brisko.seconds = 2.8f;
    brisko.top = {0.01f, 0.07f, 0.10f};
    brisko.bottom = {0.005f, 0.02f, 0.04f};
    brisko.accent = {0.12f, 0.82f, 0.76f};
    brisko.ink = {0.9f, 0.96f, 0.97f};
    brisko.mark = BrandLook::Mark::Diamond;
    brisko.sting = videos::Sting::Kind::BrightPluck;

    BrandLook tazel;
    tazel.file = "tazel.mp4";
    tazel.name = "TAZEL";
    tazel.seconds = 3.0f;
    tazel.top = {0.09f, 0.055f, 0.02f};
    tazel.bottom = {0.025f, 0.015f, 0.01f};
    tazel.accent = {1.0f, 0.64f, 0.16f};
    tazel.ink = {0.98f, 0.94f, 0.86f};
    tazel.mark = BrandLook::Mark::Hexagon;
    tazel.sting = videos::Sting::Kind::Bell;
    return {vantoro, brisko, tazel};
}

// Returns an error message, empty on success.
std::string WriteClip(const BrandLook& look, const std::filesystem::path& dir) {
    const std::filesystem::path final = dir / look.file;
    // Sits in the same folder as the final file, so the rename does not have to cross file
    // systems. A failed run can leave this file behind, but the final name is not touched.
    const std::filesystem::path partial = dir / ("partial-" + look.file);
    engine::VideoEncoderDef def;
    def.width = kWidth;
    def.height = kHeight;
    def.framesPerSecond = kFps;
    def.maxBFrames = 2;
    def.keyInterval = kFps * 2;
    def.sampleRate = kSampleRate;
    def.channels = 2;
    engine::VideoEncoder encoder;
    // The caller takes an empty string as success, so a failure is only noticed if the encoder's
    // message has text in it.
    if (!encoder.Open(partial.string(), def)) return encoder.error();

    const videos::TitleCard card(look, kWidth, kHeight);
    videos::Canvas canvas(kWidth, kHeight);
    const std::vector<float> sound = videos::Sting::Make(look.sting, look.seconds, kSampleRate);
    // Adding 0.5 rounds to the nearest picture, so a product that lands just under a whole number
    // does not lose one: 2.8 s gives 84.
    const int pictures = static_cast<int>(look.seconds * kFps + 0.5f);
    const size_t perPicture = kSampleRate / kFps;
    std::vector<uint8_t> rgba;
    size_t soundFrame = 0;
    const size_t soundFrames = sound.size() / 2;
    for (int i = 0; i < pictures; ++i) {
        // Worked out from the index instead of adding up steps, so rounding errors do not build up
        // along the clip.
        const float t = static_cast<float>(i) / kFps;
        card.Draw(canvas, t);
        canvas.ToRgba(rgba, card.Brightness(t));
        if (!encoder.WritePicture(rgba.data(), kWidth * 4)) return encoder.error();
        // Sound alongside its picture, so the file interleaves evenly.
        const size_t n = i + 1 == pictures ? soundFrames - soundFrame
                                           : std::min(perPicture, soundFrames - soundFrame);
        if (n > 0 && !encoder.WriteSound(sound.data() + soundFrame * 2, n)) return encoder.error();
        soundFrame += n;
    }
    // Finish has to succeed before the rename, so the final name only ever appears on a completed
    // clip.
    if (!encoder.Finish()) return encoder.error();
    std::error_code ec;
    std::filesystem::rename(partial, final, ec);
    if (ec) return "cannot rename " + partial.string() + ": " + ec.message();
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_videos OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // A folder that already exists is not an error here, so the tool can be run again over earlier
    // output.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "make_videos: cannot create %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::vector<BrandLook> brands = Brands();
    // The clips are independent: one thread each keeps the build quick.
    std::vector<std::string> errors(brands.size());
    std::vector<std::thread> workers;
    for (size_t i = 0; i < brands.size(); ++i) {
        // `i` is captured by value because the loop goes on changing it. The rest is by reference
        // and outlives the threads, which are joined below. Each thread writes only its own slot
        // of a vector sized beforehand, so no lock is needed.
        workers.emplace_back([&, i] { errors[i] = WriteClip(brands[i], dir); });
    }
    for (auto& w : workers) w.join();
    int failed = 0;
    // Reported after the joins, so messages come out whole and in brand order, and one failed clip
    // does not stop the others.
    for (size_t i = 0; i < brands.size(); ++i) {
        if (!errors[i].empty()) {
            std::fprintf(stderr, "make_videos: %s: %s\n", brands[i].file.c_str(),
                         errors[i].c_str());
            ++failed;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("make_videos: %zu splash videos in %.2f s\n", brands.size() - failed, seconds);
    // 1 means a folder or clip failed, 2 a wrong command line; any failed clip fails the run even
    // if the others were written.
    return failed == 0 ? 0 : 1;
}
