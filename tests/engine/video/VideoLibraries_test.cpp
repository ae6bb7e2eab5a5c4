// The video libraries are loaded when a video is first opened, not when the process starts, and
// a build without them fails its videos as unreadable files. Each case runs in a fresh process
// (a death test of the thread-safe style starts the test binary anew), where nothing has opened
// a video yet.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoLibraries.h"
#include "engine/video/VideoPlayer.h"

namespace {

// Whether a shared library whose file name contains `name` is mapped into this process.
bool Mapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(name) != std::string::npos;
}

std::string Splash() {
    return engine::VideoPlayer::folder() + "/vantoro.mp4";
}

class VideoLibrariesTest : public ::testing::Test {
  protected:
    void SetUp() override { ::testing::FLAGS_gtest_death_test_style = "threadsafe"; }
};

TEST_F(VideoLibrariesTest, AreLoadedWhenAVideoIsFirstOpenedNotBefore) {
    EXPECT_EXIT(
        {
            if (Mapped("libavcodec") || Mapped("libavformat")) std::_Exit(2);
            if (engine::VideoLibraries::loaded()) std::_Exit(3);
            engine::VideoDecoder decoder;
            if (!decoder.Open(Splash())) std::_Exit(4);
            engine::VideoPicture picture;
            if (!decoder.NextPicture(picture)) std::_Exit(5);
            std::_Exit(Mapped("libavcodec") && engine::VideoLibraries::loaded() ? 0 : 6);
        },
        ::testing::ExitedWithCode(0), "");
}

// Let go once no decoder holds them (their memory goes: the mapping is gone), and loaded anew,
// with every function looked up again, for the next video.
TEST_F(VideoLibrariesTest, AreLetGoWhenNothingHoldsThemAndLoadedAgainAfter) {
    EXPECT_EXIT(
        {
            auto decode = [] {
                engine::VideoDecoder decoder;
                engine::VideoPicture picture;
                return decoder.Open(Splash()) && decoder.NextPicture(picture) &&
                       picture.width > 0 && decoder.duration() > 0;
            };
            if (engine::VideoLibraries::Unload()) std::_Exit(2);  // never loaded
            for (int round = 0; round < 2; ++round) {
                if (!decode()) std::_Exit(3);
                {
                    engine::VideoDecoder held;
                    if (!held.Open(Splash())) std::_Exit(4);
                    if (engine::VideoLibraries::Unload()) std::_Exit(5);  // a decoder holds them
                    engine::VideoPicture picture;
                    if (!held.NextPicture(picture)) std::_Exit(6);
                }
                if (!engine::VideoLibraries::Unload()) std::_Exit(7);
                if (engine::VideoLibraries::loaded() || Mapped("libavcodec")) std::_Exit(8);
            }
            std::_Exit(decode() ? 0 : 9);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(VideoLibrariesTest, WithoutThemAVideoFailsAsAnUnreadableFileSayingWhy) {
    EXPECT_EXIT(
        {
            engine::VideoLibraries::UseFilesForTests(
                {"libhh-absent-avutil.so", "libhh-absent-avcodec.so", "libhh-absent-avformat.so",
                 "libhh-absent-swscale.so", "libhh-absent-swresample.so"});
            // Begun on a thread of its own, the load is reported here, by the first use.
            engine::VideoLibraries::LoadInBackground();
            for (int i = 0; i < 2; ++i) {
                engine::VideoDecoder decoder;
                if (decoder.Open(Splash())) std::_Exit(2);
                if (decoder.error().find("the video libraries could not be loaded") ==
                    std::string::npos)
                    std::_Exit(3);
                engine::VideoPicture picture;
                if (decoder.NextPicture(picture)) std::_Exit(4);
            }
            std::string why;
            if (engine::VideoLibraries::Load(&why) ||
                why.find("libhh-absent-avutil.so") == std::string::npos)
                std::_Exit(5);
            std::_Exit(engine::VideoLibraries::loaded() ? 6 : 0);
        },
        ::testing::ExitedWithCode(0), "The video libraries could not be loaded");
}

}  // namespace
