/*
 * Checks a parsed level plan by reading its grid of symbols, and gathers the problems as a list of
 * issues instead of stopping at the first. Validate looks at counts of symbols, then at the
 * neighbours of each cell, then at flood fills from the spawn with different doors shut, which
 * show what the player can get to at each stage. Reach does those fills and also serves
 * BotWarnings, which blocks a circle around a standing ghost girl instead of doors.
 */
#include "content/levels/LevelValidator.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <set>
#include <string>

namespace content {

namespace {

// Sides only, no diagonals: cells that touch just at a corner are not connected for Reach, and a
// wall at a corner does not count in the shape checks.
constexpr GridPos kSteps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

GridPos Add(GridPos a, GridPos b) {
    return {a.col + b.col, a.row + b.row};
}

bool IsWallLike(char s) {
    return s == '#' || s == 'W';
}

// Cells reachable from `start`, walking between 4-neighbours; `closed` symbols block, and so do
// the cells of `avoid`.
std::set<GridPos> Reach(const LevelPlan& plan, GridPos start, const std::string& closed,
                        const std::set<GridPos>& avoid = {}) {
    // The start is taken without looking at its symbol or at `avoid`, so the result is never
    // empty. Cells are marked when queued, not when taken out, so a cell with two visited
    // neighbours enters the queue once.
    std::set<GridPos> seen{start};
    std::deque<GridPos> open{start};
    while (!open.empty()) {
        const GridPos p = open.front();
        open.pop_front();
        for (GridPos d : kSteps) {
            const GridPos n = Add(p, d);
            const char s = plan.At(n);
            // An empty `closed` never matches, so then only unwalkable symbols and `avoid` stop
            // the fill. A refused cell is not in the result either: with "BG" closed, those door
            // cells themselves count as unreached.
            if (!IsWalkable(s) || closed.find(s) != std::string::npos || seen.contains(n) ||
                avoid.contains(n))
                continue;
            seen.insert(n);
            open.push_back(n);
        }
    }
    return seen;
}

std::string Describe(char s) {
    const SymbolInfo* info = LookUpSymbol(s);
    return std::string("'") + s + "' (" + (info ? info->meaning : "?") + ")";
}

std::string Where(GridPos p) {
    return "column " + std::to_string(p.col + 1);
}

std::vector<LevelIssue> Validate(const LevelPlan& plan) {
    std::vector<LevelIssue> issues;
    auto fail = [&](int line, std::string reason) {
        issues.push_back({plan.file, line, std::move(reason)});
    };

    // Objects that must be there exactly once.
    std::string once = "S123456abcdefKkLXgP";
    if (plan.settings.ContainsCutScene) once += "MY";
    for (char s : once) {
        const auto all = plan.Find(s);
        if (all.empty()) fail(0, "the plan has no " + Describe(s));
        for (size_t i = 1; i < all.size(); ++i)
            fail(plan.LineOf(all[i]),
                 Describe(s) + " appears more than once (again at " + Where(all[i]) + ")");
    }
    // Unlike the symbols above, 'C' may be absent; only a second or later one is reported.
    for (char s : std::string("C")) {
        const auto all = plan.Find(s);
        for (size_t i = 1; i < all.size(); ++i)
            fail(plan.LineOf(all[i]), Describe(s) + " appears more than once");
    }
    if (plan.Find('B').empty()) fail(0, "the plan has no bedroom door 'B'");
    if (plan.Find('G').empty()) fail(0, "the plan has no main gate 'G'");
    if (plan.settings.ContainsCutScene && plan.Find('F').empty())
        fail(0, "the level opens with a cut-scene but the plan has no front door 'F'");

    // Waypoints: m, n, o, ... in order, each at most once.
    bool gap = false;
    int routeLength = 0;
    // With m, n and p in the plan, the missing o sets `gap`, p is reported and routeLength stays
    // 2. It counts only the unbroken run from m, and the ghost's first waypoint is compared with
    // that length below.
    for (char w = 'm'; w <= 'v'; ++w) {
        const auto all = plan.Find(w);
        if (all.size() > 1) fail(plan.LineOf(all[1]), Describe(w) + " appears more than once");
        if (all.empty()) {
            gap = true;
        } else if (gap) {
            fail(plan.LineOf(all[0]),
                 "waypoint " + Describe(w) +
                     " comes after a missing one: waypoints run m, n, o, ... without gaps");
        } else {
            ++routeLength;
        }
    }
    const GhostSettings& ghost = plan.settings.ghost;
    // The setting may equal the length: with three waypoints, 3 passes and 4 fails. A plan without
    // waypoints skips the test.
    if (routeLength > 0 && ghost.firstWaypoint > routeLength)
        fail(0, "ghost.firstWaypoint is " + std::to_string(ghost.firstWaypoint) +
                    " but the route has only " + std::to_string(routeLength) + " waypoints");

    // Local shape: spots on walls, doors between walls, nothing open to the void.
    for (int r = 0; r < plan.height; ++r)
        for (int c = 0; c < plan.width; ++c) {
            const GridPos p{c, r};
            const char s = plan.At(p);
            if (s >= 'a' && s <= 'f') {
                bool onWall = false;
                // Cells on the border look one step outside the grid here and in the two checks
                // below, so At must accept such coordinates.
                for (GridPos d : kSteps) onWall = onWall || IsWallLike(plan.At(Add(p, d)));
                if (!onWall)
                    fail(plan.LineOf(p),
                         Describe(s) + " at " + Where(p) + " does not stand against a wall");
            }
            if (s == 'D' || s == 'B' || s == 'G' || s == 'F') {
                // The two walls must face each other: one to the left and one above are not
                // enough. Door symbols are not wall-like, so of two door cells side by side in a
                // row neither passes `across`.
                const bool across =
                    IsWallLike(plan.At(Add(p, {-1, 0}))) && IsWallLike(plan.At(Add(p, {1, 0})));
                const bool along =
                    IsWallLike(plan.At(Add(p, {0, -1}))) && IsWallLike(plan.At(Add(p, {0, 1})));
                if (!across && !along)
                    fail(plan.LineOf(p),
                         Describe(s) + " at " + Where(p) + " needs walls on two opposite sides");
            }
            if (IsWalkable(s)) {
                for (GridPos d : kSteps) {
                    const GridPos n = Add(p, d);
                    if (plan.At(n) == ' ') {
                        fail(plan.LineOf(p),
                             Describe(s) + " at " + Where(p) +
                                 " opens onto nothing: close the house or the grounds with walls");
                        // One issue per cell: without the break, a cell with three open sides
                        // would be reported three times.
                        break;
                    }
                }
            }
        }

    // The course of the level, door by door.
    const auto spawn = plan.FindOne('S');
    if (!spawn) return issues;
    // Each area contains the one before it, since fewer doors are shut: bedroom doors and gate,
    // then the gate alone, then none.
    const auto locked = Reach(plan, *spawn, "BG");
    const auto keyOpen = Reach(plan, *spawn, "G");
    const auto allOpen = Reach(plan, *spawn, "");
    // Tests both ways: `reachable` is what the area should say about the symbol. A symbol that is
    // not in the plan passes silently, because a required one has been reported already and an
    // optional one, such as 'C' or a late waypoint, needs no route.
    auto check = [&](char s, const std::set<GridPos>& area, bool reachable,
                     const std::string& when) {
        const auto p = plan.FindOne(s);
        if (!p) return;
        if (area.contains(*p) != reachable)
            fail(plan.LineOf(*p), Describe(s) +
                                      (reachable ? " cannot be reached from the spawn "
                                                 : " can be reached from the spawn ") +
                                      when);
    };
    for (char s : std::string("123456abcdefKP"))
        check(s, locked, true, "before the bedroom doors and the gate open");
    // The kid must be out of reach here and within reach once the bedroom doors open; only the
    // pair of tests shows that the room key matters.
    check('k', locked, false, "without the room key: the kid must be behind a bedroom door");
    check('X', locked, false, "without the lock pick: the exit must be behind the gate");
    check('k', keyOpen, true, "once the bedroom doors are open");
    check('L', keyOpen, true, "once the bedroom doors are open");
    check('X', keyOpen, false, "without the lock pick: the exit must be behind the gate");
    check('X', allOpen, true, "once the gate is open");
    for (char s : std::string("gMYC")) check(s, allOpen, true, "at all");
    for (char w = 'm'; w <= 'v'; ++w)
        check(w, allOpen, true, "at all: the ghost girl could not walk her route");
    // The mother opens the front door in the opening cut-scene: she stands by it, inside.
    if (const auto m = plan.FindOne('M'); m && plan.settings.ContainsCutScene) {
        bool near = false;
        for (GridPos f : plan.Find('F'))
            for (GridPos d : kSteps) {
                const GridPos in = Add(f, d);
                // A walkable neighbour of the door that is not ',' is taken as the inside cell.
                // The fill from it stops at doors and at ',', so a cell two steps off in another
                // room does not count.
                if (plan.At(in) == ',' || !IsWalkable(plan.At(in))) continue;
                const auto room = Reach(plan, in, "DBGF,");
                // Distance is columns plus rows, not the walked path: from an inside cell at (5,
                // 4), a mother at (6, 5) is 2 away and passes, at (7, 5) she is 3 away and does
                // not.
                for (GridPos p : room)
                    near = near ||
                           (p == *m && std::abs(p.col - in.col) + std::abs(p.row - in.row) <= 2);
            }
        if (!near)
            fail(plan.LineOf(*m), Describe('M') +
                                      " must stand by the front door, inside: at most two steps "
                                      "from the cell inside it");
    }
    // She is released while the bedroom doors and the gate are still shut, and closed doors
    // are closed to her too: she must be able to walk her route and reach the player's side.
    if (const auto g = plan.FindOne('g'); g && !locked.contains(*g))
        fail(plan.LineOf(*g), Describe('g') +
                                  " cannot be reached from the spawn while the bedroom doors and "
                                  "the gate are shut: she would be locked away");
    for (char w = 'm'; w <= 'v'; ++w)
        check(w, locked, true,
              "while the bedroom doors and the gate are shut: the ghost girl, who cannot pass "
              "closed doors, could not walk her route");
    return issues;
}

}  // namespace

std::vector<LevelIssue> BotWarnings(const LevelPlan& plan) {
    std::vector<LevelIssue> warnings;
    const GhostSettings& ghost = plan.settings.ghost;
    const auto spawn = plan.FindOne('S');
    const std::vector<GridPos> route = plan.Route();
    if (ghost.huntPlayer || !spawn) return warnings;
    // Where she ends up and stays, and the setting that keeps her there.
    std::optional<GridPos> post;
    std::string because;
    // standWatch wins over the route: with it set, waypoints are ignored and her start is the
    // post. A longer route without patrolOnce leaves `post` empty, and no warning follows.
    if (ghost.standWatch) {
        post = plan.FindOne('g');
        because = "ghost.standWatch: she guards her start";
    } else if (!route.empty() && (ghost.patrolOnce || route.size() == 1)) {
        post = route.back();
        because = ghost.patrolOnce ? "ghost.patrolOnce: she stays at her last waypoint"
                                   : "her route has one waypoint";
    }
    if (!post) return warnings;
    constexpr float kBerth = 1.5f;  // m: the bot's berth beyond her reach, as AutoplayBot keeps
    // A cell counts as one metre here. With shootRange 2, keepOff is 3.5 and the squared limit
    // 12.25: a cell 3 across and 1 down (10) is blocked, one 3 across and 2 down (13) is free.
    const float keepOff = ghost.shootRange + kBerth;
    std::set<GridPos> near;
    for (int r = 0; r < plan.height; ++r)
        for (int c = 0; c < plan.width; ++c) {
            const float dc = static_cast<float>(c - post->col),
                        dr = static_cast<float>(r - post->row);
            if (dc * dc + dr * dr <= keepOff * keepOff) near.insert({c, r});
        }
    // No door is shut, so only her circle can cut the way. The fill never steps into the circle,
    // so an object inside it counts as out of reach too.
    const auto around = Reach(plan, *spawn, "", near);
    // The first object cut off ends the loop, so a plan gives at most one warning.
    for (char s : std::string("KkLX")) {
        const auto p = plan.FindOne(s);
        if (!p || around.contains(*p)) continue;
        char reach[32];
        std::snprintf(reach, sizeof reach, "%.1f m", static_cast<double>(keepOff));
        warnings.push_back(
            {plan.file, plan.LineOf(*p),
             "warning: the autoplay bot cannot reach " + Describe(s) + ": the ghost girl stands " +
                 "for good at line " + std::to_string(plan.LineOf(*post)) + ", " + Where(*post) +
                 " (" + because + "), and every way there passes within " + reach +
                 " of her (ghost.shootRange plus the bot's berth); it gets by only if she sees "
                 "or hears him and leaves her post"});
        break;
    }
    return warnings;
}

std::vector<LevelIssue> ValidateLevelPlan(const LevelPlan& plan) {
    std::vector<LevelIssue> issues = Validate(plan);
    CapIssues(issues, 0, plan.file);
    return issues;
}

}  // namespace content
