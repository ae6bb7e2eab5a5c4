#pragma once

#include <vector>

#include "content/levels/LevelPlan.h"

namespace content {

// Checks that a parsed plan makes a level that can be played through and won:
// - every mission object is there exactly once (spawn, six pictures and their wall spots,
//   room key, kid, lock pick, exit, ghost girl, picture cut-scene trigger), the opening
//   cut-scene's actors when the level has one, at least one bedroom door and one gate cell;
// - each wall spot stands against a wall; doors sit between two walls;
// - no walkable cell opens onto nothing or the edge of the plan;
// - from the spawn, with the bedroom doors and the gate locked, the pictures, their spots, the
//   key and the picture trigger can be reached, and the kid and the exit cannot; with the
//   bedroom doors open the kid and the lock pick can be reached and the exit still cannot;
//   with everything open the exit, the ghost girl and her waypoints can be reached;
// - the waypoints run m, n, o, ... without gaps, and the first waypoint setting names one.
// Returns every problem found, each with its file and line.
std::vector<LevelIssue> ValidateLevelPlan(const LevelPlan& plan);

// What keeps the autoplay bot from winning a plan that is otherwise sound, as warnings (the
// level still plays): a ghost girl who stands for good (ghost.standWatch, ghost.patrolOnce at
// her last waypoint, or a route of one waypoint) so near the only way to the room key, the
// kid, the lock pick or the exit that the bot, which keeps her reach plus a berth of 1.5 m
// while she has not noticed him, never finds a safe way past; it gets by only if she sees or
// hears him and leaves her post.
std::vector<LevelIssue> BotWarnings(const LevelPlan& plan);

}  // namespace content
