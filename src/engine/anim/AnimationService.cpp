#include "engine/anim/AnimationService.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

void AnimatedBehaviour::awake() { world().service<AnimationService>().add(*this); }

void AnimationService::add(AnimatedBehaviour& animated) { list_.emplace_back(&animated); }

void AnimationService::after_delayed_calls() {
  const float dt = world().dt();
  bool dead = false;
  // By index: events may create animated objects, which join the list (next frame).
  const size_t n = list_.size();
  for (size_t i = 0; i < n; ++i) {
    AnimatedBehaviour* a = list_[i].get();
    if (!a) {
      dead = true;
      continue;
    }
    if (a->is_active_and_enabled()) a->animate(dt);
  }
  if (dead) std::erase_if(list_, [](const Ref<AnimatedBehaviour>& r) { return !r; });
}

}  // namespace engine
