/*
 * Answers questions about sight lines and walking routes on a level's character grid: where a
 * camera can stand, what it sees and which way a spawn should look. The viewpoint searches try the
 * cells of a box around their subject, drop those that break a hard rule and keep the best by a
 * running cost or score; both use the same tests for standing room and clear view. Cells count as
 * one metre wide with centres at +0.5, so distances in cells and in metres are used alike. Nothing
 * is stored between calls.
 */
#include "content/levels/Framing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/levels/HouseGeometry.h"

namespace content {

namespace {

bool BlocksView(char s) {
    return s == '#' || s == 'W' || s == 'H' || s == 'O' || s == 'G' || s == ' ';
}

// A cell a camera (or a person) can stand in: floor or a mark on it, or the yard when allowed.
bool Standable(const LevelPlan& plan, GridPos p, bool yard) {
    const char s = plan.At(p);
    const SymbolInfo* info = LookUpSymbol(s);
    if (!info) return false;
    if (info->kind == CellKind::Yard) return yard;
    return info->kind == CellKind::Floor;
}

}  // namespace

// Samples the line about every 0.1 of a cell and looks up the cell under each point. The two end
// cells are not tested, so a subject that blocks the view itself, such as a wardrobe, can still be
// looked at.
bool ClearView(const LevelPlan& plan, GridPos from, GridPos to) {
    const float x0 = static_cast<float>(from.col) + 0.5f, z0 = static_cast<float>(from.row) + 0.5f;
    const float x1 = static_cast<float>(to.col) + 0.5f, z1 = static_cast<float>(to.row) + 0.5f;
    const float length = std::hypot(x1 - x0, z1 - z0);
    const int steps = static_cast<int>(length / 0.1f);
    for (int i = 1; i < steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const GridPos p{static_cast<int>(std::floor(x0 + (x1 - x0) * t)),
                        static_cast<int>(std::floor(z0 + (z1 - z0) * t))};
        if (p == from || p == to) continue;
        if (BlocksView(plan.At(p))) return false;
    }
    return true;
}

std::optional<GridPos> FindViewpoint(const LevelPlan& plan, const ViewRequest& request) {
    const GridPos s = request.subject;
    // Searches twice as far as wanted, so a cramped plan can still give a less fitting cell: 3 m
    // gives a reach of 7, a box of 15 by 15 cells.
    const int reach = static_cast<int>(std::ceil(request.distance * 2)) + 1;
    std::optional<GridPos> best;
    float bestCost = 1e9f;
    for (int dr = -reach; dr <= reach; ++dr)
        for (int dc = -reach; dc <= reach; ++dc) {
            const GridPos p{s.col + dc, s.row + dr};
            if (p == s || !Standable(plan, p, request.yard)) continue;
            if (request.avoid && std::abs(p.col - request.avoid->col) <= 1 &&
                std::abs(p.row - request.avoid->row) <= 1)
                continue;
            // A positive dot product keeps the half of the plan on the wanted side; cells level
            // with the subject give 0 and drop out.
            if (request.sameSide && dc * request.side.col + dr * request.side.row <= 0) continue;
            const float d = std::hypot(static_cast<float>(dc), static_cast<float>(dr));
            // 1.2 rules out the four direct neighbours at distance 1 but lets the diagonal ones at
            // 1.41 through.
            if (d < 1.2f || !ClearView(plan, p, s)) continue;
            // Not pressed into a corner: count what blocks around the camera.
            int closed = 0;
            for (int y = -1; y <= 1; ++y)
                for (int x = -1; x <= 1; ++x)
                    if (BlocksView(plan.At({p.col + x, p.row + y}))) ++closed;
            // Being 0.9 m off the wanted distance weighs as much as three blocked cells around the
            // camera.
            float cost = std::abs(d - request.distance) + 0.3f * static_cast<float>(closed);
            // Square on, rather than from the side.
            if (request.sameSide) {
                // The cosine of the angle off the side's axis: straight in front costs nothing, 45
                // degrees costs 1.5 * (1 - 0.71), about 0.44.
                const float along =
                    (static_cast<float>(dc * request.side.col + dr * request.side.row)) / d;
                cost += 1.5f * (1 - along);
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = p;
            }
        }
    return best;
}

// A breadth-first search: cells join the queue in order of steps from the start, so the first
// route to reach a cell is a shortest one. `parent` holds the index of the cell it was reached
// from, or -1. The start's own symbol is not checked, and equal ends inside the plan give a walk
// of one cell.
std::vector<GridPos> WalkBetween(const LevelPlan& plan, GridPos from, GridPos to) {
    const auto index = [&](GridPos p) { return static_cast<size_t>(p.row * plan.width + p.col); };
    std::vector<int> parent(static_cast<size_t>(plan.width * plan.height), -1);
    std::vector<GridPos> open{from};
    if (from.col < 0 || from.row < 0 || from.col >= plan.width || from.row >= plan.height)
        return {};
    parent[index(from)] = static_cast<int>(index(from));
    for (size_t i = 0; i < open.size(); ++i) {
        if (open[i] == to) break;
        for (GridPos d : {GridPos{1, 0}, GridPos{-1, 0}, GridPos{0, 1}, GridPos{0, -1}}) {
            const GridPos n{open[i].col + d.col, open[i].row + d.row};
            const char c = plan.At(n);
            // The walkable test has to come before `parent` is indexed: a cell off the plan must
            // fail it, or the index would fall outside the vector.
            if (!IsWalkable(c) || c == 'B' || c == 'G' || parent[index(n)] >= 0) continue;
            parent[index(n)] = static_cast<int>(index(open[i]));
            open.push_back(n);
        }
    }
    if (to.col < 0 || to.row < 0 || to.col >= plan.width || to.row >= plan.height ||
        parent[index(to)] < 0)
        return {};
    std::vector<GridPos> walk{to};
    while (!(walk.back() == from)) {
        const int p = parent[index(walk.back())];
        // Undoes index(): with a width of 10, 23 is column 3, row 2.
        walk.push_back({p % plan.width, p / plan.width});
    }
    std::reverse(walk.begin(), walk.end());
    return walk;
}

std::optional<GridPos> FindViewpointOver(const LevelPlan& plan, const std::vector<GridPos>& cells,
                                         float distance) {
    if (cells.empty()) return std::nullopt;
    const GridPos end = cells.back();
    int minCol = end.col, maxCol = end.col, minRow = end.row, maxRow = end.row;
    for (GridPos c : cells) {
        minCol = std::min(minCol, c.col), maxCol = std::max(maxCol, c.col);
        minRow = std::min(minRow, c.row), maxRow = std::max(maxRow, c.row);
    }
    const int reach = static_cast<int>(std::ceil(distance)) + 2;
    std::optional<GridPos> best;
    float bestScore = -1e9f;
    for (int r = minRow - reach; r <= maxRow + reach; ++r)
        for (int c = minCol - reach; c <= maxCol + reach; ++c) {
            const GridPos p{c, r};
            if (!Standable(plan, p, false)) continue;
            float seen = 0;
            bool tooNear = false;
            for (size_t i = 0; i < cells.size(); ++i) {
                const float d = std::hypot(static_cast<float>(cells[i].col - c),
                                           static_cast<float>(cells[i].row - r));
                tooNear = tooNear || d < 1.5f;  // he would walk into the camera
                if (ClearView(plan, p, cells[i])) seen += i + 1 == cells.size() ? 2.0f : 1.0f;
            }
            if (tooNear || seen <= 0) continue;
            const float d =
                std::hypot(static_cast<float>(end.col - c), static_cast<float>(end.row - r));
            // Five cells seen in full give 4 + 2 = 6; standing 2 m off the wanted distance costs
            // as much as one unseen cell.
            const float score = seen - 0.5f * std::abs(d - distance);
            if (score > bestScore) {
                bestScore = score;
                best = p;
            }
        }
    return best;
}

ViewRequest Around(GridPos subject, float distance) {
    ViewRequest r;
    r.subject = subject;
    r.distance = distance;
    return r;
}

ViewRequest InFront(GridPos subject, float distance, GridPos side, bool yard) {
    ViewRequest r = Around(subject, distance);
    r.sameSide = true;
    r.side = side;
    r.yard = yard;
    return r;
}

engine::Vec3 SpawnFacing(const LevelPlan& plan, GridPos spawn, float* openMetres) {
    constexpr float kLongView = 5;  // m of open floor straight ahead: enough to keep
    engine::Vec3 best(0, 0, 1);
    // Below any real length, so the first way is taken even when it has no open step and there is
    // a direction to return.
    float bestLength = -1;
    // The four straight ways first: on a tie the view runs square to the walls.
    const GridPos ways[8] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (GridPos d : ways) {
        int steps = 0;
        for (GridPos p{spawn.col + d.col, spawn.row + d.row};
             Standable(plan, p, false) || plan.At(p) == 'D'; p = {p.col + d.col, p.row + d.row}) {
            // A diagonal step between two walls does not count as a view.
            if (d.col != 0 && d.row != 0 && BlocksView(plan.At({p.col - d.col, p.row})) &&
                BlocksView(plan.At({p.col, p.row - d.row})))
                break;
            ++steps;
        }
        const float length = static_cast<float>(steps) *
                             std::hypot(static_cast<float>(d.col), static_cast<float>(d.row));
        // The margin keeps rounding from letting a later way beat an equal earlier one.
        if (length > bestLength + 0.01f) {
            bestLength = length;
            best = engine::math::Normalized(
                engine::Vec3(static_cast<float>(d.col), 0, static_cast<float>(d.row)));
        }
    }
    // A short straight view: better the middle of the room, when the view there runs nearly as
    // far, so a spawn in a corner looks across the room instead of at the wall beside it.
    for (const auto& room : Rooms(plan)) {
        if (bestLength >= kLongView) break;
        if (std::find(room.begin(), room.end(), spawn) == room.end()) continue;
        engine::Vec3 middle(0);
        for (GridPos p : room) middle += CellCentre(p);
        middle /= static_cast<float>(room.size());
        engine::Vec3 toMiddle = middle - CellCentre(spawn);
        toMiddle.y = 0;
        // Almost at the middle already: the direction would be arbitrary, or zero and impossible
        // to normalise.
        if (glm::length(toMiddle) < 0.5f) break;
        toMiddle = engine::math::Normalized(toMiddle);
        float length = 0;
        const engine::Vec3 from = CellCentre(spawn);
        for (float t = 0.1f; t < 30; t += 0.1f) {
            const engine::Vec3 at = from + toMiddle * t;
            const GridPos cell{static_cast<int>(std::floor(at.x)),
                               static_cast<int>(std::floor(at.z))};
            if (!(Standable(plan, cell, false) || plan.At(cell) == 'D')) break;
            length = t;
        }
        // With 4 m straight ahead the 2.5 m minimum decides (60% is 2.4); with 4.5 m it takes 2.7.
        // bestLength may shrink here, since it reports the view that was chosen.
        if (length >= 2.5f && length >= 0.6f * bestLength) {
            best = toMiddle;
            bestLength = length;
        }
        break;
    }
    if (openMetres) *openMetres = std::max(0.0f, bestLength);
    return best;
}

// x comes first in atan2, so +Z gives 0 and +X gives 90.
float YawTowards(const engine::Vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

}  // namespace content
