#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

Vec3 euler_from_quat(const Quat& q) {
  // Inverse of quat_from_euler (Y * X * Z order).
  Mat4 m = glm::toMat4(q);
  float sx = -m[2][1];
  sx = sx < -1.0f ? -1.0f : (sx > 1.0f ? 1.0f : sx);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  Vec3 deg = glm::degrees(Vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    while (deg[i] < 0.0f) deg[i] += 360.0f;
    while (deg[i] >= 360.0f) deg[i] -= 360.0f;
  }
  return deg;
}

Quat quat_look_rotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  if (!is_finite(forward) || !std::isfinite(len) || len < 1e-6f) return quat_identity();
  Vec3 f = forward / len;
  Vec3 right = is_finite(up) ? glm::cross(up, f) : Vec3(0.0f);
  float rlen = glm::length(right);
  // Up within about 0.006 degrees of forward (or zero) gives no usable right axis.
  if (!(rlen > 1e-4f * glm::length(up))) {
    Vec3 hint = std::abs(f.z) < 0.9999f ? kForward : kUp;
    right = glm::cross(hint, f);
    rlen = glm::length(right);
  }
  right /= rlen;
  Vec3 u = glm::cross(f, right);
  // Columns are where the local axes go: +X to right, +Y to up, +Z to forward.
  return glm::normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

}  // namespace engine
