#pragma once

#include <string>

namespace game {

// The low-rating mail link: "mailto:" + address + "?subject=" + subject + "&body=" + body, with
// subject and body percent-encoded as a mail link needs (RFC 6068), so that "&", "?", "#",
// "%" and spaces in them arrive whole, and line breaks become %0D%0A.
class MailLink {
  public:
    static std::string Build(const std::string& toEmail, const std::string& subject,
                             const std::string& body);
    // Every byte except the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX, upper
    // case; a line break (LF, CRLF or a lone CR) as %0D%0A.
    static std::string Encode(const std::string& text);
};

}  // namespace game
