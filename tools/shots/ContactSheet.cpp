// contact_sheet: lays pictures out in a grid, each scaled to one width, for the README and for
// looking over many screenshots at once.
//   contact_sheet OUT.png COLUMNS TILE_WIDTH IN.png...
// The pictures are PNG files as the game's screenshots write them.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/PngWriter.h"

namespace {

// Four bytes a pixel, row after row without padding; the index arithmetic in main relies on this
// layout.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

bool Read(const std::string& path, Picture& p) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    return engine::PngWriter::Decode(bytes, p.rgba, p.width, p.height);
}

}  // namespace

// Loads all the pictures before it sizes the sheet, so one unreadable file ends the run with
// nothing written. Exit code 2 means wrong usage, 1 a failed read or write.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s OUT.png COLUMNS TILE_WIDTH IN.png...\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is not a number, so the lower bounds turn such arguments into one
    // column and tiles 16 wide.
    const int columns = std::max(1, std::atoi(argv[2]));
    const int tileW = std::max(16, std::atoi(argv[3]));
    std::vector<Picture> pictures;
    for (int i = 4; i < argc; ++i) {
        Picture p;
        if (!Read(argv[i], p)) {
            std::fprintf(stderr, "contact_sheet: cannot read %s (a PNG as the game writes it)\n",
                         argv[i]);
            return 1;
        }
        pictures.push_back(std::move(p));
    }
    const int gap = 4;
    // The first picture sets the tile shape for all: 1920x1080 at width 320 gives a height of 180.
    // Pictures of other proportions are stretched to fit.
    const int tileH = tileW * pictures[0].height / std::max(1, pictures[0].width);
    // Rounds up so a part-filled last row still gets space: 7 pictures in 3 columns give 9 / 3 = 3
    // rows.
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    // There is one more gap than tiles each way, for the outer border: 3 columns of 320 make 960 +
    // 16 = 976.
    const int w = columns * tileW + (columns + 1) * gap, h = rows * tileH + (rows + 1) * gap;
    std::vector<uint8_t> sheet(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 24);
    // The fill left alpha at 24 too. It is made opaque here once, since the tile loop writes only
    // the three colour bytes.
    for (size_t i = 3; i < sheet.size(); i += 4) sheet[i] = 255;
    for (size_t n = 0; n < pictures.size(); ++n) {
        const Picture& p = pictures[n];
        // Pictures run left to right, then down. With 3 columns and tiles 320 wide, picture 4
        // lands in column 1 of row 1, at x0 = 4 + 324 = 328.
        const int x0 = gap + static_cast<int>(n % static_cast<size_t>(columns)) * (tileW + gap);
        const int y0 = gap + static_cast<int>(n / static_cast<size_t>(columns)) * (tileH + gap);
        // Box-filtered: each tile pixel is the mean of the source pixels under it.
        for (int y = 0; y < tileH; ++y)
            for (int x = 0; x < tileW; ++x) {
                // The span of source columns under this tile pixel: 1920 down to 320 takes 6 at a
                // time. When a picture is enlarged the span can round to nothing, so it is held to
                // at least one column; rows work the same way.
                const int sx0 = x * p.width / tileW,
                          sx1 = std::max(sx0 + 1, (x + 1) * p.width / tileW);
                const int sy0 = y * p.height / tileH,
                          sy1 = std::max(sy0 + 1, (y + 1) * p.height / tileH);
                unsigned sum[3] = {0, 0, 0}, count = 0;
                for (int sy = sy0; sy < std::min(sy1, p.height); ++sy)
                    for (int sx = sx0; sx < std::min(sx1, p.width); ++sx) {
                        const size_t i = (static_cast<size_t>(sy) * static_cast<size_t>(p.width) +
                                          static_cast<size_t>(sx)) *
                                         4;
                        for (int c = 0; c < 3; ++c) sum[c] += p.rgba[i + static_cast<size_t>(c)];
                        ++count;
                    }
                const size_t o = (static_cast<size_t>(y0 + y) * static_cast<size_t>(w) +
                                  static_cast<size_t>(x0 + x)) *
                                 4;
                // The count is zero only for a picture without pixels, whose tile then comes out
                // black.
                for (int c = 0; c < 3; ++c)
                    sheet[o + static_cast<size_t>(c)] =
                        static_cast<uint8_t>(count ? sum[c] / count : 0);
            }
    }
    std::string error;
    if (!engine::PngWriter::Write(argv[1], sheet.data(), w, h, error)) {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
