#include "engine/video/VideoDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/video/VideoEncoder.h"
#include "engine/video/VideoPlayer.h"
#include "support/ClipMaker.h"
#include "support/EventCapture.h"

namespace {

using engine::VideoDecoder;
using engine::VideoPicture;
using testclips::ClipDef;

struct DecodeCase {
    const char* name;
    ClipDef clip;
    int threads = 1;  // threaded decoders hold more pictures back
};
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class GeneratedClipDecodes : public ::testing::TestWithParam<DecodeCase> {};

// Every picture comes out once, in order, at the clip's size, with the time its index gives;
// the stamps prove that rows were read with their real stride and nothing was reordered or lost
// (B-picture clips hold their last pictures back until the decoder is drained).
TEST_P(GeneratedClipDecodes, EveryPictureInOrderAtItsSize) {
    const ClipDef& clip = GetParam().clip;
    testclips::TempFolder dir;
    const std::string path = dir.file("clip.mp4");
    ASSERT_EQ(testclips::MakeClip(path, clip), "");

    VideoDecoder decoder;
    VideoDecoder::Options options;
    options.threads = GetParam().threads;
    ASSERT_TRUE(decoder.Open(path, options)) << decoder.error();
    EXPECT_EQ(decoder.width(), clip.width);
    EXPECT_EQ(decoder.height(), clip.height);
    EXPECT_NEAR(decoder.frameRate(), clip.fps, 1e-6);
    EXPECT_NEAR(decoder.duration(), static_cast<double>(clip.pictures) / clip.fps, 0.1);

    VideoPicture picture;
    std::vector<int> stamps;
    int bPictures = 0;
    while (decoder.NextPicture(picture)) {
        ASSERT_EQ(picture.width, clip.width);
        ASSERT_EQ(picture.height, clip.height);
        ASSERT_EQ(picture.rgba.size(), static_cast<size_t>(clip.width) * clip.height * 4);
        const int stamp = testclips::ReadStamp(picture.rgba.data(), picture.width, picture.height);
        EXPECT_NEAR(picture.time, static_cast<double>(stamp) / clip.fps, 1e-3)
            << "picture " << stamp;
        stamps.push_back(stamp);
        if (picture.bidirectional) ++bPictures;
    }
    EXPECT_EQ(decoder.error(), "");
    std::vector<int> expected(clip.pictures);
    for (int i = 0; i < clip.pictures; ++i) expected[i] = i;
    EXPECT_EQ(stamps, expected);
    if (clip.bFrames > 0) {
        EXPECT_GT(bPictures, 0) << "the clip was meant to hold B-pictures";
    } else {
        EXPECT_EQ(bPictures, 0);
    }
    // Past the end it stays at the end.
    EXPECT_FALSE(decoder.NextPicture(picture));
    EXPECT_EQ(decoder.error(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Clips, GeneratedClipDecodes,
    ::testing::Values(DecodeCase{"BPictures", ClipDef{98, 54, 24, 23, 2, 0}},
                      DecodeCase{"ThreeBPicturesShortClip", ClipDef{64, 36, 30, 7, 3, 0}},
                      DecodeCase{"BPicturesThreeThreads", ClipDef{98, 54, 24, 23, 2, 0}, 3},
                      DecodeCase{"NoBPictures", ClipDef{160, 90, 25, 20, 0, 0}},
                      DecodeCase{"WithSound", ClipDef{98, 54, 24, 24, 2, 48000}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VideoDecoder, SoundComesOutAsPcmOfTheClipsLength) {
    testclips::TempFolder dir;
    const std::string path = dir.file("tone.mp4");
    ClipDef clip;
    clip.pictures = 24;  // one second
    clip.sampleRate = 48000;
    ASSERT_EQ(testclips::MakeClip(path, clip), "");

    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(path)) << decoder.error();
    ASSERT_TRUE(decoder.hasAudio());
    EXPECT_EQ(decoder.sampleRate(), 48000);
    EXPECT_EQ(decoder.channels(), 2);
    VideoPicture picture;
    std::vector<int16_t> pcm;
    while (decoder.NextPicture(picture, false)) decoder.TakeAudio(pcm);
    decoder.TakeAudio(pcm);
    const double seconds = static_cast<double>(pcm.size()) / 2 / 48000;
    EXPECT_NEAR(seconds, 1.0, 0.05);
    // A 440 Hz tone at 0.3: loud, not silence or noise clipped to the rails.
    int16_t peak = 0;
    for (int16_t s : pcm) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    EXPECT_GT(peak, 6000);
    EXPECT_LT(peak, 14000);

    // The whole track read in one go is the same sound.
    VideoDecoder whole;
    ASSERT_TRUE(whole.Open(path));
    std::vector<int16_t> all;
    whole.ReadAllAudio(all);
    EXPECT_EQ(all, pcm);
}

TEST(VideoDecoder, WithoutSoundWhenAskedNot) {
    testclips::TempFolder dir;
    const std::string path = dir.file("tone.mp4");
    ClipDef clip;
    clip.sampleRate = 48000;
    ASSERT_EQ(testclips::MakeClip(path, clip), "");
    VideoDecoder decoder;
    VideoDecoder::Options options;
    options.audio = false;
    ASSERT_TRUE(decoder.Open(path, options));
    EXPECT_FALSE(decoder.hasAudio());
    EXPECT_EQ(decoder.sampleRate(), 0);
}

// A sound track no decoder reads (its codec named as one nobody knows) is dropped with
// one warning naming the file, and the picture still plays.
TEST(VideoDecoder, AnUndecodableSoundTrackIsOneWarningAndThePicturePlays) {
    testclips::TempFolder dir;
    const std::string path = dir.file("tone.mp4");
    ClipDef clip;
    clip.sampleRate = 48000;
    ASSERT_EQ(testclips::MakeClip(path, clip), "");
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Both what names the codec: the sample entry's tag and the descriptor's object type.
    const size_t tag = bytes.find("mp4a");
    ASSERT_NE(tag, std::string::npos);
    bytes.replace(tag, 4, "qqqq");
    const size_t type = bytes.find("\x40\x15", bytes.find("esds", tag));
    ASSERT_NE(type, std::string::npos);
    bytes[type] = '\xfe';
    const std::string broken = dir.file("broken.mp4");
    testclips::WriteBytes(broken, bytes);

    support::EventCapture events;
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(broken)) << decoder.error();
    EXPECT_FALSE(decoder.hasAudio());
    const auto warnings = events.LogMessages("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(broken), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("sound track cannot be decoded"), std::string::npos) << warnings[0];
    VideoPicture picture;
    int pictures = 0;
    while (decoder.NextPicture(picture)) ++pictures;
    EXPECT_EQ(pictures, clip.pictures);
}

TEST(VideoDecoder, UnreadableFilesFailWithAReason) {
    testclips::TempFolder dir;
    testclips::WriteBytes(dir.file("garbage.mp4"), std::string(4096, '\x5a'));
    testclips::WriteBytes(dir.file("empty.mp4"), "");
    ASSERT_EQ(testclips::MakeClip(dir.file("whole.mp4"), ClipDef{}), "");
    // The first kilobyte of a real clip: a valid start, but the index at the end is missing.
    {
        std::ifstream in(dir.file("whole.mp4"), std::ios::binary);
        std::string head(1024, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        testclips::WriteBytes(dir.file("truncated.mp4"), head);
    }
    std::filesystem::create_directory(dir.file("folder.mp4"));

    for (const char* name :
         {"missing.mp4", "garbage.mp4", "empty.mp4", "truncated.mp4", "folder.mp4"}) {
        VideoDecoder decoder;
        EXPECT_FALSE(decoder.Open(dir.file(name))) << name;
        EXPECT_NE(decoder.error(), "") << name;
        VideoPicture picture;
        EXPECT_FALSE(decoder.NextPicture(picture)) << name;
    }
}

// The brand splash videos that the build generates.
class SplashVideo : public ::testing::TestWithParam<const char*> {};

TEST_P(SplashVideo, IsAShortTitleCardWithSound) {
    const std::string path = engine::VideoPlayer::folder() + "/" + GetParam();
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " was not generated";
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(path)) << decoder.error();
    EXPECT_EQ(decoder.width(), 1280);
    EXPECT_EQ(decoder.height(), 720);
    EXPECT_GE(decoder.duration(), 2.5);
    EXPECT_LE(decoder.duration(), 3.5);
    EXPECT_TRUE(decoder.hasAudio());

    VideoPicture picture;
    int pictures = 0;
    double lastTime = -1.0;
    std::vector<double> mean;  // brightness of each picture, 0..255
    int brightest = 0;         // the brightest pixel of the clip
    std::vector<int16_t> pcm;
    while (decoder.NextPicture(picture)) {
        EXPECT_GT(picture.time, lastTime);
        lastTime = picture.time;
        ++pictures;
        double sum = 0.0;
        size_t n = 0;
        for (size_t i = 0; i < picture.rgba.size(); i += 4 * 7, ++n) {
            const int lum = (picture.rgba[i] + picture.rgba[i + 1] + picture.rgba[i + 2]) / 3;
            sum += lum;
            brightest = std::max(brightest, lum);
        }
        mean.push_back(sum / static_cast<double>(n));
    }
    decoder.TakeAudio(pcm);
    EXPECT_EQ(decoder.error(), "");
    EXPECT_NEAR(pictures, decoder.duration() * decoder.frameRate(), 1.5);
    // A title card with a bright mark and name that fades in from black and out to black.
    ASSERT_FALSE(mean.empty());
    const double peakMean = *std::max_element(mean.begin(), mean.end());
    EXPECT_GT(brightest, 200);
    EXPECT_LT(mean.front(), peakMean * 0.25);
    EXPECT_LT(mean.back(), peakMean * 0.25);
    int peak = 0;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << "the sting is silent";
}

INSTANTIATE_TEST_SUITE_P(Brands, SplashVideo,
                         ::testing::Values("vantoro.mp4", "brisko.mp4", "tazel.mp4"),
                         [](const auto& info) {
                             std::string n = info.param;
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
