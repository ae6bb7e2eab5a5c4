/*
 * Turns the command line into an Args by way of one static table, whose rows each hold a name, a
 * help text and a closure that checks a value and stores it. ParseArgs, ApplyOption and
 * RelaunchArgs look rows up through Find, and Usage prints the same rows, so a new row reaches
 * parsing, help and relaunch at once. Errors are plain strings and an empty one means success. The
 * number parsers return only the end of the sentence, such as "a whole number from 0 to 998, not
 * 'x'", and the row puts the option's name in front.
 */
#include "app/Options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/platform/DataRoot.h"

namespace app {

namespace {

// A variable that is set but empty counts as unset. HOME=/home/u alone gives
// /home/u/.local/share/hollowhouse; with neither variable the folder is relative to the working
// directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/hollowhouse";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/hollowhouse";
    return "./hollowhouse-data";
}

// A row that sets a string, refusing an empty one (an empty path or name is always a slip).
Option Text(std::string name, std::string value, std::string help,
            std::function<std::string&(Args&)> field, bool relaunch = true) {
    // The name is copied here, not moved, because the closure on the next line captures it for its
    // error message.
    return {name, value, std::move(help),
            [name, field](Args& a, const std::string& v) -> std::string {
                // Reached with an empty text by `--script=` or `--script ""`, which ParseArgs
                // passes on. ApplyOption stops an empty value before it gets here.
                if (v.empty()) return name + " needs a value, not an empty text";
                field(a) = v;
                return "";
            },
            relaunch};
}

// The empty placeholder is what marks a row as a switch: the parsers test it to decide whether an
// argument follows. The closure ignores its text and cannot fail.
Option Switch(std::string name, std::string help, std::function<void(Args&)> set) {
    return {std::move(name), "", std::move(help), [set](Args& a, const std::string&) {
                set(a);
                return std::string();
            }};
}

}  // namespace

std::string ParseWhole(const std::string& text, long long min, long long max, long long& out) {
    const std::string range =
        "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    // The characters are checked by hand because strtoll alone would skip leading blanks, accept a
    // '+' and stop quietly at the 'x' of "5x". A minus passes only as the first of several
    // characters and only when min is negative, so "-" is refused, and so is "-5" with min 0.
    bool digits = !text.empty();
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] >= '0' && text[i] <= '9') &&
            !(i == 0 && text[i] == '-' && min < 0 && text.size() > 1))
            digits = false;
    if (!digits) return range + ", not '" + text + "'";
    // strtoll sets errno on failure but does not clear it on success, so an ERANGE left by an
    // earlier call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // strtoll saturates on overflow: ERANGE tells a real LLONG_MAX from a clipped one.
    if (errno == ERANGE || v < min || v > max) return range + ", not '" + text + "'";
    // Written only on success: a refused text leaves the caller's value as it was.
    out = v;
    return "";
}

std::string ParseDecimal(const std::string& text, double min, double max, double& out) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "a number from %g to %g", min, max);
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Digits and dots only, which keeps out forms strtod would take: signs, exponents,
    // hexadecimal, "inf" and "nan". "1.2.3" gets past this test but fails the next one, as strtod
    // stops at the second dot; "." fails there too, since nothing is converted.
    const bool plain = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
    if (!plain || !end || *end != '\0' || errno == ERANGE || !(v >= min && v <= max))
        return std::string(buf) + ", not '" + text + "'";
    out = v;
    return "";
}

