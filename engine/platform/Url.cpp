/*
 * Escapes a string byte by byte for use as a query value.
 */
#include "engine/platform/Url.h"

namespace engine {

std::string Url::EncodeQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The worst case is three characters per byte, so the string never has to grow again.
    out.reserve(value.size() * 3);
    for (const char ch : value) {
        // Plain char may be signed; unsigned keeps the kHex indexes within 0 to 15, so byte 0xC3
        // becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace engine
