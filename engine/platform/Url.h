#pragma once

#include <string>
#include <string_view>

namespace engine {

// Building links from parts that come from outside (launch options, configuration).
class Url {
  public:
    // Percent-encodes a query value: everything but the unreserved characters (letters,
    // digits, "-", ".", "_", "~") is written as %XX of its UTF-8 bytes, so "&", "#", "=",
    // "?" or a space in the value cannot change the link's shape.
    static std::string EncodeQueryValue(std::string_view value);
};

}  // namespace engine
