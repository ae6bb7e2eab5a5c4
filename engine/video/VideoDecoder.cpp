#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/core/Log.h"
#include "engine/video/AvError.h"
#include "engine/video/VideoLibraries.h"

namespace engine {

namespace {

// Sound that nobody takes is dropped beyond this, so a silent run cannot grow without bound.
constexpr size_t kMaxHeldSeconds = 8;

}  // namespace

struct VideoDecoder::Impl {
    VideoLibraries::Hold hold;  // first made, last gone
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* audioFrame = nullptr;
    int videoStream = -1;
    int audioStream = -1;
    int64_t videoStart = 0;  // stream time base units
    double durationSeconds = 0.0;
    double fps = 0.0;
    AVRational sampleAspect{1, 1};
    int outWidth = 0;
    int outHeight = 0;
    int outRate = 0;
    int outChannels = 0;
    bool inputEnded = false;  // the file is read to its end and the decoders were told
    bool videoEnded = false;  // the video decoder is drained
    double lastTime = -1.0;
    std::vector<int16_t> pcm;
    std::string error;
    std::string path;  // for the warnings

    ~Impl() { Close(); }

    void Close() {
        sws_freeContext(scaler);
        scaler = nullptr;
        swr_free(&resampler);
        av_frame_free(&frame);
        av_frame_free(&audioFrame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
        videoStream = audioStream = -1;
    }

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }

