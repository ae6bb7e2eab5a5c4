/*
 * Breaks text into lines of positioned runs and finds a font size at which it fits a box. Set
 * walks the text byte by byte, gathering spaces and words for a Setter, which grows an open run,
 * closes it into the open line and closes that into the result. Fit repeats Set at smaller sizes
 * until the block fits, and LineX places a finished line by its stored width.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bytes of the UTF-8 character that starts at s[i].
size_t CharLength(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // A sequence cut off at the end of the string counts only the bytes left, so the caller's
    // index cannot pass the end.
    return std::min(n, s.size() - i);
}

struct Setter {
    const TextLayout::Measure& measure;
    int px;
    float wrap;
    float tab;
    bool breakWords;
    TextLayout out;
    TextLayout::Line line;
    TextLayout::Run run;
    float runStart = 0;  // x where the current run starts

    float Width(const std::string& s) { return s.empty() ? 0 : measure(s, px); }

    void EndRun() {
        if (!run.text.empty()) {
            run.x = runStart;
            run.width = Width(run.text);
            line.width = std::max(line.width, run.x + run.width);
            line.runs.push_back(run);
        }
        run = {};
    }
    void EndLine() {
        EndRun();
        out.width = std::max(out.width, line.width);
        // The move takes the runs but leaves line.width as it was, so the line must be reset
        // before the next one starts.
        out.lines.push_back(std::move(line));
        line = {};
        runStart = 0;
    }
    float Cursor() { return runStart + Width(run.text); }

    void Tab() {
        const float x = Cursor();
        EndRun();
        // A cursor already on a stop goes to the next one: at 20 px stops are 40 apart, so x = 35
        // goes to 40 and x = 40 to 80. The small term makes an x just short of a stop by rounding
        // count as on it.
        runStart = (std::floor(x / tab + 1e-3f) + 1) * tab;
    }

    // A word (no spaces) after `space` (the spaces before it on this line).
    void Word(const std::string& space, const std::string& word) {
        if (wrap <= 0) {
            run.text += space + word;
            return;
        }
        const bool lineEmpty = line.runs.empty() && run.text.empty();
        if (runStart + Width(run.text + space + word) <= wrap || lineEmpty) {
            if (runStart + Width(run.text + space + word) <= wrap) {
                run.text += (lineEmpty ? "" : space) + word;
                return;
            }
            // Left whole, the word makes line.width exceed the wrap width, which is how Fit knows
            // to try a smaller size.
            if (!breakWords) {
                run.text = word;
                return;
            }
            // Alone on its line and still too wide: break it where it must.
            std::string part;
            for (size_t i = 0; i < word.size();) {
                const size_t n = CharLength(word, i);
                const std::string next = part + word.substr(i, n);
                // The first character of a part is taken even if it alone is too wide; otherwise i
                // would never advance.
                if (!part.empty() && runStart + Width(next) > wrap) {
                    run.text = part;
                    EndLine();
                    part.clear();
                    continue;
                }
                part = next;
                i += n;
            }
            run.text = part;
            return;
        }
        // The word opens the next line without its spaces. That line is empty, so the call
        // recurses only once.
        EndLine();
        Word("", word);
    }
};

}  // namespace

TextLayout TextLayout::Set(const std::string& text, int pixelSize, float wrapWidth,
                           const Measure& measure, const LineSkip& lineSkip, bool breakWords) {
    Setter s{measure,    pixelSize, wrapWidth, std::max(1.0f, 2.0f * static_cast<float>(pixelSize)),
             breakWords, {},        {},        {},
             0};
    std::string space, word;
    auto flushWord = [&] {
        // Spaces with no word after them are kept only when nothing wraps.
        if (!word.empty())
            s.Word(space, word);
        else if (!space.empty() && wrapWidth <= 0)
            s.run.text += space;
        space.clear();
        word.clear();
    };
    for (char c : text) {
        if (c == '\n') {
            flushWord();
            s.EndLine();
        } else if (c == '\t') {
            flushWord();
            s.Tab();
        } else if (c == ' ') {
            if (!word.empty()) {
                s.Word(space, word);
                space.clear();
                word.clear();
            }
            space += c;
        } else {
            word += c;
        }
    }
    flushWord();
    // The last line is closed even when empty, so empty text still has one line of height.
    s.EndLine();
    TextLayout& out = s.out;
    out.pixelSize = pixelSize;
    out.lineHeight = lineSkip(pixelSize);
    out.height = out.lineHeight * static_cast<float>(out.lines.size());
    return out;
}

TextLayout TextLayout::Fit(const std::string& text, int pixelSize, int minPixelSize, float width,
                           float height, const Measure& measure, const LineSkip& lineSkip) {
    minPixelSize = std::max(1, std::min(minPixelSize, pixelSize));
    auto fits = [&](const TextLayout& t) {
        return t.width <= width + 0.5f && t.height <= height + 0.5f;
    };
    TextLayout t = Set(text, pixelSize, width, measure, lineSkip, false);
    if (fits(t)) return t;
    // Step down by about 6% at a time: few sizes to try, and no visible jump between them.
    int px = pixelSize;
    while (px > minPixelSize) {
        // At least one pixel smaller each time, so the loop reaches the floor: 40, 37, 34, 31 and
        // so on.
        px = std::max(minPixelSize, std::min(px - 1, static_cast<int>(std::floor(px * 0.94f))));
        t = Set(text, px, width, measure, lineSkip, false);
        if (fits(t)) return t;
    }
    // Whole words do not fit even at the floor: break them there.
    t = Set(text, minPixelSize, width, measure, lineSkip, true);
    t.fits = fits(t);
    t.brokeWords = true;
    return t;
}

float TextLayout::LineX(size_t i, float x0, float x1, Text::Alignment align) const {
    const int col = static_cast<int>(align) % 3;
    const float w = i < lines.size() ? lines[i].width : 0;
    return col == 0 ? x0 : col == 1 ? (x0 + x1) / 2 - w / 2 : x1 - w;
}

}  // namespace engine
