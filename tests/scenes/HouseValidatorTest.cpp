// The level validator over the shipped house: what the game needs exists once per use and
// starts hidden where it must; every pick-up and target can be reached on foot and aimed at;
// hiding places and way points are reachable; each mode's escapes can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/nav/NavArea.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "game/avatar/DoorLockController.h"
#include "scenes/GamePlayScene.h"
#include "scenes/HouseBuilder.h"
#include "scenes/LevelData.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kEye = 1.6f;
constexpr float kPickRange = 2.0f;

// The targets the player aims at, and the reach of each (the distance at which the centre ray
// may meet the target's collider).
const std::map<std::string, float> kTargets{
    {"StunGunBox", 3.0f}, {"padlock", 3.0f}, {"BoatBreaker", 3.0f}, {"BoatSteeringBar", 2.0f}, {"BoatSparkPlugBar", 2.0f},
    {"OilBar", 2.0f}, {"ChainLock", 3.0f}, {"securitydoor", 3.0f}, {"MainDoorPadlock", 3.0f}, {"MainDoorPlanka", 3.0f},
    {"jalimaindoor", 3.0f}, {"MainDoorHandle", 3.0f}, {"KantaDoorButton", 2.0f}, {"Lock", 3.0f}, {"Chest", 3.0f}};

class HouseValidator : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::register_all();
    auto loaded = level::load_level(level::house_file());
    ASSERT_TRUE(loaded) << loaded.error;
    lvl = *loaded.level;
    ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
    ASSERT_TRUE(scenes::last_level_error().empty()) << scenes::last_level_error();
    nav = &tw->service<engine::NavService>();
    ASSERT_TRUE(nav->has_mesh());
    // Reachability is judged with the doors open: every nav area too.
    open_areas();
  }

  void open_areas() {
    for (int a = 1; a <= engine::NavArea::kMaxArea; ++a) nav->set_area_open(a, true);
  }

  std::vector<GameObject*> tagged(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : tw->all_objects())
      if (o->tag() == tag) out.push_back(o);
    return out;
  }
  GameObject* named(const std::string& name) {
    for (GameObject* o : tw->all_objects())
      if (o->name() == name) return o;
    return nullptr;
  }

  // A standing place on the navmesh, reachable from the player's start, from whose eye `target`
  // lies within `range` (and, given `seen`, the first thing a ray meets belongs to it). Places
  // around the target on its own storey are tried. Empty when there is none.
  std::optional<Vec3> stand_for(Vec3 target, float range, const GameObject* seen = nullptr, bool clear_to_point = false) {
    const float floor = storey_floor(target.y) + 0.1f;
    for (float r : {0.0f, 0.8f, 1.3f, 1.8f})
      for (int a = 0; a < (r == 0.0f ? 1 : 8); ++a) {
        float angle = 0.785398f * static_cast<float>(a);
        Vec3 guess(target.x + r * std::cos(angle), floor, target.z + r * std::sin(angle)), foot;
        if (!nav->sample_position(guess, 0.6f, &foot)) continue;
        if (glm::length(foot + Vec3(0.0f, kEye, 0.0f) - target) > range) continue;
        if (seen && !in_sight(foot, target, *seen)) continue;
        if (clear_to_point && !clear_to(foot + Vec3(0.0f, kEye, 0.0f), target)) continue;
        if (!reachable(foot)) continue;
        return foot;
      }
    return std::nullopt;
  }
  // Nothing in the way from `eye` to within 0.1 of `point` (a key put there is seen).
  bool clear_to(Vec3 eye, Vec3 point) {
    Vec3 d = point - eye;
    float len = glm::length(d);
    auto hit = engine::Physics::raycast(engine::Ray{eye, d / len}, len);
    return !hit || hit->distance >= len - 0.1f;
  }
  float storey_floor(float y) const { return y < lvl.storey_height - 0.1f ? 0.0f : lvl.storey_height; }
  bool reachable(Vec3 to) {
    engine::NavPath p = nav->find_path(lvl.player_at, to);
    return !p.empty() && glm::length(p.corners.back() - to) < 0.3f;
  }
  // The first thing a ray from the eye at `stand` towards `target` meets belongs to `object`.
  bool in_sight(Vec3 stand, Vec3 target, const GameObject& object) {
    Vec3 eye = stand + Vec3(0.0f, kEye, 0.0f);
    engine::Ray ray{eye, glm::normalize(target - eye)};
    auto hit = engine::Physics::raycast(ray, glm::length(target - eye) + 0.3f);
    if (!hit || !hit->collider) return false;
    for (const GameObject* o = &hit->collider->game_object(); o; o = o->transform().parent() ? &o->transform().parent()->game_object() : nullptr)
      if (o == &object) return true;
    return false;
  }

  testing_support::TestWorld tw;
  level::Level lvl;
  engine::NavService* nav = nullptr;
};

