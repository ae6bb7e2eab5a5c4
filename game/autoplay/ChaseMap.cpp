#include "game/autoplay/ChaseMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <queue>
#include <utility>

#include "engine/nav/NavMesh.h"

namespace game {

namespace {
constexpr float kFar = std::numeric_limits<float>::infinity();

// The eight neighbours; the first four are the ones FromNavMesh tests, the rest their mirrors.
constexpr int kDx[8] = {1, 0, 1, -1, -1, 0, -1, 1};
constexpr int kDz[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int Mirror(int k) {
    return (k + 4) % 8;
}
const float kDiagonal = std::sqrt(2.0f);
float StepLength(int k) {
    return kDx[k] != 0 && kDz[k] != 0 ? kDiagonal : 1.0f;
}

// Lets every cell in.
struct AdmitAll {
    constexpr bool operator()(int, float) const { return true; }
};

// A queue entry as one number that orders as (cost, cell) does: the cost's bits made to sort
// as unsigned (negative costs included; -0 counts as 0), then the cell.
uint64_t QueueKey(float cost, int cell) {
    uint32_t bits;
    const float f = cost + 0.0f;  // -0 becomes 0
    std::memcpy(&bits, &f, sizeof bits);
    bits = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
    return (static_cast<uint64_t>(bits) << 32) | static_cast<uint32_t>(cell);
}
float QueueCost(uint64_t key) {
    uint32_t bits = static_cast<uint32_t>(key >> 32);
    bits = (bits & 0x80000000u) ? bits & 0x7fffffffu : ~bits;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
int QueueCell(uint64_t key) {
    return static_cast<int>(static_cast<uint32_t>(key));
}

// With no safe way to the goal, where to wait: a cell costs its distance to the goal plus, for
// each second of lead over her short of kEnoughLead, a penalty that grows with the square, so
// with her close he runs, and with her far he edges nearer the goal.
constexpr float kEnoughLead = 3.0f;   // s
constexpr float kLeadPenalty = 2.0f;  // m per s squared
// While she is after him, how much a metre nearer the goal still counts against a metre of the
// run-away map.
constexpr float kGoalPullChased = 1.0f;
// While she is after him a goal is only worth going for if from there he can run on this far
// still ahead of her: no running into a dead end.
constexpr float kEscapeRoom = 6.0f;  // m
}  // namespace

ChaseMap ChaseMap::FromText(const std::vector<std::string>& rows) {
    ChaseMap map;
    map.depth_ = static_cast<int>(rows.size());
    for (const auto& r : rows) map.width_ = std::max(map.width_, static_cast<int>(r.size()));
    map.open_.assign(static_cast<size_t>(map.Count()), 0);
    map.heights_.assign(static_cast<size_t>(map.Count()), 0.0f);
    map.links_.assign(static_cast<size_t>(map.Count()), 0);
    auto at = [&](int x, int z) {
        const int c = map.Cell(x, z);
        return c >= 0 && x < static_cast<int>(rows[static_cast<size_t>(z)].size()) &&
               rows[static_cast<size_t>(z)][static_cast<size_t>(x)] == '.';
    };
    for (int z = 0; z < map.depth_; ++z)
        for (int x = 0; x < map.width_; ++x) {
            if (!at(x, z)) continue;
            const int c = map.Cell(x, z);
            map.open_[static_cast<size_t>(c)] = 1;
            for (int k = 0; k < 8; ++k) {
                const bool corner = kDx[k] != 0 && kDz[k] != 0;
                if (at(x + kDx[k], z + kDz[k]) &&
                    (!corner || (at(x + kDx[k], z) && at(x, z + kDz[k]))))
                    map.links_[static_cast<size_t>(c)] |= static_cast<unsigned char>(1u << k);
            }
        }
    return map;
}

ChaseMap ChaseMap::FromNavMesh(const engine::NavMesh& mesh, engine::Vec3 origin) {
    ChaseMap map;
    engine::Vec3 lo, hi;
    if (!mesh.Bounds(lo, hi)) return map;
    map.origin_ = engine::Vec3(origin.x + std::floor(lo.x - origin.x), lo.y,
                               origin.z + std::floor(lo.z - origin.z));
    map.width_ = static_cast<int>(std::ceil(hi.x - map.origin_.x));
    map.depth_ = static_cast<int>(std::ceil(hi.z - map.origin_.z));
    map.open_.assign(static_cast<size_t>(map.Count()), 0);
    map.heights_.assign(static_cast<size_t>(map.Count()), lo.y);
    map.links_.assign(static_cast<size_t>(map.Count()), 0);
    // The ground floor only: the mesh also covers the tops of walls and roofs.
    constexpr float kFloorTolerance = 0.6f;
    for (int c = 0; c < map.Count(); ++c) {
        engine::Vec3 placed;
        if (mesh.FindPlacement(map.Centre(c), kFloorTolerance, 0.35f, placed)) {
            map.open_[static_cast<size_t>(c)] = 1;
            map.heights_[static_cast<size_t>(c)] = placed.y;
        }
    }
    for (int c = 0; c < map.Count(); ++c) {
        if (!map.open_[static_cast<size_t>(c)]) continue;
        for (int k = 0; k < 4; ++k) {
            const int n = map.Cell(c % map.width_ + kDx[k], c / map.width_ + kDz[k]);
            if (!map.open(n) || !mesh.Raycast(map.Centre(c), map.Centre(n))) continue;
            map.links_[static_cast<size_t>(c)] |= static_cast<unsigned char>(1u << k);
            map.links_[static_cast<size_t>(n)] |= static_cast<unsigned char>(1u << Mirror(k));
        }
    }
    return map;
}

int ChaseMap::CellAt(const engine::Vec3& p) const {
    const int x = static_cast<int>(std::floor(p.x - origin_.x));
    const int z = static_cast<int>(std::floor(p.z - origin_.z));
    if (open(Cell(x, z))) return Cell(x, z);
    int best = -1;
    float bestDistance = 3.0f;
    for (int dz = -3; dz <= 3; ++dz)
        for (int dx = -3; dx <= 3; ++dx) {
            const int c = Cell(x + dx, z + dz);
            if (!open(c)) continue;
            const engine::Vec3 d = Centre(c) - p;
            const float distance = std::sqrt(d.x * d.x + d.z * d.z);
            if (distance < bestDistance) bestDistance = distance, best = c;
        }
    return best;
}

engine::Vec3 ChaseMap::Centre(int cell) const {
    const float y = cell >= 0 && cell < Count() ? heights_[static_cast<size_t>(cell)] : origin_.y;
    return engine::Vec3(origin_.x + static_cast<float>(cell % width_) + 0.5f, y,
                        origin_.z + static_cast<float>(cell / width_) + 0.5f);
}

std::vector<float> ChaseMap::Distances(int from) const {
    return Dijkstra(from, AdmitAll(), nullptr);
}

const std::vector<float>& ChaseMap::FromHer(int her) const {
    if (her != herCell_ || fromHer_.empty()) {
        herCell_ = her;
        fromHer_ = Distances(her);
        runAway_.clear();
    }
    return fromHer_;
}

const std::vector<float>& ChaseMap::RunAwayFromHer(int her) const {
    FromHer(her);
    if (runAway_.empty()) runAway_ = RunAwayMap(fromHer_);
    return runAway_;
}

template <class Admit>
std::vector<float> ChaseMap::Dijkstra(int from, const Admit& admit,
                                      std::vector<int>* parent) const {
    std::vector<float> dist(static_cast<size_t>(Count()), kFar);
    if (parent) parent->assign(static_cast<size_t>(Count()), -1);
    if (!open(from)) return dist;
    dist[static_cast<size_t>(from)] = 0;
    Spread(dist, admit, parent);
    return dist;
}

template <class Admit>
void ChaseMap::Spread(std::vector<float>& cost, const Admit& admit,
                      std::vector<int>* parent) const {
    // Cells leave the queue in order of (cost, cell), ties to the lower cell, which fixes the
    // parents where two ways are equally short.
    std::vector<uint64_t> heap;
    heap.reserve(static_cast<size_t>(Count()));
    for (int c = 0; c < Count(); ++c)
        if (cost[static_cast<size_t>(c)] < kFar)
            heap.push_back(QueueKey(cost[static_cast<size_t>(c)], c));
    std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<>> queue(std::greater<>(),
                                                                               std::move(heap));
    int offset[8];
    float step[8];
    for (int k = 0; k < 8; ++k) {
        offset[k] = kDz[k] * width_ + kDx[k];
        step[k] = StepLength(k);
    }
    while (!queue.empty()) {
        const uint64_t top = queue.top();
        queue.pop();
        const float d = QueueCost(top);
        const int c = QueueCell(top);
        if (d > cost[static_cast<size_t>(c)]) continue;
        const unsigned links = links_[static_cast<size_t>(c)];
        for (int k = 0; k < 8; ++k) {
            if (!(links & (1u << k))) continue;
            const int n = c + offset[k];
            const float nd = d + step[k];
            if (nd >= cost[static_cast<size_t>(n)] || !admit(n, nd)) continue;
            cost[static_cast<size_t>(n)] = nd;
            if (parent) (*parent)[static_cast<size_t>(n)] = c;
            queue.push(QueueKey(nd, n));
        }
    }
}

std::vector<float> ChaseMap::RunAwayMap(const std::vector<float>& fromHer) const {
    std::vector<float> worth(static_cast<size_t>(Count()), kFar);
    for (size_t c = 0; c < worth.size(); ++c)
        if (fromHer[c] < kFar) worth[c] = -1.2f * fromHer[c];
    Spread(worth, AdmitAll(), nullptr);
    return worth;
}

std::vector<int> ChaseMap::PathTo(int cell, const std::vector<int>& parent) const {
    std::vector<int> path;
    for (int c = cell; c >= 0 && parent[static_cast<size_t>(c)] >= 0;
         c = parent[static_cast<size_t>(c)])
        path.push_back(c);
    std::reverse(path.begin(), path.end());
    return path;
}

ChasePlan ChaseMap::Plan(int me, int her, int goal, const Pursuit& pursuit) const {
    ChasePlan plan;
    if (!open(me) || !open(goal)) return plan;
    std::vector<int> parent;
    if (!open(her)) {
        const auto dist = Dijkstra(me, AdmitAll(), &parent);
        plan.reachesGoal = dist[static_cast<size_t>(goal)] < kFar;
        if (plan.reachesGoal) plan.cells = PathTo(goal, parent);
        return plan;
    }
    const std::vector<float>& fromHer = FromHer(her);
    const float ratio = pursuit.chaserSpeed / std::max(pursuit.runnerSpeed, 0.01f);
    const float margin = pursuit.reach + pursuit.reaction * pursuit.chaserSpeed;
    // Cornered already: anywhere he gets before she does is better than here, but no way past
    // her to the goal counts as safe.
    const bool cornered = fromHer[static_cast<size_t>(me)] <= margin;
    const float needed = cornered ? 0 : margin;
    auto lead = [&](int c, float d) {  // s he has on her at cell c, reached after d m
        return (fromHer[static_cast<size_t>(c)] - margin) / std::max(pursuit.chaserSpeed, 0.01f) -
               d / std::max(pursuit.runnerSpeed, 0.01f);
    };
    const auto safe = Dijkstra(
        me, [&](int c, float d) { return d * ratio < fromHer[static_cast<size_t>(c)] - needed; },
        &parent);
    // At the goal he stays a while, and she comes on meanwhile.
    const float dwelt = margin + pursuit.dwell * pursuit.chaserSpeed;
    const float there = safe[static_cast<size_t>(goal)];
    auto arrives = [&] { return there * ratio < fromHer[static_cast<size_t>(goal)] - dwelt; };
    auto escapes = [&] {  // from the goal, running on as she follows
        const auto onward = Dijkstra(
            goal,
            [&](int c, float d) {
                return (there + d) * ratio < fromHer[static_cast<size_t>(c)] - dwelt;
            },
            nullptr);
        for (float d : onward)
            if (d < kFar && d >= kEscapeRoom) return true;
        return false;
    };
    if (!cornered && there < kFar && arrives() && (!pursuit.chasing || escapes())) {
        plan.reachesGoal = true;
        plan.cells = PathTo(goal, parent);
        return plan;
    }
    const bool running = pursuit.chasing || cornered;
    auto cached = toGoal_.find(goal);
    if (cached == toGoal_.end()) cached = toGoal_.emplace(goal, Distances(goal)).first;
    const std::vector<float>& toGoal = cached->second;
    static const std::vector<float> kNone;
    const std::vector<float>& runAway = running ? RunAwayFromHer(her) : kNone;
    auto pick = [&](const std::vector<float>& reached, bool slipping) {
        int best = me;
        float bestScore = kFar;
        for (int c = 0; c < Count(); ++c) {
            const float d = reached[static_cast<size_t>(c)];
            if (d == kFar) continue;
            const float g =
                toGoal[static_cast<size_t>(c)] < kFar ? toGoal[static_cast<size_t>(c)] : 0;
            const float shortfall = slipping ? 0 : std::max(kEnoughLead - lead(c, d), 0.0f);
            const float score =
                (running ? runAway[static_cast<size_t>(c)] + kGoalPullChased * g : g) +
                kLeadPenalty * shortfall * shortfall;
            if (score < bestScore) bestScore = score, best = c;
        }
        return best;
    };
    float room = 0;  // how far he can run on ahead of her
    for (float d : safe)
        if (d < kFar) room = std::max(room, d);
    int best = pick(safe, false);
    if (cornered && room < kEscapeRoom) {
        // No room to run ahead of her: in a dead end with her at its mouth. Better one strike
        // slipping past her than waiting in the corner for all of them.
        const auto past = Dijkstra(
            me, [&](int c, float) { return c != her; }, &parent);
        best = pick(past, true);
    }
    plan.cells = PathTo(best, parent);
    return plan;
}

}  // namespace game
