#pragma once

// The engine's math types. GLM underneath; angles at this interface are degrees, distances
// metres, as the game's data is written.

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Red, green, blue, alpha, each nominally 0..1 (lights may go beyond, and below 0 shows dark).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
    bool operator==(const Color&) const = default;
};

namespace math {

constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kForward{0, 0, 1};
constexpr Vec3 kRight{1, 0, 0};

Quat Identity();
// Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw), as level data gives them.
Quat FromEuler(const Vec3& degrees);
// Inverse of FromEuler, each angle in [0, 360).
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Orientation whose forward (+Z) points along `forward`, keeping `up` as near as it can.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Spherical interpolation of orientations; t is clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation of two vectors taken from the origin: direction and length
// interpolated separately. t is clamped to [0, 1].
Vec3 SlerpVector(const Vec3& a, const Vec3& b, float t);
// Angle between two directions in degrees, [0, 180].
float Angle(const Vec3& a, const Vec3& b);
float Distance(const Vec3& a, const Vec3& b);
Vec3 Normalized(const Vec3& v);  // zero stays zero
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float currentDeg, float targetDeg, float maxDelta);
float Clamp01(float v);

}  // namespace math
}  // namespace engine
