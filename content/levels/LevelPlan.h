#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace content {

// A cell of a floor plan: column from the left, row from the top. One cell is one metre; the
// plan's top-left corner is the world origin, columns run along +X and rows along +Z.
struct GridPos {
    int col = 0;
    int row = 0;
    bool operator==(const GridPos&) const = default;
    auto operator<=>(const GridPos&) const = default;
};

// A problem found in a level file, with the line it is on (0 when it concerns the whole file).
struct LevelIssue {
    std::string file;
    int line = 0;
    std::string reason;
    std::string ToString() const;
};

// The ghost girl's settings of one level; the names are her component's fields.
struct GhostSettings {
    bool huntPlayer = false;
    bool standWatch = false;
    bool patrolOnce = false;
    bool walkOnPatrol = true;
    float walkSpeed = 1;
    float runSpeed = 6;
    float attackRange = 30;
    float listenRange = 30;
    float shootRange = 15;
    float shootAngle = 3;
    float delayShootTime = 0.35f;
    float shotDuration = 0;
    float eyeHeight = 0.4f;
    float pickNextDestDist = 2.5f;
    float randomSpawnChance = 1;
    float tauntChance = 0.5f;
    float tauntDelay = 2;
    int firstWaypoint = 1;
};

// The house lights and their flicker.
struct LightSettings {
    // The ceiling bulbs: the warm source of each room.
    std::array<float, 3> color{1.0f, 0.85f, 0.65f};
    float intensity = 1.2f;
    float range = 7;  // metres
    // Flicker of the lights that flicker: the wave form by name (sin, tri, sqr, saw, inv,
    // noise) and its settings.
    std::string flickerWave = "sin";
    float flickerBase = 0.8f;
    float flickerAmplitude = 0.2f;
    float flickerFrequency = 0.5f;
    int flickerEvery = 3;  // every n-th light flickers; 0 = none
    // The faint fill everywhere, so a room's shape reads with every lamp off (ambient light).
    std::array<float, 3> fill{0.07f, 0.075f, 0.1f};
    // The cold source of a room: moonlight (or daylight) at one of its windows.
    std::array<float, 3> cold{0.55f, 0.65f, 0.9f};
    float coldIntensity = 0.8f;
    // Fog in the distance: its colour and its density per metre (0: none).
    std::array<float, 3> fog{0.02f, 0.022f, 0.03f};
    float fogDensity = 0.06f;
};

// The colours of a house: they tint its patterns and its furniture.
struct Palette {
    std::array<float, 3> wall{0.62f, 0.58f, 0.52f};
    std::array<float, 3> floor{0.45f, 0.33f, 0.22f};
    std::array<float, 3> wood{0.30f, 0.21f, 0.14f};    // doors, frames, wooden furniture
    std::array<float, 3> fabric{0.32f, 0.12f, 0.12f};  // beds, sofas, cushions
    std::array<float, 3> ceiling{0.55f, 0.54f, 0.52f};
    bool operator==(const Palette&) const = default;
};

struct LevelSettings {
    std::string title;
    std::string PrimaryObjectives;
    std::vector<std::string> SecondaryObjectives;
    bool ContainsCutScene = true;
    std::array<float, 9> CutSceneDelays{2, 2, 2, 2, 2, 2, 2, 2, 2};
    GhostSettings ghost;
    LightSettings lights;
    std::string ambience = "ambience";  // the sound of the house, one of AmbienceNames()
    float wallHeight = 2.8f;            // metres
    // How the house looks: its wall and floor patterns, its furniture and its colours.
    std::string wallpaper = "stripes";  // one of WallpaperNames()
    std::string floor = "pine";         // one of FloorNames()
    std::string furniture = "cottage";  // one of FurnitureSetNames()
    Palette palette;
};

// The names a level file may choose from.
const std::vector<std::string>& WallpaperNames();
const std::vector<std::string>& FloorNames();
const std::vector<std::string>& FurnitureSetNames();
const std::vector<std::string>& AmbienceNames();  // the house sounds the game ships

// How large a plan may be, and how many problems of one file are reported (then "and N more").
inline constexpr int kMaxPlanWidth = 200;   // cells
inline constexpr int kMaxPlanHeight = 200;  // rows
inline constexpr size_t kMaxIssuesPerFile = 50;

// A level as its designer wrote it: the header of settings and the floor plan.
// See content/README.md for the symbols.
struct LevelPlan {
    std::string file;  // for messages
    LevelSettings settings;
    std::vector<std::string> rows;  // the plan, one string per row, padded to equal width
    int firstPlanLine = 0;          // file line of rows[0]
    int width = 0;
    int height = 0;

    char At(GridPos p) const;  // ' ' outside the plan
    int LineOf(GridPos p) const { return firstPlanLine + p.row; }
    std::vector<GridPos> Find(char symbol) const;
    std::optional<GridPos> FindOne(char symbol) const;
    // The waypoints of the ghost's route, in route order ('m', 'n', ... 'v').
    std::vector<GridPos> Route() const;
};

// What each plan symbol is.
enum class CellKind {
    Void,
    Floor,
    Yard,
    Wall,
    Window,
    Door,
    BedroomDoor,
    Gate,
    FrontDoor,
    Furniture
};

struct SymbolInfo {
    CellKind kind;
    const char* meaning;
};
// The symbol's meaning, or null for an unknown symbol.
const SymbolInfo* LookUpSymbol(char symbol);
// Can a person stand on this cell? Doors count as open here; blockers are the validator's.
bool IsWalkable(char symbol);

// Keeps the first kMaxIssuesPerFile problems from index `from` on and sums up the rest in one
// last line ("and N more problems").
void CapIssues(std::vector<LevelIssue>& issues, size_t from, const std::string& file);

// Parses a level file. Returns false with the problems (file, line, reason) when it is
// malformed; a plan that parses can still fail validation.
bool ParseLevelPlan(const std::string& text, const std::string& fileName, LevelPlan& out,
                    std::vector<LevelIssue>& problems);

// Reads and parses a file from disk.
bool LoadLevelPlan(const std::string& path, LevelPlan& out, std::vector<LevelIssue>& problems);

}  // namespace content
