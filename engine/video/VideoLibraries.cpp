// The FFmpeg functions the engine calls, loaded on first use (see VideoLibraries.h). Each one
// here has the library's own name and signature and forwards to the library's function, found
// by name when first called (and again after the libraries were let go and loaded anew); the
// engine's video and audio wrappers call them as they would the linked library. To call another
// FFmpeg function, add its line below.

#include "engine/video/VideoLibraries.h"

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <type_traits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "engine/core/Log.h"

namespace engine {

namespace {

// In dependency order: each library's own dependencies are loaded before it.
enum Library { kUtil, kCodec, kFormat, kScale, kResample, kLibraries };

// The outcome of one load attempt, replaced as a whole by each new attempt. The handles are
// indexed by Library, so handles[kCodec] is the second file that was opened.
struct Loaded {
    void* handles[kLibraries] = {};
    bool ok = false;
    std::string why;  // when not ok
};

// One file name per Library value, in the same order, because LoadLocked picks the name by index.
// Being a local static, the list is built the first time it is asked for.
std::vector<std::string>& Files() {
    static std::vector<std::string> files = {HH_AVUTIL_FILE, HH_AVCODEC_FILE, HH_AVFORMAT_FILE,
                                             HH_SWSCALE_FILE, HH_SWRESAMPLE_FILE};
    return files;
}

// Guards the writing of loadedLibraries. Readers don't take it: they go by loadDone, which is set
// last.
std::mutex loadMutex;  // held while they are being loaded or let go
Loaded loadedLibraries;
std::atomic<bool> loadDone{false};    // loadedLibraries is final until they are let go
std::atomic<unsigned> generation{0};  // a new one with every load: the functions look again
std::atomic<int> holders{0};          // decoders and encoders alive

// On whichever thread asks first; says nothing (the engine's log is the main thread's), so a
// load begun in the background is reported where it is first used.
void LoadLocked() {
    // Whoever waited for loadMutex while another thread was loading finds the work done here, so
    // the files are opened once per load.
    if (loadDone.load(std::memory_order_acquire)) return;
    Loaded& l = loadedLibraries;
    l = Loaded{};
    for (int i = 0; i < kLibraries && l.why.empty(); ++i) {
        // RTLD_NOW settles the library's undefined symbols here, so an incomplete installation
        // fails at the load and not at some later call. RTLD_LOCAL keeps its names out of the
        // global scope, where the forwarding functions below have the same names; the real ones
        // are reached through the handle.
        l.handles[i] = dlopen(Files()[static_cast<size_t>(i)].c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!l.handles[i]) {
            const char* e = dlerror();
            // The text must not be empty: an empty `why` keeps the loop going and counts as
            // success below. dlerror may return null, hence the fallback with the file's name.
            l.why = e ? e : Files()[static_cast<size_t>(i)] + " could not be loaded";
        }
    }
    l.ok = l.why.empty();
    // Raised after a failed load too, so that every Slot looks again and picks up the failing
    // stubs. It comes before loadDone, so a thread that sees loadDone set also sees the new number
    // and the finished loadedLibraries.
    generation.fetch_add(1, std::memory_order_acq_rel);
    loadDone.store(true, std::memory_order_release);
}

// The thread of LoadInBackground, joined by the first use or at the exit.
struct Preload {
    // Guards `thread` only. The loading thread takes loadMutex and never this one, so Join can
    // wait for it while holding this.
    std::mutex mutex;
    std::thread thread;
    void Join() {
        std::lock_guard lock(mutex);
        // A thread that joined itself would never return, so the loading thread is let through.
        // After the join the thread is no longer joinable, which lets LoadInBackground start
        // another after an Unload.
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
    }
    // Destroying a std::thread that is still joinable ends the process, so a load that nobody used
    // is waited for at the exit.
    ~Preload() { Join(); }
};
Preload preload;

// The way in for every use: loads if needed, reports a failure, and returns the result. If a
// background load is under way, the lock waits for it; if that thread has not got the lock yet,
// the load happens here and the thread then finds nothing to do.
const Loaded& Libraries() {
    if (!loadDone.load(std::memory_order_acquire)) {
        std::lock_guard lock(loadMutex);
        LoadLocked();
    }
    // Done after loadMutex is released, since the background thread may still be waiting for that
    // lock and joining it while holding the lock would hang both.
    preload.Join();
    static std::once_flag warnOnce;
    if (!loadedLibraries.ok)
        std::call_once(warnOnce, [] {
            Log::Warning("The video libraries could not be loaded (" + loadedLibraries.why +
                         "): videos and Ogg sounds will not play");
        });
    return loadedLibraries;
}

// What a function does when the libraries are not there: fails as FFmpeg fails, with an error
// code (never 0, which would read as success), a null pointer, or nothing.
template <class F>
struct Unavailable;
// Matches a function pointer type and gives Call the same parameters and result, so its address
// can take the place of the real function. With the libraries missing, av_read_frame returns
// AVERROR(ENOSYS), a negative number, av_packet_alloc returns null and av_guess_frame_rate returns
// 0/0.
template <class R, class... A>
struct Unavailable<R (*)(A...)> {
    static R Call(A...) {
        if constexpr (std::is_void_v<R>)
            return;
        else if constexpr (std::is_integral_v<R>)
            return AVERROR(ENOSYS);
        else
            return R{};
    }
};

// Never returns null, so callers can call the result unchecked. No warning is given when the load
// itself failed, because Libraries() has already reported that.
template <class F>
F Resolve(const Loaded& l, Library library, const char* name) {
    if (!l.ok) return &Unavailable<F>::Call;
    void* symbol = dlsym(l.handles[library], name);
    // One missing function disables only itself; the rest keep working. Slot stores the stub, so
    // later calls under the same load don't look or warn again.
    if (!symbol) {
        Log::Warning(std::string("The video libraries have no '") + name +
                     "': videos and Ogg sounds that need it will not play");
        return &Unavailable<F>::Call;
    }
    return reinterpret_cast<F>(symbol);
}

// One function's address in the libraries as loaded now: looked up again after they were let
// go and loaded anew.
struct Slot {
    using Any = void (*)();
    // The pointer is kept as a plain function type and must be cast back to its real type before
    // the call. That holds because each Slot is a static of one forwarding function and so serves
    // one name and one F.
    std::atomic<Any> function{nullptr};
    // Starts at 0, while the first load makes generation 1, so the first Get looks the function
    // up.
    std::atomic<unsigned> loadedAs{0};
    template <class F>
    F Get(Library library, const char* name) {
        // Must come before generation is read: after an Unload this call loads the libraries anew
        // and raises the number, which is what makes the old address be replaced.
        const Loaded& l = Libraries();
        const unsigned now = generation.load(std::memory_order_acquire);
        if (loadedAs.load(std::memory_order_acquire) != now) {
            // The address is stored before the number, so a thread that finds loadedAs current
            // also reads the matching address. Two threads may both do the lookup; they store the
            // same address.
            function.store(reinterpret_cast<Any>(Resolve<F>(l, library, name)),
                           std::memory_order_release);
            loadedAs.store(now, std::memory_order_release);
        }
        return reinterpret_cast<F>(function.load(std::memory_order_acquire));
    }
};

}  // namespace

bool VideoLibraries::Load(std::string* why) {
    const Loaded& l = Libraries();
    if (!l.ok && why) *why = l.why;
    return l.ok;
}

void VideoLibraries::LoadInBackground() {
    // A finished load, failed or not, needs no thread; a failed one is not tried again.
    if (loadDone.load(std::memory_order_acquire)) return;
    std::lock_guard lock(preload.mutex);
    // A joinable thread means a load was already begun. Assigning over it would end the process,
    // so a second call leaves it alone.
    if (!preload.thread.joinable())
        preload.thread = std::thread([] {
            std::lock_guard load(loadMutex);
            LoadLocked();
        });
}

bool VideoLibraries::Unload() {
    // Joined before loadMutex is taken, because the background thread needs that lock to finish.
    preload.Join();
    std::lock_guard lock(loadMutex);
    // A failed load stays failed (it was reported once); a holder still needs them.
    if (!loadDone.load(std::memory_order_acquire) || !loadedLibraries.ok ||
        holders.load(std::memory_order_acquire) > 0)
        return false;
    // Cleared before anything is closed, so a use that begins now goes to loadMutex and waits
    // there, then loads again.
    loadDone.store(false, std::memory_order_release);
    // The reverse of the load order: swresample, swscale, avformat, avcodec, then avutil, so each
    // goes before the libraries it depends on.
    for (int i = kLibraries - 1; i >= 0; --i) dlclose(loadedLibraries.handles[i]);
    loadedLibraries = Loaded{};
    return true;
}

// Only counts; it neither loads the libraries nor waits for them. Unload refuses while the count
// is above 0.
VideoLibraries::Hold::Hold() {
    holders.fetch_add(1, std::memory_order_acq_rel);
}
VideoLibraries::Hold::~Hold() {
    holders.fetch_sub(1, std::memory_order_acq_rel);
}

// loadDone is tested first, so loadedLibraries isn't read while a load is still filling it in.
bool VideoLibraries::loaded() {
    return loadDone.load(std::memory_order_acquire) && loadedLibraries.ok;
}

// The list needs all five names, since LoadLocked indexes it up to kLibraries without checking its
// size.
void VideoLibraries::UseFilesForTests(std::vector<std::string> files) {
    Files() = std::move(files);
}

}  // namespace engine

