#include "engine/physics/TriangleMesh.h"

namespace engine {

void TriangleMesh::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void TriangleMesh::Append(const TriangleMesh& other, const Mat4& toWorld) {
    const auto base = static_cast<uint32_t>(vertices.size());
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const Vec3& v : other.vertices) vertices.push_back(Vec3(toWorld * Vec4(v, 1)));
    indices.reserve(indices.size() + other.indices.size());
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

void TriangleMesh::AddBox(const Vec3& center, const Vec3& size, const Mat4& toWorld) {
    const Vec3 h = size * 0.5f;
    const auto base = static_cast<uint32_t>(vertices.size());
    // Corner i has x from bit 0, y from bit 1, z from bit 2 (0 = min side, 1 = max side).
    for (int i = 0; i < 8; ++i) {
        const Vec3 local =
            center + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        vertices.push_back(Vec3(toWorld * Vec4(local, 1)));
    }
    // Two triangles a face, counter-clockwise seen from outside.
    static constexpr uint32_t kFaces[12][3] = {
        {0, 4, 6}, {0, 6, 2},  // -x
        {1, 3, 7}, {1, 7, 5},  // +x
        {0, 1, 5}, {0, 5, 4},  // -y
        {2, 6, 7}, {2, 7, 3},  // +y
        {0, 2, 3}, {0, 3, 1},  // -z
        {4, 5, 7}, {4, 7, 6},  // +z
    };
    for (const auto& f : kFaces)
        indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
}

}  // namespace engine
