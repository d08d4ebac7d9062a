// The house's barred doorways and clutter as nav areas, opened and closed by their gates through
// the game's own components: a lock that the lock controller drops, a Kanta button pressed
// through the player's interaction, the security door's animator started, a prop set shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "game/avatar/DoorLockController.h"
#include "game/interaction/Detection.h"
#include "scenes/GamePlayScene.h"
#include "scenes/HouseBuilder.h"
#include "scenes/LevelData.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;

class BarredDoorways : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::register_all();
    auto loaded = level::load_level(level::house_file());
    ASSERT_TRUE(loaded) << loaded.error;
    for (const level::Object* wp : loaded.level->objects_of(level::Kind::WayPoint)) way_points[wp->room] = wp->at;
    ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
    ASSERT_TRUE(scenes::last_level_error().empty()) << scenes::last_level_error();
    nav = &tw->service<engine::NavService>();
    tw.step();
  }
  GameObject* named(const std::string& name) {
    for (GameObject* o : tw->all_objects())
      if (o->name() == name) return o;
    return nullptr;
  }
  bool reached_from_hall(const std::string& room) { return nav->find_path(way_points.at("Hall"), way_points.at(room)).complete; }

  testing_support::TestWorld tw;
  std::map<std::string, Vec3> way_points;  // by room
  engine::NavService* nav = nullptr;
};

TEST_F(BarredDoorways, EachGateOpensItsDoorwayForGood) {
  auto* locks = tw->find_object_of_type<DoorLockController>(true);
  auto* det = tw->find_object_of_type<Detection>(true);
  ASSERT_TRUE(locks && det);
  auto drop_lock = [&](int i) {
    return [&, i] { locks->DropLock(locks->DoorCon[i].doorLock->get_component<engine::RigidBody>()); };
  };
  struct Case {
    const char* what;
    int area;
    const char* room;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"lock 0 falls", scenes::kBackDoorArea, "Yard", drop_lock(0)},
      {"lock 1 falls", scenes::kStudyDoorArea, "Study", drop_lock(1)},
      {"a Kanta button is pressed", scenes::kKantaDoorArea, "Pantry",
       [&] {
         GameObject* button = tw->find_with_tag("KantaDoorButton");
         det->hit.gameObject = button;
         det->hit.collider = button->get_component<engine::BoxCollider>();
         det->hit.distance = 1.0f;
         det->pickUp = true;
         det->HitKantaDoorButton();
       }},
      {"the security door starts to open", scenes::kSecurityDoorArea, "Workshop",
       [&] { tw->find_with_tag("securitydoor")->get_component<engine::Animator>()->set_enabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(nav->area_open(c.area));
    EXPECT_FALSE(reached_from_hall(c.room));
    tw.step(30);  // nothing else opens it
    EXPECT_FALSE(nav->area_open(c.area));
    c.open();
    tw.step();
    EXPECT_TRUE(nav->area_open(c.area));
    EXPECT_TRUE(reached_from_hall(c.room));
  }
  // Open for good: the dropped locks are gone, the Kanta halves stopped sliding.
  tw.advance(6.0);
  EXPECT_FALSE(locks->DoorCon[0].doorLock);
  EXPECT_FALSE(locks->DoorCon[1].doorLock);
  for (const Case& c : cases) EXPECT_TRUE(nav->area_open(c.area)) << c.what;
}

// No clutter shows as the house is built; once the day starts, the shown explore set's clutter
// is closed and the hidden sets' open; a set shown or hidden later moves its area along.
TEST_F(BarredDoorways, ClutterIsClosedWhileItsSetShows) {
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(nav->area_open(scenes::kFirstExploreSetArea + i)) << "set " << i;
  auto any_shown = [&] {
    for (int i = 0; GameObject* set = named("LandObjectExplore " + std::to_string(i)); ++i)
      if (set->active_in_hierarchy()) return true;
    return false;
  };
  ASSERT_TRUE(tw.step_until(any_shown, 60 * 30));
  tw.step();
  int shown = -1;
  for (int i = 0; GameObject* set = named("LandObjectExplore " + std::to_string(i)); ++i) {
    EXPECT_EQ(nav->area_open(scenes::kFirstExploreSetArea + i), !set->active_in_hierarchy()) << "set " << i;
    if (set->active_in_hierarchy()) shown = i;
  }
  ASSERT_GE(shown, 0) << "the game manager shows one explore set in this mode";
  EXPECT_TRUE(nav->area_open(scenes::kPracticePropsArea));
  named("LandObjectExplore " + std::to_string(shown))->set_active(false);
  named("LandObjectPracticeExplorer")->set_active(true);
  tw.step();
  EXPECT_TRUE(nav->area_open(scenes::kFirstExploreSetArea + shown));
  EXPECT_FALSE(nav->area_open(scenes::kPracticePropsArea));
}

}  // namespace
