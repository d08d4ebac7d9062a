#pragma once
// The house as the level file describes it: where every wall, floor, piece of furniture, door,
// lock, item, hiding place and way point is. The loader checks the whole file and hands over
// this plain data; the "GamePlay" builder decides how each entry is made. The format is
// documented in assets/levels/README.md.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/RoomReverb.h"
#include "engine/core/Math.h"

namespace level {

struct Material {
  engine::Vec4 color{1.0f};
  engine::Vec3 emission{0.0f};
  bool planks = false;     // wood-plank texture (texture == "planks")
  std::string texture;     // a generated texture's name (engine::TextureGenerator), or empty
  float texture_size = 1.0f;  // metres one repeat of the texture covers on merged surfaces
  bool invisible = false;  // collides, is never drawn
};

// How a solid entry takes part in the navmesh bake.
enum class Nav { Block, Walk, None };

// The kinds of room entries.
enum class Kind {
  Prop, Light, Door, Lock, Drawer, Chest, Hide, Item, InjectionGun, KeyPlace, WayPoint, Coin,
  CoinBoxPlace, KantaDoor, SecurityDoor, StunGunBox, Locker, WoodenBox, Safe, MainDoor, Boat,
  VillainStart, Escape, Cutscene,
};
std::string_view kind_name(Kind kind);

// The carried items, in the interaction's item order, by their names in the file.
inline constexpr std::array<std::string_view, 15> kItemNames{
    "crowbar",     "vase",         "gas_can",    "spark_plug",  "padlock_key",
    "boat_steering", "boat_key",   "weapon_key", "taser_gun",   "security_key",
    "cutting_key", "shotgun",      "security_code", "door_wheel", "handle"};
// Index in kItemNames, or -1.
int item_index(std::string_view name);

// Lock entries of the house: keys 0..kLockEntries-1; the last one is the study safe (no bar).
inline constexpr int kLockEntries = 3;
inline constexpr int kLockBars = 2;
// Explore sets a level may have: each set's clutter is a nav area of its own.
inline constexpr int kMaxExploreSets = 10;

struct Object {
  Kind kind = Kind::Prop;
  std::string path;  // JSON path of the entry, for later errors ("rooms[2].objects[5]")
  std::string name;
  std::string room;  // the room it belongs to
  int storey = 0;
  engine::Vec3 at{0.0f};    // position (centre of the bottom for doors; centre for boxes)
  engine::Vec3 size{1.0f};  // full extents
  float yaw = 0.0f;         // degrees about +y
  std::string material;
  std::string shape = "box";  // box, cylinder, sphere, capsule
  bool collide = true;
  Nav nav = Nav::Block;
  std::string tag;
  // Light.
  engine::Vec3 color{1.0f};
  float intensity = 1.0f;
  float range = 5.0f;
  bool flicker = false;
  // Doors and door-like entries.
  char wall = 'x';  // the wall the doorway is in runs along x or along z
  float width = 1.2f;
  float height = 2.1f;
  bool hinge_right = false;
  float swing = 165.0f;  // degrees; open doors lie almost flat against their wall
  // Lock: the entry index and the door it bars.
  int index = 0;
  std::string door;
  // Drawer: its opening move, or its turn about a hinge edge.
  engine::Vec3 open_move{0.0f};
  float open_turn = 0.0f;
  // Items, key places.
  int item = -1;
  // Hiding places and cutscenes: the camera.
  engine::Vec3 eye{0.0f};
  engine::Vec3 look_at{0.0f, 0.0f, 1.0f};
  // Kanta door.
  std::vector<engine::Vec3> buttons;
  engine::Vec3 alert_point{0.0f};
  // Safe.
  engine::Vec3 keypad{0.0f};
  // Boat.
  float finish_distance = 60.0f;
  // What lies inside (drawers, boxes): items that become its children.
  std::vector<Object> contains;
};

struct Room {
  std::string name;
  std::string path;
  int storey = 0;
  engine::Vec2 min{0.0f};  // x, z
  engine::Vec2 max{0.0f};
  bool outside = false;
  // How the room sounds (its reverb); "reverb" in the file, else outside rooms sound outside
  // and the others dry.
  engine::RoomReverb reverb = engine::RoomReverb::None;
  // The room's own surfaces (empty: the material of the floor, wall or slab itself): the top of
  // the floors, the faces of the walls and the underside of the slab above, inside its bounds.
  std::string floor_material, wall_material, ceiling_material;
  std::vector<Object> objects;
};

struct Opening {
  float at = 0.0f;  // centre along the wall (absolute x or z)
  float width = 1.2f;
  float height = 2.1f;
  float sill = 0.0f;
};

struct Wall {
  std::string path;
  engine::Vec2 from{0.0f}, to{0.0f};  // x, z; one coordinate the same at both ends
  float y = 0.0f;
  float height = 3.0f;
  float thickness = 0.2f;
  std::string material;
  std::vector<Opening> openings;
  std::vector<Opening> windows;  // drawn (frame, glass, moonlight), not cut out of the wall
};

struct Slab {
  std::string name;
  std::string path;
  engine::Vec3 center{0.0f};
  engine::Vec3 size{1.0f};
  std::string material;
  bool walk = true;  // a walkable navmesh surface and tagged "Floor"
};

struct Stairs {
  std::string name;
  std::string path;
  float x_min = 0.0f, x_max = 1.0f;  // the flight's width
  float z = 0.0f;                    // foot of the flight; it rises towards +z
  float y = 0.0f;
  int risers = 1;
  float rise = 0.2f;
  float run = 0.28f;
  float volume_top = 3.3f;  // top of the "upstair" volume
  std::string material;
  float top_z() const { return z + run * static_cast<float>(risers); }
  float top_y() const { return y + rise * static_cast<float>(risers); }
};

struct Environment {
  engine::Vec3 fog_color{0.02f};
  float fog_start = 2.0f;
  float fog_end = 16.0f;
  engine::Vec3 ambient{0.07f};
  engine::Vec3 moon_direction{-25.0f, 150.0f, 0.0f};  // euler degrees
  engine::Vec3 moon_color{0.35f, 0.42f, 0.7f};
  float moon_intensity = 0.35f;
};

struct Level {
  std::string name;
  float storey_height = 3.0f;
  std::map<std::string, Material> materials;
  Environment environment;
  engine::Vec3 player_at{0.0f};
  float player_yaw = 0.0f;
  std::vector<Slab> floors;
  std::vector<Wall> walls;
  std::vector<Stairs> stairs;
  std::vector<Room> rooms;
  std::vector<std::vector<Object>> explore_sets;
  std::vector<Object> practice_props;

  // Every room entry (and what drawers and boxes contain), in file order.
  std::vector<const Object*> all_objects() const;
  std::vector<const Object*> objects_of(Kind kind) const;
  const Object* find_door(std::string_view name) const;
};

struct LoadResult {
  std::optional<Level> level;
  std::string error;  // "<json path>: <what is wrong>" when level is empty
  explicit operator bool() const { return level.has_value(); }
};

// Parses and checks a whole level document. Nothing is half-loaded: any fault refuses it with
// one message naming the JSON path of the bad field.
LoadResult parse_level(std::string_view json_text);
// Reads the file and parses it; a missing or unreadable file is refused too.
LoadResult load_level(const std::filesystem::path& file);

// The folder of the shipped assets: $HE_ASSETS_DIR when set, else the source tree's assets/
// folder, else assets/ beside the executable's working folder.
std::filesystem::path assets_dir();
// The shipped house.
std::filesystem::path house_file();

}  // namespace level
