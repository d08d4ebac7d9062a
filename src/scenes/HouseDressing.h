#pragma once
// What makes the house read as a house at night, and takes no part in play: door frames and
// thresholds, skirting, windows with glass and the moonlight that falls through them, the cords
// and shades of the ceiling lamps, the stair rail, the porch roof, fence posts, the jetty's piles,
// trees beyond the fence, and the sky with its moon and stars. None of it collides or changes the
// navmesh; the static parts go into the merged surfaces.
#include "engine/core/Engine.h"
#include "scenes/HouseSurfaces.h"
#include "scenes/LevelData.h"

namespace scenes {

class HouseDressing {
 public:
  HouseDressing(engine::World& w, engine::GameObject& root, const level::Level& lvl, HouseSurfaces& surfaces)
      : w_(w), root_(root), lvl_(lvl), surfaces_(surfaces) {}

  // Everything above, from the level's walls, stairs, floors, lamps and moon.
  void build();

  // The materials the dressing uses when the level has them (a missing one leaves its parts out).
  static constexpr const char* kTrim = "trim";
  static constexpr const char* kGlass = "glass";
  static constexpr const char* kBark = "bark";
  static constexpr const char* kLeaves = "leaves";

 private:
  void wall(const level::Wall& wall);
  void window(const level::Wall& wall, const level::Opening& win);
  void stairs(const level::Stairs& s);
  void lamp(const level::Object& o);
  void grounds();
  void sky();
  bool has(const char* material) const { return lvl_.materials.count(material) > 0; }
  // A drawn-only piece (no collider) with a primitive mesh.
  engine::GameObject& piece(const std::string& name, engine::PrimitiveType type, engine::Vec3 at, engine::Vec3 size,
                            const std::string& material, engine::GameObject& parent);

  engine::World& w_;
  engine::GameObject& root_;
  const level::Level& lvl_;
  HouseSurfaces& surfaces_;
  engine::GameObject* group_ = nullptr;
};

}  // namespace scenes
