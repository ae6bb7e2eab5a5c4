#include "content/levels/LevelPlan.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

namespace content {

namespace {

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

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> w;
    std::istringstream in(s);
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

bool ToFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

bool ToInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    out = static_cast<int>(v);
    return !s.empty() && end && *end == '\0';
}

bool ToBool(const std::string& s, bool& out) {
    if (s == "true" || s == "yes") return out = true, true;
    if (s == "false" || s == "no") return out = false, true;
    return false;
}

// One setter per header key: returns an empty string, or why the value is malformed.
using Setter = std::function<std::string(LevelSettings&, const std::string&)>;

Setter Float(float LevelSettings::*f) {
    return [f](LevelSettings& s, const std::string& v) {
        return ToFloat(v, s.*f) ? std::string() : "expected a number, got '" + v + "'";
    };
}
Setter GhostFloat(float GhostSettings::*f) {
    return [f](LevelSettings& s, const std::string& v) {
        return ToFloat(v, s.ghost.*f) ? std::string() : "expected a number, got '" + v + "'";
    };
}
Setter GhostBool(bool GhostSettings::*f) {
    return [f](LevelSettings& s, const std::string& v) {
        return ToBool(v, s.ghost.*f) ? std::string() : "expected true or false, got '" + v + "'";
    };
}
Setter LightFloat(float LightSettings::*f) {
    return [f](LevelSettings& s, const std::string& v) {
        return ToFloat(v, s.lights.*f) ? std::string() : "expected a number, got '" + v + "'";
    };
}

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
                                                  : "expected true or false, got '" + v + "'";
         }},
        {"CutSceneDelays",
         [](LevelSettings& s, const std::string& v) {
             const auto w = Words(v);
             if (w.size() != 9)
                 return "expected nine delays in seconds, got " + std::to_string(w.size());
             for (size_t i = 0; i < 9; ++i)
                 if (!ToFloat(w[i], s.CutSceneDelays[i]) || s.CutSceneDelays[i] < 0)
                     return "delay " + std::to_string(i) + " is not a number of seconds: '" + w[i] +
                            "'";
             return std::string();
         }},
        {"ambience",
         [](LevelSettings& s, const std::string& v) {
             s.ambience = v;
             return std::string();
         }},
        {"wallHeight", Float(&LevelSettings::wallHeight)},
        {"ghost.huntPlayer", GhostBool(&GhostSettings::huntPlayer)},
        {"ghost.standWatch", GhostBool(&GhostSettings::standWatch)},
        {"ghost.patrolOnce", GhostBool(&GhostSettings::patrolOnce)},
        {"ghost.walkOnPatrol", GhostBool(&GhostSettings::walkOnPatrol)},
        {"ghost.walkSpeed", GhostFloat(&GhostSettings::walkSpeed)},
        {"ghost.runSpeed", GhostFloat(&GhostSettings::runSpeed)},
        {"ghost.attackRange", GhostFloat(&GhostSettings::attackRange)},
        {"ghost.listenRange", GhostFloat(&GhostSettings::listenRange)},
        {"ghost.shootRange", GhostFloat(&GhostSettings::shootRange)},
        {"ghost.shootAngle", GhostFloat(&GhostSettings::shootAngle)},
        {"ghost.delayShootTime", GhostFloat(&GhostSettings::delayShootTime)},
        {"ghost.shotDuration", GhostFloat(&GhostSettings::shotDuration)},
        {"ghost.eyeHeight", GhostFloat(&GhostSettings::eyeHeight)},
        {"ghost.pickNextDestDist", GhostFloat(&GhostSettings::pickNextDestDist)},
        {"ghost.randomSpawnChance", GhostFloat(&GhostSettings::randomSpawnChance)},
        {"ghost.tauntChance", GhostFloat(&GhostSettings::tauntChance)},
        {"ghost.tauntDelay", GhostFloat(&GhostSettings::tauntDelay)},
        {"ghost.firstWaypoint",
         [](LevelSettings& s, const std::string& v) {
             return ToInt(v, s.ghost.firstWaypoint) && s.ghost.firstWaypoint >= 1
                        ? std::string()
                        : "expected a waypoint number from 1, got '" + v + "'";
         }},
        {"lights.color",
         [](LevelSettings& s, const std::string& v) {
             const auto w = Words(v);
             if (w.size() != 3) return std::string("expected three numbers: red green blue");
             for (size_t i = 0; i < 3; ++i)
                 if (!ToFloat(w[i], s.lights.color[i])) return "not a number: '" + w[i] + "'";
             return std::string();
         }},
        {"lights.intensity", LightFloat(&LightSettings::intensity)},
        {"lights.range", LightFloat(&LightSettings::range)},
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
             s.lights.flickerWave = w[0];
             if (!ToFloat(w[1], s.lights.flickerBase) ||
                 !ToFloat(w[2], s.lights.flickerAmplitude) ||
                 !ToFloat(w[3], s.lights.flickerFrequency))
                 return std::string("BASE, AMPLITUDE and FREQUENCY must be numbers");
             return std::string();
         }},
        {"lights.flickerEvery",
         [](LevelSettings& s, const std::string& v) {
             return ToInt(v, s.lights.flickerEvery) && s.lights.flickerEvery >= 0
                        ? std::string()
                        : "expected a whole number >= 0, got '" + v + "'";
         }},
    };
    return m;
}

}  // namespace

