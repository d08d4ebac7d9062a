/*
 * Converts between world space, the viewport and screen pixels for a camera placed by its object's
 * transform. The point and ray functions work in a camera space with +Z forward, scaling by the
 * half extents of the view at depth 1, while the matrices follow OpenGL and look down -Z. Screen
 * functions go through the viewport ones and flip y. Object scale is ignored throughout.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace engine {

Camera* Camera::main() {
  World* w = World::current();
  if (!w) return nullptr;
  for (GameObject* o : w->find_objects_with_tag("MainCamera"))
    for (Camera* c : o->get_components<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

float Camera::effective_aspect() const { return aspect > 0.0f ? aspect : Screen::aspect(); }

Mat4 Camera::view_matrix() const {
  // Inverse of the camera's placement without scale, then +Z forward turned into -Z forward.
  const Transform& t = transform();
  Mat4 placement = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

Mat4 Camera::projection_matrix() const {
  float fov = std::clamp(field_of_view, 1.0f, 179.0f);
  float n = std::max(near_clip, 1e-4f);
  // Keeps the far plane beyond the near one, as the projection divides by their difference: near
  // 0.1 with far 0.05 gives far 0.1001.
  float f = std::max(far_clip, n * 1.001f);
  return glm::perspective(glm::radians(fov), effective_aspect(), n, f);
}

Ray Camera::viewport_point_to_ray(Vec3 viewport) const {
  const Transform& t = transform();
  float fov = std::clamp(field_of_view, 1.0f, 179.0f);
  // Half the view's height at depth 1: 60 degrees gives about 0.577, and an aspect of 1.5 makes
  // half_w about 0.866.
  float half_h = std::tan(glm::radians(fov) * 0.5f);
  float half_w = half_h * effective_aspect();
  // Direction in camera space (+Z forward), then into the world.
  Vec3 local((viewport.x * 2.0f - 1.0f) * half_w, (viewport.y * 2.0f - 1.0f) * half_h, 1.0f);
  Quat q = t.rotation();
  Ray r;
  // local.z is 1, so scaling by near_clip puts the origin on the near plane, not at a fixed
  // distance from the eye.
  r.origin = t.position() + q * (local * std::max(near_clip, 0.0f));
  r.direction = glm::normalize(q * local);
  return r;
}

Ray Camera::screen_point_to_ray(Vec3 screen) const {
  return viewport_point_to_ray(Vec3(screen.x / static_cast<float>(Screen::width()),
                                    1.0f - screen.y / static_cast<float>(Screen::height()), screen.z));
}

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
  const Transform& t = transform();
  Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  float fov = std::clamp(field_of_view, 1.0f, 179.0f);
  float half_h = std::tan(glm::radians(fov) * 0.5f);
  float half_w = half_h * effective_aspect();
  // In the camera's own plane the division below would blow up, so the centre is returned.
  if (std::abs(local.z) < 1e-6f) return Vec3(0.5f, 0.5f, local.z);
  float x = local.x / (local.z * half_w);
  float y = local.y / (local.z * half_h);
  return Vec3((x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, local.z);
}

Vec3 Camera::world_to_screen_point(Vec3 world) const {
  Vec3 v = world_to_viewport_point(world);
  return Vec3(v.x * static_cast<float>(Screen::width()), (1.0f - v.y) * static_cast<float>(Screen::height()), v.z);
}

Vec3 Camera::viewport_to_world_point(Vec3 viewport) const {
  const Transform& t = transform();
  float fov = std::clamp(field_of_view, 1.0f, 179.0f);
  float half_h = std::tan(glm::radians(fov) * 0.5f);
  float half_w = half_h * effective_aspect();
  // Exact inverse of world_to_viewport_point: multiplying by the depth undoes its perspective
  // division.
  Vec3 local((viewport.x * 2.0f - 1.0f) * half_w * viewport.z, (viewport.y * 2.0f - 1.0f) * half_h * viewport.z,
             viewport.z);
  return t.position() + t.rotation() * local;
}

}  // namespace engine
