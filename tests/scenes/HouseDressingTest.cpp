// The house's dressing changes only what is seen: the shipped house and the same house with no
// dressing materials and no windows have the same colliders and navmesh sources; each window
// lets moonlight into the room behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "scenes/HouseBuilder.h"
#include "scenes/HouseDressing.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using Solid = std::tuple<std::string, int, int, int, int, int, int, bool>;

// What one built house is compared by. Plain values only, so they outlive the world they were read
// from.
struct Built {
  std::vector<Solid> colliders;
  int nav_sources = 0;
  int window_lights = 0;
};

// Builds the level in a world of its own, which ends on return, so neither of the two houses
// compared can add objects to the other's counts.
Built build(const level::Level& lvl) {
  testing_support::TestWorld tw;
  scenes::build_house(tw.world(), lvl);
  Built b;
  // Whole millimetres make the tuples compare exactly despite float noise: 0.1 m becomes 100, and
  // so does 0.1002 m.
  auto mm = [](float v) { return static_cast<int>(std::lround(v * 1000.0f)); };
  for (BoxCollider* c : tw->find_objects_of_type<BoxCollider>()) {
    // The box's size in the world: its own size times the scale of its object and parents.
    Vec3 p = c->transform().position(), s = c->transform().lossy_scale() * c->size();
    b.colliders.emplace_back(c->game_object().name(), mm(p.x), mm(p.y), mm(p.z), mm(s.x), mm(s.y), mm(s.z), c->is_trigger());
  }
  // Sorted so that equality doesn't hang on the order objects are found in; duplicates stay and
  // must match in number.
  std::sort(b.colliders.begin(), b.colliders.end());
  b.nav_sources = static_cast<int>(tw->find_objects_of_type<NavMeshSource>().size());
  for (Light* l : tw->find_objects_of_type<Light>())
    if (l->game_object().name() == "Moonlight through a window") ++b.window_lights;
  return b;
}

TEST(HouseDressing, ChangesOnlyWhatIsSeen) {
  auto loaded = level::load_level(level::house_file());
  ASSERT_TRUE(loaded) << loaded.error;
  level::Level dressed = *loaded.level;
  level::Level bare = dressed;
  for (const char* m : {scenes::HouseDressing::kTrim, scenes::HouseDressing::kGlass, scenes::HouseDressing::kBark,
                        scenes::HouseDressing::kLeaves})
    bare.materials.erase(m);
  int windows = 0;
  for (level::Wall& w : bare.walls) {
    // Counted before the clear, as the number of lights the dressed house must have.
    windows += static_cast<int>(w.windows.size());
    w.windows.clear();
  }
  // With no windows the light checks below would pass as 0 == 0 and prove nothing.
  ASSERT_GT(windows, 0) << "the shipped house has windows";
  Built a = build(dressed), b = build(bare);
  EXPECT_EQ(a.colliders, b.colliders);
  EXPECT_EQ(a.nav_sources, b.nav_sources);
  EXPECT_EQ(a.window_lights, windows) << "every window of the shipped house opens on a room";
  EXPECT_EQ(b.window_lights, 0);
}

}  // namespace
