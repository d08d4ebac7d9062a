#pragma once
// Makes the house of a checked level: geometry from the renderer's primitives, colliders, navmesh
// sources, and the objects that the game's components act on (doors, drawers, locks, items,
// assemblies, villain places). It does not add the components of the player or the HUD; it
// hands back what the "GamePlay" builder wires. The fixtures (locker, wooden box, stun gun box,
// safe, main door, boat) are assembled in their own frame and turned by their entry's yaw.
#include <array>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "scenes/LevelData.h"

namespace scenes {

// The house's nav areas (engine::NavService::set_area_open): the barred doorways, closed until
// their gates open them, and the clutter of each prop set, closed while the set shows.
inline constexpr int kBackDoorArea = 1;      // the door of lock 0
inline constexpr int kStudyDoorArea = 2;     // the door of lock 1
inline constexpr int kSecurityDoorArea = 3;
inline constexpr int kKantaDoorArea = 4;
inline constexpr int kPracticePropsArea = 5;
inline constexpr int kFirstExploreSetArea = 6;  // + the set's index, up to level::kMaxExploreSets sets
inline constexpr int kBarredDoorwayAreas[] = {kBackDoorArea, kStudyDoorArea, kSecurityDoorArea, kKantaDoorArea};
// The area of the door of lock bar `index`.
constexpr int lock_door_area(int index) { return index == 0 ? kBackDoorArea : kStudyDoorArea; }

// What the wiring needs from the built house. Handles into the scene.
struct House {
  using O = engine::Ref<engine::GameObject>;
  // Lock entries: key object, key places, lock bar (empty for the safe).
  struct Entry {
    O key;
    std::vector<O> places;
    O lock;
  };
  std::array<Entry, level::kLockEntries> entries;
  O greenMeter, keypad;
  // Main door.
  O mainDoorLocked, mainDoorUnlocked, mainDoorAttachedHandle, jaliLock, rotatingWheel, wheelBar, extraLocks;
  // Boat and yard.
  O boat, runningBoat, boatGate, lockerDoor, woodenboxPivot;
  // Kanta door, security door.
  O kantaParent, kantaAlertPoint, securityDoor;
  // The barred doorways' nav areas (objects with a NavArea).
  std::vector<O> barredDoorways;
  // Villains, their way points and start.
  O evilHome;
  std::vector<O> wayPoints;
  engine::Vec3 villainStart{0.0f};
  // Prop sets.
  std::vector<O> exploreSets;
  O practiceProps;
  // Hiding places (trigger volumes, each with a camera child 0), coins, coin-box places.
  std::vector<O> hides, coins, coinBoxPlaces;
  // Cutscene roots by name (inactive), each with a camera child 0.
  O animCam, cutMainDoor, cutBoat, cutGameOver, kantaDoorLeft, kantaDoorRight;
  O escapeVolume, finish, upstair;
  O injectionGun;
  // Items in the house, by item index (several for the two-of keys).
  std::vector<std::vector<O>> items;
};

// Builds every entry of `lvl` into the current scene. `storey_of` etc. come from the level.
House build_house(engine::World& w, const level::Level& lvl);

// The look of a carried item: used for the house's items, the in-hand views and dropped copies.
void build_item_look(engine::GameObject& root, int item, bool collider);
// A dropped copy of a carried item: the look, a solid sphere on a rigid body (what the ray and
// the floor meet) and a box trigger a little larger, which meets the floor first.
void build_dropped_item(engine::GameObject& root, int item);

// A material of the level, made for the renderer (the planks texture is shared).
engine::Material make_material(const level::Material& m);

}  // namespace scenes
