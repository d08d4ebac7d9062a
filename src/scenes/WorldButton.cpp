/*
 * Each frame turns an Interact press or a primary click into a ray from the main camera, and runs
 * the listeners when that ray's first hit is this object.
 */
#include "scenes/WorldButton.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace scenes {

void WorldButton::press() {
  auto listeners = on_press;  // a listener may change the list
  for (auto& f : listeners)
    if (f) f();
}

bool WorldButton::aimed_at(bool centre) const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  engine::Vec2 p = engine::Input::mouse_position();
  engine::Ray ray = centre ? camera->viewport_point_to_ray(engine::Vec3(0.5f, 0.5f, 0.0f))
                           : camera->screen_point_to_ray(engine::Vec3(p.x, p.y, 0.0f));
  auto hit = engine::Physics::raycast(ray, reach);
  // Compares object identity, so a collider on a child object does not count.
  return hit && hit->collider && &hit->collider->game_object() == &game_object();
}

void WorldButton::update() {
  if (engine::Input::get_button_down("Interact") && aimed_at(true)) {
    press();
    // Ends the frame's check here, so Interact and a click together press once.
    return;
  }
  if (engine::Input::get_mouse_button_down(0) && !engine::Input::is_pointer_claimed(engine::kMousePointerId)) {
    if (aimed_at(false)) press();
  }
}

}  // namespace scenes
