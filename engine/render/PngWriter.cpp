/*
 * Packs RGBA pixels into a PNG byte stream held in memory, stores it on disk, and unpacks that
 * same narrow kind of stream again. Encode puts a filter byte before each row, deflates all the
 * rows together and wraps the result in checksummed chunks; Write saves what Encode returns.
 * Decode goes the other way: it walks the chunks, gathers the compressed data, inflates it and
 * strips the filter bytes. No state is kept between calls.
 */
#include "engine/render/PngWriter.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// PNG integers are stored most significant byte first, so 1280 (0x500) becomes 0, 0, 5, 0.
// Shifting gives that order whatever the machine's own byte order is.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}
uint32_t Get32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The length field counts the data alone, while the checksum covers type and data but not the
// length. Empty data, as for IEND, still gives a 12-byte chunk.
void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<uint32_t>(crc));
}

const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

}  // namespace

// The caller's buffer must hold width * height * 4 bytes with no padding between rows. A 2 x 2
// picture has 8-byte rows and so 18 raw bytes: two rows of 1 + 8.
std::vector<uint8_t> PngWriter::Encode(const uint8_t* rgba, int width, int height) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        const uint8_t* r = rgba + row * static_cast<size_t>(y);
        raw.insert(raw.end(), r, r + row);
    }
    // The bound is the worst case, so compression cannot run out of room. compress2 then replaces
    // packedSize with the length really used, and the resize below cuts off the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);

    std::vector<uint8_t> out(kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", packed);
    Chunk(out, "IEND", {});
    return out;
}

bool PngWriter::Write(const std::string& path, const uint8_t* rgba, int width, int height,
                      std::string& error) {
    const auto bytes = Encode(rgba, width, height);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes, so it can fail even after a full fwrite. It stands first in
    // the test so that the file is closed after a short write too.
    if (std::fclose(f) != 0 || !ok) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

bool PngWriter::Decode(const std::vector<uint8_t>& png, std::vector<uint8_t>& rgba, int& width,
                       int& height) {
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) return false;
    std::vector<uint8_t> packed;
    // Zeroed so that a stream without an IHDR chunk is refused by the size test after the loop.
    width = height = 0;
    // Twelve bytes are the smallest chunk: length, type and checksum around no data.
    for (size_t p = 8; p + 12 <= png.size();) {
        const uint32_t len = Get32(&png[p]);
        if (p + 12 + len > png.size()) return false;
        const char* type = reinterpret_cast<const char*>(&png[p + 4]);
        const uint8_t* data = &png[p + 8];
        if (std::memcmp(type, "IHDR", 4) == 0) {
            width = static_cast<int>(Get32(data));
            height = static_cast<int>(Get32(data + 4));
            if (data[8] != 8 || data[9] != 6) return false;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // A PNG may split its compressed stream over several IDAT chunks, so they are joined
            // before inflating.
            packed.insert(packed.end(), data, data + len);
        }
        p += 12 + len;
    }
    if (width <= 0 || height <= 0) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> raw((row + 1) * static_cast<size_t>(height));
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) !=
            Z_OK ||
        rawSize != raw.size())
        return false;
    rgba.resize(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        if (raw[(row + 1) * static_cast<size_t>(y)] != 0) return false;  // only what Encode writes
        std::memcpy(&rgba[row * static_cast<size_t>(y)],
                    &raw[(row + 1) * static_cast<size_t>(y) + 1], row);
    }
    return true;
}

}  // namespace engine
