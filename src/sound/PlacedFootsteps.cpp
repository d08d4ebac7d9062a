/*
 * Sums horizontal movement between frames and spends one stride of it per step, carrying the
 * remainder over.
 */
#include "sound/PlacedFootsteps.h"

#include "engine/audio/AudioSource.h"

using namespace engine;

void PlacedFootsteps::awake() {
  AudioSource& s = game_object().add_component<AudioSource>();
  s.spatial_blend = 1.0f;
  s.rolloff = Rolloff::Logarithmic;
  s.bus = AudioBus::Effects;
  source_ = s;
}

void PlacedFootsteps::update() {
  const Vec3 now = game_object().transform().position();
  if (!have_last_) {
    last_ = now;
    have_last_ = true;
    return;
  }
  Vec3 d = now - last_;
  last_ = now;
  d.y = 0.0f;
  const float moved = glm::length(d);
  if (moved > kTeleport) return;
  travelled_ += moved;
  if (travelled_ < stride || steps.empty()) return;
  travelled_ -= stride;
  // More than a stride left over is discarded, so steps do not pile up in later frames.
  if (travelled_ > stride) travelled_ = 0.0f;
  AudioSource* s = source_.get();
  if (!s) return;
  s->min_distance = min_distance;
  s->max_distance = max_distance;
  const ClipRef& clip = steps[static_cast<size_t>(count_) % steps.size()];
  // Over five steps the pitch runs 0.92, 1.00, 1.08, 0.96, 1.04, then repeats.
  s->pitch = 1.0f + 0.04f * static_cast<float>((count_ * 7) % 5 - 2);
  s->play_one_shot(clip, volume);
  ++count_;
}
