/*
 * Adjusts a figure's bones on top of the pose its animator gives them. start resolves the
 * description's bones to scene objects once; late_update then sets the animator's speed,
 * multiplies the laugh onto the current pose and last blends the head towards the target. The
 * laugh builds on the rotation it finds, so the animator has to rewrite those bones each frame or
 * the shake would pile up.
 */
#include "figures/FigureMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "figures/FigureBuilder.h"

namespace figures {

using namespace engine;

float FigureMotion::playback_rate(const Clip& clip, float speed) {
  if (clip.ground_speed <= 1e-4f) return 1.0f;
  // At 1.5 m/s a clip made for 1 m/s plays at 1.5; at 0.1 m/s it plays at 0.25.
  return std::clamp(speed / clip.ground_speed, 0.25f, 3.0f);
}

void FigureMotion::start() {
  bones_.clear();
  if (!figure || !root) return;
  for (size_t i = 0; i < figure->bones.size(); ++i) {
    Transform* t = &root->transform();
    std::string path = figure->bone_path(static_cast<int>(i));
    size_t from = 0;
    while (t && from <= path.size()) {
      size_t slash = path.find('/', from);
      if (slash == std::string::npos) slash = path.size();
      GameObject* child = t->find_child(std::string_view(path).substr(from, slash - from));
      t = child ? &child->transform() : nullptr;
      from = slash + 1;
    }
    // A bone that was not found still takes an empty entry, so that indices here match those of
    // the description.
    bones_.push_back(t ? Ref<GameObject>(t->game_object()) : Ref<GameObject>());
  }
}

GameObject* FigureMotion::bone(int index) {
  if (index < 0 || index >= static_cast<int>(bones_.size())) return nullptr;
  return bones_[static_cast<size_t>(index)].get();
}

void FigureMotion::late_update() {
  if (!figure || !animator) return;
  // Walk and run at the rate of the agent's speed; everything else at its own pace.
  const std::string state = animator->current_state_name();
  const Clip* clip = figure->clip(state);
  float rate = 1.0f;
  if (clip && clip->ground_speed > 0.0f && agent) {
    Vec3 v = agent->velocity();
    rate = playback_rate(*clip, glm::length(Vec3(v.x, 0.0f, v.z)));
  }
  animator->speed = rate;

  const float dt = Time::dt();
  // The laugh shakes head and chest over whatever the animator posed.
  if (laughing && laughing()) {
    laugh_time_ += dt;
    if (const Clip* laugh = figure->clip("Laugh")) {
      Pose p = sample_pose(*figure, laugh, laugh_time_);
      for (const Track& t : laugh->tracks)
        if (GameObject* b = bone(t.bone))
          b->transform().set_local_rotation(b->transform().local_rotation() * p.rotation[static_cast<size_t>(t.bone)]);
    }
  } else {
    laugh_time_ = 0.0f;
  }

  // The head turns to the target while the senses have it, and back when they lose it.
  const bool seeing = target && target->active_in_hierarchy() && sees_target && sees_target();
  // At the default 4 per second the blend takes 0.25 s from none to full.
  look_ = std::clamp(look_ + (seeing ? 1.0f : -1.0f) * look_turn_speed * dt, 0.0f, 1.0f);
  GameObject* head = bone(figure->head);
  if (!head || look_ <= 0.0f || !target) return;
  Transform& h = head->transform();
  Transform* up = h.parent();
  Vec3 to = target->transform().position() + Vec3(0.0f, 1.5f, 0.0f) - h.position();
  if (glm::length(to) < 1e-3f || !up) return;
  // Brings the direction into the parent bone's space, in which the head's local rotation is set;
  // yaw 0 there is straight along +Z.
  Vec3 local = glm::inverse(up->rotation()) * glm::normalize(to);
  float yaw = std::clamp(glm::degrees(std::atan2(local.x, local.z)), -max_yaw, max_yaw);
  float pitch = std::clamp(glm::degrees(-std::asin(std::clamp(local.y, -1.0f, 1.0f))), -max_pitch, max_pitch);
  Quat look = quat_from_euler(Vec3(pitch, yaw, 0.0f) + figure->look_bias);
  // Smoothstep eases both ends of the blend: look_ = 0.25 gives a weight of about 0.16.
  h.set_local_rotation(glm::slerp(h.local_rotation(), look, look_ * look_ * (3.0f - 2.0f * look_)));
}

}  // namespace figures
