#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangles as an indexed list, three indices a triangle. A triangle faces the side from which
// its corners run counter-clockwise (right-hand rule): floors must face up to be walkable.
struct TriangleMesh {
    std::vector<Vec3> vertices;     // m
    std::vector<uint32_t> indices;  // into vertices, size a multiple of 3

    size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.size() < 3; }

    // Appends a triangle from three new vertices.
    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    // Appends another mesh, its vertices taken through `toWorld`.
    void Append(const TriangleMesh& other, const Mat4& toWorld = Mat4(1));
    // Appends the 12 outward-facing triangles of an axis-aligned box (`size` full extents)
    // placed by `toWorld`.
    void AddBox(const Vec3& center, const Vec3& size, const Mat4& toWorld = Mat4(1));
};

}  // namespace engine
