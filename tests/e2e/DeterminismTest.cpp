// The same seed gives the same game: a demo played twice, in one process and in two, passes
// through the same world state at every 60th frame. A difference names the first frame and the
// first object whose state parted.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "GameProcess.h"
#include "engine/core/StateHash.h"
#include "autoplay/ScriptedPlayer.h"
#include "engine/platform/SettingsStore.h"
#include "autoplay/Demos.h"
#include "scenes/Scenes.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"
#include "support/TestWorld.h"

namespace {

constexpr int kHashEvery = 60;
constexpr double kMaxSeconds = 6000.0;  // game time a demo may take

struct Case {
  const char* demo;
  uint32_t seed;
};
const Case kCases[] = {{"boat", 7}};

// One run of a demo in the test world: the state, object by object, at every 60th frame.
struct Trace {
  std::vector<uint64_t> frames;
  std::vector<engine::StateHasher> states;
  bool finished = false;
  std::string error;
};

Trace play_hashed(const Case& c) {
  testing_support::TestWorld tw(1.0f / 60.0f, c.seed);
  scenes::register_all();
  Trace t;
  auto demo = autoplay::find_demo(c.demo);
  if (!demo) {
    t.error = "no demo";
    return t;
  }
  tw->service<engine::SettingsStore>().set_int(saved_keys::kCurrentMode, demo->mode);
  Preferences::Instance().Days(demo->days);
  Preferences::Instance().CurrentDays(0);
  engine::GameObject& runner = tw.create("Demo player");
  runner.dont_destroy_on_load();
  autoplay::ScriptedPlayer& sp = runner.add_component<autoplay::ScriptedPlayer>();
  if (!autoplay::configure(sp, *demo, &t.error)) return t;
  engine::Ref<autoplay::ScriptedPlayer> player(sp);
  tw->load_scene_now(scenes::demo_start_scene());
  double seconds = 0.0;
  while (player && !player->finished() && !player->failed() && seconds < kMaxSeconds) {
    tw.step();
    seconds += tw.frame_dt();
    if (tw->frame_count() % kHashEvery == 0) {
      t.frames.push_back(tw->frame_count());
      t.states.push_back(engine::hash_world_state_parts(tw.world()));
    }
  }
  t.finished = player && player->finished();
  if (player) t.error = player->error();
  return t;
}

// "" when both traces agree everywhere; else where they first part.
std::string first_parting(const Trace& a, const Trace& b) {
  const size_t n = std::min(a.frames.size(), b.frames.size());
  for (size_t i = 0; i < n; ++i)
    if (a.frames[i] != b.frames[i] || a.states[i].value() != b.states[i].value())
      return "first difference at frame " + std::to_string(a.frames[i]) + ": " +
             engine::first_difference(a.states[i], b.states[i]);
  if (a.frames.size() != b.frames.size())
    return "one run has " + std::to_string(a.frames.size()) + " hashed frames, the other " +
           std::to_string(b.frames.size());
  return {};
}

TEST(Determinism, ADemoPlayedTwiceInOneProcessRepeatsItsState) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.demo);
    const Trace first = play_hashed(c);
    const Trace second = play_hashed(c);
    ASSERT_TRUE(first.finished) << first.error;
    ASSERT_TRUE(second.finished) << second.error;
    EXPECT_EQ(first_parting(first, second), "");
    // The hash follows the play: a hash that did not change along it would check nothing.
    std::set<uint64_t> distinct;
    for (const auto& s : first.states) distinct.insert(s.value());
    EXPECT_GT(distinct.size(), first.states.size() / 2);
  }
}

// Two processes of the game, with the same seed, print the same hash every 60 frames.
TEST(Determinism, ADemoPlayedInTwoProcessesRepeatsItsState) {
  const auto dir = std::filesystem::temp_directory_path() / ("he-determinism-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.demo);
    auto args = [&](const std::string& name, std::vector<std::string> more) {
      std::vector<std::string> a{"--headless", "--demo", c.demo, "--seed", std::to_string(c.seed),
                                 "--data-dir", (dir / name).string()};
      a.insert(a.end(), more.begin(), more.end());
      return a;
    };
    const std::string every = std::to_string(kHashEvery);
    auto run_a = e2e::start_game(args("a", {"--hash-every", every}), dir / "a.out");
    auto run_b = e2e::start_game(args("b", {"--hash-every", every}), dir / "b.out");
    ASSERT_EQ(e2e::wait_game(run_a), 0) << e2e::read_file(dir / "a.out").substr(0, 4000);
    ASSERT_EQ(e2e::wait_game(run_b), 0) << e2e::read_file(dir / "b.out").substr(0, 4000);
    const auto a = e2e::state_hashes(e2e::read_file(dir / "a.out"));
    const auto b = e2e::state_hashes(e2e::read_file(dir / "b.out"));
    ASSERT_GT(a.size(), 10u);
    EXPECT_EQ(a.size(), b.size());
    for (const auto& [frame, hash] : a) {
      auto it = b.find(frame);
      if (it != b.end() && it->second == hash) continue;
      // Where they part: both runs again to that frame, object by object.
      const std::string f = std::to_string(frame);
      auto detail_a = e2e::start_game(args("a2", {"--frames", f, "--hash-every", f, "--hash-detail"}), dir / "a2.out");
      auto detail_b = e2e::start_game(args("b2", {"--frames", f, "--hash-every", f, "--hash-detail"}), dir / "b2.out");
      e2e::wait_game(detail_a);
      e2e::wait_game(detail_b);
      const auto pa = e2e::state_parts(e2e::read_file(dir / "a2.out"), frame);
      const auto pb = e2e::state_parts(e2e::read_file(dir / "b2.out"), frame);
      std::string where = "the world (random source, time, scene or saved values)";
      for (size_t i = 0; i < std::min(pa.size(), pb.size()); ++i)
        if (pa[i] != pb[i]) {
          where = "object #" + std::to_string(i) + " '" + pa[i].first + "'";
          break;
        }
      ADD_FAILURE() << "first difference at frame " << frame << ": " << where;
      break;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
