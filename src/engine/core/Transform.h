#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Placement of a game object and its place in the hierarchy. Local values are stored; world
// values are computed through the parents and kept until this transform or one above it
// changes (each keeps its world matrix, rotation and scale with the stamps they were made from).
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& game_object() const { return owner_; }

  // World placement.
  Vec3 position() const;
  void set_position(Vec3 p);
  Quat rotation() const;
  void set_rotation(Quat q);
  Vec3 euler_angles() const { return euler_from_quat(rotation()); }
  void set_euler_angles(Vec3 degrees) { set_rotation(quat_from_euler(degrees)); }
  Vec3 lossy_scale() const;

  // Placement relative to the parent.
  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p);
  Quat local_rotation() const { return local_rotation_; }
  void set_local_rotation(Quat q);
  Vec3 local_euler_angles() const { return euler_from_quat(local_rotation_); }
  void set_local_euler_angles(Vec3 degrees) { set_local_rotation(quat_from_euler(degrees)); }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  Mat4 local_to_world() const;
  Mat4 world_to_local() const { return glm::inverse(local_to_world()); }
  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  Vec3 transform_direction(Vec3 local) const { return rotation() * local; }

  void translate(Vec3 world_delta) { set_position(position() + world_delta); }
  // Turns by Euler degrees about the object's own axes.
  void rotate(Vec3 degrees) { set_local_rotation(local_rotation_ * quat_from_euler(degrees)); }
  // Turns so that forward points at `target` (keeping `up` as the up hint, see
  // quat_look_rotation). A target at the object's own position changes nothing.
  void look_at(Vec3 target, Vec3 up = kUp);
  // Turns the object by `degrees` about the world-space line through `point` along `axis`: its
  // position swings round the line and its rotation turns with it. Positive degrees follow the
  // right-hand rule about the axis, like yaw in quat_from_euler (about +Y: +Z turns to +X). A zero
  // or non-finite axis, point or angle logs an error and changes nothing.
  void rotate_around(Vec3 point, Vec3 axis, float degrees);

  // Hierarchy. With keep_world, the world placement stays and the local one is recomputed;
  // otherwise the local values are kept and the world placement follows the new parent.
  Transform* parent() const;
  void set_parent(Transform* parent, bool keep_world = true);
  void set_parent(GameObject* parent, bool keep_world = true);
  int child_count() const { return static_cast<int>(children_.size()); }
  Transform& child(int index) const;  // index in [0, child_count())
  GameObject* find_child(std::string_view name) const;  // direct children, any activity
  bool is_child_of(const Transform& ancestor) const;
  Transform& root();
  // Bumped on every change of this transform (not its parents'); used by services that mirror
  // placements (physics) to skip unchanged objects cheaply.
  uint64_t version() const;
  // Count of transform changes across the whole process; unchanged means no transform moved.
  static uint64_t change_count();
  // Count of parent changes across the whole process; unchanged means no object was hung under
  // another parent (services that mirror the hierarchy, such as UI navigation, key on it).
  static uint64_t parent_change_count();
  // A change of this transform also puts it, and every transform under it, on its world's list
  // of moved transforms (World::take_moved_transforms), each once until the list is taken.

  // Services that mirror this transform's object (physics) count themselves in here while they
  // do, so that a walk over the moved transforms passes the others by without a lookup.
  bool mirrored() const { return mirrors_ != 0; }
  void add_mirror() { ++mirrors_; }
  void remove_mirror() {
    if (mirrors_) --mirrors_;
  }

 private:
  friend class GameObject;
  friend class World;
  void touch();
  void list_moved();
  // Brings the kept world values up to date (the parents' first).
  void refresh_world() const;
  const Mat4& world_matrix() const;
  const Mat4& world_inverse() const;

  static constexpr size_t kNotListed = ~size_t{0};

  GameObject& owner_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 local_position_{0.0f};
  Quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 local_scale_{1.0f};
  uint64_t version_ = 0;
  size_t moved_index_ = kNotListed;  // place in the world's list of moved transforms
  uint32_t mirrors_ = 0;

  // Kept world values: valid while version_ and the parent's world stamp are those they were
  // made from. world_stamp_ is new each time they are made, so children see the change.
  mutable Mat4 world_matrix_{1.0f};
  mutable Mat4 world_inverse_{1.0f};
  mutable Quat world_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 world_scale_{1.0f};
  mutable uint64_t world_stamp_ = 0;  // 0: never made
  mutable uint64_t world_from_version_ = 0;
  mutable uint64_t world_from_parent_ = 0;
  mutable bool world_inverse_valid_ = false;
};

}  // namespace engine