// Defines one forwarding function with its own Slot. `params` and `args` carry their own
// parentheses, which keeps their commas inside one macro argument and lets `args` serve as the
// call itself: the sws_freeContext line ends up as f.Get<...>(engine::kScale,
// "sws_freeContext")(swsContext). The signature must agree with the FFmpeg header's, as two C
// functions of one name with different parameters don't compile.
#define HH_AV(library, result, name, params, args)                    \
    extern "C" result name params {                                   \
        static engine::Slot f;                                        \
        return f.Get<decltype(&::name)>(engine::library, #name) args; \
    }

// Sorted by function name, not by library. Without the libraries, the void functions leave their
// arguments as they were: av_channel_layout_default, for one, fills in nothing.
HH_AV(kUtil, int, av_channel_layout_copy, (AVChannelLayout * dst, const AVChannelLayout* src),
      (dst, src))
HH_AV(kUtil, void, av_channel_layout_default, (AVChannelLayout * ch_layout, int nb_channels),
      (ch_layout, nb_channels))
HH_AV(kUtil, void, av_channel_layout_uninit, (AVChannelLayout * channel_layout), (channel_layout))
HH_AV(kFormat, int, av_find_best_stream,
      (AVFormatContext * ic, enum AVMediaType type, int wanted_stream_nb, int related_stream,
       const AVCodec** decoder_ret, int flags),
      (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags))
HH_AV(kUtil, AVFrame*, av_frame_alloc, (void), ())
HH_AV(kUtil, void, av_frame_free, (AVFrame * *frame), (frame))
HH_AV(kUtil, int, av_frame_get_buffer, (AVFrame * frame, int align), (frame, align))
HH_AV(kUtil, int, av_frame_make_writable, (AVFrame * frame), (frame))
HH_AV(kUtil, void, av_frame_unref, (AVFrame * frame), (frame))
HH_AV(kFormat, AVRational, av_guess_frame_rate,
      (AVFormatContext * ctx, AVStream* stream, AVFrame* frame), (ctx, stream, frame))
HH_AV(kFormat, AVRational, av_guess_sample_aspect_ratio,
      (AVFormatContext * format, AVStream* stream, AVFrame* frame), (format, stream, frame))
HH_AV(kFormat, int, av_interleaved_write_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt))
HH_AV(kUtil, int, av_log_get_level, (void), ())
HH_AV(kUtil, void, av_log_set_level, (int level), (level))
HH_AV(kUtil, int, av_opt_set, (void* obj, const char* name, const char* val, int search_flags),
      (obj, name, val, search_flags))