TEST_F(HouseValidator, EveryTagAndNameOncePerUse) {
  const std::map<std::string, size_t> counts{
      {"MainDoorPadlock", 1}, {"MainDoorPlanka", 1}, {"MainDoorHandle", 1}, {"jalimaindoor", 1},
      {"MainDoorChainLock", 1}, {"DegitalLock", 1}, {"MainDoor", 1}, {"padlock", 1}, {"ChainLock", 1},
      {"StunGunBox", 1}, {"securitydoor", 1}, {"KantaDoorButton", 2}, {"BoatSteeringBar", 1},
      {"BoatSparkPlugBar", 1}, {"OilBar", 1}, {"BoatBreaker", 1}, {"Com", 1}, {"MainDoorEscape", 1},
      {"upstair", 1}, {"Lock", 2}, {"Key", 3}, {"InjectionGun", 1}, {"Chest", 1}, {"HideMe", 7},
      {"CrowBar", 1}, {"vas", 1}, {"gascan", 1}, {"sparkplug", 1}, {"padlockkey", 2}, {"boatsteering", 1},
      {"boatkey", 1}, {"weaponkey", 1}, {"tasergun", 1}, {"securitykey", 1}, {"cuttingkey", 2}, {"shotgun", 1},
      {"SecurityCode", 1}, {"doorburwheel", 1}, {"handle", 1}, {"Orvella", 1}, {"ThadREK", 1}, {"Nun", 1},
      {"Zombi", 1}, {"Clown", 1}, {"Coin", 27}};  // 24 over the house and the yard, 3 in the coin box
  for (const auto& [tag, n] : counts) EXPECT_EQ(tagged(tag).size(), n) << tag;
  EXPECT_GE(tagged("Floor").size(), 10u);
  EXPECT_GE(tagged("Door").size(), 8u);
  EXPECT_GE(tagged("Drawer").size(), 8u);
  for (const char* name : {"Orvella", "Thadrek", "KantaDoorParent", "KantaDoorAlertPoint", "Boat", "Running_Boat",
                           "BoatFrontGateLock", "Boat_Breaker_LockerDoor", "WoodenboxLockVindPivot", "MianDoorJaliLock",
                           "RotatingDoorWheel", "MainDoorAttachedHandle", "MainDoorLocked", "MainDoorUnlocked",
                           "MainDoorWheelBar", "ExtraLocks", "EvilHome", "GreenMeter", "animCam",
                           "CutSceneMainDoorLevelComplete", "BoatLevelComCutScene", "CutSceneGameOver", "KantaDoorLeft",
                           "KantaDoorRight"})
    EXPECT_NE(named(name), nullptr) << name;
  auto* locks = tw->find_object_of_type<DoorLockController>(true);
  ASSERT_NE(locks, nullptr);
  ASSERT_EQ(locks->DoorCon.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_GE(locks->DoorCon[i].keyPoints.size(), 2u) << "entry " << i;
    EXPECT_EQ(locks->DoorCon[i].key->name(), std::to_string(i));
    EXPECT_EQ(static_cast<bool>(locks->DoorCon[i].doorLock), i < 2) << "entry " << i;
  }
}

