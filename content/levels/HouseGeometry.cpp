/*
 * Turns a level plan into a house: each grid cell is one world unit, columns run along x and rows
 * along z, and symbols become static boxes, furniture and point lights. The small predicates sort
 * cells into interior, yard and fence; Runs merges neighbouring cells of a row so that a strip
 * needs one box, and StaticBox makes it. Geometry, ceiling lamps and window lights are built by
 * separate functions that read only the plan and share no state, so none relies on another having
 * run. Rooms groups cells by flood fill, which lets the window lights be limited to one per room.
 */
#include "content/levels/HouseGeometry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/levels/HouseFurniture.h"
#include "content/levels/HouseTextures.h"
#include "content/objects/Primitive.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {

constexpr float kFloorThickness = 0.1f;
constexpr float kDoorHeight = 2.1f;
constexpr float kSillHeight = 0.9f;
constexpr float kWindowTop = 2.0f;

// Surface description handed to StaticBox. The emissive default is black, so a look that gives
// only colour and texture does not glow.
struct Look {
    engine::Color color;
    std::string texture;
    engine::Color emissive{0, 0, 0, 1};
};
const Look kFence{{0.42f, 0.40f, 0.38f, 1}, "bricks"};
const Look kYard{{0.22f, 0.26f, 0.18f, 1}, "grass"};

engine::Color Rgb(const std::array<float, 3>& c, float a = 1) {
    return {c[0], c[1], c[2], a};
}

// The house's own surfaces, from its palette and patterns.
struct HouseLooks {
    Look wall, floor, ceiling, frame, skirting, glass;
    // Derives every look from the level settings. The skirting is the wood colour at 80 percent,
    // so it stands out as a darker line, and the glass has alpha 0.35 and glows at 22 percent of
    // the cold light: a cold channel of 0.5 gives 0.11.
    explicit HouseLooks(const LevelSettings& s)
        : wall{Rgb(s.palette.wall), WallpaperTexture(s.wallpaper)},
          floor{Rgb(s.palette.floor), FloorTexture(s.floor)},
          ceiling{Rgb(s.palette.ceiling), "plaster"},
          frame{Rgb(s.palette.wood), "wood"},
          skirting{
              {s.palette.wood[0] * 0.8f, s.palette.wood[1] * 0.8f, s.palette.wood[2] * 0.8f, 1},
              "wood"},
          // Night (or grey day) outside: the panes glow faintly in the cold light's colour.
          glass{{0.45f, 0.55f, 0.65f, 0.35f},
                "",
                {s.lights.cold[0] * 0.22f, s.lights.cold[1] * 0.22f, s.lights.cold[2] * 0.22f, 1}} {
    }
};

// A static box: a renderer and a solid collider of the same size.
engine::GameObject& StaticBox(engine::GameObject& parent, const std::string& name,
                              const engine::Vec3& centre, const engine::Vec3& size,
                              const Look& look, bool solid = true) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    o.transform().SetLocalPosition(centre);
    // The shape is a unit box and the size lives in the transform's scale, so anything parented to
    // this object would be stretched with it.
    o.transform().SetLocalScale(size);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.shape = engine::MeshRenderer::Shape::Box;
    r.material.color = look.color;
    r.material.texture = look.texture;
    r.material.emissive = look.emissive;
    // Repeats the texture once per unit, but at least once: a floor strip 6 long and 0.1 thick
    // gets 6 by 1 rather than a tenth of the texture.
    r.material.tiling = {std::max(1.0f, size.x), std::max(1.0f, size.y)};
    r.SetStatic(true);
    if (solid) {
        // The collider stays one unit in size because the scale set above already carries the
        // dimensions; passing size here would apply it twice.
        engine::ColliderDef def =
            engine::colliders::Box(engine::Vec3(1));  // scaled by the transform
        def.isStatic = true;
        o.AddComponent<engine::Collider>(def);
    }
    return o;
}

// True for walkable symbols that belong to the house. Symbols missing from the table count as not
// interior. A mark standing in the grounds still passes, so callers pair this with IsYardCell.
bool IsInterior(char s) {
    const SymbolInfo* info = LookUpSymbol(s);
    if (!info) return false;
    return IsWalkable(s) && info->kind != CellKind::Yard && s != 'X' && s != ',';
}