HH_AV(kCodec, AVPacket*, av_packet_alloc, (void), ())
HH_AV(kCodec, void, av_packet_free, (AVPacket * *pkt), (pkt))
HH_AV(kCodec, void, av_packet_rescale_ts, (AVPacket * pkt, AVRational tb_src, AVRational tb_dst),
      (pkt, tb_src, tb_dst))
HH_AV(kCodec, void, av_packet_unref, (AVPacket * pkt), (pkt))
HH_AV(kFormat, int, av_read_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt))
HH_AV(kFormat, int, av_write_trailer, (AVFormatContext * s), (s))
HH_AV(kCodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
HH_AV(kCodec, const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id))
HH_AV(kCodec, const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name))
HH_AV(kCodec, void, avcodec_free_context, (AVCodecContext * *avctx), (avctx))
HH_AV(kCodec, int, avcodec_open2,
      (AVCodecContext * avctx, const AVCodec* codec, AVDictionary** options),
      (avctx, codec, options))
HH_AV(kCodec, int, avcodec_parameters_from_context,
      (AVCodecParameters * par, const AVCodecContext* codec), (par, codec))
HH_AV(kCodec, int, avcodec_parameters_to_context,
      (AVCodecContext * codec, const AVCodecParameters* par), (codec, par))
HH_AV(kCodec, int, avcodec_receive_frame, (AVCodecContext * avctx, AVFrame* frame), (avctx, frame))
HH_AV(kCodec, int, avcodec_receive_packet, (AVCodecContext * avctx, AVPacket* avpkt),
      (avctx, avpkt))
HH_AV(kCodec, int, avcodec_send_frame, (AVCodecContext * avctx, const AVFrame* frame),
      (avctx, frame))
HH_AV(kCodec, int, avcodec_send_packet, (AVCodecContext * avctx, const AVPacket* avpkt),
      (avctx, avpkt))