    bool OpenVideo(int threads) {
        const AVCodec* codec = nullptr;
        videoStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (videoStream < 0 || codec == nullptr) return Fail("no decodable video stream");
        AVStream* stream = format->streams[videoStream];
        video = avcodec_alloc_context3(codec);
        if (video == nullptr) return Fail("out of memory");
        int rc = avcodec_parameters_to_context(video, stream->codecpar);
        if (rc < 0) return Fail("bad video parameters: " + AvError(rc));
        video->pkt_timebase = stream->time_base;
        // With threads, pictures are decoded ahead so the frame pays little for them; the
        // pictures so held back come out when the decoder is drained at the end.
        video->thread_count = std::max(1, threads);
        if (threads > 1) video->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        rc = avcodec_open2(video, codec, nullptr);
        if (rc < 0) return Fail("cannot open the video decoder: " + AvError(rc));
        if (video->width <= 0 || video->height <= 0) return Fail("video has no picture size");

        videoStart = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        const AVRational rate = av_guess_frame_rate(format, stream, nullptr);
        fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
        sampleAspect = av_guess_sample_aspect_ratio(format, stream, nullptr);
        SetOutputSize(video->width, video->height);

        if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
            durationSeconds = static_cast<double>(format->duration) / AV_TIME_BASE;
        } else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
            durationSeconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
        }
        return true;
    }

    // Pictures with non-square pixels are stretched to square ones here, so the renderer only
    // has to keep the picture's own aspect.
    void SetOutputSize(int w, int h) {
        outWidth = w;
        outHeight = h;
        if (sampleAspect.num > 0 && sampleAspect.den > 0 && sampleAspect.num != sampleAspect.den) {
            outWidth = std::max(1, static_cast<int>(std::lround(w * av_q2d(sampleAspect))));
        }
    }

    // The sound is optional: a track that cannot be decoded is dropped with a warning, and the
    // picture plays on.
    void OpenAudio() {
        const AVCodec* codec = nullptr;
        audioStream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoStream, &codec, 0);
        if (audioStream == AVERROR_DECODER_NOT_FOUND) return DropAudio("no decoder for it");
        if (audioStream < 0 || codec == nullptr) {
            audioStream = -1;  // no sound track: a silent clip
            return;
        }
        AVStream* stream = format->streams[audioStream];
        audio = avcodec_alloc_context3(codec);
        if (audio == nullptr || avcodec_parameters_to_context(audio, stream->codecpar) < 0 ||
            avcodec_open2(audio, codec, nullptr) < 0 || audio->sample_rate <= 0 ||
            audio->ch_layout.nb_channels <= 0) {
            return DropAudio("its decoder does not open");
        }
        outRate = audio->sample_rate;
        outChannels = audio->ch_layout.nb_channels == 1 ? 1 : 2;
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, outChannels);
        if (swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, outRate,
                                &audio->ch_layout, audio->sample_fmt, audio->sample_rate, 0,
                                nullptr) < 0 ||
            swr_init(resampler) < 0) {
            DropAudio("its samples cannot be converted");
        }
        av_channel_layout_uninit(&outLayout);
    }

    void DropAudio(const char* why) {
        swr_free(&resampler);
        avcodec_free_context(&audio);
        audioStream = -1;
        outRate = outChannels = 0;
        Log::Warning("Video \"" + path + "\": its sound track cannot be decoded (" + why +
                     "); the picture plays without sound");
    }

    // Without a duration in the headers, the last packet's end is the clip's end.
    void MeasureDuration() {
        AVStream* stream = format->streams[videoStream];
        int64_t end = AV_NOPTS_VALUE;
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == videoStream && packet->pts != AV_NOPTS_VALUE) {
                const int64_t e = packet->pts + std::max<int64_t>(packet->duration, 0);
                if (end == AV_NOPTS_VALUE || e > end) end = e;
            }
            av_packet_unref(packet);
        }
        if (end != AV_NOPTS_VALUE) {
            durationSeconds =
                std::max(0.0, static_cast<double>(end - videoStart) * av_q2d(stream->time_base));
        }
        const int rc = avformat_seek_file(format, -1, INT64_MIN, 0, 0, 0);
        if (rc < 0)
            Log::Warning("Video \"" + path +
                         "\": cannot go back to its start after measuring it (" + AvError(rc) +
                         "); it may show nothing");
    }

    void DecodeAudioPacket(const AVPacket* pkt, bool capped = true) {
        if (audio == nullptr) return;
        if (avcodec_send_packet(audio, pkt) < 0) return;  // a damaged sound packet is skipped
        while (avcodec_receive_frame(audio, audioFrame) >= 0) {
            const int room = swr_get_out_samples(resampler, audioFrame->nb_samples);
            if (room > 0) {
                const size_t old = pcm.size();
                pcm.resize(old + static_cast<size_t>(room) * outChannels);
                uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pcm.data() + old)};
                const int got = swr_convert(resampler, out, room,
                                            const_cast<const uint8_t**>(audioFrame->extended_data),
                                            audioFrame->nb_samples);
                pcm.resize(old + static_cast<size_t>(std::max(got, 0)) * outChannels);
            }
            av_frame_unref(audioFrame);
        }
        if (pkt == nullptr) {
            // The resampler holds a few samples back for its filter; the end lets them out.
            const int room = swr_get_out_samples(resampler, 0);
            if (room > 0) {
                const size_t old = pcm.size();
                pcm.resize(old + static_cast<size_t>(room) * outChannels);
                uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pcm.data() + old)};
                const int got = swr_convert(resampler, out, room, nullptr, 0);
                pcm.resize(old + static_cast<size_t>(std::max(got, 0)) * outChannels);
            }
        }
        const size_t cap = kMaxHeldSeconds * static_cast<size_t>(outRate) * outChannels;
        if (capped && pcm.size() > cap) pcm.erase(pcm.begin(), pcm.begin() + (pcm.size() - cap));
    }

    // Feeds the decoders until the video decoder may have a picture; false when the input is
    // used up.
    bool FeedOnePacket() {
        if (inputEnded) return false;
        const int rc = av_read_frame(format, packet);
        if (rc < 0) {
            // End of the file (or a read error, which ends it too): a null packet puts the
            // decoders into draining, which releases the pictures still held for reordering.
            inputEnded = true;
            avcodec_send_packet(video, nullptr);
            if (audio != nullptr) DecodeAudioPacket(nullptr);
            return true;
        }
        if (packet->stream_index == videoStream) {
            const int sent = avcodec_send_packet(video, packet);
            // A damaged packet is dropped: the decoder conceals it and the clip goes on. Only
            // a clip that yields no picture at all is a failure.
            (void)sent;
        } else if (packet->stream_index == audioStream) {
            DecodeAudioPacket(packet);
        }
        av_packet_unref(packet);
        return true;
    }

    bool Convert(VideoPicture& out) {
        const int srcW = frame->width;
        const int srcH = frame->height;
        SetOutputSize(srcW, srcH);
        scaler = sws_getCachedContext(scaler, srcW, srcH, static_cast<AVPixelFormat>(frame->format),
                                      outWidth, outHeight, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                      nullptr, nullptr);
        if (scaler == nullptr) return Fail("cannot convert the picture format");
        out.width = outWidth;
        out.height = outHeight;
        out.rgba.resize(static_cast<size_t>(outWidth) * outHeight * 4);
        uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
        const int dstStride[4] = {outWidth * 4, 0, 0, 0};
        // The source rows are padded: their stride is the frame's linesize, never the width.
        sws_scale(scaler, frame->data, frame->linesize, 0, srcH, dst, dstStride);
        return true;
    }
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {
    // The library's own chatter stays off the console; failures come back as our messages,
    // which name the file.
    av_log_set_level(AV_LOG_FATAL);
}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& path, Options options) {
    impl_ = std::make_unique<Impl>();
    Impl& d = *impl_;
    d.path = path;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return d.Fail("file not found");
    int rc = avformat_open_input(&d.format, path.c_str(), nullptr, nullptr);
    if (rc < 0) return d.Fail("not a readable video: " + AvError(rc));
    rc = avformat_find_stream_info(d.format, nullptr);
    if (rc < 0) return d.Fail("cannot read the stream headers: " + AvError(rc));
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    d.audioFrame = av_frame_alloc();
    if (d.packet == nullptr || d.frame == nullptr || d.audioFrame == nullptr) {
        return d.Fail("out of memory");
    }
    if (!d.OpenVideo(options.threads)) return false;
    if (options.audio) d.OpenAudio();
    if (d.durationSeconds <= 0.0) d.MeasureDuration();
    return true;
}

