#include "engine/physics/CharacterController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StateHash.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::capsule_bounds;
using physics_detail::capsule_closest_point;
using physics_detail::capsule_contains;

void CharacterController::set_height(float height) {
  height = height < 0.0f ? 0.0f : height;
  if (height == height_) return;
  height_ = height;
  shape_changed();
}

void CharacterController::set_radius(float radius) {
  radius = radius < 0.0001f ? 0.0001f : radius;
  if (radius == radius_) return;
  radius_ = radius;
  shape_changed();
}

float CharacterController::world_radius() const {
  Vec3 s = abs_scale();
  return radius_ * std::max(s.x, s.z);
}

float CharacterController::world_half_segment() const {
  return std::max(0.0f, height_ * abs_scale().y * 0.5f - world_radius());
}

Vec3 CharacterController::closest_point(Vec3 point) const {
  Vec3 c = world_center();
  Vec3 axis(0.0f, world_half_segment(), 0.0f);
  return capsule_closest_point(c - axis, c + axis, world_radius(), point);
}

void CharacterController::hash_state(StateHasher& h) const {
  h.add(velocity_);
  h.add(flags_);
  h.add(height_);
}

bool CharacterController::contains_point(Vec3 point) const {
  Vec3 c = world_center();
  Vec3 axis(0.0f, world_half_segment(), 0.0f);
  return capsule_contains(c - axis, c + axis, world_radius(), point);
}

Bounds CharacterController::compute_bounds() const {
  Vec3 c = world_center();
  Vec3 axis(0.0f, world_half_segment(), 0.0f);
  return capsule_bounds(c - axis, c + axis, world_radius());
}

// The controller is a sweep-and-slide mover: each move is split into an up pass (the wanted rise
// plus the step offset), a side pass that slides along what it meets, and a down pass (the wanted
// fall plus the step taken) that lands the capsule. A step that lands on a slope too steep to walk
// is taken back and the move is made again without it.
namespace {
enum class Pass { Up, Side, Down };
}  // namespace

struct CharacterController::MoveState {
  CharacterController& cc;
  PhysicsWorld& physics;
  float half_segment;
  float cos_limit;
  float skin;
  uint32_t flags = kCollidedNone;
  bool landed = false;
  Vec3 ground_normal{0.0f, 1.0f, 0.0f};
  Vec3 ground_point{0.0f};

  bool walkable(Vec3 n) const { return n.y >= cos_limit - 1e-4f; }

  // The normal of the face at a contact point, found by a short ray down just beyond it (away
  // from the capsule's axis, over what was touched). Edges and corners report tilted sweep
  // normals; the face beyond tells whether it is a step top or a slope.
  Vec3 face_normal(Vec3 contact, Vec3 capsule_center, Vec3 sweep_normal) {
    Vec3 from_axis(contact.x - capsule_center.x, 0.0f, contact.z - capsule_center.z);
    float len = glm::length(from_axis);
    Vec3 outward = len > 1e-5f ? from_axis / len * 0.01f : Vec3(0.0f);
    Ray probe{contact + outward + Vec3(0.0f, 0.05f, 0.0f), Vec3(0.0f, -1.0f, 0.0f)};
    auto hit = physics.raycast(probe, 0.1f, kAllLayers, false);
    return hit ? hit->normal : sweep_normal;
  }

  void classify(Vec3 contact, Vec3 capsule_center) {
    if (contact.y <= capsule_center.y - half_segment + 1e-4f) {
      flags |= kCollidedBelow;
    } else if (contact.y >= capsule_center.y + half_segment - 1e-4f) {
      flags |= kCollidedAbove;
    } else {
      flags |= kCollidedSides;
    }
  }