TEST_F(HouseValidator, HiddenUntilTheirTime) {
  for (const char* name : {"EvilHome", "ExtraLocks", "LandObjectPracticeExplorer", "MainDoorUnlocked", "MainDoorAttachedHandle",
                           "RotatingDoorWheel", "GreenMeter", "animCam", "CutSceneMainDoorLevelComplete",
                           "BoatLevelComCutScene", "CutSceneGameOver"}) {
    GameObject* o = named(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_FALSE(o->active_self()) << name;
  }
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(named("LandObjectExplore " + std::to_string(i))->active_self());
  for (const char* bar : {"BoatSteeringBar", "BoatSparkPlugBar", "OilBar"})
    EXPECT_FALSE(tagged(bar)[0]->transform().child(0).game_object().active_self()) << bar;
}

// Pick-ups from at most 2.0 of a standing eye, in sight unless they lie in something closed;
// item-use targets within their range and in sight.
TEST_F(HouseValidator, PickUpsAndTargetsWithinReach) {
  std::set<const GameObject*> enclosed;  // inside drawers and boxes: seen once opened
  for (const char* holder : {"Drawer", "StunGunBox"})
    for (GameObject* h : tagged(holder))
      for (auto* c : h->get_components_in_children<engine::Collider>(true))
        if (&c->game_object() != h) enclosed.insert(&c->game_object());
  for (const char* box : {"Boat locker", "Wooden box", "Stun gun box"})
    if (GameObject* b = named(box))
      for (int i = 0; i < b->transform().child_count(); ++i) enclosed.insert(&b->transform().child(i).game_object());
  enclosed.insert(named("handle"));
  auto check = [&](GameObject& o, float range, const char* what) {
    Vec3 p = o.transform().position();
    EXPECT_TRUE(stand_for(p, range, enclosed.count(&o) ? nullptr : &o).has_value())
        << what << " " << o.name() << " at " << p.x << "," << p.y << "," << p.z;
  };
  for (const char* tag : {"CrowBar", "vas", "gascan", "sparkplug", "padlockkey", "boatsteering", "boatkey", "weaponkey", "tasergun",
                          "securitykey", "cuttingkey", "shotgun", "SecurityCode", "doorburwheel", "handle", "InjectionGun"})
    for (GameObject* o : tagged(tag)) check(*o, kPickRange, "item");
  for (GameObject* place : tw->all_objects()) {
    if (place->name().rfind("Key place", 0) != 0) continue;
    const Vec3 p = place->transform().position();
    EXPECT_TRUE(stand_for(p, kPickRange, nullptr, true)) << place->name() << " at " << p.x << "," << p.y << "," << p.z;
  }
  for (const auto& [tag, range] : kTargets)
    for (GameObject* o : tagged(tag)) check(*o, range, "target");
  // The extra locks are hidden until mode 0 shows them: within reach all the same.
  for (const char* tag : {"MainDoorChainLock", "DegitalLock"})
    for (GameObject* o : tagged(tag)) EXPECT_TRUE(stand_for(o->transform().position(), 3.0f)) << tag;
}

// Where the player stands to use a target, the house itself is never in the way: from every
// reachable stand place of the target's room (0.2 m apart) whose eye has the target within reach
// along the aim (the distance at which the ray meets the target's own collider, as the game
// measures it), the aim meets no wall, floor or tread before it; and from at least one of them
// the aim meets the target's own collider first.
TEST_F(HouseValidator, TargetsInSightFromEveryStandPlaceOfTheirRoom) {
  // The house's structure, as the level builds it.
  auto structure = [](const GameObject& o) { return o.name() == "Wall" || o.name() == "Tread" || o.tag() == "Floor"; };
  for (const auto& [tag, range] : kTargets)
    for (GameObject* target : tagged(tag)) {
      const Vec3 t = target->transform().position();
      // The room that holds the target on its storey, else the room the level lists it in.
      const int storey = storey_floor(t.y) > 0.0f ? 1 : 0;
      const level::Room* room = nullptr;
      for (const level::Room& r : lvl.rooms)
        if (r.storey == storey && t.x >= r.min.x && t.x <= r.max.x && t.z >= r.min.y && t.z <= r.max.y) room = &r;
      for (const GameObject* a = target; !room && a && a->transform().parent(); a = &a->transform().parent()->game_object())
        if (a->transform().parent()->game_object().name() == "House")
          for (const level::Room& r : lvl.rooms)
            if (r.name == a->name()) room = &r;
      ASSERT_NE(room, nullptr) << tag << " lies in no room";
      int places = 0, seen = 0;
      for (float x = room->min.x; x <= room->max.x; x += 0.2f)
        for (float z = room->min.y; z <= room->max.y; z += 0.2f) {
          Vec3 foot;
          if (!nav->sample_position(Vec3(x, storey_floor(t.y) + 0.1f, z), 0.1f, &foot)) continue;
          if (std::abs(foot.x - x) > 0.05f || std::abs(foot.z - z) > 0.05f) continue;
          const Vec3 eye = foot + Vec3(0.0f, kEye, 0.0f);
          const engine::Ray aim{eye, glm::normalize(t - eye)};
          const auto hits = engine::Physics::raycast_all(aim, range + 0.01f);
          const auto own = std::find_if(hits.begin(), hits.end(),
                                        [&](const engine::RaycastHit& h) { return h.collider && &h.collider->game_object() == target; });
          if (own == hits.end() || !reachable(foot)) continue;
          ++places;
          const auto first = engine::Physics::raycast(aim, range + 0.01f);
          ASSERT_TRUE(first && first->collider);
          const GameObject& met = first->collider->game_object();
          if (&met == target) ++seen;
          EXPECT_FALSE(structure(met)) << tag << " " << target->name() << " in " << room->name << ": from " << foot.x << ","
                                       << foot.y << "," << foot.z << " the aim meets " << met.name() << " at "
                                       << first->distance << " before the target at " << own->distance;
        }
      EXPECT_GT(places, 0) << tag << " " << target->name() << ": no stand place within reach in " << room->name;
      EXPECT_GT(seen, 0) << tag << " " << target->name() << ": its collider is met first from no stand place";
    }
}

TEST_F(HouseValidator, HidingPlacesAndWayPointsReachable) {
  for (GameObject* h : tagged("HideMe")) {
    Vec3 c = h->transform().position();
    Vec3 foot;
    // Standing in it or right at its edge (the bed is crawled under).
    bool near = nav->sample_position(c, 1.5f, &foot);
    EXPECT_TRUE(near && reachable(foot)) << h->name();
  }
  for (const level::Object* wp : lvl.objects_of(level::Kind::WayPoint)) {
    EXPECT_TRUE(reachable(wp->at)) << wp->path;
    for (GameObject* h : tagged("HideMe")) {
      auto* box = h->get_component<engine::BoxCollider>();
      EXPECT_FALSE(box->contains_point(wp->at + Vec3(0.0f, 0.5f, 0.0f))) << wp->path << " in " << h->name();
    }
  }
  // Nothing beyond the jetty or the main door is walked to.
  Vec3 out;
  EXPECT_FALSE(nav->sample_position(tagged("Com")[0]->transform().position(), 2.0f, &out));
  EXPECT_FALSE(nav->sample_position(tagged("MainDoorEscape")[0]->transform().position(), 1.2f, &out));
}

// The barred doorways, closed as the house is built, keep the villains out of the rooms behind
// them: from the hall no way point there is reached, and each gate's area opens its own rooms.
// A prop set's clutter, closed while the set shows, closes no way.
TEST_F(HouseValidator, BarredDoorwaysPartTheRoomsBehindThem) {
  const std::map<int, std::set<std::string>> behind{
      {scenes::kBackDoorArea, {"Yard", "Dock"}},
      {scenes::kStudyDoorArea, {"Study"}},
      {scenes::kSecurityDoorArea, {"Workshop"}},
      {scenes::kKantaDoorArea, {"Pantry"}},
  };
  const auto points = lvl.objects_of(level::Kind::WayPoint);
  Vec3 hall(0.0f);
  for (const level::Object* wp : points)
    if (wp->room == "Hall") hall = wp->at;
  auto check = [&](int opened) {
    SCOPED_TRACE("open area " + std::to_string(opened));
    for (int area : scenes::kBarredDoorwayAreas) nav->set_area_open(area, area == opened);
    for (const level::Object* wp : points) {
      bool barred = false;
      for (const auto& [area, rooms] : behind) barred = barred || (area != opened && rooms.count(wp->room));
      const engine::NavPath p = nav->find_path(hall, wp->at);
      EXPECT_EQ(!p.empty() && p.complete, !barred) << wp->path << " in " << wp->room;
    }
  };
  check(0);
  for (const auto& [area, rooms] : behind) check(area);

  open_areas();
  for (int set = 0; set < static_cast<int>(lvl.explore_sets.size()); ++set) {
    nav->set_area_open(scenes::kFirstExploreSetArea + set, false);
    for (const level::Object* wp : points) EXPECT_TRUE(nav->find_path(hall, wp->at).complete) << "explore set " << set << " " << wp->path;
    nav->set_area_open(scenes::kFirstExploreSetArea + set, true);
  }
}

TEST_F(HouseValidator, StairsLeaveRoomEastOfTheFlight) {
  const level::Stairs& s = lvl.stairs.at(0);
  for (float z = s.z + 0.3f; z < s.top_z(); z += 0.5f)
    for (float y : {0.6f, 1.2f, 2.0f, 3.6f, 4.4f}) {
      for (engine::Collider* c : engine::Physics::overlap_sphere(Vec3(s.x_max + 0.8f, y, z), 0.45f, engine::kAllLayers, false))
        ADD_FAILURE() << "in the way east of the stairs: " << c->game_object().name() << " at z " << z;
    }
}

// Every flight is built tread by tread as the level gives it: one tread per riser, each a rise
// above the last, and the top one level with a landing that starts where it ends, so the climb
// has no missing step and no gap or ledge at the top.
TEST_F(HouseValidator, StairsClimbTreadByTreadToTheLanding) {
  ASSERT_FALSE(lvl.stairs.empty());
  for (const level::Stairs& s : lvl.stairs) {
    SCOPED_TRACE(s.name);
    GameObject* flight = named(s.name);
    ASSERT_NE(flight, nullptr);
    std::vector<engine::Bounds> treads;
    for (int i = 0; i < flight->transform().child_count(); ++i) {
      GameObject& c = flight->transform().child(i).game_object();
      if (c.name() != "Tread") continue;
      EXPECT_EQ(c.tag(), "Floor");
      treads.push_back(c.get_component<engine::BoxCollider>()->bounds());
    }
    ASSERT_EQ(treads.size(), static_cast<size_t>(s.risers)) << "treads of the flight";
    std::sort(treads.begin(), treads.end(), [](const auto& a, const auto& b) { return a.max.y < b.max.y; });
    for (size_t i = 0; i < treads.size(); ++i) {
      EXPECT_NEAR(treads[i].max.y, s.y + s.rise * static_cast<float>(i + 1), 0.005f) << "tread " << i + 1;
      EXPECT_NEAR(treads[i].min.z, s.z + s.run * static_cast<float>(i), 0.005f) << "tread " << i + 1;
    }
    // The top tread: level with the landing, which goes on from its far edge.
    const engine::Bounds& top = treads.back();
    EXPECT_NEAR(top.max.y, s.top_y(), 0.005f);
    const float cx = (s.x_min + s.x_max) / 2.0f;
    auto floor_at = [](float x, float z, float above) -> std::optional<float> {
      auto hit = engine::Physics::raycast(engine::Ray{Vec3(x, above, z), Vec3(0.0f, -1.0f, 0.0f)}, 1.0f);
      if (!hit || !hit->collider || hit->collider->game_object().tag() != "Floor") return std::nullopt;
      return hit->point.y;
    };
    const auto on_top = floor_at(cx, top.max.z - 0.05f, s.top_y() + 0.5f);
    const auto landing = floor_at(cx, top.max.z + 0.05f, s.top_y() + 0.5f);
    ASSERT_TRUE(on_top && landing) << "a floor on the top tread and beyond its far edge";
    EXPECT_NEAR(*on_top, s.top_y(), 0.005f);
    EXPECT_NEAR(*landing, s.top_y(), 0.01f) << "the landing beyond the top tread";
  }
}

// The escapes as a play through the house: rooms open by their barriers, items come from the
// rooms and boxes that are open, each use spends what it spends; modes 0-3 reach both exits,
// mode 4 has none. Every explore set leaves each stand place reachable.
TEST_F(HouseValidator, EachModeCanEscape) {
  auto barrier = [](const std::string& room) -> std::string {
    if (room == "Workshop") return "security door";
    if (room == "Study") return "lock 1";
    if (room == "Yard" || room == "Dock") return "lock 0";
    return "";
  };
  struct Source {
    std::string item, room, needs;  // needs: what must be open first ("" for nothing)
  };
  std::vector<Source> sources;
  for (const level::Object* o : lvl.objects_of(level::Kind::Item)) {
    bool in_box = o->room == "Workshop" && std::string(level::kItemNames[o->item]) == "taser_gun";
    sources.push_back({std::string(level::kItemNames[o->item]), o->room, in_box ? "stun gun box" : ""});
  }
  sources.push_back({"boat_key", "Yard", "locker"});
  sources.push_back({"door_wheel", "Yard", "wooden box"});
  sources.push_back({"handle", "Study", "safe"});
  std::map<int, std::set<std::string>> key_rooms;
  for (const level::Object* p : lvl.objects_of(level::Kind::KeyPlace)) key_rooms[p->index].insert(p->room);
  // A key's list ends with a place never used: it must hold for all the others, but be
  // generous and ask that every place of the key be open before the key is counted.
  struct Use {
    std::string opens, item;
    bool spent;
  };
  const std::vector<Use> uses{{"security door", "security_key", true}, {"stun gun box", "crowbar", false},
                              {"locker", "padlock_key", true},         {"wooden box", "cutting_key", true},
                              {"main padlock", "padlock_key", true},   {"planks", "crowbar", false},
                              {"handle socket", "handle", true},       {"grille", "door_wheel", true},
                              {"code panel", "security_code", true},   {"chain", "cutting_key", true},
                              {"steering", "boat_steering", true},     {"spark plug", "spark_plug", true},
                              {"fuel", "gas_can", true},               {"ignition", "boat_key", true}};
  for (int mode = 0; mode <= 4; ++mode) {
    std::set<std::string> open;
    std::map<std::string, int> carried;
    std::set<size_t> taken;
    std::set<int> keys;
    bool changed = true;
    auto room_open = [&](const std::string& room) { return barrier(room).empty() || open.count(barrier(room)); };
    while (changed) {
      changed = false;
      for (size_t i = 0; i < sources.size(); ++i)
        if (!taken.count(i) && room_open(sources[i].room) && (sources[i].needs.empty() || open.count(sources[i].needs))) {
          taken.insert(i);
          ++carried[sources[i].item];
          changed = true;
        }
      for (auto& [k, rooms] : key_rooms)
        if (!keys.count(k) && std::all_of(rooms.begin(), rooms.end(), room_open)) {
          keys.insert(k);
          open.insert(k == 2 ? "safe" : "lock " + std::to_string(k));
          changed = true;
        }
      for (const Use& u : uses) {
        if (open.count(u.opens) || carried[u.item] == 0) continue;
        if (mode == 4 && (u.opens == "grille")) continue;  // the wheel bar is hidden
        if (mode != 0 && (u.opens == "code panel" || u.opens == "chain")) continue;
        if (u.spent) --carried[u.item];
        open.insert(u.opens);
        changed = true;
      }
    }
    bool door = open.count("main padlock") && open.count("planks") && open.count("handle socket") && open.count("grille") &&
                keys.size() == 3 && (mode != 0 || (open.count("code panel") && open.count("chain")));
    bool boat = mode != 4 && open.count("steering") && open.count("spark plug") && open.count("fuel") && open.count("ignition");
    EXPECT_EQ(door, mode != 4) << "main door, mode " << mode;
    EXPECT_EQ(boat, mode != 4) << "boat, mode " << mode;
  }

  // Each explore set, shown, keeps every item and target reachable.
  std::vector<Vec3> places;
  for (const level::Object* o : lvl.all_objects())
    if (o->kind == level::Kind::Item || o->kind == level::Kind::KeyPlace) places.push_back(o->at);
  for (int set = 0; set < 4; ++set) {
    GameObject* props = named("LandObjectExplore " + std::to_string(set));
    props->set_active(true);
    nav->bake();
    for (Vec3 p : places) EXPECT_TRUE(stand_for(p, kPickRange)) << "explore set " << set << " hides " << p.x << "," << p.y << "," << p.z;
    props->set_active(false);
  }
}

}  // namespace

