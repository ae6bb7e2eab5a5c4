// Ogg Vorbis through FFmpeg, which the engine links for video anyway.
#include "engine/audio/AudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Owns every FFmpeg object of one decode, so each early return frees what was made so far. The
// free functions accept pointers that are still null.
struct Session {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    ~Session() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

}  // namespace

namespace {
// The decoder's own chatter about a bad file would go to standard error; the clip's one warning
// already names the file and the reason.
struct QuietLog {
    // Read before the constructor's body runs, so it holds the level from before the silence. The
    // level is shared by the whole process.
    int saved = av_log_get_level();
    QuietLog() { av_log_set_level(AV_LOG_QUIET); }
    ~QuietLog() { av_log_set_level(saved); }
};
std::string Reason(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

// Decodes the file's best audio stream into interleaved 16-bit samples, mono or stereo, at the
// file's own rate. False comes with the reason in `error`, and `out` may then hold part of the
// sound. A read that breaks off after some samples still returns true, with a warning.
bool AudioDecoder::DecodeVorbis(const std::string& path, DecodedAudio& out, std::string& error) {
    // Declared before the session, so it is destroyed after it and closing the file is quiet too.
    QuietLog quiet;
    Session s;
    if (avformat_open_input(&s.format, path.c_str(), nullptr, nullptr) < 0) {
        error = "cannot be opened as a media file";
        return false;
    }
    if (avformat_find_stream_info(s.format, nullptr) < 0) {
        error = "has no readable streams";
        return false;
    }
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) {
        error = "has no audio stream";
        return false;
    }
    // FFmpeg opens many formats, so the codec decides: an MP3 gets this far and is turned away
    // here.
    if (decoder->id != AV_CODEC_ID_VORBIS) {
        error = "is not Ogg Vorbis";
        return false;
    }
    s.codec = avcodec_alloc_context3(decoder);
    if (!s.codec ||
        avcodec_parameters_to_context(s.codec, s.format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(s.codec, decoder, nullptr) < 0) {
        error = "audio decoder could not start";
        return false;
    }
    const int inChannels = s.codec->ch_layout.nb_channels;
    // Mono stays mono, and anything wider is mixed down to two channels: 6 become 2. The rate is
    // the same on both sides of the converter.
    const int outChannels = inChannels >= 2 ? 2 : 1;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, outChannels);
    if (swr_alloc_set_opts2(&s.resampler, &outLayout, AV_SAMPLE_FMT_S16, s.codec->sample_rate,
                            &s.codec->ch_layout, s.codec->sample_fmt, s.codec->sample_rate, 0,
                            nullptr) < 0 ||
        swr_init(s.resampler) < 0) {
        error = "audio converter could not start";
        return false;
    }
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.packet || !s.frame) {
        error = "out of memory to decode it";
        return false;
    }
    out.samples.clear();
    // Takes every frame the decoder has ready, as one packet may yield none or several. EAGAIN (it
    // wants more input) and end of file are the normal ways out; other errors fail.
    auto drain = [&]() -> bool {
        while (true) {
            const int r = avcodec_receive_frame(s.codec, s.frame);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            // An upper bound, not the exact count. With a bound of 1100 and 1024 frames converted
            // in stereo, the vector grows by 2200 values and is then cut back to 2048 new ones.
            const int frames = swr_get_out_samples(s.resampler, s.frame->nb_samples);
            if (frames < 0) return false;
            const size_t at = out.samples.size();
            out.samples.resize(at + static_cast<size_t>(frames) * outChannels);
            // Taken after the resize, which may move the samples. Interleaved output needs just
            // this one pointer.
            uint8_t* dst = reinterpret_cast<uint8_t*>(out.samples.data() + at);
            const int got = swr_convert(s.resampler, &dst, frames,
                                        const_cast<const uint8_t**>(s.frame->extended_data),
                                        s.frame->nb_samples);
            if (got < 0) return false;
            out.samples.resize(at + static_cast<size_t>(got) * outChannels);
            av_frame_unref(s.frame);
        }
    };
    // Keeps the code that ended the loop: AVERROR_EOF is a complete read, anything else a file
    // that broke off.
    int read = 0;
    while ((read = av_read_frame(s.format, s.packet)) >= 0) {
        const bool ours = s.packet->stream_index == stream;
        // Packets of other streams are passed over. Draining after each send leaves the decoder
        // room for the next packet.
        const bool ok = !ours || (avcodec_send_packet(s.codec, s.packet) >= 0 && drain());
        // Released before the check, so the failing path lets go of it too.
        av_packet_unref(s.packet);
        if (!ok) {
            error = "audio data is corrupt";
            return false;
        }
    }
    // The decoder's last frames; a failure there loses the end only.
    const bool flushed = avcodec_send_packet(s.codec, nullptr) >= 0 && drain();
    if (out.samples.empty()) {
        error = read == AVERROR_EOF ? "holds no audio" : "cannot be read (" + Reason(read) + ")";
        return false;
    }
    out.channels = outChannels;
    out.sampleRate = s.codec->sample_rate;
    // What was read plays; that the rest is missing is said once, as a clip that fails is.
    if (read != AVERROR_EOF || !flushed) {
        char played[32];
        // The vector counts values, not frames: 480000 in stereo at 48000 Hz are 5.0 seconds.
        std::snprintf(played, sizeof played, "%.1f",
                      double(out.samples.size()) / outChannels / std::max(1, out.sampleRate));
        // When both went wrong, the read error is the one named.
        const std::string why = read != AVERROR_EOF
                                    ? "cannot be read to its end (" + Reason(read) + ")"
                                    : "its last sounds cannot be decoded";
        Log::Warning("audio clip \"" + path + "\": " + why + "; the first " + played +
                     " s of it plays");
    }
    return true;
}

}  // namespace engine
