/*
 * Keeps each object's place in the hierarchy and derives its world pose from local values. Setters
 * write local values only, then call touch(), which stamps the transform with a new version and
 * lists its subtree as moved. World values are cached and rebuilt when next read, by comparing
 * stamps up the parent chain, so a change to a parent needs no write to its descendants' caches.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
uint64_t g_version = 0;
uint64_t g_parent_changes = 0;
uint64_t g_world_stamps = 0;
}

void Transform::touch() {
  version_ = ++g_version;
  list_moved();
}

// Goes down to the children only when the world accepts this transform as newly listed, so
// repeated moves of a large subtree cost one check each.
void Transform::list_moved() {
  // Listed means the whole subtree is listed: children attached since were touched themselves.
  if (moved_index_ != kNotListed || !owner_.world().list_moved(*this)) return;
  for (GameObject* c : children_) c->transform().list_moved();
}

Transform::~Transform() {
  if (moved_index_ != kNotListed) owner_.world().unlist_moved(*this);
}

uint64_t Transform::change_count() { return g_version; }
uint64_t Transform::parent_change_count() { return g_parent_changes; }

// The highest version on the path to the root. Versions come from one rising counter, so a change
// to this transform or to an ancestor raises the result, as does a new parent, because
// set_parent() ends in touch().
uint64_t Transform::version() const {
  uint64_t v = version_;
  for (GameObject* p = parent_; p; p = p->transform().parent_) v = std::max(v, p->transform().version_);
  return v;
}

// Refreshes the ancestors first, then rebuilds only if this transform's version or its parent's
// stamp has changed. For example, a child built from parent stamp 7 rebuilds once the parent has
// moved and taken stamp 8. Stamps are unique across all transforms, so another parent cannot pass
// for the old one. Although const, it writes the caches.
void Transform::refresh_world() const {
  const Transform* p = parent_ ? &parent_->transform() : nullptr;
  if (p) p->refresh_world();
  // Zero stands for no parent; a refreshed parent has a stamp of at least 1.
  const uint64_t parent_stamp = p ? p->world_stamp_ : 0;
  if (world_stamp_ != 0 && world_from_version_ == version_ && world_from_parent_ == parent_stamp) return;
  // The same products, in the same order, as walking the parents each time would make.
  const Mat4 m = glm::translate(Mat4(1.0f), local_position_) * glm::toMat4(local_rotation_) *
                 glm::scale(Mat4(1.0f), local_scale_);
  world_matrix_ = p ? p->world_matrix_ * m : m;
  world_rotation_ = p ? p->world_rotation_ * local_rotation_ : local_rotation_;
  world_scale_ = p ? p->world_scale_ * local_scale_ : local_scale_;
  // The inverse is only marked stale here; world_inverse() computes it when asked.
  world_inverse_valid_ = false;
  world_from_version_ = version_;
  world_from_parent_ = parent_stamp;
  world_stamp_ = ++g_world_stamps;
}

// The reference is to the cache, whose contents change at a later refresh; use local_to_world()
// for a copy.
const Mat4& Transform::world_matrix() const {
  refresh_world();
  return world_matrix_;
}

const Mat4& Transform::world_inverse() const {
  refresh_world();
  if (!world_inverse_valid_) {
    world_inverse_ = glm::inverse(world_matrix_);
    world_inverse_valid_ = true;
  }
  return world_inverse_;
}

Mat4 Transform::local_to_world() const { return world_matrix(); }

// Goes through the parent's matrix, so this transform's own cache is not rebuilt just to read a
// position.
Vec3 Transform::position() const {
  if (!parent_) return local_position_;
  return parent_->transform().transform_point(local_position_);
}

void Transform::set_position(Vec3 p) {
  local_position_ = parent_ ? parent_->transform().inverse_transform_point(p) : p;
  touch();
}

Quat Transform::rotation() const {
  if (!parent_) return local_rotation_;
  refresh_world();
  return world_rotation_;
}

void Transform::set_rotation(Quat q) {
  // Takes the parent's rotation off the left: under a parent yawed 90 degrees, a world yaw of 120
  // is stored as 30.
  local_rotation_ = parent_ ? glm::normalize(glm::inverse(parent_->transform().rotation()) * q) : glm::normalize(q);
  touch();
}

// A product of scales axis by axis, which cannot express the skew that a rotated child gets under
// an unevenly scaled parent.
Vec3 Transform::lossy_scale() const {
  if (!parent_) return local_scale_;
  refresh_world();
  return world_scale_;
}

void Transform::set_local_position(Vec3 p) {
  local_position_ = p;
  touch();
}
void Transform::set_local_rotation(Quat q) {
  local_rotation_ = glm::normalize(q);
  touch();
}
void Transform::set_local_scale(Vec3 s) {
  local_scale_ = s;
  touch();
}

Vec3 Transform::transform_point(Vec3 local) const { return Vec3(world_matrix() * Vec4(local, 1.0f)); }

Vec3 Transform::inverse_transform_point(Vec3 world) const { return Vec3(world_inverse() * Vec4(world, 1.0f)); }

void Transform::look_at(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  // A target at the transform's own position gives no direction, so the rotation stays as it is.
  if (!is_finite(dir) || glm::length(dir) < 1e-6f) return;
  set_rotation(quat_look_rotation(dir, up));
}

void Transform::rotate_around(Vec3 point, Vec3 axis, float degrees) {
  float len = glm::length(axis);
  if (!is_finite(point) || !is_finite(axis) || !std::isfinite(degrees) || !(len > 1e-6f)) {
    log_error("Transform of '" + owner_.name() + "': rotate_around ignored, the point, axis or angle is not usable");
    return;
  }
  // angleAxis needs a unit axis, hence the division. A turn of 90 degrees about +Y through the
  // origin takes (0, 0, 1) to (1, 0, 0), and the object's rotation turns with it.
  Quat turn = glm::angleAxis(glm::radians(degrees), axis / len);
  Vec3 p = position();
  Quat r = rotation();
  set_position(point + turn * (p - point));
  set_rotation(turn * r);
}

Transform* Transform::parent() const { return parent_ ? &parent_->transform() : nullptr; }

void Transform::set_parent(GameObject* parent, bool keep_world) {
  set_parent(parent ? &parent->transform() : nullptr, keep_world);
}

void Transform::set_parent(Transform* parent, bool keep_world) {
  GameObject* new_parent = parent ? &parent->game_object() : nullptr;
  if (new_parent == parent_) return;
  // A transform cannot become a child of its own descendant.
  if (parent && (parent == this || parent->is_child_of(*this))) return;
  // The world pose must be read before relinking, while it still resolves through the old parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossy_scale();
  if (parent_) {
    auto& siblings = parent_->transform().children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
  }
  parent_ = new_parent;
  ++g_parent_changes;
  if (parent_) parent_->transform().children_.push_back(&owner_);
  // Otherwise the local values stay as they are and the object takes up that pose relative to its
  // new parent.
  if (keep_world) {
    local_position_ = parent_ ? parent_->transform().inverse_transform_point(wp) : wp;
    local_rotation_ = parent_ ? glm::normalize(glm::inverse(parent_->transform().rotation()) * wr) : wr;
    Vec3 ps = parent_ ? parent_->transform().lossy_scale() : Vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 becomes 3; on an axis where the parent's scale
    // is 0, the world value is stored undivided.
    local_scale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                        ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  touch();
  // Activity depends on the ancestors too, so it is worked out again under the new parent; a root
  // counts as having an active parent.
  owner_.refresh_active(parent_ ? parent_->active_in_hierarchy() : true);
}

Transform& Transform::child(int index) const {
  assert(index >= 0 && index < child_count());
  return children_[static_cast<size_t>(index)]->transform();
}

// Looks at direct children only and returns the first match in sibling order, or null.
GameObject* Transform::find_child(std::string_view name) const {
  for (GameObject* c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

// True at any depth below the ancestor, but false for the transform itself, which is why
// set_parent() tests that case separately.
bool Transform::is_child_of(const Transform& ancestor) const {
  for (GameObject* p = parent_; p; p = p->transform().parent_)
    if (&p->transform() == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = &t->parent_->transform();
  return *t;
}

}  // namespace engine