namespace {
// "2400x1080", "L,T,R,B": whole numbers between separators.
std::string ParseList(const std::string& text, char separator, size_t count, long long min,
                      long long max, std::vector<long long>& out) {
    // After a refusal this may hold the first few numbers, so callers copy from it only when the
    // result is empty.
    out.clear();
    size_t start = 0;
    for (size_t k = 0; k < count; ++k) {
        // Each number but the last ends at the next separator; the last takes the rest of the
        // text. "2400x1080" splits at 4 into "2400" and, from 5 on, "1080". A surplus number stays
        // in the last piece ("40,5") and ParseWhole refuses it, as it does an empty piece.
        const size_t end = k + 1 < count ? text.find(separator, start) : text.size();
        if (end == std::string::npos) return "missing numbers";
        long long n = 0;
        if (std::string why = ParseWhole(text.substr(start, end - start), min, max, n);
            !why.empty())
            return why;
        out.push_back(n);
        start = end + 1;
    }
    return "";
}
}  // namespace

// To add an option: one row here. A switch sets a flag; a valued option parses and checks its
// value and returns why it is refused. Put what the engine's layers need into
// engine::LaunchOptions (args.launch), what only main() acts on into app::Args. A row with an
// empty help text is internal and stays out of --help.
const std::vector<Option>& Options() {
    // Built on the first call and constant from then on, so the row pointers that Find returns
    // stay valid.
    static const std::vector<Option> table{
        Switch("--headless", "run without a window or audio device",
               [](Args& a) { a.launch.headless = true; }),
        Switch("--fullscreen", "open the window full screen (F11 switches)",
               [](Args& a) { a.fullscreen = true; }),
        Text(
            "--script", "FILE", "run an automation script (- for standard input)",
            [](Args& a) -> std::string& { return a.script; }, false),
        Text("--events", "FILE", "write automation events to FILE instead of standard output",
             [](Args& a) -> std::string& { return a.eventsFile; }),
        Text(
            "--record", "FILE",
            "write the session to FILE as a script that replays it (--script FILE)",
            [](Args& a) -> std::string& { return a.recordFile; }, false),
        Text("--data-dir", "DIR", "where the preferences store lives",
             [](Args& a) -> std::string& { return a.launch.dataDir; }),
        Text("--data-root", "DIR", "the game's data folder (default: found next to the program)",
             [](Args& a) -> std::string& { return a.dataRoot; }),
        Text("--app-id", "ID", "application identifier (default com.vantoro.hollowhouse)",
             [](Args& a) -> std::string& { return a.launch.appId; }),
        Text("--version-name", "V", "application version (default the build's)",
             [](Args& a) -> std::string& { return a.launch.versionName; }),
        {"--seed", "N", "seed of all randomness (0 to 9223372036854775807)",
         [](Args& a, const std::string& v) {
             long long n = 0;
             std::string why = ParseWhole(v, 0, std::numeric_limits<long long>::max(), n);
             if (!why.empty()) return "--seed needs " + why;
             // The range ends at the largest long long, so the cast to unsigned keeps the value.
             a.launch.seed = static_cast<uint64_t>(n);
             // Tells main() to keep this seed, even 0, where a windowed run without a script would
             // otherwise take one from the current time.
             a.seedGiven = true;
             // The closure's return type is deduced, so this must be a std::string like the error
             // above; a bare "" would not compile.
             return std::string();
         }},
        Switch("--offline", "start with the internet unreachable",
               [](Args& a) { a.launch.offline = true; }),
        Switch("--autoplay", "the bot plays, as a steady player",
               [](Args& a) { a.launch.autoplay = true; }),
        Switch("--autoplay-habits",
               "the bot plays, with habits (nerve, pauses) drawn from the seed",
               [](Args& a) { a.launch.autoplay = a.launch.autoplayHabits = true; }),
        Switch("--validate-levels",
               "check every level file and report its problems (exit 1 if any)",
               [](Args& a) { a.validateLevels = true; }),
        Text("--levels-dir", "DIR",
             "read the houses (level01.txt, ...) from DIR instead of the built-in ones",
             [](Args& a) -> std::string& { return a.levelsDir; }),
        // The upper end is the level folder's last house, checked once the folder is known.
        {"--level", "N", "house to start from, from 0 (house 1, level01.txt)",
         [](Args& a, const std::string& v) {
             long long n = 0;
             // Counted from 0, so 998 stands for house 999.
             std::string why = ParseWhole(v, 0, 998, n);
             if (!why.empty()) return "--level needs " + why;
             a.launch.level = static_cast<int>(n);
             return std::string();
         }},
        Switch("--ads-console", "open the ads test console instead of the game",
               [](Args& a) { a.launch.adsConsole = true; }),
        {"--window", "WxH", "window size in pixels (headless: the screen laid out for)",
         [](Args& a, const std::string& v) {
             std::vector<long long> n;
             // Only whether ParseList gave a reason matters here: one message with an example
             // covers a missing number, a stray character and a size out of range.
             if (!ParseList(v, 'x', 2, 64, 16384, n).empty())
                 return "--window needs a size such as 2400x1080 (64 to 16384 each), not '" + v +
                        "'";
             a.windowWidth = static_cast<int>(n[0]);
             a.windowHeight = static_cast<int>(n[1]);
             return std::string();
         }},
        {"--dpi", "N", "screen density in dots per inch (default the display's, or 96)",
         [](Args& a, const std::string& v) {
             double d = 0;
             // The range starts above 0 because a dpi of 0 in Args means that none was given.
             std::string why = ParseDecimal(v, 20, 2000, d);
             if (!why.empty()) return "--dpi needs " + why;
             a.dpi = static_cast<float>(d);
             return std::string();
         }},
        {"--safe-inset", "L,T,R,B", "pixels a notch or rounded corners take from each edge",
         [](Args& a, const std::string& v) {
             std::vector<long long> n;
             if (!ParseList(v, ',', 4, 0, 16384, n).empty())
                 return "--safe-inset needs four pixel counts L,T,R,B such as 80,0,0,40, not '" +
                        v + "'";
             // The text has the order of the array: left, top, right, bottom. "80,0,0,40" sets
             // left to 80 and bottom to 40.
             for (size_t i = 0; i < 4; ++i) a.safeInsets[i] = static_cast<float>(n[i]);
             return std::string();
         }},
        {"--text-scale", "S", "size of texts for reading: 1, 1.25 or 1.5 (0.5 to 3)",
         [](Args& a, const std::string& v) {
             double d = 0;
             std::string why = ParseDecimal(v, 0.5, 3, d);
             if (!why.empty()) return "--text-scale needs " + why;
             a.textScale = static_cast<float>(d);
             return std::string();
         }},
        Switch("--help", "this text (also -h)", [](Args& a) { a.help = true; }),
        // Internal: a restart relaunches the program with these to carry on where it was.
        {"--script-start", "LINE", "",
         [](Args& a, const std::string& v) {
             long long n = 0;
             std::string why = ParseWhole(v, 0, std::numeric_limits<long long>::max(), n);
             if (!why.empty()) return "--script-start needs " + why;
             // main() takes any value above 0 for a relaunch: it appends to the events file and
             // does not apply the recorded clock and store again.
             a.scriptStart = static_cast<size_t>(n);
             return std::string();
         },
         false},
        {"--device-clock-offset", "TICKS", "",
         [](Args& a, const std::string& v) {
             const long long big = std::numeric_limits<long long>::max();
             // Can write straight into Args, because ParseWhole leaves its output alone when it
             // refuses the text.
             std::string why = ParseWhole(v, -big, big, a.clockOffset);
             return why.empty() ? why : "--device-clock-offset needs " + why;
         },
         false},
    };
    return table;
}

