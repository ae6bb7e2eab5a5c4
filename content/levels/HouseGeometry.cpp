#include "content/levels/HouseGeometry.h"

#include <algorithm>
#include <string>
#include <vector>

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

struct Look {
    engine::Color color;
    const char* texture;
    engine::Vec2 tiling{1, 1};
};
const Look kWall{{0.62f, 0.58f, 0.52f, 1}, "wallpaper"};
const Look kFence{{0.42f, 0.40f, 0.38f, 1}, "bricks"};
const Look kFloor{{0.45f, 0.33f, 0.22f, 1}, "wood_floor"};
const Look kYard{{0.22f, 0.26f, 0.18f, 1}, "grass"};
const Look kCeiling{{0.55f, 0.54f, 0.52f, 1}, "plaster"};
const Look kFrame{{0.30f, 0.21f, 0.14f, 1}, "wood"};
const Look kGlass{{0.45f, 0.55f, 0.65f, 0.35f}, ""};

// A static box: a renderer and a solid collider of the same size.
engine::GameObject& StaticBox(engine::GameObject& parent, const std::string& name,
                              const engine::Vec3& centre, const engine::Vec3& size,
                              const Look& look, bool solid = true) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    o.transform().SetLocalPosition(centre);
    o.transform().SetLocalScale(size);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.shape = engine::MeshRenderer::Shape::Box;
    r.material.color = look.color;
    r.material.texture = look.texture;
    r.material.tiling = {std::max(1.0f, size.x), std::max(1.0f, size.y)};
    r.SetStatic(true);
    if (solid) {
        engine::ColliderDef def =
            engine::colliders::Box(engine::Vec3(1));  // scaled by the transform
        def.isStatic = true;
        o.AddComponent<engine::Collider>(def);
    }
    return o;
}

bool IsInterior(char s) {
    const SymbolInfo* info = LookUpSymbol(s);
    if (!info) return false;
    return IsWalkable(s) && info->kind != CellKind::Yard && s != 'X' && s != ',';
}

bool IsYardCell(const LevelPlan& plan, GridPos p) {
    const char s = plan.At(p);
    if (s == ',') return true;
    // Mission marks out in the grounds (the exit, gate-side waypoints) stand on yard.
    if (!IsWalkable(s) || s == '.') return false;
    for (GridPos d : {GridPos{1, 0}, GridPos{-1, 0}, GridPos{0, 1}, GridPos{0, -1}})
        if (plan.At({p.col + d.col, p.row + d.row}) == ',') return true;
    return false;
}

// Walls that face the yard on some side are fence, the others house walls.
bool IsFence(const LevelPlan& plan, GridPos p) {
    int yard = 0, inside = 0;
    for (GridPos d : {GridPos{1, 0}, GridPos{-1, 0}, GridPos{0, 1}, GridPos{0, -1}}) {
        const GridPos n{p.col + d.col, p.row + d.row};
        if (IsYardCell(plan, n))
            ++yard;
        else if (IsInterior(plan.At(n)))
            ++inside;
    }
    return yard > 0 && inside == 0;
}

// Calls `emit(firstCol, length)` for each run of consecutive cells of one row that `pick`
// accepts.
template <class Pick, class Emit>
void Runs(const LevelPlan& plan, int row, Pick pick, Emit emit) {
    int start = -1;
    for (int c = 0; c <= plan.width; ++c) {
        const bool in = c < plan.width && pick(GridPos{c, row});
        if (in && start < 0) start = c;
        if (!in && start >= 0) {
            emit(start, c - start);
            start = -1;
        }
    }
}

