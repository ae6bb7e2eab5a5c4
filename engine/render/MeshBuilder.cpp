/*
 * Generates the primitive shapes as triangle lists and merges placed copies of them into one mesh.
 * Build picks a shape and has it put together from flat parallelograms, surfaces of revolution and
 * discs. These helpers append to the MeshData they are given, so each offsets its indices by the
 * vertices already there. Append does the same offsetting for a finished mesh while it writes the
 * transform and the material into the vertices. Nothing is kept between calls.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// The corners run origin, +u, +u+v, +v, which is counter-clockwise from outside only when u x v
// points along n. Swapping the two edges would wind the face backwards, as n is stored as given
// and not derived from them.
void Quad(MeshData& m, Vec3 origin, Vec3 u, Vec3 v, Vec3 n) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({origin, n, {0, 0}});
    m.vertices.push_back({origin + u, n, {1, 0}});
    m.vertices.push_back({origin + u + v, n, {1, 1}});
    m.vertices.push_back({origin + v, n, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    // Each face: origin corner, two edges (u x v = outward normal).
    Quad(m, {-h, -h, h}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});    // +Z
    Quad(m, {h, -h, -h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1});  // -Z
    Quad(m, {h, -h, h}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});    // +X
    Quad(m, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0});  // -X
    Quad(m, {-h, h, h}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});    // +Y
    Quad(m, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});  // -Y
    return m;
}

// A surface of revolution around Y from a profile of (radius, y) points, bottom to top.
void Lathe(MeshData& m, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals,
           int segments) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    const auto rings = static_cast<uint32_t>(profile.size());
    for (uint32_t r = 0; r < rings; ++r) {
        // Runs to `segments` inclusive: the last vertex of a ring lies on the first but has u = 1
        // instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            const Vec3 p{profile[r].x * c, profile[r].y, profile[r].x * sn};
            const Vec3 n = math::Normalized({normals[r].x * c, normals[r].y, normals[r].x * sn});
            m.vertices.push_back({p,
                                  n,
                                  {static_cast<float>(s) / static_cast<float>(segments),
                                   static_cast<float>(r) / static_cast<float>(rings - 1)}});
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < rings; ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // `b` is the vertex straight above `a` on the next ring. Going up before going round
            // is what makes the triangles face outward for a profile listed bottom to top.
            const uint32_t a = base + r * row + s, b = a + row;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

void Disc(MeshData& m, float y, float radius, bool up, int segments) {
    const auto center = static_cast<uint32_t>(m.vertices.size());
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                              n,
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        const uint32_t a = center + 1 + s;
        // The angle grows from +X towards +Z, which is clockwise seen from above, so the upward
        // face has to take its rim vertices in reverse.
        if (up)
            m.indices.insert(m.indices.end(), {center, a + 1, a});
        else
            m.indices.insert(m.indices.end(), {center, a, a + 1});
    }
}

MeshData Rounded(float halfStraight, int segments, int stacks) {
    // Sphere (halfStraight 0) or capsule: hemispheres of radius 0.5 joined by a straight part.
    std::vector<Vec2> profile, normals;
    for (int i = 0; i <= stacks; ++i) {
        // Needs an even `stacks` to hit the equator exactly. With 16 stacks it is i = 8, and a
        // capsule then has 18 rings instead of 17.
        if (halfStraight > 0 && 2 * i == stacks) {
            // The straight part: the equator ring twice, at the bottom and top of it.
            profile.push_back({0.5f, -halfStraight});
            normals.push_back({1, 0});
            profile.push_back({0.5f, halfStraight});
            normals.push_back({1, 0});
            continue;
        }
        const float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(stacks);
        // Each hemisphere is shifted away from the middle by the straight half. For a capsule
        // (0.5, 16 stacks), i = 4 gives a = -45 degrees, so radius 0.354 and y = -0.354 - 0.5 =
        // -0.854.
        const float y = 0.5f * std::sin(a) + (2 * i < stacks ? -halfStraight : halfStraight);
        profile.push_back({0.5f * std::cos(a), y});
        normals.push_back({std::cos(a), std::sin(a)});
    }
    MeshData m;
    Lathe(m, profile, normals, segments);
    return m;
}

}  // namespace

MeshData MeshBuilder::Build(MeshRenderer::Shape shape) {
    switch (shape) {
        case MeshRenderer::Shape::Box:
            return Box();
        case MeshRenderer::Shape::Sphere:
            return Rounded(0, 24, 16);
        case MeshRenderer::Shape::Capsule:
            return Rounded(0.5f, 20, 16);
        case MeshRenderer::Shape::Cylinder: {
            MeshData m;
            Lathe(m, {{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}}, 24);
            // The caps have their own rim vertices, since the side's normals point outward and a
            // shared vertex could not hold both.
            Disc(m, 1, 0.5f, true, 24);
            Disc(m, -1, 0.5f, false, 24);
            return m;
        }
        case MeshRenderer::Shape::Quad: {
            MeshData m;
            // Facing -Z, with a back face so that it shows from both sides.
            Quad(m, {0.5f, -0.5f, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
            Quad(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
            return m;
        }
    }
    return {};
}

void MeshBuilder::Append(MeshData& into, const MeshData& mesh, const Mat4& model,
                         const Material& material) {
    const auto base = static_cast<uint32_t>(into.vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale, where
    // the model matrix itself would tilt them. It needs a model without a zero scale.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const Vec4 color{material.color.r, material.color.g, material.color.b, material.color.a};
    const Vec3 emissive{material.emissive.r, material.emissive.g, material.emissive.b};
    for (const MeshVertex& v : mesh.vertices) {
        MeshVertex w = v;
        w.position = Vec3(model * Vec4(v.position, 1));
        w.normal = math::Normalized(normalMatrix * v.normal);
        // A corner at (1, 1) with tiling (4, 2) becomes (4, 2), so the batch needs no tiling of
        // its own when drawn.
        w.uv = v.uv * material.tiling;
        w.color = color;
        w.emissive = emissive;
        w.surface = {material.roughness, material.metallic};
        into.vertices.push_back(w);
    }
    for (uint32_t i : mesh.indices) into.indices.push_back(base + i);
}

}  // namespace engine