HH_AV(kFormat, void, avformat_close_input, (AVFormatContext * *s), (s))
HH_AV(kFormat, int, avformat_find_stream_info, (AVFormatContext * ic, AVDictionary** options),
      (ic, options))
HH_AV(kFormat, void, avformat_free_context, (AVFormatContext * s), (s))
HH_AV(kFormat, AVStream*, avformat_new_stream, (AVFormatContext * s, const AVCodec* c), (s, c))
HH_AV(kFormat, int, avformat_seek_file,
      (AVFormatContext * s, int stream_index, int64_t min_ts, int64_t ts, int64_t max_ts,
       int flags),
      (s, stream_index, min_ts, ts, max_ts, flags))
HH_AV(kFormat, int, avformat_write_header, (AVFormatContext * s, AVDictionary** options),
      (s, options))
HH_AV(kFormat, int, avio_closep, (AVIOContext * *s), (s))
HH_AV(kFormat, int, avio_open, (AVIOContext * *s, const char* url, int flags), (s, url, flags))
HH_AV(kResample, int, swr_alloc_set_opts2,
      (struct SwrContext * *ps, AVChannelLayout* out_ch_layout, enum AVSampleFormat out_sample_fmt,
       int out_sample_rate, AVChannelLayout* in_ch_layout, enum AVSampleFormat in_sample_fmt,
       int in_sample_rate, int log_offset, void* log_ctx),
      (ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout, in_sample_fmt,
       in_sample_rate, log_offset, log_ctx))
HH_AV(kResample, int, swr_convert,
      (struct SwrContext * s, uint8_t** out, int out_count, const uint8_t** in, int in_count),
      (s, out, out_count, in, in_count))
HH_AV(kResample, void, swr_free, (struct SwrContext * *s), (s))
HH_AV(kResample, int, swr_get_out_samples, (struct SwrContext * s, int in_samples), (s, in_samples))
HH_AV(kResample, int, swr_init, (struct SwrContext * s), (s))
HH_AV(kScale, void, sws_freeContext, (struct SwsContext * swsContext), (swsContext))
HH_AV(kScale, struct SwsContext*, sws_getCachedContext,
      (struct SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW,
       int dstH, enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter,
       SwsFilter* dstFilter, const double* param),
      (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
HH_AV(kScale, struct SwsContext*, sws_getContext,
      (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
       enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,
       const double* param),
      (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
HH_AV(kScale, int, sws_scale,
      (struct SwsContext * c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,
       int srcSliceH, uint8_t* const dst[], const int dstStride[]),
      (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))

// The three a wrapper calls first, and whose failure it reports, fail with words of their own
// when the libraries are not there.
extern "C" int av_strerror(int errnum, char* errbuf, size_t errbuf_size) {
    std::string why;
    // Whatever `errnum` is, the text then gives the load failure, since every error code from the
    // stubs has that one cause. snprintf cuts the text to errbuf_size.
    if (!engine::VideoLibraries::Load(&why)) {
        std::snprintf(errbuf, errbuf_size, "the video libraries could not be loaded (%s)",
                      why.c_str());
        // 0 is av_strerror's success, so a caller that checks the result uses the text just
        // written.
        return 0;
    }
    static engine::Slot f;
    return f.Get<decltype(&::av_strerror)>(engine::kUtil, "av_strerror")(errnum, errbuf,
                                                                         errbuf_size);
}

// Tested here instead of left to the stub, which would return the same code but leave *ps as it
// was. A caller that looks at the pointer finds null, and one that passes the code to av_strerror
// gets the reason for the failed load.
extern "C" int avformat_open_input(AVFormatContext** ps, const char* url, const AVInputFormat* fmt,
                                   AVDictionary** options) {
    if (!engine::VideoLibraries::Load()) {
        if (ps) *ps = nullptr;
        return AVERROR(ENOSYS);
    }
    static engine::Slot f;
    return f.Get<decltype(&::avformat_open_input)>(engine::kFormat, "avformat_open_input")(
        ps, url, fmt, options);
}

// As in avformat_open_input, the caller's pointer is cleared on failure, so that cleanup code
// testing it doesn't take an old value for a context.
extern "C" int avformat_alloc_output_context2(AVFormatContext** ctx, const AVOutputFormat* oformat,
                                              const char* format_name, const char* filename) {
    if (!engine::VideoLibraries::Load()) {
        if (ctx) *ctx = nullptr;
        return AVERROR(ENOSYS);
    }
    static engine::Slot f;
    return f.Get<decltype(&::avformat_alloc_output_context2)>(
        engine::kFormat, "avformat_alloc_output_context2")(ctx, oformat, format_name, filename);
}
