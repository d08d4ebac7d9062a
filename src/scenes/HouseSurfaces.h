#pragma once
// The house's static structure (floors, walls, stair treads, trim) merged into one mesh per room,
// material and 3 m cell, so that a room is drawn in a few calls and each call is shaded only by
// the lights that reach that part of the room. Faces take the material that their room names for its floor, walls or
// ceiling (a face belongs to the room in front of it; faces are split at room bounds), and are
// mapped in world units, so a texture keeps its size across pieces of any length. Faces in no
// room, or in an outside room, keep the piece's own material and see the moon.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/PrimitiveMesh.h"
#include "scenes/LevelData.h"

namespace scenes {

class HouseSurfaces {
 public:
  // What a piece is to the rooms: a slab's top is a floor and its underside a ceiling; a wall's
  // sides are walls; anything else keeps its material everywhere.
  enum class Role { Slab, Wall, Plain };

  explicit HouseSurfaces(const level::Level& lvl);

  // The six faces of an axis-aligned box of full extents `size` (faces narrower than a millimetre
  // are left out).
  void add_box(engine::Vec3 center, engine::Vec3 size, const std::string& material, Role role);
  // One object under `parent` per room, material and cell (named "Surfaces <room>: <material>"), each
  // with a MeshRenderer of its merged mesh. The builder's faces are handed over and cleared.
  void build(engine::World& w, engine::GameObject& parent);

  // The room a point is in (its storey by height), or null.
  const level::Room* room_at(engine::Vec3 p) const;
  // The bits of engine::Light::rooms and engine::MeshRenderer::rooms for a room: its own bit
  // indoors (by its place in the level's list); one shared mask for every outside room, since
  // a light outdoors reaches across the yard; 0 for none (or past the 32nd room).
  uint32_t room_mask(const level::Room* room) const;
  size_t bucket_count() const { return buckets_.size(); }

 private:
  struct Bucket {
    std::string room, material;
    bool sheltered = false;
    uint32_t rooms = 0;  // room_mask of its room
    std::vector<std::shared_ptr<engine::MeshData>> meshes;  // each below 65536 vertices
  };
  // One axis-aligned rectangle: centre, half-extents along the two axes in its plane, normal.
  void add_face(engine::Vec3 c, engine::Vec3 u, engine::Vec3 v, engine::Vec3 n, const std::string& material, Role role);
  void add_quad(Bucket& b, engine::Vec3 c, engine::Vec3 u, engine::Vec3 v, engine::Vec3 n, float texture_size);

  const level::Level& lvl_;
  std::vector<float> cuts_x_, cuts_z_;  // room bounds that faces are split at
  std::map<std::tuple<std::string, std::string, bool, int, int>, Bucket> buckets_;  // room, material, sheltered, cell
};

}  // namespace scenes