  Vec3 slide(Vec3 p, Vec3 motion, Pass pass) {
    Vec3 remaining = motion;
    float total = glm::length(motion);
    if (total < 1e-7f) return p;
    Vec3 original_dir = motion / total;
    for (int i = 0; i < 4; ++i) {
      float len = glm::length(remaining);
      if (len < 1e-6f) break;
      auto hit = physics.sweep_capsule(cc, cc.world_radius(), half_segment, p, remaining);
      if (!hit) {
        p += remaining;
        break;
      }
      Vec3 dir = remaining / len;
      float travel = std::max(0.0f, hit->distance - skin);
      p += dir * travel;
      classify(hit->point, p);
      Vec3 n = hit->normal;
      if (pass == Pass::Up) break;  // a ceiling stops the rise
      if (pass == Pass::Down) {
        Vec3 face = face_normal(hit->point, p, n);
        landed = true;
        ground_normal = face;
        ground_point = hit->point;
        if (walkable(face)) break;
      } else if (walkable(n)) {
        // A slope face is climbed along; an edge (its sweep normal differs from the face under it)
        // is a wall for this pass, so steps are taken only by the step offset.
        Vec3 face = face_normal(hit->point, p, n);
        if (glm::dot(face, n) < 0.99f) {
          n.y = 0.0f;
        }
      } else {
        n.y = 0.0f;  // too steep: slide along it as if it were a wall
      }
      float nlen = glm::length(n);
      if (nlen < 1e-4f) break;
      n /= nlen;
      remaining -= dir * travel;
      remaining -= n * glm::dot(remaining, n);
      if (glm::dot(remaining, original_dir) <= 1e-6f) break;  // no progress left in the wanted direction
    }
    return p;
  }
};

uint32_t CharacterController::move(Vec3 delta) {
  flags_ = kCollidedNone;
  if (!physics() || !is_active_and_enabled()) {
    velocity_ = Vec3(0.0f);
    return flags_;
  }
  if (!is_finite(delta)) {
    log_error("CharacterController on '" + game_object().name() + "': move ignored, the motion is not finite");
    velocity_ = Vec3(0.0f);
    return flags_;
  }
  PhysicsWorld& physics = *this->physics();
  physics.sync_transforms();
  Vec3 start = world_center();
  if (!is_finite(start)) {
    log_error("CharacterController on '" + game_object().name() + "': move ignored, the position is not finite");
    velocity_ = Vec3(0.0f);
    return flags_;
  }

  Vec3 pos = start + physics.capsule_penetration(*this, world_radius(), world_half_segment(), start);
  float up = std::max(delta.y, 0.0f);
  float down = std::max(-delta.y, 0.0f);
  Vec3 side(delta.x, 0.0f, delta.z);
  bool has_side = glm::length(side) > 1e-6f;
  float cos_limit = std::cos(glm::radians(glm::clamp(slope_limit_, 0.0f, 90.0f)));

  auto attempt = [&](float step, MoveState& st) {
    Vec3 p = pos;
    float rise = up + step;
    float risen = 0.0f;
    if (rise > 0.0f) {
      Vec3 before = p;
      p = st.slide(p, Vec3(0.0f, rise, 0.0f), Pass::Up);
      risen = p.y - before.y;
    }
    float stepped = std::max(0.0f, risen - up);
    if (has_side) p = st.slide(p, side, Pass::Side);
    float fall = down + stepped;
    if (fall > 0.0f) p = st.slide(p, Vec3(0.0f, -fall, 0.0f), Pass::Down);
    return p;
  };

  float half_segment = world_half_segment();
  float step = (has_side && up <= 0.0f) ? step_offset_ : 0.0f;
  MoveState st{*this, physics, half_segment, cos_limit, skin_width_};
  Vec3 end = attempt(step, st);
  flags_ = st.flags;
  float foot = pos.y - half_segment - world_radius();
  bool bad_step = !st.walkable(st.ground_normal) || st.ground_point.y > foot + step + 1e-3f;
  if (step > 0.0f && st.landed && bad_step && end.y > pos.y + 1e-4f) {
    // The step put the capsule on a slope it may not climb, or on an edge higher than a step
    // (the round bottom rides up such edges): walk without stepping instead.
    MoveState flat{*this, physics, half_segment, cos_limit, skin_width_};
    end = attempt(0.0f, flat);
    flags_ = flat.flags;
  }

  Vec3 moved = end - start;
  if (glm::length(moved) > 0.0f) transform().set_position(transform().position() + moved);
  float dt = world().dt();
  velocity_ = dt > 0.0f ? moved / dt : Vec3(0.0f);
  return flags_;
}

}  // namespace engine
