/*
 * Drives patrol and animation from the agent's remaining distance. Each frame, update either
 * counts idle time at the destination and calls Shuffle_My_Location once it reaches kIdleSeconds,
 * or clears the count and shows walking or running by RunAnim. Destinations set by alerts pass the
 * same test, so reaching a noise also ends in a pause and a new pick.
 */
#include "game/villain/OrvellaControl.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "game/villain/OrvellaDetection.h"

using namespace engine;

Ref<OrvellaControl> OrvellaControl::Instance;

HE_STATICS_RESET({ OrvellaControl::Instance = {}; });

void OrvellaControl::MakeTrue() { RunAnim = true; }

void OrvellaControl::Restart() { load_scene(0); }

void OrvellaControl::on_enable() {
  if (runAnimToken_ != 0) return;
  // The handler goes through a Ref because a raise walks a copy of the list and can still call it
  // after on_disable has unsubscribed.
  Ref<OrvellaControl> self(this);
  runAnimToken_ = OrvellaDetection::OnPlayerTriggerRunAnim.subscribe([self] {
    if (OrvellaControl* c = self.get()) c->MakeTrue();
  });
}

void OrvellaControl::on_disable() {
  OrvellaDetection::OnPlayerTriggerRunAnim.unsubscribe(runAnimToken_);
  runAnimToken_ = 0;
}

void OrvellaControl::start() {
  agent = get_component<NavAgent>();
  anim = get_component<Animator>();
  Shuffle_My_Location();
  Instance = this;
  // Shuffle_My_Location returns before clearing the flag when there is no agent, so it is cleared
  // here as well.
  RunAnim = false;
}

void OrvellaControl::Shuffle_My_Location() {
  NavAgent* a = agent.get();
  if (!a) return;
  // Speed, run flag and stop are reset before the way points are checked, so a failed pick still
  // ends a run and releases a stopped agent.
  a->speed = kPatrolSpeed;
  RunAnim = false;
  a->is_stopped = false;

  const int count = static_cast<int>(wayPoints.size());
  if (count == 0) {
    log_error("OrvellaControl on " + name() + " has no way points");
    return;
  }
  randomIndex = Random::range(0, count);
  if (randomIndex < 0 || randomIndex >= count) {
    log_error("OrvellaControl way point index " + std::to_string(randomIndex) + " is out of range; using 0");
    randomIndex = 0;
  }
  GameObject* point = wayPoints[randomIndex].get();
  if (!point) {
    log_error("OrvellaControl on " + name() + ": way point " + std::to_string(randomIndex) + " is missing");
    return;
  }
  a->set_destination(point->transform().position());
}

void OrvellaControl::update() {
  NavAgent* a = agent.get();
  if (!a) return;
  Animator* an = anim.get();

  if (a->remaining_distance() <= a->stopping_distance) {
    if (an) {
      an->set_bool("idle", true);
      an->set_bool("isWalking", false);
      an->set_bool("isrun", false);
    }
    // Not reset on the pick: until the new path is under way the pick repeats every frame.
    stayTime += Time::dt();
    if (stayTime >= kIdleSeconds) Shuffle_My_Location();
  } else if (a->has_path()) {
    stayTime = 0.0f;
    if (an) {
      an->set_bool("isrun", RunAnim);
      an->set_bool("idle", false);
      an->set_bool("isWalking", !RunAnim);
    }
  }
}
