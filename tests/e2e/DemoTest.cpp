// The built-in demos played end to end, headless at a fixed frame time: the scripted player
// uses only the input layer and the on-screen buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "autoplay/Demos.h"
#include "autoplay/ScriptedPlayer.h"
#include "engine/kits/Analytics.h"
#include "engine/physics/Physics.h"
#include "engine/platform/SettingsStore.h"
#include "game/avatar/DoorLockController.h"
#include "game/interaction/Detection.h"
#include "scenes/GamePlayScene.h"
#include "scenes/Scenes.h"
#include "state/FinishedGame.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"
#include "support/TestWorld.h"

namespace {

struct DemoRun {
  bool finished = false;
  std::string error;
  double seconds = 0.0;
};

// Plays `name` from its start scene until the script ends or `max_seconds` of game time pass
// (a night has no clock; an escape that waits long for its ways to clear and is caught on three
// days can take well over an hour of game time). `frame_times` (empty: the test world's) are
// taken in turn, one a frame.
DemoRun play(testing_support::TestWorld& tw, const std::string& name, double max_seconds = 6000.0,
             const std::vector<float>& frame_times = {}) {
  scenes::register_all();
  auto demo = autoplay::find_demo(name);
  EXPECT_TRUE(demo.has_value()) << name;
  if (!demo) return {};
  tw->service<engine::SettingsStore>().set_int(saved_keys::kCurrentMode, demo->mode);
  Preferences::Instance().Days(demo->days);
  Preferences::Instance().CurrentDays(0);
  engine::GameObject& runner = tw.create("Demo player");
  runner.dont_destroy_on_load();
  autoplay::ScriptedPlayer& sp = runner.add_component<autoplay::ScriptedPlayer>();
  std::string error;
  EXPECT_TRUE(autoplay::configure(sp, *demo, &error)) << error;
  engine::Ref<autoplay::ScriptedPlayer> player(sp);
  EXPECT_TRUE(tw->load_scene_now(scenes::demo_start_scene()));
  const bool trace = std::getenv("HE_DEMO_TRACE") != nullptr;
  DemoRun r;
  size_t frames = 0;
  double next_trace = 0.0;
  const bool escape = demo->end_panel != "GameOver";
  while (player && !player->finished() && !player->failed() && r.seconds < max_seconds) {
    if (escape && tw->find("GameOver")) {
      r.error = "the play ended on the game-over panel";
      return r;
    }
    if (!frame_times.empty()) tw.set_frame_dt(frame_times[frames % frame_times.size()]);
    ++frames;
    tw.step();
    r.seconds += tw.frame_dt();
    // Once a second of game time, whatever the frame time.
    if (trace && r.seconds >= next_trace) {
      next_trace += 1.0;
      if (auto* p = tw->find_with_tag("Player")) {
        auto at = p->transform().position();
        std::printf("t %.0f step %d (%.1f s) at %.2f %.2f %.2f\n", r.seconds, player->step_index(), player->step_seconds(), at.x, at.y, at.z);
      }
    }
  }
  if (trace)
    if (auto* p = tw->find_with_tag("Player")) {
      auto at = p->transform().position();
      for (auto* c : engine::Physics::overlap_sphere(at + engine::Vec3(0, 0, 0.3f), 0.45f, engine::kAllLayers, true)) {
        auto b = c->bounds();
        std::printf("near: %s (%s) %.2f..%.2f %.2f..%.2f %.2f..%.2f\n", c->game_object().name().c_str(), c->game_object().tag().c_str(),
                    b.min.x, b.max.x, b.min.y, b.max.y, b.min.z, b.max.z);
      }
    }
  r.finished = player && player->finished();
  r.error = player ? player->error() : "the scripted player is gone";
  return r;
}

// Every built-in demo script parses.
TEST(Demos, ScriptsParse) {
  ASSERT_EQ(autoplay::demos().size(), 4u);
  for (const autoplay::Demo& d : autoplay::demos()) {
    std::string error;
    auto steps = autoplay::parse_script(d.script, &error);
    EXPECT_TRUE(steps.has_value()) << d.name << ": " << error;
    EXPECT_GE(steps ? steps->size() : 0u, 3u) << d.name;
  }
  EXPECT_FALSE(autoplay::find_demo("nope"));
}

// In the practice mode (no villain) the scripted player goes through the house with the game's
// own input: doors on the way, the bathroom cabinet, the padlock key through the pick-up button,
// the lock controller's first key, its lock and the back door, the crowbar on the planks.
TEST(HousePlay, ItemsKeysLocksAndDoorsThroughTheRealInput) {
  testing_support::TestWorld tw;
  scenes::register_all();
  tw->service<engine::SettingsStore>().set_int(saved_keys::kCurrentMode, 4);
  std::string error;
  auto steps = autoplay::parse_script(R"(
walk Mirror_cabinet_door 1.4
aim Mirror_cabinet_door
hold E 0.25
walk tag:padlockkey 1.8
aim tag:padlockkey
press PickUpButton
wait 0.5
walk tag:MainDoorPadlock 1.8
aim tag:MainDoorPadlock
press PickUpButton
wait 0.5
walk tag:CrowBar 1.8
aim tag:CrowBar
press PickUpButton
wait 0.5
walk tag:MainDoorPlanka 1.8
aim tag:MainDoorPlanka
press PickUpButton
wait 0.5
walk tag:KantaDoorButton 1.8
aim tag:KantaDoorButton
press PickUpButton
wait 1.5
walk tag:Key=0 2.5
aim tag:Key=0
hold E 0.25
)", &error);
  ASSERT_TRUE(steps) << error;
  engine::GameObject& runner = tw.create("Script");
  runner.dont_destroy_on_load();
  auto& sp = runner.add_component<autoplay::ScriptedPlayer>();
  sp.steps = *steps;
  engine::Ref<autoplay::ScriptedPlayer> player(sp);
  ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
  ASSERT_TRUE(tw.step_until([&] { return player->finished() || player->failed(); }, 60 * 400)) << "timed out";
  ASSERT_FALSE(player->failed()) << player->error();
  Detection* d = Detection::Instance.get();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsMainDoorPadLockUnlocked);
  EXPECT_TRUE(d->IsMainDoorPlankaUnlocked);
  EXPECT_TRUE(d->Havecrowbar);  // the crowbar stays in hand
  EXPECT_TRUE(d->doorController->DoorCon[0].keyPick);
}