std::string Usage() {
    std::string text = "usage: hollowhouse [options]\n";
    for (const Option& o : Options()) {
        if (o.help.empty()) continue;
        std::string left = "  " + o.name + (o.value.empty() ? "" : " " + o.value);
        // The test keeps resize from cutting a longer entry. "  --seed N" has 10 characters and is
        // padded to 23, so the help texts line up.
        if (left.size() < 23) left.resize(23, ' ');
        text += left + " " + o.help + "\n";
    }
    return text;
}

namespace {
// The row of `arg` ("--seed", "--seed=5", "-h"), or null; `inlineValue` gets what follows '='.
const Option* Find(const std::string& arg, std::string& name, std::string& inlineValue,
                   bool& hasInline) {
    name = arg == "-h" ? "--help" : arg;
    hasInline = false;
    // Splits at the first '=' only, so "--script=a=b" gives the value "a=b". hasInline tells
    // "--script=" with its empty value from "--script" with none. A single-dash text is not split:
    // "-h=1" matches no row.
    if (const size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name.resize(eq);
        hasInline = true;
    }
    for (const Option& o : Options())
        if (o.name == name) return &o;
    return nullptr;
}
}  // namespace

// Steps through argv as ParseArgs does, pairing options with their values. "--script a.txt --seed
// 5 --headless" comes out as "--seed 5 --headless".
std::vector<std::string> RelaunchArgs(int argc, char** argv) {
    std::vector<std::string> out{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string name, inlineValue;
        bool hasInline = false;
        const Option* o = Find(argv[i], name, inlineValue, hasInline);
        const bool takesValue = o && !o->value.empty() && !hasInline;
        if (!o || o->relaunch) {
            out.push_back(argv[i]);
            if (takesValue && i + 1 < argc) out.push_back(argv[i + 1]);
        }
        // The value is skipped even when its option was dropped; otherwise "a.txt" would be read
        // as an option of its own.
        if (takesValue) ++i;
    }
    return out;
}