// A comma is yard outright; any other walkable symbol except '.' is yard when a comma lies
// directly beside it. The test looks one step only, so a mark whose neighbours are all other marks
// is not yard. Neighbours are looked up without a range check, so LevelPlan::At has to answer for
// positions off the grid.
bool IsYardCell(const LevelPlan& plan, GridPos p) {
    const char s = plan.At(p);
    if (s == ',') return true;
    // Mission marks out in the grounds (the exit, gate-side waypoints) stand on yard.
    if (!IsWalkable(s) || s == '.') return false;
    for (GridPos d : {GridPos{1, 0}, GridPos{-1, 0}, GridPos{0, 1}, GridPos{0, -1}})
        if (plan.At({p.col + d.col, p.row + d.row}) == ',') return true;
    return false;
}

// Walls that face the yard on some side and touch nothing of the house (no floor, no furniture,
// not even at a corner) are fence; the others are house walls.
bool IsFence(const LevelPlan& plan, GridPos p) {
    // Only zero or non-zero matters. A wall with no yard beside it is a house wall at once,
    // without the corner search.
    int yard = 0;
    for (GridPos d : {GridPos{1, 0}, GridPos{-1, 0}, GridPos{0, 1}, GridPos{0, -1}})
        if (IsYardCell(plan, {p.col + d.col, p.row + d.row})) ++yard;
    if (yard == 0) return false;
    // Looks at all eight neighbours, as a house corner may touch floor only diagonally. With a
    // comma to the east and a '.' to the north-west, the wall stays a house wall.
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            const GridPos n{p.col + dc, p.row + dr};
            const SymbolInfo* info = LookUpSymbol(plan.At(n));
            const bool furniture = info && info->kind == CellKind::Furniture;
            // The yard test keeps a mission mark out in the grounds, which is walkable too, from
            // turning the fence next to it into house wall.
            if ((IsInterior(plan.At(n)) && !IsYardCell(plan, n)) || furniture) return false;
        }
    return true;
}

// Calls `emit(firstCol, length)` for each run of consecutive cells of one row that `pick`
// accepts.
template <class Pick, class Emit>
void Runs(const LevelPlan& plan, int row, Pick pick, Emit emit) {
    int start = -1;
    // Goes one step past the last column so that a run touching the edge is closed as well. With
    // width 5 and cells 3 and 4 accepted, c = 5 ends the run and emits (3, 2). The width test
    // comes first, so pick never sees that extra column.
    for (int c = 0; c <= plan.width; ++c) {
        const bool in = c < plan.width && pick(GridPos{c, row});
        if (in && start < 0) start = c;
        if (!in && start >= 0) {
            emit(start, c - start);
            start = -1;
        }
    }
}

// Skirting boards along the foot of the walls inside: they draw the line where wall meets
// floor, which is what tells the shape of a dim room. One strip per run of wall.
void BuildSkirting(const LevelPlan& plan, engine::GameObject& parent, const Look& look) {
    constexpr float kHigh = 0.12f, kThick = 0.03f;
    auto inside = [&](GridPos p) { return IsInterior(plan.At(p)) && !IsYardCell(plan, p); };
    // Windows count as wall because their sill reaches the floor. Door symbols do not, so the
    // strip breaks at a doorway.
    auto wall = [&](GridPos p) { return plan.At(p) == '#' || plan.At(p) == 'W'; };
    // Shared by both passes, which keeps the strip names unique.
    int n = 0;
    // Walls north and south of floor, along the rows.
    for (int r = 0; r < plan.height; ++r)
        for (int side : {-1, 1})
            Runs(
                plan, r,
                [&](GridPos p) {
                    return inside(p) && wall({p.col, p.row + side});
                },
                [&](int first, int len) {
                    // Lays the strip inside the floor cell, flush against the wall face. For row 4
                    // the north strip is centred at 4.015 and the south one at 4.985.
                    const float z =
                        static_cast<float>(r) + (side < 0 ? kThick / 2 : 1 - kThick / 2);
                    // Built without a collider, since the wall right behind it already has one.
                    StaticBox(
                        parent, "Skirting" + std::to_string(n++),
                        {static_cast<float>(first) + static_cast<float>(len) / 2, kHigh / 2, z},
                        {static_cast<float>(len), kHigh, kThick}, look, false);
                });
    // Walls west and east, cell by cell down the columns.
    for (int c = 0; c < plan.width; ++c)
        for (int side : {-1, 1})
            for (int r = 0; r < plan.height;) {
                // Runs works along rows only, so column runs are measured here. The loop header
                // does not advance r: an empty run steps by one and a found run steps by its
                // length, and dropping either would loop forever.
                int len = 0;
                while (r + len < plan.height && inside({c, r + len}) && wall({c + side, r + len}))
                    ++len;
                if (len == 0) {
                    ++r;
                    continue;
                }
                const float x = static_cast<float>(c) + (side < 0 ? kThick / 2 : 1 - kThick / 2);
                StaticBox(parent, "Skirting" + std::to_string(n++),
                          {x, kHigh / 2, static_cast<float>(r) + static_cast<float>(len) / 2},
                          {kThick, kHigh, static_cast<float>(len)}, look, false);
                r += len;
            }
}

}  // namespace

