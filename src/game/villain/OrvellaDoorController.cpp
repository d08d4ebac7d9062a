#include "game/villain/OrvellaDoorController.h"

#include "engine/physics/Physics.h"
#include "game/avatar/Door.h"

void OrvellaDoorController::update() {
  engine::Ray ray{transform().position(), transform().forward()};
  std::optional<engine::RaycastHit> found = world().service<engine::PhysicsWorld>().raycast(ray, kRayLength);
  if (!found || !found->collider) {
    hit = {};
    return;
  }
  hit.collider = found->collider;
  hit.gameObject = found->game_object;
  hit.point = found->point;
  hit.distance = found->distance;
  if (!found->game_object->compare_tag("Door") || found->distance > kOpenDistance) return;
  Door* door = found->game_object->get_component<Door>();
  // A door already turning is left alone, and gets no second close-behind.
  if (!door || door->RotationPending) return;
  start_routine(door->Move());
  start_routine(CloseBehind(door));
}

engine::Routine OrvellaDoorController::CloseBehind(engine::Ref<Door> door) {
  co_await engine::wait_seconds(kCloseDelay);
  if (Door* d = door.get()) {
    // The turn back runs on the same villain component as this routine.
    co_await engine::run(d->Move());
  }
}
