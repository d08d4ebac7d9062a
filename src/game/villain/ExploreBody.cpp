/*
 * Start only schedules the burst; the centre is read when the delayed call runs, so an object
 * moved in the meantime bursts at its new place.
 */
#include "game/villain/ExploreBody.h"

#include "engine/physics/Physics.h"

void ExploreBody::start() {
  invoke([this] { Explode(); }, kDelay);
}

void ExploreBody::Explode() {
  const engine::Vec3 centre = transform().position();
  for (engine::Collider* c : world().service<engine::PhysicsWorld>().overlap_sphere(centre, radius)) {
    if (auto* body = c->game_object().get_component<engine::RigidBody>())
      body->add_explosion_force(power, centre, radius, upforce, engine::ForceMode::Impulse);
  }
}
