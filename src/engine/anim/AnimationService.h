#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace engine {

// Base of the components that the AnimationService advances (Animator, Animation).
class AnimatedBehaviour : public Behaviour {
 public:
  void awake() override;  // registers with the world's AnimationService
  // One frame of `dt` seconds of scaled time; called only while active and enabled.
  virtual void animate(float dt) = 0;
};

// World service: advances every active and enabled Animator and Animation once per frame, in
// scaled time, after the delayed calls and before late_update, in order of registration.
class AnimationService : public Service {
 public:
  using Service::Service;
  void add(AnimatedBehaviour& animated);
  void after_delayed_calls() override;
  size_t count() const { return list_.size(); }

 private:
  std::vector<Ref<AnimatedBehaviour>> list_;
};

}  // namespace engine
