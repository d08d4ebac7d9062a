// The world's state hash: what decides the game changes it, what does not leaves it alone, and
// the breakdown names the object that differs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/StateHash.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A game component whose one flag decides the game.
struct Flagged : Behaviour {
  bool flag = false;
  int counter = 0;  // not hashed: a cosmetic counter
  // Only flag reaches the hasher. A component has to add each field that decides the game here,
  // because a difference in a field left out, such as counter, cannot be seen in the hash.
  void hash_state(StateHasher& h) const override { h.add(flag); }
};

// Two hashed objects and one plain one (scenery).
struct Scene {
  GameObject* a;
  GameObject* b;
  GameObject* scenery;
};
// Scenery gets no Flagged component, which is what keeps it out of the hash. A is created before
// B, and the breakdown test relies on that order when it expects A as part 0 and B as part 1.
Scene build(TestWorld& tw) {
  Scene s{&tw.create("A"), &tw.create("B"), &tw.create("Scenery")};
  s.a->add_component<Flagged>();
  s.b->add_component<Flagged>();
  s.a->transform().set_position(Vec3(1.0f, 0.0f, 2.0f));
  return s;
}

struct Change {
  const char* what;
  std::function<void(Scene&)> apply;
  // True when the hash must differ after apply, false when it must stay the same.
  bool changes_hash;
};

}  // namespace

TEST(StateHash, ChangesWithWhatDecidesTheGameOnly) {
  const std::vector<Change> changes = {
      {"a hashed object moves", [](Scene& s) { s.b->transform().set_position(Vec3(0.0f, 0.0f, 0.001f)); }, true},
      {"a hashed object turns", [](Scene& s) { s.a->transform().set_euler_angles(Vec3(0.0f, 1.0f, 0.0f)); }, true},
      {"a game flag is set", [](Scene& s) { s.b->get_component<Flagged>()->flag = true; }, true},
      {"a hashed component is disabled", [](Scene& s) { s.a->get_component<Flagged>()->set_enabled(false); }, true},
      {"a hashed object is deactivated", [](Scene& s) { s.a->set_active(false); }, true},
      {"a hashed object is renamed", [](Scene& s) { s.a->set_name("A2"); }, true},
      {"a random number is drawn", [](Scene&) { Random::value(); }, true},
      {"the scenery moves", [](Scene& s) { s.scenery->transform().set_position(Vec3(5.0f)); }, false},
      {"an unhashed field changes", [](Scene& s) { s.a->get_component<Flagged>()->counter = 7; }, false},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    // Each row gets its own world, so one change cannot mask or undo another.
    TestWorld tw(1.0f / 60.0f, 99);
    Scene s = build(tw);
    tw.step();
    // No step runs between this hash and the last one, so a difference can come only from apply.
    const uint64_t before = hash_world_state(tw.world());
    EXPECT_EQ(hash_world_state(tw.world()), before) << "hashing twice gives the same hash";
    c.apply(s);
    EXPECT_EQ(hash_world_state(tw.world()) != before, c.changes_hash);
  }
}

TEST(StateHash, TwoWorldsBuiltAlikeHashAlikeAndTheBreakdownNamesWhereTheyPart) {
  auto run = [](bool nudge_b) {
    TestWorld tw(1.0f / 60.0f, 5);
    Scene s = build(tw);
    tw.step(3);
    // The nudge comes after the last step and is a millionth of a unit, so the hash must pick up
    // position differences far too small to see.
    if (nudge_b) s.b->transform().set_position(Vec3(0.0f, 1e-6f, 0.0f));
    return hash_world_state_parts(tw.world());
  };
  // The runs follow one another in one process. Since a random draw changes the hash, one and two
  // can agree only if building a world also puts the random source back to the same state.
  const StateHasher one = run(false), two = run(false), other = run(true);
  EXPECT_EQ(one.value(), two.value());
  ASSERT_EQ(one.parts().size(), 2u) << "only objects with hashed components take part";
  EXPECT_EQ(one.parts()[0].name, "A");
  EXPECT_NE(one.value(), other.value());
  EXPECT_EQ(first_difference(one, other), "object #1 'B'");
}

TEST(StateHash, TheRandomSourceRestoresToARecordedState) {
  Random::seed(1234);
  for (int i = 0; i < 17; ++i) Random::range(0, 1000);
  // Seed and draw count together are the recorded state. It is taken after 17 calls, so restore
  // must reach a point inside the sequence and not just its start.
  const uint32_t seed = Random::last_seed();
  const uint64_t draws = Random::draws();
  std::vector<int> after;
  for (int i = 0; i < 5; ++i) after.push_back(Random::range(0, 1000000));
  // Moves the source to another sequence, so the numbers below match only if restore brings back
  // both the seed and the position.
  Random::seed(42);
  Random::restore(seed, draws);
  EXPECT_EQ(Random::draws(), draws);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::range(0, 1000000), after[static_cast<size_t>(i)]) << i;
}
