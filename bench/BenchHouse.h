#pragma once

// The single-storey house the navigation and physics benchmarks stand in: 30 m x 20 m, 5 x 4
// rooms of 6 m x 5 m, walls 3 m high with 1 m doorways between rooms, floor tiles of 2 m x 2 m
// and 13 pieces of furniture along the edges of each room, placed by engine::Random from seed 3.
// The ceiling is each benchmark's own.

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace bench {

constexpr int kRoomsX = 5, kRoomsZ = 4;
constexpr float kRoomW = 6, kRoomD = 5, kWallH = 3;

// Calls `box(centre, size)` for every floor tile, wall piece and piece of furniture.
inline void HouseBoxes(const std::function<void(engine::Vec3, engine::Vec3)>& box) {
    using engine::Vec3;
    constexpr float kWall = 0.2f, kDoor = 1.0f;
    engine::Random::Seed(3);
    const float w = kRoomsX * kRoomW, d = kRoomsZ * kRoomD;
    for (float x = 1; x < w; x += 2)
        for (float z = 1; z < d; z += 2) box(Vec3(x, -0.1f, z), Vec3(2, 0.2f, 2));
    // A wall from `start` along `dir` of `length`; a doorway in the middle when asked.
    auto wall = [&](const Vec3& start, const Vec3& dir, float length, bool door) {
        const Vec3 across = Vec3(dir.z, 0, dir.x) * kWall;
        auto piece = [&](float from, float to, float y0, float y1) {
            box(start + dir * ((from + to) / 2) + Vec3(0, (y0 + y1) / 2, 0),
                dir * (to - from) + across + Vec3(0, y1 - y0, 0));
        };
        if (!door) {
            piece(0, length, 0, kWallH);
            return;
        }
        const float a = (length - kDoor) / 2, b = a + kDoor;
        piece(0, a, 0, kWallH);
        piece(b, length, 0, kWallH);
        piece(a, b, 2.1f, kWallH);
    };
    // Walls along x (at each z line) and along z (at each x line); inner ones with doors.
    for (int j = 0; j <= kRoomsZ; ++j)
        for (int i = 0; i < kRoomsX; ++i)
            wall(Vec3(i * kRoomW, 0, j * kRoomD), Vec3(1, 0, 0), kRoomW, j > 0 && j < kRoomsZ);
    for (int i = 0; i <= kRoomsX; ++i)
        for (int j = 0; j < kRoomsZ; ++j)
            wall(Vec3(i * kRoomW, 0, j * kRoomD), Vec3(0, 0, 1), kRoomD, i > 0 && i < kRoomsX);
    for (int i = 0; i < kRoomsX; ++i)
        for (int j = 0; j < kRoomsZ; ++j)
            for (int k = 0; k < 13; ++k) {
                const Vec3 size(engine::Random::Range(0.4f, 1.2f),
                                engine::Random::Range(0.4f, 2.0f),
                                engine::Random::Range(0.4f, 1.2f));
                const float along = engine::Random::Range(1.0f, kRoomW - 1.0f);
                const Vec3 at = k % 2 ? Vec3(along, 0, 0.8f) : Vec3(along, 0, kRoomD - 0.8f);
                box(Vec3(i * kRoomW, 0, j * kRoomD) + at + Vec3(0, size.y / 2, 0), size);
            }
}

}  // namespace bench
