#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes 8-bit RGBA pictures as PNG files (screenshots). Rows top to bottom.
class PngWriter {
  public:
    static std::vector<uint8_t> Encode(const uint8_t* rgba, int width, int height);
    // False with `error` set when the file cannot be written.
    static bool Write(const std::string& path, const uint8_t* rgba, int width, int height,
                      std::string& error);
    // Reads back what Encode writes (tests): false when the bytes are not such a PNG.
    static bool Decode(const std::vector<uint8_t>& png, std::vector<uint8_t>& rgba, int& width,
                       int& height);
};

}  // namespace engine
