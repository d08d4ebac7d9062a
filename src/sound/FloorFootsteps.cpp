/*
 * Watches the step source for the moment it stops playing and only then swaps its clip, so a step
 * is not changed midway.
 */
#include "sound/FloorFootsteps.h"

#include "engine/audio/AudioSource.h"

using namespace engine;

// The upper bounds are exclusive, so patches that share a face do not both claim it; where patches
// overlap, the earlier wins.
const FloorFootsteps::Patch* FloorFootsteps::PatchAt(Vec3 p) const {
  for (const Patch& z : patches)
    if (p.x >= z.min.x && p.x < z.max.x && p.y >= z.min.y && p.y < z.max.y && p.z >= z.min.z && p.z < z.max.z) return &z;
  return nullptr;
}

void FloorFootsteps::late_update() {
  AudioSource* s = source.get();
  if (!s) return;
  const bool playing = s->is_playing();
  const bool between_steps = was_playing_ && !playing;
  was_playing_ = playing;
  if (!between_steps) return;
  const Patch* patch = PatchAt(game_object().transform().position());
  if (!patch && !patches.empty()) patch = &patches.front();
  if (!patch || patch->steps.empty()) return;
  if (patch->floor != floor_) turn_ = 0;
  floor_ = patch->floor;
  if (const ClipRef& next = patch->steps[turn_++ % patch->steps.size()]) s->clip = next;
}
