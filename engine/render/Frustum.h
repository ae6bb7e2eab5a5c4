#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

// A world-space bounding box.
struct Bounds {
    Vec3 min{0}, max{0};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extent() const { return (max - min) * 0.5f; }  // half sizes
    void Grow(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    // Does the box reach within `radius` of `p`?
    bool Touches(const Vec3& p, float radius) const;
    // The box round `local` (a box in a mesh's own space) once placed by `model`.
    static Bounds Transformed(const Bounds& local, const Mat4& model);
    static Bounds Empty() { return {Vec3(1e30f), Vec3(-1e30f)}; }
};

// The volume a view-projection matrix sees (GL clip conventions), as six inward-facing
// planes. Culling is conservative: a box or sphere that may be seen is kept.
class Frustum {
  public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProj);

    bool Sees(const Bounds& b) const;
    bool Sees(const Vec3& center, float radius) const;

  private:
    std::array<Vec4, 6> planes_{};  // xyz: unit normal pointing inside, w: distance
};

}  // namespace engine
