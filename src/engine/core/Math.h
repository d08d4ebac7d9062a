#pragma once
// Vector math used across the engine and the game: GLM types under short names.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};  // +Z is forward, +X right, +Y up
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

// A half-line: origin and a unit direction.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  Vec3 point_at(float distance) const { return origin + direction * distance; }
};

inline Quat quat_identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
// Rotation from Euler angles in degrees, applied Z, then X, then Y (yaw last).
inline Quat quat_from_euler(Vec3 degrees) {
  Vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}
// Euler angles in degrees (0..360) of a rotation made by quat_from_euler.
Vec3 euler_from_quat(const Quat& q);
// The rotation whose forward (+Z) points along `forward` and whose up (+Y) is as close to `up` as
// a right angle to forward allows. Neither needs to be unit length. When `up` is zero or parallel
// to `forward`, world forward is the up hint instead (world up when forward lies along it). A zero
// or non-finite forward gives the identity.
Quat quat_look_rotation(Vec3 forward, Vec3 up = kUp);
inline float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
inline bool is_finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Moves `from` toward `to` by at most `max_step`.
inline Vec3 move_towards(Vec3 from, Vec3 to, float max_step) {
  Vec3 d = to - from;
  float len = glm::length(d);
  if (len <= max_step || len == 0.0f) return to;
  return from + d / len * max_step;
}
inline float move_towards(float from, float to, float max_step) {
  if (std::abs(to - from) <= max_step) return to;
  return from + (to > from ? max_step : -max_step);
}
inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace engine
