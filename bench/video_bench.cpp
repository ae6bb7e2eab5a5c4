// The splash video's costs: a picture decoded and converted for the screen (windowed frames pay
// this about every other frame), and a headless start (the launch pays it once).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"

namespace {

const std::string& SplashPath() {
    static const std::string path = engine::VideoPlayer::folder() + "/vantoro.mp4";
    return path;
}

void BM_SplashPictureDecodeAndConvert(benchmark::State& state) {
    const bool convert = state.range(0) != 0;
    engine::VideoDecoder decoder;
    engine::VideoDecoder::Options options;
    options.threads = 3;  // as the player decodes for a window
    if (!decoder.Open(SplashPath(), options)) {
        state.SkipWithError(("cannot open " + SplashPath() + ": " + decoder.error()).c_str());
        return;
    }
    engine::VideoPicture picture;
    for (auto _ : state) {
        if (!decoder.NextPicture(picture, convert)) {
            state.PauseTiming();
            decoder.Open(SplashPath(), options);
            state.ResumeTiming();
            decoder.NextPicture(picture, convert);
        }
        benchmark::DoNotOptimize(picture.rgba.data());
    }
    state.SetLabel(std::to_string(picture.width) + "x" + std::to_string(picture.height));
}
BENCHMARK(BM_SplashPictureDecodeAndConvert)
    ->ArgName("convert")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_HeadlessSplashStart(benchmark::State& state) {
    engine::EngineConfig config;
    config.headless = true;
    engine::Engine engine(config);
    for (auto _ : state) {
        if (engine::VideoPlayer::Play("vantoro.mp4") != engine::VideoStatus::Playing) {
            state.SkipWithError("the splash video does not play");
            return;
        }
        engine::VideoPlayer::Stop();
    }
}
BENCHMARK(BM_HeadlessSplashStart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