double VideoDecoder::duration() const {
    return impl_->durationSeconds;
}
int VideoDecoder::width() const {
    return impl_->outWidth;
}
int VideoDecoder::height() const {
    return impl_->outHeight;
}
double VideoDecoder::frameRate() const {
    return impl_->fps;
}
bool VideoDecoder::hasAudio() const {
    return impl_->audio != nullptr;
}
int VideoDecoder::sampleRate() const {
    return impl_->outRate;
}
int VideoDecoder::channels() const {
    return impl_->outChannels;
}
const std::string& VideoDecoder::error() const {
    return impl_->error;
}

void VideoDecoder::ReadAllAudio(std::vector<int16_t>& out) {
    Impl& d = *impl_;
    if (d.audio != nullptr && !d.inputEnded) {
        // Nothing is held back here: the whole track goes to the caller.
        while (av_read_frame(d.format, d.packet) >= 0) {
            if (d.packet->stream_index == d.audioStream) d.DecodeAudioPacket(d.packet, false);
            av_packet_unref(d.packet);
        }
        d.inputEnded = true;
        d.DecodeAudioPacket(nullptr, false);
    }
    TakeAudio(out);
}

void VideoDecoder::TakeAudio(std::vector<int16_t>& out) {
    out.insert(out.end(), impl_->pcm.begin(), impl_->pcm.end());
    impl_->pcm.clear();
}

bool VideoDecoder::NextPicture(VideoPicture& out, bool convert) {
    Impl& d = *impl_;
    d.error.clear();
    if (d.video == nullptr) return d.Fail("not open");
    if (d.videoEnded) return false;
    for (;;) {
        const int rc = avcodec_receive_frame(d.video, d.frame);
        if (rc == 0) break;
        if (rc == AVERROR_EOF) {
            d.videoEnded = true;
            return false;
        }
        if (rc != AVERROR(EAGAIN)) {
            d.videoEnded = true;
            return d.Fail("video decoding failed: " + AvError(rc));
        }
        if (!d.FeedOnePacket()) {
            // Drained already and the decoder still wants input: nothing more will come.
            d.videoEnded = true;
            return false;
        }
    }

    const AVStream* stream = d.format->streams[d.videoStream];
    double t;
    if (d.frame->best_effort_timestamp != AV_NOPTS_VALUE) {
        t = static_cast<double>(d.frame->best_effort_timestamp - d.videoStart) *
            av_q2d(stream->time_base);
    } else {
        t = d.lastTime < 0.0 ? 0.0 : d.lastTime + (d.fps > 0.0 ? 1.0 / d.fps : 0.0);
    }
    d.lastTime = t;
    out.time = std::max(0.0, t);
    out.bidirectional = d.frame->pict_type == AV_PICTURE_TYPE_B;
    bool ok = true;
    if (convert) {
        ok = d.Convert(out);
    } else {
        out.rgba.clear();
        out.width = d.outWidth;
        out.height = d.outHeight;
    }
    av_frame_unref(d.frame);
    return ok;
}

}  // namespace engine
