/*
 * Turns the text of a level file into a LevelPlan and answers questions about the finished grid.
 * LoadLevelPlan reads the bytes and hands them to ParseLevelPlan, which takes header lines up to
 * "plan:" and treats everything after that as rows of the map. Each header value goes through a
 * setter looked up by key in Setters(), and each map character is checked against Symbols().
 * Problems are appended to the caller's list instead of stopping at the first, so one run can
 * report many mistakes. At, Find, FindOne and Route rely on the equal row widths that parsing sets
 * up at its end.
 */
#include "content/levels/LevelPlan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

namespace content {

namespace {

// The table is built on the first call and never changes, so LookUpSymbol can hand out pointers
// into it. Spawn, pictures, waypoints and other markers are kind Floor, which makes them walkable
// without a case of their own in IsWalkable. A character with no entry here is reported by
// ParseLevelPlan.
const std::map<char, SymbolInfo>& Symbols() {
    static const std::map<char, SymbolInfo> s{
        {' ', {CellKind::Void, "nothing (outside the grounds)"}},
        {',', {CellKind::Yard, "yard (outside ground)"}},
        {'.', {CellKind::Floor, "floor"}},
        {'#', {CellKind::Wall, "wall"}},
        {'W', {CellKind::Window, "wall with a window"}},
        {'D', {CellKind::Door, "door"}},
        {'B', {CellKind::BedroomDoor, "bedroom door, locked until the room key is used"}},
        {'G', {CellKind::Gate, "main gate, locked until the lock pick is used"}},
        {'F', {CellKind::FrontDoor, "front door, opened by the mother in the opening cut-scene"}},
        {'S', {CellKind::Floor, "player spawn"}},
        {'1', {CellKind::Floor, "picture 1"}},
        {'2', {CellKind::Floor, "picture 2"}},
        {'3', {CellKind::Floor, "picture 3"}},
        {'4', {CellKind::Floor, "picture 4"}},
        {'5', {CellKind::Floor, "picture 5"}},
        {'6', {CellKind::Floor, "picture 6"}},
        {'a', {CellKind::Floor, "wall spot of picture 1"}},
        {'b', {CellKind::Floor, "wall spot of picture 2"}},
        {'c', {CellKind::Floor, "wall spot of picture 3"}},
        {'d', {CellKind::Floor, "wall spot of picture 4"}},
        {'e', {CellKind::Floor, "wall spot of picture 5"}},
        {'f', {CellKind::Floor, "wall spot of picture 6"}},
        {'K', {CellKind::Floor, "room key"}},
        {'k', {CellKind::Floor, "the trapped kid"}},
        {'L', {CellKind::Floor, "lock pick"}},
        {'X', {CellKind::Floor, "exit"}},
        {'g', {CellKind::Floor, "the ghost girl"}},
        {'P', {CellKind::Floor, "picture cut-scene trigger"}},
        {'M', {CellKind::Floor, "the mother (opening cut-scene)"}},
        {'Y', {CellKind::Floor, "where the walking kid stops (opening cut-scene)"}},
        {'C', {CellKind::Floor, "the cat"}},
        {'*', {CellKind::Floor, "ceiling light"}},
        {'m', {CellKind::Floor, "waypoint 1"}},
        {'n', {CellKind::Floor, "waypoint 2"}},
        {'o', {CellKind::Floor, "waypoint 3"}},
        {'p', {CellKind::Floor, "waypoint 4"}},
        {'q', {CellKind::Floor, "waypoint 5"}},
        {'r', {CellKind::Floor, "waypoint 6"}},
        {'s', {CellKind::Floor, "waypoint 7"}},
        {'t', {CellKind::Floor, "waypoint 8"}},
        {'u', {CellKind::Floor, "waypoint 9"}},
        {'v', {CellKind::Floor, "waypoint 10"}},
        {'T', {CellKind::Furniture, "table"}},
        {'h', {CellKind::Furniture, "chair"}},
        {'=', {CellKind::Furniture, "bed"}},
        {'H', {CellKind::Furniture, "bookshelf"}},
        {'O', {CellKind::Furniture, "wardrobe"}},
        {'~', {CellKind::Furniture, "sofa"}},
        {'+', {CellKind::Furniture, "crate"}},
    };
    return s;
}

// Strips spaces, tabs and carriage returns from both ends. The early return is needed because a
// blank string has no first character to cut from. Callers also use an empty result as their test
// for a blank line.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits on runs of whitespace, so extra spaces between values never yield empty words and callers
// can check the number of values by size alone.
std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> w;
    std::istringstream in(s);
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

// A value as it appears in a message: long ones cut short, so one bad line cannot flood the
// report.
std::string Quote(const std::string& s) {
    // The limit counts bytes: a longer value becomes 40 bytes plus three dots and two quotes, 45
    // in all.
    constexpr size_t kMax = 40;
    return "'" + (s.size() > kMax ? s.substr(0, kMax) + "..." : s) + "'";
}

// A decimal number read whole (no hex, no trailing words).
enum class Parsed { Ok, NotANumber, NotFinite, OutOfRange };
// Writes out only on Ok. std::from_chars ignores the locale, so the decimal mark is a point on
// every machine, and it accepts neither leading spaces nor a plus sign.
Parsed ParseFloat(const std::string& s, float& out) {
    float v = 0;
    const char* end = s.data() + s.size();
    const auto [at, ec] = std::from_chars(s.data(), end, v, std::chars_format::general);
    // This test comes first so that trailing text wins over other verdicts: "1e999x" is not a
    // number, while "1e999" is read to its end and falls through to OutOfRange. An empty string
    // needs its own check because there the start already equals the end.
    if (at != end || s.empty()) return Parsed::NotANumber;
    if (ec == std::errc::result_out_of_range) return Parsed::OutOfRange;
    // std::from_chars reads "inf" and "nan" successfully, so they have to be turned away here.
    if (!std::isfinite(v)) return Parsed::NotFinite;
    if (ec != std::errc()) return Parsed::NotANumber;
    out = v;
    return Parsed::Ok;
}

// A whole decimal number that fits (4294967297 is not 1).
bool ToInt(const std::string& s, long long& out) {
    // With trailing text, as in "12x", out already holds 12 although the result is false, so
    // callers must not use it after a failure.
    const char* end = s.data() + s.size();
    const auto [at, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && at == end;
}

bool ToBool(const std::string& s, bool& out) {
    // The comma operator assigns out and then returns true. Matching is exact: "True" or "1" is
    // refused and leaves out as it was.
    if (s == "true" || s == "yes") return out = true, true;
    if (s == "false" || s == "no") return out = false, true;
    return false;
}

std::string Number(double v) {
    // %g prints up to six significant digits without trailing zeros, so the bounds 2.4 and 6
    // appear just like that in messages.
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Where a number may lie, and what it counts, for messages ("metres from 2.4 to 6").
struct Range {
    double lo, hi;
    const char* unit;
    std::string Say() const {
        return std::string(unit) + " from " + Number(lo) + " to " + Number(hi);
    }
};

// Reads one number of a setting: empty, or why it is no good.
std::string ReadNumber(const std::string& v, const Range& r, float& out) {
    // Parsing goes into a local, so a refused value leaves the setting at what it held before,
    // normally its default.
    float x = 0;
    switch (ParseFloat(v, x)) {
        case Parsed::NotANumber:
            return "expected a number (" + r.Say() + "), got " + Quote(v);
        case Parsed::NotFinite:
            return Quote(v) + " is not a finite number: expected " + r.Say();
        case Parsed::OutOfRange:
            return Quote(v) + " is out of range: expected " + r.Say();
        case Parsed::Ok:
            break;
    }
    if (x < r.lo || x > r.hi) return Quote(v) + " is out of range: expected " + r.Say();
    out = x;
    return {};
}

std::string ReadWhole(const std::string& v, const Range& r, int& out) {
    long long x = 0;
    if (!ToInt(v, x)) {
        // ToInt also fails on digits too long for a long long. Reading 99999999999999999999 as a
        // float shows it is a whole number after all, so the message speaks of the range and not
        // of a malformed number.
        float f = 0;
        if (ParseFloat(v, f) == Parsed::Ok && f == std::floor(f))
            return Quote(v) + " is out of range: expected " + r.Say();
        return "expected a whole number (" + r.Say() + "), got " + Quote(v);
    }
    // The bounds are checked while the value is still a long long. Narrowing to int first could
    // turn 4294967297 into 1 and let it pass.
    if (x < static_cast<long long>(r.lo) || x > static_cast<long long>(r.hi))
        return Quote(v) + " is out of range: expected " + r.Say();
    out = static_cast<int>(x);
    return {};
}

// Three numbers, each in the range: a colour.
std::string ReadColor(const std::string& v, const Range& r, std::array<float, 3>& out) {
    // All or nothing: the three values gather in a local array and reach out only when each is
    // good, so a bad blue cannot leave a new red and green behind.
    const auto w = Words(v);
    if (w.size() != 3) return "expected three numbers: red green blue, each " + r.Say();
    std::array<float, 3> c{};
    for (size_t i = 0; i < 3; ++i)
        if (std::string why = ReadNumber(w[i], r, c[i]); !why.empty()) return why;
    out = c;
    return {};
}

// One setter per header key: returns an empty string, or why the value is malformed.
using Setter = std::function<std::string(LevelSettings&, const std::string&)>;

// Builds a setter from two parts: owner picks the struct inside the settings, and the member
// pointer picks the float in it. Both are resolved when the setter runs, so one stored setter
// serves any LevelSettings. For example, Ghost with &GhostSettings::walkSpeed writes
// s.ghost.walkSpeed.
template <class Owner>
Setter Float(Owner& (*owner)(LevelSettings&), float Owner::*f, Range r) {
    return [owner, f, r](LevelSettings& s, const std::string& v) {
        return ReadNumber(v, r, owner(s).*f);
    };
}
// Lets Float reach fields that sit directly in LevelSettings, such as wallHeight, in the same way
// as those of a nested struct.
LevelSettings& Self(LevelSettings& s) {
    return s;
}
GhostSettings& Ghost(LevelSettings& s) {
    return s.ghost;
}
LightSettings& Lights(LevelSettings& s) {
    return s.lights;
}
// ToBool writes straight into the field, but only for a word it knows, so a bad value keeps the
// old flag.
Setter GhostBool(bool GhostSettings::*f) {
    return [f](LevelSettings& s, const std::string& v) {
        return ToBool(v, s.ghost.*f) ? std::string() : "expected true or false, got " + Quote(v);
    };
}

constexpr Range kShade{0, 1, "a shade"};
constexpr Range kDelay{0, 30, "seconds"};

Setter Color(std::array<float, 3> Palette::*f) {
    return
        [f](LevelSettings& s, const std::string& v) { return ReadColor(v, kShade, s.palette.*f); };
}

// A name from a list (a pattern, a furniture set, a sound).
Setter Name(std::string LevelSettings::*f, const std::vector<std::string>& names,
            const char* what) {
    // The list is captured by reference and must outlive the setter. The lists passed in Setters()
    // are function statics, which do; a temporary vector would dangle.
    return [f, &names, what](LevelSettings& s, const std::string& v) {
        if (std::find(names.begin(), names.end(), v) != names.end()) {
            s.*f = v;
            return std::string();
        }
        std::string all;
        for (const auto& n : names) all += (all.empty() ? "" : " ") + n;
        return "no " + std::string(what) + " is called " + Quote(v) + ": expected one of " + all;
    };
}

// A key works in a level file only if it has an entry here, spelled exactly the same. Every setter
// must leave its setting unchanged when it returns a reason. The lambdas return std::string()
// instead of "" because all returns of one lambda must have the same type.
const std::map<std::string, Setter>& Setters() {
    static const std::map<std::string, Setter> m{
        {"title",
         [](LevelSettings& s, const std::string& v) {
             s.title = v;
             return std::string();
         }},
        {"PrimaryObjectives",
         [](LevelSettings& s, const std::string& v) {
             s.PrimaryObjectives = v;
             return std::string();
         }},
        {"SecondaryObjectives",
         [](LevelSettings& s, const std::string& v) {
             // Splits at each bar and trims the pieces: "Hide | Run" gives "Hide" and "Run". Empty
             // pieces are kept, so "a||b" gives three entries and an empty value gives one empty
             // entry.
             s.SecondaryObjectives.clear();
             std::string rest = v;
             for (size_t bar; (bar = rest.find('|')) != std::string::npos;
                  rest = rest.substr(bar + 1))
                 s.SecondaryObjectives.push_back(Trim(rest.substr(0, bar)));
             s.SecondaryObjectives.push_back(Trim(rest));
             return std::string();
         }},
        {"ContainsCutScene",
         [](LevelSettings& s, const std::string& v) {
             return ToBool(v, s.ContainsCutScene) ? std::string()
                                                  : "expected true or false, got " + Quote(v);
         }},
        {"CutSceneDelays",
         [](LevelSettings& s, const std::string& v) {
             // Exactly nine values are needed, one for each element of CutSceneDelays. Messages
             // number them from 0, like the array, and the array is replaced only once all nine
             // have been read.
             const auto w = Words(v);
             if (w.size() != 9)
                 return "expected nine delays in seconds, got " + std::to_string(w.size());
             std::array<float, 9> d{};
             for (size_t i = 0; i < 9; ++i)
                 if (std::string why = ReadNumber(w[i], kDelay, d[i]); !why.empty())
                     return "delay " + std::to_string(i) + ": " + why;
             s.CutSceneDelays = d;
             return std::string();
         }},
        {"ambience", Name(&LevelSettings::ambience, AmbienceNames(), "sound")},
        {"wallHeight", Float(Self, &LevelSettings::wallHeight, {2.4, 6, "metres"})},
        {"house.wallpaper", Name(&LevelSettings::wallpaper, WallpaperNames(), "wallpaper")},
        {"house.floor", Name(&LevelSettings::floor, FloorNames(), "floor")},
        {"house.furniture", Name(&LevelSettings::furniture, FurnitureSetNames(), "furniture set")},
        {"palette.wall", Color(&Palette::wall)},
        {"palette.floor", Color(&Palette::floor)},
        {"palette.wood", Color(&Palette::wood)},
        {"palette.fabric", Color(&Palette::fabric)},
        {"palette.ceiling", Color(&Palette::ceiling)},
        {"ghost.huntPlayer", GhostBool(&GhostSettings::huntPlayer)},
        {"ghost.standWatch", GhostBool(&GhostSettings::standWatch)},
        {"ghost.patrolOnce", GhostBool(&GhostSettings::patrolOnce)},
        {"ghost.walkOnPatrol", GhostBool(&GhostSettings::walkOnPatrol)},
        {"ghost.walkSpeed", Float(Ghost, &GhostSettings::walkSpeed, {0.1, 5, "m/s"})},
        {"ghost.runSpeed", Float(Ghost, &GhostSettings::runSpeed, {0.1, 10, "m/s"})},
        {"ghost.attackRange", Float(Ghost, &GhostSettings::attackRange, {0, 100, "metres"})},
        {"ghost.listenRange", Float(Ghost, &GhostSettings::listenRange, {0, 100, "metres"})},
        {"ghost.shootRange", Float(Ghost, &GhostSettings::shootRange, {0.5, 10, "metres"})},
        {"ghost.shootAngle", Float(Ghost, &GhostSettings::shootAngle, {1, 180, "degrees"})},
        {"ghost.delayShootTime", Float(Ghost, &GhostSettings::delayShootTime, {0, 5, "seconds"})},
        {"ghost.shotDuration", Float(Ghost, &GhostSettings::shotDuration, {0, 5, "seconds"})},
        {"ghost.eyeHeight", Float(Ghost, &GhostSettings::eyeHeight, {0.2, 3, "metres"})},
        {"ghost.pickNextDestDist",
         Float(Ghost, &GhostSettings::pickNextDestDist, {0.2, 10, "metres"})},
        {"ghost.randomSpawnChance",
         Float(Ghost, &GhostSettings::randomSpawnChance, {0, 1, "a chance"})},
        {"ghost.tauntChance", Float(Ghost, &GhostSettings::tauntChance, {0, 1, "a chance"})},
        {"ghost.tauntDelay", Float(Ghost, &GhostSettings::tauntDelay, {0, 60, "seconds"})},
        {"ghost.firstWaypoint",
         [](LevelSettings& s, const std::string& v) {
             return ReadWhole(v, {1, 10, "a waypoint number"}, s.ghost.firstWaypoint);
         }},
        {"lights.color", [](LevelSettings& s,
                            const std::string& v) { return ReadColor(v, kShade, s.lights.color); }},
        {"lights.intensity", Float(Lights, &LightSettings::intensity, {0, 8, "a strength"})},
        {"lights.range", Float(Lights, &LightSettings::range, {0.5, 30, "metres"})},
        {"lights.flicker",
         [](LevelSettings& s, const std::string& v) {
             // wave base amplitude frequency
             const auto w = Words(v);
             static const std::vector<std::string> waves{"sin", "tri", "sqr",
                                                         "saw", "inv", "noise"};
             if (w.size() != 4 || std::find(waves.begin(), waves.end(), w[0]) == waves.end())
                 return std::string(
                     "expected: WAVE BASE AMPLITUDE FREQUENCY, WAVE one of sin tri sqr saw inv "
                     "noise");
             // The four words are applied to a copy, so a bad FREQUENCY does not leave a new wave
             // with half its numbers. "sin 0.8 0.2 0.5" sets base 0.8, amplitude 0.2 and frequency
             // 0.5.
             LightSettings l = s.lights;
             l.flickerWave = w[0];
             // Each tuple pairs a word with the field of the copy it fills and its own range,
             // whose unit text names the word in the message.
             for (auto [text, field, range] :
                  {std::tuple{w[1], &l.flickerBase, Range{0, 2, "BASE, a strength"}},
                   std::tuple{w[2], &l.flickerAmplitude, Range{0, 2, "AMPLITUDE, a strength"}},
                   std::tuple{w[3], &l.flickerFrequency, Range{0, 20, "FREQUENCY, Hz"}}})
                 if (std::string why = ReadNumber(text, range, *field); !why.empty()) return why;
             s.lights = l;
             return std::string();
         }},
        {"lights.flickerEvery",
         [](LevelSettings& s, const std::string& v) {
             return ReadWhole(v, {0, 100, "a whole number"}, s.lights.flickerEvery);
         }},
        {"lights.fill",
         [](LevelSettings& s, const std::string& v) {
             return ReadColor(v, {0, 0.5, "a shade"}, s.lights.fill);
         }},
        {"lights.cold", [](LevelSettings& s,
                           const std::string& v) { return ReadColor(v, kShade, s.lights.cold); }},
        {"lights.coldIntensity",
         Float(Lights, &LightSettings::coldIntensity, {0, 8, "a strength"})},
        {"lights.fog",
         [](LevelSettings& s, const std::string& v) { return ReadColor(v, kShade, s.lights.fog); }},
        {"lights.fogDensity",
         Float(Lights, &LightSettings::fogDensity, {0, 0.3, "a density per metre"})},
    };
    return m;
}

}  // namespace

std::string LevelIssue::ToString() const {
    // Gives "file:12: reason", or "file: reason" when line is 0.
    return line > 0 ? file + ":" + std::to_string(line) + ": " + reason : file + ": " + reason;
}

char LevelPlan::At(GridPos p) const {
    // Positions off the grid read as the Void symbol, so callers can look at a cell's neighbours
    // without testing the edges first.
    if (p.row < 0 || p.row >= height || p.col < 0 || p.col >= width) return ' ';
    return rows[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)];
}

// Scans row by row from the top and left to right within a row, which fixes the order of the
// result.
std::vector<GridPos> LevelPlan::Find(char symbol) const {
    std::vector<GridPos> out;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            if (rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == symbol)
                out.push_back({c, r});
    return out;
}

std::optional<GridPos> LevelPlan::FindOne(char symbol) const {
    auto all = Find(symbol);
    // A symbol that is missing and one that occurs twice both give nullopt; a caller that must
    // tell them apart needs Find.
    if (all.size() != 1) return std::nullopt;
    return all[0];
}

std::vector<GridPos> LevelPlan::Route() const {
    std::vector<GridPos> route;
    // A waypoint letter that is missing or repeated is skipped, so an index in the route need not
    // match the waypoint's number: with only 'm' and 'o' on the plan, route[1] is waypoint 3.
    for (char w = 'm'; w <= 'v'; ++w)
        if (auto p = FindOne(w)) route.push_back(*p);
    return route;
}

const SymbolInfo* LookUpSymbol(char symbol) {
    // The pointer leads into the static table, so it stays valid and must not be freed.
    auto it = Symbols().find(symbol);
    return it == Symbols().end() ? nullptr : &it->second;
}

bool IsWalkable(char symbol) {
    const SymbolInfo* s = LookUpSymbol(symbol);
    // Unknown characters count as blocked, as do walls, windows, furniture and the void in the
    // default case below.
    if (!s) return false;
    switch (s->kind) {
        case CellKind::Floor:
        case CellKind::Yard:
        case CellKind::Door:
        case CellKind::BedroomDoor:
        case CellKind::Gate:
        case CellKind::FrontDoor:
            return true;
        default:
            return false;
    }
}

// This list and the three after it are function statics, built on first use, so Setters() can ask
// for them whenever it is first built and keep references to them. Adding a name makes the parser
// accept it. The defaults in LevelSettings are not checked against the lists and have to be kept
// in step by hand.
const std::vector<std::string>& WallpaperNames() {
    static const std::vector<std::string> n{"stripes", "slats",   "damask",  "tiles",   "ruled",
                                            "panels",  "brocade", "nursery", "charred", "bare"};
    return n;
}

const std::vector<std::string>& FloorNames() {
    static const std::vector<std::string> n{"pine",   "planks",  "oak",  "checker", "boards",
                                            "rotten", "parquet", "lino", "ash",     "stone"};
    return n;
}

const std::vector<std::string>& FurnitureSetNames() {
    static const std::vector<std::string> n{"cottage", "farm",      "townhouse", "clinic",
                                            "school",  "lakehouse", "mansion",   "orphanage",
                                            "burned",  "hollow"};
    return n;
}

const std::vector<std::string>& AmbienceNames() {
    static const std::vector<std::string> n{
        "ambience",          "ambience_rain",  "ambience_wind",  "ambience_clock",
        "ambience_fridge",   "ambience_radio", "ambience_water", "ambience_musicbox",
        "ambience_whispers", "ambience_fire",  "ambience_breath"};
    return n;
}

void CapIssues(std::vector<LevelIssue>& issues, size_t from, const std::string& file) {
    // Entries before from belong to earlier files and are left alone. With from 0 and 53 problems,
    // 50 stay and the last line says "and 3 more problems"; exactly 50 stay as they are. Call it
    // once per file, since a second call would count the summary line as a problem.
    if (issues.size() <= from + kMaxIssuesPerFile) return;
    const size_t more = issues.size() - from - kMaxIssuesPerFile;
    issues.resize(from + kMaxIssuesPerFile);
    issues.push_back({file, 0, "and " + std::to_string(more) + " more problems"});
}

bool ParseLevelPlan(const std::string& text, const std::string& fileName, LevelPlan& out,
                    std::vector<LevelIssue>& problems) {
    out = LevelPlan{};
    out.file = fileName;
    // The list may already hold problems of other files; this mark lets the cap and the final
    // result consider only those added here.
    const size_t before = problems.size();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool inPlan = false;
    bool tooLarge = false;
    std::vector<std::string> seen;
    while (std::getline(in, line)) {
        ++number;
        // LoadLevelPlan opens files in binary mode, so lines with Windows endings still carry a
        // '\r', which would otherwise become an extra, unknown cell at the end of each row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Once the plan has begun, no header rule applies: '#' is a wall and not a comment, blank
        // lines are rows, and the plan runs to the end of the file.
        if (inPlan) {
            if (out.rows.empty()) out.firstPlanLine = number;
            // A plan larger than any house is refused whole: its rows are not kept.
            if (line.size() > static_cast<size_t>(kMaxPlanWidth) && !tooLarge) {
                problems.push_back({fileName, number,
                                    "the plan is " + std::to_string(line.size()) +
                                        " columns wide here; a plan is at most " +
                                        std::to_string(kMaxPlanWidth) + " columns wide"});
                // Reports the size once and stops storing rows, while the loop still reads on to
                // the end.
                tooLarge = true;
            }
            if (out.rows.size() == static_cast<size_t>(kMaxPlanHeight) && !tooLarge &&
                !Trim(line).empty()) {
                problems.push_back(
                    {fileName, number,
                     "the plan is more than " + std::to_string(kMaxPlanHeight) + " rows long"});
                tooLarge = true;
            }
            if (!tooLarge) out.rows.push_back(line);
            continue;
        }
        const std::string t = Trim(line);
        // Only a whole line can be a comment; a '#' after a value is part of that value.
        if (t.empty() || t[0] == '#') continue;
        // Has to come before the split at the colon, which would take this line for an unknown
        // setting called "plan".
        if (t == "plan:") {
            inPlan = true;
            continue;
        }
        // Only the first colon separates, so a title such as "Part 2: Home" keeps its own.
        const auto colon = t.find(':');
        if (colon == std::string::npos) {
            problems.push_back(
                {fileName, number, "expected 'key: value' or 'plan:', got " + Quote(t)});
            continue;
        }
        const std::string key = Trim(t.substr(0, colon));
        const std::string value = Trim(t.substr(colon + 1));
        auto it = Setters().find(key);
        if (it == Setters().end()) {
            problems.push_back({fileName, number, "unknown setting " + Quote(key)});
            continue;
        }
        // The first value stands. The key is noted before its setter runs, so a repeat is reported
        // even if the first value was malformed.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            problems.push_back({fileName, number, "setting '" + key + "' given twice"});
            continue;
        }
        seen.push_back(key);
        if (std::string why = it->second(out.settings, value); !why.empty())
            problems.push_back({fileName, number, key + ": " + why});
    }
    if (tooLarge) {
        // Width and height are still 0 here, so on a refused plan At gives ' ' everywhere and Find
        // gives nothing.
        out.rows.clear();
        CapIssues(problems, before, fileName);
        return false;
    }
    while (!out.rows.empty() && Trim(out.rows.back()).empty()) out.rows.pop_back();
    // Also catches a plan made only of blank lines, since trailing blank rows have just been
    // dropped. The problem carries the number of the last line read, which is 0 for an empty file.
    if (!inPlan || out.rows.empty()) {
        problems.push_back(
            {fileName, number, "the file has no floor plan (a line 'plan:' followed by the plan)"});
        CapIssues(problems, before, fileName);
        return false;
    }
    // The longest row sets the width and shorter ones are filled with the void symbol: "###" above
    // "#" gives width 3 and a second row of "#" and two spaces. Blank rows above or inside the
    // plan are kept, so firstPlanLine plus the row remains the right file line.
    out.height = static_cast<int>(out.rows.size());
    for (const auto& r : out.rows) out.width = std::max(out.width, static_cast<int>(r.size()));
    for (auto& r : out.rows) r.resize(static_cast<size_t>(out.width), ' ');
    for (int r = 0; r < out.height; ++r)
        for (int c = 0; c < out.width; ++c) {
            const char s = out.rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (!LookUpSymbol(s)) {
                // Bytes from 0x80 up are negative where char is signed and above 0x7f where it is
                // not, so both count as unprintable. The cast to unsigned char makes the message
                // show 195 and not -61. A tab is reported as byte 9. Columns count bytes from 1.
                const bool printable = s >= 0x20 && s < 0x7f;
                problems.push_back(
                    {fileName, out.firstPlanLine + r,
                     (printable ? std::string("unknown symbol '") + s + "'"
                                : "unknown byte " + std::to_string(static_cast<unsigned char>(s))) +
                         " in column " + std::to_string(c + 1)});
            }
        }
    CapIssues(problems, before, fileName);
    // Capping keeps at least 50 of this file's problems whenever it cuts, so comparing sizes
    // afterwards still tells whether there were any.
    return problems.size() == before;
}

bool LoadLevelPlan(const std::string& path, LevelPlan& out, std::vector<LevelIssue>& problems) {
    // With an error code the filesystem calls report failure through it instead of throwing. When
    // the path is refused here, out is not touched.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        problems.push_back({path, 0,
                            std::filesystem::exists(path, ec)
                                ? "is not a file"
                                : "missing: there is no such level file"});
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        problems.push_back({path, 0, "cannot be read"});
        return false;
    }
    std::stringstream ss;
    // An empty file inserts nothing and sets the stream's fail bit, but str() still gives an empty
    // string, and the parser then reports the absent plan.
    ss << f.rdbuf();
    return ParseLevelPlan(ss.str(), path, out, problems);
}

}  // namespace content