struct DemoCase {
  const char* name;
  const char* end_panel;
  bool escapes;                         // ends on the level-complete panel
  int days_left;                        // saved "days" at the end (-1: not checked)
};


// Test names carry the demo's name ("DemoEnds.PlaysToItsEndPanel/main_door"), and so does the
// parameter's printout.
void PrintTo(const DemoCase& c, std::ostream* out) { *out << c.name; }
std::string DemoName(const ::testing::TestParamInfo<DemoCase>& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (c == '-') c = '_';
  return n;
}

class DemoEnds : public ::testing::TestWithParam<DemoCase> {};

// Each demo from the main menu through the real buttons to its end panel, headless at a fixed
// frame time and seed: the end panel shows, the saved days and the progression events tell the
// same story, and every day of the play started with its own event.
TEST_P(DemoEnds, PlaysToItsEndPanel) {
  testing_support::TestWorld tw;
  DemoRun r = play(tw, GetParam().name);
  EXPECT_TRUE(r.finished) << r.error;
  EXPECT_NE(tw->find(GetParam().end_panel), nullptr);
  const auto& events = tw->service<engine::Analytics>().events();
  ASSERT_FALSE(events.empty());
  int starts = 0, completes = 0, fails = 0;
  for (const auto& e : events) {
    starts += e.status == engine::ProgressionStatus::Start;
    completes += e.status == engine::ProgressionStatus::Complete;
    fails += e.status == engine::ProgressionStatus::Fail;
  }
  // The game manager reports a completion or a failure only through its end flags; the escapes
  // and the final capture end through its waits, which report nothing.
  EXPECT_LE(completes, 1);
  EXPECT_EQ(fails, 0);
  EXPECT_EQ(starts, Preferences::Instance().CurrentDays() + 1) << "one start per day";
  if (GetParam().days_left >= 0) {
    EXPECT_EQ(Preferences::Instance().Days(), GetParam().days_left);
  }
  // The saved values: every capture moved one day from "days" to "leftdays" (the demos choose
  // the easy difficulty: 4 days); the level stays the chosen one (only the end panel's Next
  // moves it on); the coin total is the one the game holds.
  constexpr int kEasyDays = 4;
  const auto& store = tw->service<engine::SettingsStore>();
  EXPECT_EQ(store.get_int(saved_keys::kDays) + store.get_int(saved_keys::kLeftdays), kEasyDays);
  EXPECT_EQ(store.get_int(saved_keys::kLeftdays), Preferences::Instance().CurrentDays());
  EXPECT_EQ(store.get_int(saved_keys::kLevel, 1), 1);
  EXPECT_EQ(store.get_int(saved_keys::kCoins), Preferences::Instance().Coins());
  EXPECT_GE(Preferences::Instance().Coins(), 0);
  // Each end finishes the game: a game scene started on its own next starts a new game.
  EXPECT_TRUE(FinishedGame::Marked());
}

// The key shuffle and the patrols are random: another seed ends the same way.
TEST_P(DemoEnds, EndsTheSameWayWithAnotherSeed) {
  testing_support::TestWorld tw(1.0f / 60.0f, 987654u);
  DemoRun r = play(tw, GetParam().name);
  EXPECT_TRUE(r.finished) << r.error;
  EXPECT_NE(tw->find(GetParam().end_panel), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoEnds,
                         ::testing::Values(DemoCase{"caught", "GameOver", false, 0},
                                           DemoCase{"boat", "LevelComplete", true, -1},
                                           DemoCase{"main-door", "LevelComplete", true, -1},
                                           DemoCase{"main-door-full", "LevelComplete", true, -1}),
                         DemoName);

// A window's frames come as fast as the machine draws them, unevenly: a frame time that
// alternates between a fast and a slow one ends each escape the same way as the fixed step.
class DemoEndsAtUnevenFrameTimes : public ::testing::TestWithParam<DemoCase> {};

TEST_P(DemoEndsAtUnevenFrameTimes, PlaysToItsEndPanel) {
  testing_support::TestWorld tw;
  DemoRun r = play(tw, GetParam().name, 6000.0, {1.0f / 90.0f, 1.0f / 25.0f});
  EXPECT_TRUE(r.finished) << r.error;
  EXPECT_NE(tw->find(GetParam().end_panel), nullptr);
  EXPECT_EQ(tw->find("GameOver"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoEndsAtUnevenFrameTimes,
                         ::testing::Values(DemoCase{"boat", "LevelComplete", true, -1},
                                           DemoCase{"main-door", "LevelComplete", true, -1}),
                         DemoName);

}  // namespace
