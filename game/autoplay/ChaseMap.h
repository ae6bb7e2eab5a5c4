#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class NavMesh;
}

namespace game {

// How fast the one who runs and the one who chases are, and how near she must come to strike.
struct Pursuit {
    float runnerSpeed = 6;  // m/s
    float chaserSpeed = 3;  // m/s
    float reach = 1.5f;     // m
    float reaction = 0.5f;  // s the runner allows himself to notice and turn
    bool chasing = false;   // she is after him (else she only happens to be near)
    float dwell = 0;        // s he stays at the goal (picking up, freeing), with her coming on
};

// What the runner should do: the cells to walk through, first the one after his own, and
// whether they end at the goal (false: the goal cannot be reached safely now; they end where
// he is safest nearest to it, or are empty when he should stay).
struct ChasePlan {
    std::vector<int> cells;
    bool reachesGoal = false;
};

// A house as a grid of one-metre cells a person can stand in, each joined to the neighbours
// (diagonals included) a straight walk reaches. The autoplay bot plans on it to keep out of the
// ghost girl's way: a cell is safe when he gets there sooner than she can come within reach of
// it, and he only walks through safe cells. With her between him and the goal he goes round
// another way; while she is after him, not to a goal in a dead end, where she would corner him.
// With no safe way he waits at a safe cell near it, or, while she is after him, runs where
// there is most room to keep running: away from her, leading her off.
class ChaseMap {
  public:
    // A map of `rows` (from the top) of text: '.' a cell one can stand in, anything else not;
    // neighbours join unless a diagonal cuts a corner. For tests and tools.
    static ChaseMap FromText(const std::vector<std::string>& rows);
    // The cells of a navigation mesh's ground floor (its lowest level): the one-metre squares
    // (from `origin`) whose centres are on the mesh, joined where it lets a straight walk through.
    static ChaseMap FromNavMesh(const engine::NavMesh& mesh, engine::Vec3 origin = engine::Vec3(0));

    int width() const { return width_; }
    int depth() const { return depth_; }
    bool open(int cell) const { return cell >= 0 && cell < Count() && open_[cell]; }
    int Cell(int x, int z) const {
        return x < 0 || z < 0 || x >= width_ || z >= depth_ ? -1 : z * width_ + x;
    }
    // The open cell nearest to a world point (within 3 m), or -1.
    int CellAt(const engine::Vec3& p) const;
    engine::Vec3 Centre(int cell) const;

    // Walking distances (m) from `from` to every cell; unreachable ones are infinite.
    std::vector<float> Distances(int from) const;

    // The plan for a runner at `me` who wants `goal` with the chaser at `her` (-1: nobody is
    // chasing, the shortest way).
    ChasePlan Plan(int me, int her, int goal, const Pursuit& pursuit) const;

  private:
    int Count() const { return width_ * depth_; }
    // Walking distances from `from` through the cells `admit(cell, distance)` lets in at the
    // distance they are reached (AdmitAll: every cell); `parent` gets the cell each is reached
    // from.
    template <class Admit>
    std::vector<float> Dijkstra(int from, const Admit& admit, std::vector<int>* parent) const;
    // Lowers each cell's cost to a neighbour's plus the step to it, from every cell with a cost
    // (the rest are infinite), through the cells `admit` lets in.
    template <class Admit>
    void Spread(std::vector<float>& cost, const Admit& admit, std::vector<int>* parent) const;
    // Distances(her) and RunAwayMap of them, for the cell she was last planned against: she
    // stands in one cell for several plans in a row.
    const std::vector<float>& FromHer(int her) const;
    const std::vector<float>& RunAwayFromHer(int her) const;
    std::vector<int> PathTo(int cell, const std::vector<int>& parent) const;
    // A map to run away by: each cell's worth (lower is better) is its distance from her times
    // -1.2, then lowered to a neighbour's worth plus the step to it, so a cell far from her at
    // the end of a dead end is worth less than the open floor beyond its mouth.
    std::vector<float> RunAwayMap(const std::vector<float>& fromHer) const;

    int width_ = 0, depth_ = 0;
    engine::Vec3 origin_{0};
    std::vector<char> open_;
    std::vector<float> heights_;
    std::vector<unsigned char> links_;  // per cell, a bit for each of the eight neighbours
    // The walking distances to each goal asked for so far: they never change.
    mutable std::unordered_map<int, std::vector<float>> toGoal_;
    mutable int herCell_ = -1;                      // the cell fromHer_ and runAway_ are for
    mutable std::vector<float> fromHer_, runAway_;  // runAway_ empty until asked for
};

}  // namespace game