void BuildFurniture(engine::GameObject& parent, GridPos p, char s) {
    const engine::Vec3 c = CellCentre(p);
    const std::string name =
        std::string("Furniture_") + std::to_string(p.col) + "_" + std::to_string(p.row);
    switch (s) {
        case 'T':  // table: top and a body under it
            StaticBox(parent, name, c + engine::Vec3(0, 0.75f, 0), {0.95f, 0.06f, 0.95f}, kFrame);
            StaticBox(parent, name + "_legs", c + engine::Vec3(0, 0.36f, 0), {0.8f, 0.72f, 0.8f},
                      kFrame, false);
            break;
        case 'h':  // chair
            StaticBox(parent, name, c + engine::Vec3(0, 0.25f, 0), {0.5f, 0.5f, 0.5f}, kFrame);
            StaticBox(parent, name + "_back", c + engine::Vec3(0, 0.75f, 0.22f),
                      {0.5f, 0.6f, 0.06f}, kFrame, false);
            break;
        case '=':  // bed
            StaticBox(parent, name, c + engine::Vec3(0, 0.25f, 0), {0.98f, 0.5f, 0.98f},
                      {{0.55f, 0.52f, 0.50f, 1}, "linen"});
            break;
        case 'H':  // bookshelf
            StaticBox(parent, name, c + engine::Vec3(0, 1.0f, 0), {0.95f, 2.0f, 0.5f}, kFrame);
            break;
        case 'O':  // wardrobe
            StaticBox(parent, name, c + engine::Vec3(0, 1.05f, 0), {0.95f, 2.1f, 0.7f},
                      {{0.25f, 0.18f, 0.12f, 1}, "wood"});
            break;
        case '~':  // sofa
            StaticBox(parent, name, c + engine::Vec3(0, 0.3f, 0), {0.98f, 0.6f, 0.85f},
                      {{0.32f, 0.12f, 0.12f, 1}, "fabric"});
            break;
        case '+':  // crate
            StaticBox(parent, name, c + engine::Vec3(0, 0.4f, 0), {0.8f, 0.8f, 0.8f},
                      {{0.42f, 0.32f, 0.2f, 1}, "wood"});
            break;
        default:
            break;
    }
}

}  // namespace

engine::Vec3 CellCentre(GridPos p, float y) {
    return {static_cast<float>(p.col) + 0.5f, y, static_cast<float>(p.row) + 0.5f};
}

void BuildHouseGeometry(const LevelPlan& plan, engine::GameObject& parent) {
    const float h = plan.settings.wallHeight;
    engine::GameObject& geometry = engine::CreateGameObject("Geometry", &parent.transform());
    for (int r = 0; r < plan.height; ++r) {
        const std::string row = std::to_string(r);
        const float z = static_cast<float>(r) + 0.5f;
        auto centreX = [](int first, int len) {
            return static_cast<float>(first) + static_cast<float>(len) * 0.5f;
        };
        auto span = [](int len) { return static_cast<float>(len); };

        // Floors inside, and the ceiling over them; the yard outside.
        Runs(
            plan, r, [&](GridPos p) { return IsWalkable(plan.At(p)) && !IsYardCell(plan, p); },
            [&](int first, int len) {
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
        // Floor under furniture too, so nothing floats.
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
            });
        // Walls, fence and house apart so they can look different.
        for (bool fence : {false, true}) {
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
                StaticBox(geometry, "WindowSill" + at, centre + engine::Vec3(0, kSillHeight / 2, 0),
                          {1, kSillHeight, 1}, kWall);
                StaticBox(geometry, "WindowHead" + at,
                          centre + engine::Vec3(0, (kWindowTop + h) / 2, 0), {1, h - kWindowTop, 1},
                          kWall);
                StaticBox(geometry, "WindowGlass" + at,
                          centre + engine::Vec3(0, (kSillHeight + kWindowTop) / 2, 0),
                          {1, kWindowTop - kSillHeight, 0.05f}, kGlass);
            } else if (s == 'D' || s == 'B' || s == 'F' || s == 'G') {  // the lintel over a doorway
                StaticBox(geometry, "Lintel" + at,
                          centre + engine::Vec3(0, (kDoorHeight + h) / 2, 0),
                          {1, h - kDoorHeight, 1}, s == 'G' ? kFence : kWall);
            } else {
                BuildFurniture(geometry, p, s);
            }
        }
    }
}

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

}  // namespace content
