/*
 * Encodes RGBA pictures and optional float sound into a media file through FFmpeg. Open sets up
 * the container and encoders and writes the header, WritePicture and WriteSound then feed the
 * encoders, and Finish flushes them and writes the trailer. Both encoders pass their output
 * through Drain, which shares one packet and hands it to the muxer. A failing step returns false
 * and leaves its reason in the error text, which stays until another failure or the next Open
 * replaces it.
 */
#include "engine/video/VideoEncoder.h"

#include <algorithm>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "engine/video/AvError.h"
#include "engine/video/VideoLibraries.h"

namespace engine {

// Owns the FFmpeg objects of one output file. The pointers start null, so the destructor can clean
// up after an Open that stopped halfway.
struct VideoEncoder::Impl {
    VideoLibraries::Hold hold;  // first made, last gone
    VideoEncoderDef def;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    // The two streams belong to the format context and go with it, so they are not freed
    // separately.
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    // Both counters supply the next timestamp: pictures in frames, sound in samples per channel.
    int64_t picturesWritten = 0;
    int64_t samplesWritten = 0;
    std::vector<float> pendingSound;  // interleaved, less than one encoder frame
    bool headerWritten = false;
    bool finished = false;
    std::string codec;
    std::string error;

    // An unfinished file still gets its trailer, but the encoders are not flushed here, so
    // pictures they hold back are left out. The trailer is written through pb and so must come
    // before the close. Closing sets pb to null, which makes a second close after Finish harmless.
    ~Impl() {
        if (headerWritten && !finished) av_write_trailer(format);
        if (format != nullptr && !(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_free_context(format);
    }

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }

    // Prefers libx264 and falls back to MPEG-4. It needs the format context, and must run before
    // the header is written because the header describes the streams made here.
    bool OpenVideo() {
        const AVCodec* c = avcodec_find_encoder_by_name("libx264");
        if (c == nullptr) c = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (c == nullptr) return Fail("no H.264 or MPEG-4 encoder");
        codec = c->name;
        video = avcodec_alloc_context3(c);
        if (video == nullptr) return Fail("out of memory");
        video->width = def.width;
        video->height = def.height;
        // One tick is one picture, so a picture's index is its timestamp: at 30 pictures a second,
        // number 45 is shown at 1.5 seconds.
        video->time_base = AVRational{1, def.framesPerSecond};
        video->framerate = AVRational{def.framesPerSecond, 1};
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->gop_size = def.keyInterval;
        video->max_b_frames = def.maxBFrames;
        if (codec == "libx264") {
            // A lower crf means better quality and a larger file, so fast gives up both quality
            // and compression for speed.
            av_opt_set(video->priv_data, "preset", def.fast ? "ultrafast" : "superfast", 0);
            av_opt_set(video->priv_data, "crf", def.fast ? "28" : "18", 0);
            // Baseline-like presets drop B-pictures; ask for them back when wanted.
            if (def.maxBFrames > 0) av_opt_set(video->priv_data, "x264-params", "b-adapt=0", 0);
        } else {
            // A quarter of a bit per pixel: 1280x720 at 30 pictures a second gives 6,912,000 bits
            // a second. The cast comes first so that the whole product is computed in 64 bits.
            video->bit_rate =
                static_cast<int64_t>(def.width) * def.height * def.framesPerSecond / 4;
        }
        // Containers with this flag keep the codec's setup data in the file header instead of the
        // stream. The encoder must know before it is opened, as it produces that data then.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) {
            video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        int rc = avcodec_open2(video, c, nullptr);
        if (rc < 0) return Fail("cannot open the " + codec + " encoder: " + AvError(rc));
        videoStream = avformat_new_stream(format, nullptr);
        if (videoStream == nullptr) return Fail("out of memory");
        videoStream->time_base = video->time_base;
        rc = avcodec_parameters_from_context(videoStream->codecpar, video);
        if (rc < 0) return Fail("bad video parameters: " + AvError(rc));

        picture = av_frame_alloc();
        if (picture == nullptr) return Fail("out of memory");
        picture->format = video->pix_fmt;
        picture->width = def.width;
        picture->height = def.height;
        rc = av_frame_get_buffer(picture, 0);
        if (rc < 0) return Fail("cannot allocate a picture: " + AvError(rc));
        // The size stays the same; only the pixel format changes.
        scaler = sws_getContext(def.width, def.height, AV_PIX_FMT_RGBA, def.width, def.height,
                                AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (scaler == nullptr) return Fail("cannot convert pictures");
        return true;
    }

    bool OpenAudio() {
        const AVCodec* c = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (c == nullptr) return Fail("no AAC encoder");
        audio = avcodec_alloc_context3(c);
        if (audio == nullptr) return Fail("out of memory");
        // Planar floats, one plane per channel, which is the layout SendSound fills.
        audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio->sample_rate = def.sampleRate;
        av_channel_layout_default(&audio->ch_layout, def.channels);
        audio->bit_rate = 128000;
        audio->time_base = AVRational{1, def.sampleRate};
        if (format->oformat->flags & AVFMT_GLOBALHEADER) {
            audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        int rc = avcodec_open2(audio, c, nullptr);
        if (rc < 0) return Fail("cannot open the AAC encoder: " + AvError(rc));
        audioStream = avformat_new_stream(format, nullptr);
        if (audioStream == nullptr) return Fail("out of memory");
        audioStream->time_base = audio->time_base;
        rc = avcodec_parameters_from_context(audioStream->codecpar, audio);
        if (rc < 0) return Fail("bad sound parameters: " + AvError(rc));
        sound = av_frame_alloc();
        if (sound == nullptr) return Fail("out of memory");
        return true;
    }

    // Moves every packet the encoder has ready into the file.
    bool Drain(AVCodecContext* ctx, AVStream* stream) {
        // EAGAIN means the encoder wants more input and EOF that it is fully flushed; both end the
        // loop as success.
        for (;;) {
            const int rc = avcodec_receive_packet(ctx, packet);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return Fail("encoding failed: " + AvError(rc));
            // Every packet says how long it lasts: the container's length (and its edit list)
            // is the last packet's end, and a zero there would cut the last picture off.
            if (packet->duration <= 0) {
                // Counted in encoder ticks, one picture or one frame of samples, so it must be set
                // before the rescaling below.
                packet->duration = ctx->codec_type == AVMEDIA_TYPE_VIDEO ? 1 : ctx->frame_size;
            }
            // The muxer may choose another time base when the header is written. With 1/30 in the
            // encoder and 1/15360 in the stream, timestamp 3 becomes 1536.
            av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This takes over the packet's data and leaves the packet blank for the next round, so
            // no unref is needed. The muxer also orders sound and picture packets by time.
            const int wrc = av_interleaved_write_frame(format, packet);
            if (wrc < 0) return Fail("cannot write the file: " + AvError(wrc));
        }
    }

    // Encodes the oldest samples, counted per channel. The caller must make sure that pendingSound
    // holds at least that many for every channel.
    bool SendSound(int samples) {
        sound->nb_samples = samples;
        sound->format = audio->sample_fmt;
        sound->sample_rate = audio->sample_rate;
        av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
        int rc = av_frame_get_buffer(sound, 0);
        if (rc < 0) return Fail("cannot allocate sound: " + AvError(rc));
        const int ch = def.channels;
        for (int c = 0; c < ch; ++c) {
            float* plane = reinterpret_cast<float*>(sound->data[c]);
            // Splits the interleaved samples into planes: in stereo, sample 1 of channel 1 comes
            // from index 1 * 2 + 1 = 3.
            for (int i = 0; i < samples; ++i)
                plane[i] = pendingSound[static_cast<size_t>(i) * ch + c];
        }
        pendingSound.erase(pendingSound.begin(),
                           pendingSound.begin() + static_cast<ptrdiff_t>(samples) * ch);
        sound->pts = samplesWritten;
        samplesWritten += samples;
        rc = avcodec_send_frame(audio, sound);
        // The encoder keeps its own reference. Clearing ours before the error check leaves the
        // frame empty for the next buffer, and is why its fields are set anew on each call.
        av_frame_unref(sound);
        if (rc < 0) return Fail("sound encoding failed: " + AvError(rc));
        return Drain(audio, audioStream);
    }
};

VideoEncoder::VideoEncoder() : impl_(std::make_unique<Impl>()) {
    // The library's own chatter stays off the console; failures come back as our messages,
    // which name the file.
    av_log_set_level(AV_LOG_FATAL);
}
VideoEncoder::~VideoEncoder() = default;

// Starts from a fresh Impl, so a file still open from an earlier call is closed by the old one's
// destructor. A sample rate of 0 or less means no sound track, and the channel count is then not
// checked.
bool VideoEncoder::Open(const std::string& path, const VideoEncoderDef& def) {
    impl_ = std::make_unique<Impl>();
    Impl& e = *impl_;
    e.def = def;
    // YUV420P stores colour at half the width and height, hence the even sizes.
    if (def.width <= 0 || def.height <= 0 || def.width % 2 != 0 || def.height % 2 != 0) {
        return e.Fail("picture size must be positive and even");
    }
    if (def.framesPerSecond <= 0) return e.Fail("frames per second must be positive");
    if (def.sampleRate > 0 && def.channels != 1 && def.channels != 2) {
        return e.Fail("sound must have one or two channels");
    }
    int rc = avformat_alloc_output_context2(&e.format, nullptr, nullptr, path.c_str());
    if (rc < 0 || e.format == nullptr) return e.Fail("unknown container for " + path);
    e.packet = av_packet_alloc();
    if (e.packet == nullptr) return e.Fail("out of memory");
    if (!e.OpenVideo()) return false;
    if (def.sampleRate > 0 && !e.OpenAudio()) return false;
    if (!(e.format->oformat->flags & AVFMT_NOFILE)) {
        rc = avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE);
        if (rc < 0) return e.Fail("cannot create " + path + ": " + AvError(rc));
    }
    rc = avformat_write_header(e.format, nullptr);
    if (rc < 0) return e.Fail("cannot write the header: " + AvError(rc));
    // From here on the write calls are accepted and the destructor owes the file a trailer.
    e.headerWritten = true;
    return true;
}

// The stride is the length of a source row in bytes, and rgba must hold def.height such rows.
// Success does not mean the picture is in the file yet, since the encoder may hold it back.
bool VideoEncoder::WritePicture(const uint8_t* rgba, int stride) {
    Impl& e = *impl_;
    if (!e.headerWritten || e.finished) return e.Fail("not open");
    // The encoder may still refer to the previous picture's buffer. This switches to a new buffer
    // in that case, so the scaling below cannot overwrite a queued picture.
    int rc = av_frame_make_writable(e.picture);
    if (rc < 0) return e.Fail("cannot write a picture: " + AvError(rc));
    const uint8_t* src[4] = {rgba, nullptr, nullptr, nullptr};
    const int srcStride[4] = {stride, 0, 0, 0};
    sws_scale(e.scaler, src, srcStride, 0, e.def.height, e.picture->data, e.picture->linesize);
    e.picture->pts = e.picturesWritten++;
    rc = avcodec_send_frame(e.video, e.picture);
    if (rc < 0) return e.Fail("video encoding failed: " + AvError(rc));
    return e.Drain(e.video, e.videoStream);
}

// Takes any number of frames, one frame being a sample for every channel, and sends only full
// encoder frames. With a frame size of 1024, 1500 stereo frames are 3000 floats: 2048 go out and
// 952 wait for the next call or Finish.
bool VideoEncoder::WriteSound(const float* samples, size_t frames) {
    Impl& e = *impl_;
    if (!e.headerWritten || e.finished || e.audio == nullptr) return e.Fail("no sound track open");
    e.pendingSound.insert(e.pendingSound.end(), samples,
                          samples + frames * static_cast<size_t>(e.def.channels));
    const size_t frameSize = static_cast<size_t>(e.audio->frame_size);
    while (e.pendingSound.size() >= frameSize * e.def.channels) {
        if (!e.SendSound(static_cast<int>(frameSize))) return false;
    }
    return true;
}

// Flushes sound, then video, and only then writes the trailer, which must follow the last packet.
// After an early failure finished stays false, so the destructor still writes a trailer.
bool VideoEncoder::Finish() {
    Impl& e = *impl_;
    if (!e.headerWritten || e.finished) return e.Fail("not open");
    if (e.audio != nullptr) {
        // The last sound frame may be shorter than the encoder's frame size.
        if (!e.pendingSound.empty() &&
            !e.SendSound(static_cast<int>(e.pendingSound.size() / e.def.channels))) {
            return false;
        }
        // A null frame marks the end of input; Drain then collects what the encoder held back.
        avcodec_send_frame(e.audio, nullptr);
        if (!e.Drain(e.audio, e.audioStream)) return false;
    }
    avcodec_send_frame(e.video, nullptr);
    if (!e.Drain(e.video, e.videoStream)) return false;
    const int rc = av_write_trailer(e.format);
    // Set even if the trailer failed, so the destructor does not write it a second time.
    e.finished = true;
    if (rc < 0) return e.Fail("cannot finish the file: " + AvError(rc));
    if (!(e.format->oformat->flags & AVFMT_NOFILE)) avio_closep(&e.format->pb);
    return true;
}

// Empty until Open has picked an encoder; afterwards it tells whether the fallback was used.
const std::string& VideoEncoder::codecName() const {
    return impl_->codec;
}
const std::string& VideoEncoder::error() const {
    return impl_->error;
}

}  // namespace engine
