/*
 * Builds primitive shapes as plain vertex and index arrays and checks their geometry in memory,
 * without opening a display. The solid shapes are measured and tested triangle by triangle; the
 * quad is then appended twice to one batch to show that transform, material and index offsets end
 * up in the vertices.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"

namespace engine {
namespace {

// Every primitive is closed and faces outward at the size MeshRenderer documents: for each
// triangle, its winding's normal agrees with the stored vertex normals and points away from
// the centre; the bounds match the unit sizes.
TEST(MeshBuilderTest, PrimitivesHaveTheirSizesAndFaceOutward) {
    struct Case {
        MeshRenderer::Shape shape;
        Vec3 extent;  // half sizes
    };
    using S = MeshRenderer::Shape;
    for (const Case c : {Case{S::Box, {0.5f, 0.5f, 0.5f}}, Case{S::Sphere, {0.5f, 0.5f, 0.5f}},
                         Case{S::Cylinder, {0.5f, 1, 0.5f}}, Case{S::Capsule, {0.5f, 1, 0.5f}}}) {
        const MeshData m = MeshBuilder::Build(c.shape);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Starts inside out, so the first vertex replaces both corners.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(hi[a], c.extent[a], 1e-3) << static_cast<int>(c.shape) << " axis " << a;
            EXPECT_NEAR(lo[a], -c.extent[a], 1e-3) << static_cast<int>(c.shape) << " axis " << a;
        }
        int inward = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& p0 = m.vertices[m.indices[i]];
            const MeshVertex& p1 = m.vertices[m.indices[i + 1]];
            const MeshVertex& p2 = m.vertices[m.indices[i + 2]];
            const Vec3 n = glm::cross(p1.position - p0.position, p2.position - p0.position);
            // Must come before the sign tests: a triangle without area gives dot products near 0,
            // which the <= 0 below would count as inward.
            if (glm::length(n) < 1e-9f) continue;  // a pole's sliver
            const Vec3 centre = (p0.position + p1.position + p2.position) / 3.0f;
            // The triangle's centre can stand for the outward direction only because these shapes
            // are convex and centred on the origin.
            if (glm::dot(n, centre) <= 0 || glm::dot(n, p0.normal + p1.normal + p2.normal) <= 0)
                ++inward;
        }
        EXPECT_EQ(inward, 0) << "shape " << static_cast<int>(c.shape);
    }
}

TEST(MeshBuilderTest, QuadShowsFromBothSidesAndBatchesCarryTheirMaterial) {
    const MeshData quad = MeshBuilder::Build(MeshRenderer::Shape::Quad);
    // Two triangles for each side; the sides can't share vertices, as their normals are opposite.
    ASSERT_EQ(quad.indices.size(), 12u);
    EXPECT_EQ(quad.vertices[0].normal, Vec3(0, 0, -1));
    EXPECT_EQ(quad.vertices[4].normal, Vec3(0, 0, 1));

    MeshData batch;
    Material red;
    red.color = {1, 0, 0, 1};
    red.tiling = {2, 3};
    red.emissive = {0.5f, 0, 0, 1};
    Mat4 model(1);
    model[3] = Vec4(10, 0, 0, 1);
    // Scales only the x axis column, so the translation in column 3 stays 10.
    model[0] *= 2.0f;  // twice as wide
    MeshBuilder::Append(batch, quad, model, red);
    MeshBuilder::Append(batch, quad, Mat4(1), Material{});
    ASSERT_EQ(batch.vertices.size(), 2 * quad.vertices.size());
    // The second copy's indices are shifted past the vertices already in the batch.
    EXPECT_EQ(batch.indices[12], quad.indices[0] + quad.vertices.size());
    // The corner at x = 0.5 lands at 0.5 * 2 + 10 = 11.
    EXPECT_EQ(batch.vertices[0].position, Vec3(11, -0.5f, 0));
    EXPECT_EQ(batch.vertices[0].color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(batch.vertices[0].emissive, Vec3(0.5f, 0, 0));
    EXPECT_EQ(batch.vertices[2].uv, Vec2(2, 3));
    // First vertex of the second copy: the default material's white, untouched by the red before
    // it.
    EXPECT_EQ(batch.vertices[8].color, Vec4(1, 1, 1, 1));
}

}  // namespace
}  // namespace engine
