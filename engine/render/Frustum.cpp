/*
 * Box and plane arithmetic for culling: boxes are carried into world space, then tested against
 * six planes taken from a view-projection matrix. A shape is dropped only when it lies wholly
 * behind one plane, so one just outside a corner of the volume may still be kept.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

bool Bounds::Touches(const Vec3& p, float radius) const {
    // A point inside the box clamps to itself, giving distance 0.
    const Vec3 nearest = glm::clamp(p, min, max);
    const Vec3 d = nearest - p;
    return glm::dot(d, d) <= radius * radius;
}

Bounds Bounds::Transformed(const Bounds& local, const Mat4& model) {
    const Vec3 c = Vec3(model * Vec4(local.center(), 1));
    const Vec3 e = local.extent();
    // Each world half size is the sum of the placed axes' reach along it.
    const Vec3 reach = glm::abs(Vec3(model[0])) * e.x + glm::abs(Vec3(model[1])) * e.y +
                       glm::abs(Vec3(model[2])) * e.z;
    // Half sizes (1, 2, 3) turned 90 degrees about z reach (2, 1, 3).
    return {c - reach, c + reach};
}

Frustum::Frustum(const Mat4& m) {
    // Rows of the matrix combined (the planes of clip space: -w <= x, y, z <= w).
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // For example -w <= x means x + w >= 0, which is row3 + row0 applied to the point.
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes_) {
        const float len = glm::length(Vec3(p));
        // Unit normals make the plane's result a true distance, comparable with a radius; a zero
        // normal is left alone to avoid dividing by zero.
        if (len > 0) p /= len;
    }
}

bool Frustum::Sees(const Bounds& b) const {
    const Vec3 c = b.center(), e = b.extent();
    for (const Vec4& p : planes_) {
        const Vec3 n(p);
        // How far the box extends from its centre along the normal: normal (0.6, 0.8, 0) and half
        // sizes (1, 2, 3) give 0.6 + 1.6 = 2.2.
        const float reach = std::abs(n.x) * e.x + std::abs(n.y) * e.y + std::abs(n.z) * e.z;
        if (glm::dot(n, c) + p.w < -reach) return false;
    }
    return true;
}

bool Frustum::Sees(const Vec3& center, float radius) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
    return true;
}

}  // namespace engine