// Cell (3, 5) has its centre at x 3.5, z 5.5. The same half-unit offset is used for the strips, so
// single-cell pieces line up with them.
engine::Vec3 CellCentre(GridPos p, float y) {
    return {static_cast<float>(p.col) + 0.5f, y, static_cast<float>(p.row) + 0.5f};
}

void BuildHouseGeometry(const LevelPlan& plan, engine::GameObject& parent) {
    // Has to be greater than kDoorHeight, or the lintels, and below kWindowTop the window heads,
    // would get a zero or negative height.
    const float h = plan.settings.wallHeight;
    const HouseLooks looks(plan.settings);
    const Look& kWall = looks.wall;
    const Look& kFloor = looks.floor;
    const Look& kCeiling = looks.ceiling;
    const Look& kGlass = looks.glass;
    engine::GameObject& geometry = engine::CreateGameObject("Geometry", &parent.transform());
    for (int r = 0; r < plan.height; ++r) {
        const std::string row = std::to_string(r);
        const float z = static_cast<float>(r) + 0.5f;
        auto centreX = [](int first, int len) {
            // Middle of a strip: first 2 and length 3 give 3.5, so the box spans x from 2 to 5.
            return static_cast<float>(first) + static_cast<float>(len) * 0.5f;
        };
        auto span = [](int len) { return static_cast<float>(len); };

        // Floors inside, and the ceiling over them; the yard outside.
        Runs(
            plan, r, [&](GridPos p) { return IsWalkable(plan.At(p)) && !IsYardCell(plan, p); },
            [&](int first, int len) {
                // The box is sunk by half its thickness, which puts its top at y = 0; the ceiling
                // is raised likewise, so its underside sits exactly at the wall height.
                StaticBox(geometry, "Floor" + row + "_" + std::to_string(first),
                          {centreX(first, len), -kFloorThickness / 2, z},
                          {span(len), kFloorThickness, 1}, kFloor);
                StaticBox(geometry, "Ceiling" + row + "_" + std::to_string(first),
                          {centreX(first, len), h + kFloorThickness / 2, z},
                          {span(len), kFloorThickness, 1}, kCeiling);
            });
        Runs(
            plan, r, [&](GridPos p) { return IsYardCell(plan, p); },
            [&](int first, int len) {
                StaticBox(geometry, "Yard" + row + "_" + std::to_string(first),
                          {centreX(first, len), -kFloorThickness / 2, z},
                          {span(len), kFloorThickness, 1}, kYard);
            });
        // Floor under furniture too, so nothing floats, and the ceiling over it.
        Runs(
            plan, r,
            [&](GridPos p) {
                const SymbolInfo* s = LookUpSymbol(plan.At(p));
                return s && s->kind == CellKind::Furniture;
            },
            [&](int first, int len) {
                StaticBox(geometry, "FloorUnder" + row + "_" + std::to_string(first),
                          {centreX(first, len), -kFloorThickness / 2, z},
                          {span(len), kFloorThickness, 1}, kFloor);
                StaticBox(geometry, "CeilingOver" + row + "_" + std::to_string(first),
                          {centreX(first, len), h + kFloorThickness / 2, z},
                          {span(len), kFloorThickness, 1}, kCeiling);
            });
        // Walls, fence and house apart so they can look different.
        for (bool fence : {false, true}) {
            // Comparing with the pass's flag cuts a row of '#' where its kind changes: four walls
            // of which the first two are fence give one Fence box and one Wall box, each two long.
            Runs(
                plan, r, [&](GridPos p) { return plan.At(p) == '#' && IsFence(plan, p) == fence; },
                [&](int first, int len) {
                    StaticBox(
                        geometry, (fence ? "Fence" : "Wall") + row + "_" + std::to_string(first),
                        {centreX(first, len), h / 2, z}, {span(len), h, 1}, fence ? kFence : kWall);
                });
        }
        for (int c = 0; c < plan.width; ++c) {
            const GridPos p{c, r};
            const char s = plan.At(p);
            const engine::Vec3 centre = CellCentre(p);
            const std::string at = row + "_" + std::to_string(c);
            if (s == 'W') {  // a window: wall below and above, glass between
                // The three window pieces stack without a gap: sill from 0 to 0.9, glass to 2.0,
                // head up to the wall height. All have colliders, so the opening cannot be walked
                // or climbed through.
                StaticBox(geometry, "WindowSill" + at, centre + engine::Vec3(0, kSillHeight / 2, 0),
                          {1, kSillHeight, 1}, kWall);
                StaticBox(geometry, "WindowHead" + at,
                          centre + engine::Vec3(0, (kWindowTop + h) / 2, 0), {1, h - kWindowTop, 1},
                          kWall);
                StaticBox(geometry, "WindowGlass" + at,
                          centre + engine::Vec3(0, (kSillHeight + kWindowTop) / 2, 0),
                          {1, kWindowTop - kSillHeight, 0.05f}, kGlass);
            } else if (s == 'D' || s == 'B' || s == 'F' || s == 'G') {  // the lintel over a doorway
                // Fills from 2.1 to the wall height. With walls 2.6 high it is 0.5 tall, centred
                // at 2.35.
                StaticBox(geometry, "Lintel" + at,
                          centre + engine::Vec3(0, (kDoorHeight + h) / 2, 0),
                          {1, h - kDoorHeight, 1}, s == 'G' ? kFence : kWall);
            } else {
                // Reached for floors, walls and yard as well; no test is needed, as the call
                // ignores symbols that are not furniture.
                BuildFurniturePiece(geometry, plan, p);
            }
        }
    }
    BuildSkirting(plan, geometry, looks.skirting);
}

