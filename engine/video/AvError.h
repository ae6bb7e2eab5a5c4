#pragma once

// FFmpeg's words for one of its error codes, for the decoder's and encoder's messages.

#include <string>

extern "C" {
#include <libavutil/error.h>
}

namespace engine {

inline std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace engine
