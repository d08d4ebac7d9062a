// The villains' legs on the house's navmesh: an agent walks a tour of the way points with each
// night's clutter closed in turn, and arrives at each within the time its path needs. The
// clutter's edges cut the floor into many more polygons; an agent whose steps stall on the
// stair ramp there never arrives.
#include <gtest/gtest.h>

#include <string>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "scenes/HouseBuilder.h"
#include "scenes/LevelData.h"
#include "support/TestWorld.h"

namespace {

using engine::Vec3;

TEST(VillainWalks, EveryWayPointIsReachedInTheTimeItsPathNeeds) {
  auto loaded = level::load_level(level::house_file());
  ASSERT_TRUE(loaded) << loaded.error;
  const level::Level& lvl = *loaded.level;
  testing_support::TestWorld tw(1.0f / 20.0f);
  {
    auto scope = tw->build_scope();
    scenes::build_house(tw.world(), lvl);
  }
  engine::NavService& nav = tw->service<engine::NavService>();
  ASSERT_TRUE(nav.bake());
  std::vector<Vec3> tour;
  for (const level::Object* wp : lvl.objects_of(level::Kind::WayPoint)) tour.push_back(wp->at);
  engine::GameObject& villain = tw.create("Villain");
  villain.transform().set_position(tour[0]);
  engine::NavAgent& agent = villain.add_component<engine::NavAgent>();
  agent.speed = 3.0f;
  agent.stopping_distance = 0.2f;
  for (int shown = -1; shown < static_cast<int>(lvl.explore_sets.size()); ++shown) {
    for (int i = 0; i < static_cast<int>(lvl.explore_sets.size()); ++i)
      nav.set_area_open(scenes::kFirstExploreSetArea + i, i != shown);
    for (size_t leg = 0; leg < tour.size(); ++leg) {
      // Stepping 7 way points on each time, the tour crosses the house and takes the stairs.
      const Vec3 to = tour[(leg * 7 + 3) % tour.size()];
      ASSERT_TRUE(agent.set_destination(to));
      ASSERT_TRUE(agent.path_complete()) << "set " << shown << " leg " << leg;
      const float seconds = agent.remaining_distance() / agent.speed + 3.0f;
      const bool arrived = tw.step_until([&] { return agent.remaining_distance() <= agent.stopping_distance; },
                                         static_cast<int>(seconds * 20.0f));
      const Vec3 at = villain.transform().position();
      ASSERT_TRUE(arrived) << "set " << shown << " leg " << leg << ": stuck at " << at.x << "," << at.y << "," << at.z
                           << " on the way to " << to.x << "," << to.y << "," << to.z;
    }
  }
}

}  // namespace