// Hangs one lamp per '*' and appends it to lights, which is not cleared first. The vector holds
// plain pointers in the order Find returns the cells, valid only as long as the lamp objects
// exist.
void BuildCeilingLights(const LevelPlan& plan, engine::GameObject& parent,
                        std::vector<engine::GameObject*>& lights) {
    const LightSettings& ls = plan.settings.lights;
    int index = 0;
    for (GridPos p : plan.Find('*')) {
        engine::GameObject& lamp =
            engine::CreateGameObject("Lights" + std::to_string(index++), &parent.transform());
        lamp.transform().SetLocalPosition(CellCentre(p, plan.settings.wallHeight - 0.35f));
        auto& light = lamp.AddComponent<engine::Light>();
        light.type = engine::Light::Type::Point;
        light.color = {ls.color[0], ls.color[1], ls.color[2], 1};
        light.intensity = ls.intensity;
        light.range = ls.range;
        // The bulb itself, glowing.
        Primitive(lamp, "Bulb", engine::MeshRenderer::Shape::Sphere, engine::Vec3(0),
                  engine::Vec3(0.18f), {1, 0.95f, 0.8f, 1},
                  {ls.color[0], ls.color[1], ls.color[2], 1});
        lamp.SetActive(false);  // switched on at the start of play
        lights.push_back(&lamp);
    }
}