std::string ApplyOption(Args& args, const std::string& name, const std::string& value) {
    std::string found, inlineValue;
    bool hasInline = false;
    const Option* option = Find(name, found, inlineValue, hasInline);
    // The name must come bare: "--seed=5" is refused here, since the value has its own parameter.
    if (!option || hasInline) return "unknown option '" + name + "'";
    // An empty string is the only sign of a missing value here, so it decides both checks.
    if (option->value.empty() && !value.empty()) return name + " takes no value";
    if (!option->value.empty() && value.empty())
        return name + " needs a value (" + option->value + ")";
    return option->apply(args, value);
}

int ParseArgs(int argc, char** argv, Args& args) {
    // Defaults go in before the loop so that options overwrite them. Options apply in order, and
    // the last of a repeated one wins.
    args = Args{};
    args.launch.dataDir = DefaultDataDir();
    auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "hollowhouse: %s\n%s", why.c_str(), Usage().c_str());
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        // --name=value reads as --name value.
        std::string name, inlineValue;
        bool hasInline = false;
        const Option* option = Find(argv[i], name, inlineValue, hasInline);
        if (!option) return refuse("unknown option '" + std::string(argv[i]) + "'");
        std::string value;
        if (!option->value.empty()) {
            if (hasInline) {
                value = inlineValue;
            } else {
                if (i + 1 >= argc) return refuse(name + " needs a value (" + option->value + ")");
                // The next argument is taken whatever it looks like, which lets
                // `--device-clock-offset -5` through.
                value = argv[++i];
            }
        } else if (hasInline) {
            return refuse(name + " takes no value");
        }
        if (std::string why = option->apply(args, value); !why.empty()) return refuse(why);
    }
    // Handled after the loop, so a --data-root later on the line still counts and a bad option
    // gives exit code 2 even beside --help.
    if (args.help) {
        std::fputs(Usage().c_str(), stdout);
        std::string error;
        // A data folder that cannot be found does not fail --help: the reason is printed in place
        // of the path.
        const bool found = args.dataRoot.empty() ? engine::DataRoot::Locate(error)
                                                 : engine::DataRoot::Use(args.dataRoot, error);
        std::printf("\ngame data: %s\n", found ? engine::DataRoot::path().c_str() : error.c_str());
        return 0;
    }
    return -1;
}

}  // namespace app
