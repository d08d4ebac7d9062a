#include "engine/core/Math.h"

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

}  // namespace engine
