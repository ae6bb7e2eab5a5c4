#include "game/rating/MailLink.h"

namespace game {

namespace {
bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}
}  // namespace

std::string MailLink::Encode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') {
            // A mail body's line break is CRLF whatever the text used.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "%0D%0A";
        } else if (Unreserved(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string MailLink::Build(const std::string& toEmail, const std::string& subject,
                            const std::string& body) {
    // The address goes in as authored: it is the makers' own, and "@" must stay readable.
    return "mailto:" + toEmail + "?subject=" + Encode(subject) + "&body=" + Encode(body);
}

}  // namespace game