// Splits the house into groups of floor and furniture cells joined side to side; cells touching
// only at a corner stay apart. Rooms come in the order their first cell is met, row by row, and
// none is empty.
std::vector<std::vector<GridPos>> Rooms(const LevelPlan& plan) {
    // Furniture belongs to the room, so a row of it does not cut the room in two and a window
    // behind it is still found.
    auto roomCell = [&](GridPos p) {
        const char s = plan.At(p);
        const SymbolInfo* info = LookUpSymbol(s);
        if (!info || IsYardCell(plan, p)) return false;
        return info->kind == CellKind::Floor || info->kind == CellKind::Furniture;
    };
    std::vector<std::vector<GridPos>> rooms;
    // One flag per cell at row * width + col. It holds char rather than bool because a char& into
    // it is taken below, which std::vector<bool> cannot give.
    std::vector<char> seen(static_cast<size_t>(plan.width * plan.height), 0);
    for (int r = 0; r < plan.height; ++r)
        for (int c = 0; c < plan.width; ++c) {
            if (seen[static_cast<size_t>(r * plan.width + c)] || !roomCell({c, r})) continue;
            std::vector<GridPos> room{{c, r}};
            seen[static_cast<size_t>(r * plan.width + c)] = 1;
            // The room is its own work queue: cells appended below are visited later by this same
            // loop. Indexing is needed because push_back may move the storage.
            for (size_t i = 0; i < room.size(); ++i)
                for (GridPos d : {GridPos{1, 0}, GridPos{-1, 0}, GridPos{0, 1}, GridPos{0, -1}}) {
                    // Checked against the grid before seen is touched: column -1 of row 2 would
                    // otherwise index the last cell of row 1.
                    const GridPos n{room[i].col + d.col, room[i].row + d.row};
                    if (n.col < 0 || n.row < 0 || n.col >= plan.width || n.row >= plan.height)
                        continue;
                    char& mark = seen[static_cast<size_t>(n.row * plan.width + n.col)];
                    if (mark || !roomCell(n)) continue;
                    // Marked when queued, not when visited, so a cell reached from two neighbours
                    // enters the room once.
                    mark = 1;
                    room.push_back(n);
                }
            rooms.push_back(std::move(room));
        }
    return rooms;
}

// Places at most one cold light per room, and none in a room without a window. A cold intensity of
// zero or less turns them all off.
void BuildWindowLights(const LevelPlan& plan, engine::GameObject& parent) {
    const LightSettings& ls = plan.settings.lights;
    if (ls.coldIntensity <= 0) return;
    int index = 0;
    for (const auto& room : Rooms(plan)) {
        // Average of cell indices, without the half-unit offset; the windows are measured in
        // indices too, so the distances agree.
        float cx = 0, cz = 0;
        for (GridPos p : room) {
            cx += static_cast<float>(p.col);
            cz += static_cast<float>(p.row);
        }
        cx /= static_cast<float>(room.size());
        cz /= static_cast<float>(room.size());
        // The window of the room nearest its middle, and the cell inside it.
        bool found = false;
        GridPos best{}, inside{};
        float bestDistance = 1e9f;
        for (GridPos p : room)
            for (GridPos d : {GridPos{1, 0}, GridPos{-1, 0}, GridPos{0, 1}, GridPos{0, -1}}) {
                const GridPos w{p.col + d.col, p.row + d.row};
                if (plan.At(w) != 'W') continue;
                const float dist =
                    std::hypot(static_cast<float>(w.col) - cx, static_cast<float>(w.row) - cz);
                // A room over columns 1 to 5 and rows 1 to 3 has its middle at (3, 2); a window at
                // (3, 0) is 2 away and beats one at (6, 2), 3 away. On a tie the first one found
                // stays.
                if (dist < bestDistance) {
                    bestDistance = dist;
                    best = w;
                    inside = p;
                    found = true;
                }
            }
        if (!found) continue;
        // Height 1.5 lies within the glass, which runs from 0.9 to 2.0.
        const engine::Vec3 pane = CellCentre(best, 1.5f);
        const engine::Vec3 in = CellCentre(inside, 1.5f) - pane;
        engine::GameObject& lamp =
            engine::CreateGameObject("WindowLight" + std::to_string(index++), &parent.transform());
        // The step inwards is one unit long, and the wall face is 0.5 from the pane, so 0.9 puts
        // the light 0.4 inside the room. For a window at (3, 0) lit into (3, 1), z goes from 0.5
        // to 1.4.
        lamp.transform().SetLocalPosition(pane + in * 0.9f);
        auto& light = lamp.AddComponent<engine::Light>();
        light.type = engine::Light::Type::Point;
        light.color = {ls.cold[0], ls.cold[1], ls.cold[2], 1};
        light.intensity = ls.coldIntensity;
        light.range = 6.5f;
    }
}

}  // namespace content
