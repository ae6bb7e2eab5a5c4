/*
 * Supplies rotation, vector and stepping helpers on top of GLM, with angles in degrees outside and
 * radians inside. FromEuler and ToEuler are a pair and must agree on axis order. Near-zero vectors
 * get explicit results where a division would otherwise break down.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace engine::math {

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative such as -0.00001 rounds to 360 in float, which is outside the
    // range, so values this close to a full turn become 0.
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}
}  // namespace

Quat Identity() {
    return Quat(1, 0, 0, 0);
}

Quat FromEuler(const Vec3& d) {
    const Quat qx = glm::angleAxis(glm::radians(d.x), kRight);
    const Quat qy = glm::angleAxis(glm::radians(d.y), kUp);
    const Quat qz = glm::angleAxis(glm::radians(d.z), kForward);
    // The rightmost factor acts on a vector first, so swapping factors changes the order of
    // rotation.
    return glm::normalize(qy * qx * qz);
}

Vec3 ToEuler(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Decompose q = Ry * Rx * Rz.
    const Mat4 m = glm::mat4_cast(q);
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    // sx is the sine of the pitch. Beyond about 89.2 degrees either way, yaw and roll turn about
    // nearly the same axis and the general terms shrink towards zero.
    if (std::abs(sx) < 0.9999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold roll into yaw
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // With roll taken as 0, the first column is (cos y, 0, -sin y), which yields the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), Normalized(axis));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Normalized(forward);
    if (glm::length(f) < 1e-6f) return Identity();
    Vec3 r = glm::cross(up, f);
    // When forward is parallel to up the cross product vanishes, so another up is substituted.
    // With the default up, looking straight up or straight down both give +X as right.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(0, 0, -1) * (f.y > 0 ? 1.0f : -1.0f), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Vec3 SlerpVector(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    const float la = glm::length(a), lb = glm::length(b);
    // A near-zero vector has no usable direction, so the blend is a straight line.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vec3 na = a / la, nb = b / lb;
    const float dot = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    const float theta = std::acos(dot);
    Vec3 dir;
    // For nearly equal directions the sine below approaches zero, so a normalised linear blend
    // replaces it.
    if (theta < 1e-5f) {
        dir = glm::normalize(na + (nb - na) * t);
    } else {
        const float s = std::sin(theta);
        dir = na * (std::sin((1 - t) * theta) / s) + nb * (std::sin(t * theta) / s);
    }
    return dir * (la + (lb - la) * t);
}

float Angle(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return 0;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

float Distance(const Vec3& a, const Vec3& b) {
    return glm::length(a - b);
}

Vec3 Normalized(const Vec3& v) {
    const float l = glm::length(v);
    return l < 1e-9f ? Vec3(0) : v / l;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = std::fmod(target - current, 360.0f);
    // Takes the shorter way round: from 350 to 10 the difference -340 becomes 20, so a step of 5
    // gives 355. The result is not wrapped: from 358 the same step gives 363.
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    if (std::abs(delta) <= maxDelta) return target;
    return current + (delta > 0 ? maxDelta : -maxDelta);
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace engine::math
