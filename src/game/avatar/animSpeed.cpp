/*
 * Looks up a clip by name once, at start, and overwrites its speed.
 */
#include "game/avatar/animSpeed.h"

#include "engine/anim/Animation.h"

void animSpeed::start() {
  auto* animation = get_component<engine::Animation>();
  // A missing Animation and an unknown clip name both end as null, hence the single error.
  engine::AnimationClip* clip = animation ? animation->find_clip(clipName) : nullptr;
  if (!clip) {
    engine::log_error("animSpeed on '" + name() + "': no clip '" + clipName + "' to set the speed of");
    return;
  }
  clip->speed = s;
}