std::string LevelIssue::ToString() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + reason : file + ": " + reason;
}

char LevelPlan::At(GridPos p) const {
    if (p.row < 0 || p.row >= height || p.col < 0 || p.col >= width) return ' ';
    return rows[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)];
}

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
    if (all.size() != 1) return std::nullopt;
    return all[0];
}

std::vector<GridPos> LevelPlan::Route() const {
    std::vector<GridPos> route;
    for (char w = 'm'; w <= 'v'; ++w)
        if (auto p = FindOne(w)) route.push_back(*p);
    return route;
}

const SymbolInfo* LookUpSymbol(char symbol) {
    auto it = Symbols().find(symbol);
    return it == Symbols().end() ? nullptr : &it->second;
}

bool IsWalkable(char symbol) {
    const SymbolInfo* s = LookUpSymbol(symbol);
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

bool ParseLevelPlan(const std::string& text, const std::string& fileName, LevelPlan& out,
                    std::vector<LevelIssue>& problems) {
    out = LevelPlan{};
    out.file = fileName;
    const size_t before = problems.size();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool inPlan = false;
    std::vector<std::string> seen;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (inPlan) {
            if (out.rows.empty()) out.firstPlanLine = number;
            out.rows.push_back(line);
            continue;
        }
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        if (t == "plan:") {
            inPlan = true;
            continue;
        }
        const auto colon = t.find(':');
        if (colon == std::string::npos) {
            problems.push_back(
                {fileName, number, "expected 'key: value' or 'plan:', got '" + t + "'"});
            continue;
        }
        const std::string key = Trim(t.substr(0, colon));
        const std::string value = Trim(t.substr(colon + 1));
        auto it = Setters().find(key);
        if (it == Setters().end()) {
            problems.push_back({fileName, number, "unknown setting '" + key + "'"});
            continue;
        }
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
            problems.push_back({fileName, number, "setting '" + key + "' given twice"});
            continue;
        }
        seen.push_back(key);
        if (std::string why = it->second(out.settings, value); !why.empty())
            problems.push_back({fileName, number, key + ": " + why});
    }
    while (!out.rows.empty() && Trim(out.rows.back()).empty()) out.rows.pop_back();
    if (!inPlan || out.rows.empty()) {
        problems.push_back(
            {fileName, number, "the file has no floor plan (a line 'plan:' followed by the plan)"});
        return false;
    }
    out.height = static_cast<int>(out.rows.size());
    for (const auto& r : out.rows) out.width = std::max(out.width, static_cast<int>(r.size()));
    for (auto& r : out.rows) r.resize(static_cast<size_t>(out.width), ' ');
    for (int r = 0; r < out.height; ++r)
        for (int c = 0; c < out.width; ++c) {
            const char s = out.rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (!LookUpSymbol(s))
                problems.push_back(
                    {fileName, out.firstPlanLine + r,
                     std::string("unknown symbol '") + s + "' in column " + std::to_string(c + 1)});
        }
    return problems.size() == before;
}

bool LoadLevelPlan(const std::string& path, LevelPlan& out, std::vector<LevelIssue>& problems) {
    std::ifstream f(path);
    if (!f) {
        problems.push_back({path, 0, "cannot be read"});
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return ParseLevelPlan(ss.str(), path, out, problems);
}

}  // namespace content
