// The house's fixtures (locker, wooden box, stun gun box, safe, main door, boat) turned by their
// yaw: every part keeps its place and facing in the fixture's own frame, so a fixture set at
// another heading is the same assembly turned about its place.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "scenes/HouseBuilder.h"
#include "scenes/LevelData.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using level::Kind;

struct Placed {
  Vec3 at;
  Quat rotation;
};

// Builds the shipped house with the fixture of each kind in `parts` turned by `yaw` and returns
// where each object named in `parts` ended up, with the place of its fixture.
std::map<std::string, std::pair<Placed, Vec3>> build_turned(float yaw, const std::map<std::string, Kind>& parts) {
  auto loaded = level::load_level(level::house_file());
  EXPECT_TRUE(loaded) << loaded.error;
  level::Level lvl = *loaded.level;
  std::map<Kind, Vec3> fixture_at;
  for (level::Room& room : lvl.rooms)
    for (level::Object& o : room.objects)
      for (const auto& [name, kind] : parts)
        if (o.kind == kind) {
          o.yaw = yaw;
          fixture_at[kind] = o.at;
        }
  testing_support::TestWorld tw;
  scenes::build_house(tw.world(), lvl);
  std::map<std::string, std::pair<Placed, Vec3>> out;
  for (GameObject* o : tw->all_objects())
    if (auto it = parts.find(o->name()); it != parts.end() && !out.count(o->name()))
      out[o->name()] = {{o->transform().position(), o->transform().rotation()}, fixture_at.at(it->second)};
  return out;
}

TEST(FixturePlacement, PartsTurnWithTheirFixturesYaw) {
  const std::map<std::string, Kind> parts{
      {"padlock", Kind::Locker},
      {"boatkey", Kind::Locker},
      {"Boat_Breaker_LockerDoor", Kind::Locker},
      {"ChainLock", Kind::WoodenBox},
      {"doorburwheel", Kind::WoodenBox},
      {"WoodenboxLockVindPivot", Kind::WoodenBox},
      {"StunGunBox", Kind::StunGunBox},
      {"GreenMeter", Kind::Safe},
      {"handle", Kind::Safe},
      {"MainDoorLocked", Kind::MainDoor},
      {"MainDoorPlanka", Kind::MainDoor},
      {"MainDoorPadlock", Kind::MainDoor},
      {"MainDoorHandle", Kind::MainDoor},
      {"MainDoorAttachedHandle", Kind::MainDoor},
      {"MianDoorJaliLock", Kind::MainDoor},
      {"jalimaindoor", Kind::MainDoor},
      {"MainDoorChainLock", Kind::MainDoor},
      {"DegitalLock", Kind::MainDoor},
      {"BoatSteeringBar", Kind::Boat},
      {"BoatSparkPlugBar", Kind::Boat},
      {"OilBar", Kind::Boat},
      {"BoatBreaker", Kind::Boat},
      {"Running_Boat", Kind::Boat},
      {"BoatFrontGateLock", Kind::Boat},
      {"Gate left", Kind::Boat},
      {"Com", Kind::Boat},
  };
  const auto straight = build_turned(0.0f, parts);
  ASSERT_EQ(straight.size(), parts.size());
  for (float yaw : {90.0f, -35.0f, 180.0f}) {
    SCOPED_TRACE("yaw " + std::to_string(yaw));
    const Quat turn = engine::quat_from_euler(Vec3(0.0f, yaw, 0.0f));
    const auto turned = build_turned(yaw, parts);
    ASSERT_EQ(turned.size(), parts.size());
    for (const auto& [name, placed] : turned) {
      const auto& [p0, at] = straight.at(name);
      const Vec3 expected = at + turn * (p0.at - at);
      EXPECT_LT(glm::length(placed.first.at - expected), 1e-3f) << name << " at " << placed.first.at.x << ","
                                                                  << placed.first.at.y << "," << placed.first.at.z;
      // Facing: the same turn on top of its facing at yaw 0.
      EXPECT_GT(std::abs(glm::dot(placed.first.rotation, turn * p0.rotation)), 0.9999f) << name;
    }
  }
}

}  // namespace