namespace {

// Ten days of the house in a row: each reload of the scene while villains patrol and routines
// run leaves nothing behind (the sanitizer build checks the memory), and the navmesh comes from
// the cache after the first bake.
TEST(GamePlayScene, ReloadsCleanlyWithTheBakeCached) {
  testing_support::TestWorld tw;
  scenes::register_all();
  ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
  auto& nav = tw->service<engine::NavService>();
  for (int day = 0; day < 10; ++day) {
    tw.step(30);
    tw->load_scene(scenes::kGamePlaySceneName);
    tw.step(1);
    EXPECT_TRUE(nav.last_bake_cached()) << "day " << day;
    EXPECT_NE(tw->find_with_tag("Player"), nullptr);
  }
}

// A refused level builds nothing of the house and says why on screen.
TEST(GamePlayScene, RefusedLevelIsShownNotBuilt) {
  testing_support::TestWorld tw;
  scenes::register_all();
  scenes::set_level_file("/nonexistent/house.json");
  ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
  scenes::set_level_file({});
  EXPECT_NE(scenes::last_level_error().find("cannot read the level file"), std::string::npos);
  EXPECT_EQ(tw->find("House"), nullptr);
  EXPECT_NE(tw->find("Level error"), nullptr);
  tw.step(2);
}

// A way point the villains cannot stand on is refused with its path: off the navmesh, or on the
// floor of a barred doorway (left out of their paths until it opens).
TEST(GamePlayScene, WayPointsOffTheVillainsFloorAreRefused) {
  std::ifstream in(level::house_file());
  const nlohmann::json base = nlohmann::json::parse(in);
  struct Case {
    const char* room;
    Vec3 at;
    const char* expected;
  };
  const Case cases[] = {{"Kitchen", Vec3(17.7f, 0.0f, 4.6f), "the way point is in a barred doorway"},
                        {"Hall", Vec3(9.0f, 0.0f, -2.0f), "the way point is off the navmesh"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    testing_support::TestWorld tw;
    scenes::register_all();
    nlohmann::json doc = base;
    std::string path;
    for (size_t r = 0; r < doc["rooms"].size(); ++r)
      for (size_t o = 0; o < doc["rooms"][r]["objects"].size() && path.empty(); ++o)
        if (doc["rooms"][r]["name"] == c.room && doc["rooms"][r]["objects"][o]["kind"] == "way_point") {
          doc["rooms"][r]["objects"][o]["at"] = {c.at.x, c.at.y, c.at.z};
          path = "rooms[" + std::to_string(r) + "].objects[" + std::to_string(o) + "].at: ";
        }
    ASSERT_FALSE(path.empty());
    const auto file = tw.data_dir() / "house.json";
    std::ofstream(file) << doc.dump();
    scenes::set_level_file(file);
    ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
    scenes::set_level_file({});
    EXPECT_EQ(scenes::last_level_error(), path + c.expected);
    EXPECT_NE(tw->find("Level error"), nullptr);
  }
}

}  // namespace
