#include "engine/nav/NavArea.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavService.h"

namespace engine {

NavArea& NavArea::set_box(int area_id, Vec3 box_size, Vec3 box_center) {
  area = area_id;
  size = box_size;
  center = box_center;
  return *this;
}

bool NavArea::contains(Vec3 world_point) const {
  const Vec3 local = Vec3(transform().world_to_local() * Vec4(world_point, 1.0f)) - center;
  const Vec3 half = glm::abs(size) * 0.5f;
  return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

void NavArea::awake() {
  // Like a source: outside a baked scene build, a new area makes the mesh due for a bake.
  world().service<NavService>().source_added();
}

}  // namespace engine
