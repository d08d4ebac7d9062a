// The "MainMenu" scene tells the player when progress cannot be saved, without getting in the
// way of the menu under it.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Ui.h"
#include "scenes/Scenes.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

// Starts the real scenes with the network reported as unreachable and finds their objects by name.
// The scene registry outlives a world, so the destructor clears it for the next test. A test that
// needs a read-only folder must create it before the restart, because the store opens on the
// folder then.
struct SaveProblemNoticeScene : ::testing::Test {
  ~SaveProblemNoticeScene() override { World::clear_scene_registry(); }

  // The main menu in a world started afresh (the store opens as the app starts).
  void start_main_menu() {
    tw.restart();
    scenes::register_all();
    tw->service<Network>().set_override(Reachability::NotReachable);
    tw->load_scene_now("MainMenu");
    tw.step();
  }
  // The second name may belong to an ancestor at any depth, which tells apart the strips of the
  // notice and of the pause panel. Inactive objects are found too; without a match the result is
  // null.
  GameObject* named(const std::string& name, const std::string& under) {
    for (GameObject* o : tw->all_objects()) {
      if (o->name() != name) continue;
      for (Transform* t = o->transform().parent(); t; t = t->parent())
        if (t->game_object().name() == under) return o;
    }
    return nullptr;
  }
  GameObject& strip() {
    GameObject* o = named("Strip", "Save Problem Notice");
    EXPECT_NE(o, nullptr);
    return *o;
  }
  std::string message() { return named("Message", "Save Problem Notice")->get_component<Text>()->text; }
  // Press and release fall in separate frames, so the UI handles the press before the release
  // arrives.
  void tap(Vec2 at) {
    Input& in = tw->service<Input>();
    in.pointer_down(0, at);
    tw.step();
    in.pointer_up(0);
    tw.step();
  }

  testing_support::TestWorld tw;
};

TEST_F(SaveProblemNoticeScene, ShownWhileSavingIsOffAndGoneOnceItWorksAgain) {
  testing_support::ReadOnlyFolder folder(tw.data_dir());
  // Some accounts can write despite the folder's permissions, in which case the test has nothing
  // to show and is skipped.
  if (!folder.works()) GTEST_SKIP() << "this machine cannot make a folder read-only";
  start_main_menu();
  ASSERT_TRUE(strip().active_in_hierarchy());
  EXPECT_EQ(message(), "Progress cannot be saved: the data folder is read-only");

  // The strip takes no pointer: along it the UI answers as it would without it, and the menu
  // under the notice's full-screen holder still takes taps.
  UiService& ui = tw->service<UiService>();
  const ScreenRect band = strip().get_component<UiRect>()->screen_rect();
  EXPECT_GT(band.width, 1000.0f);
  std::vector<GameObject*> hit_with_strip;
  // Samples run every 100 units from 5 inside the left edge. With a band wider than 1000 that
  // gives at least ten points.
  for (float x = band.x + 5.0f; x < band.x + band.width; x += 100.0f)
    hit_with_strip.push_back(ui.raycast({x, band.center().y}));
  // No frame runs between hiding the strip and the second round of raycasts, since the notice
  // would switch it back on.
  strip().set_active(false);
  std::vector<GameObject*> hit_without;
  for (float x = band.x + 5.0f; x < band.x + band.width; x += 100.0f)
    hit_without.push_back(ui.raycast({x, band.center().y}));
  EXPECT_EQ(hit_with_strip, hit_without);
  tw.step();
  EXPECT_TRUE(strip().active_in_hierarchy()) << "the notice shows the strip again while saving is off";
  GameObject* play = named("Play", "Main Menu Panel");
  ASSERT_NE(play, nullptr);
  tap(play->get_component<UiRect>()->screen_rect().center());
  EXPECT_TRUE(named("Mode Panel", "Menu Canvas")->active_in_hierarchy()) << "Play opened the mode screen";
  EXPECT_TRUE(strip().active_in_hierarchy());

  folder.release();
  tw->service<SettingsStore>().set_int("coins", 5);
  // Making the folder writable is not enough by itself in this test: a value is changed and
  // flushed successfully first, and the strip is expected to go in the next frame.
  ASSERT_TRUE(tw->service<SettingsStore>().flush());
  tw.step();
  EXPECT_FALSE(strip().active_in_hierarchy());
}

TEST_F(SaveProblemNoticeScene, TheHousePausePanelSaysSoToo) {
  testing_support::ReadOnlyFolder folder(tw.data_dir());
  if (!folder.works()) GTEST_SKIP() << "this machine cannot make a folder read-only";
  // The same start as start_main_menu, but into the house scene.
  tw.restart();
  scenes::register_all();
  tw->service<Network>().set_override(Reachability::NotReachable);
  tw->load_scene_now("GamePlay");
  tw.step();
  // Looked up while the panel is still closed; the pointer is kept and checked again once the
  // panel opens.
  GameObject* pause_strip = named("Strip", "PausePanel");
  ASSERT_NE(pause_strip, nullptr);
  EXPECT_FALSE(pause_strip->active_in_hierarchy()) << "hidden with its panel";
  tw.advance(11.0);  // the day panel and the opening cutscene
  GameObject* pause = nullptr;
  // There is no early exit, so if several objects had this name the last one would be used.
  for (GameObject* o : tw->all_objects())
    if (o->name() == "PauseButton") pause = o;
  ASSERT_NE(pause, nullptr);
  ASSERT_TRUE(pause->get_component<Button>()->click());
  tw.step();
  // Nothing is saved in between: opening the panel is enough to reveal the strip.
  EXPECT_TRUE(pause_strip->active_in_hierarchy());
  EXPECT_EQ(named("Message", "PausePanel")->get_component<Text>()->text,
            "Progress cannot be saved: the data folder is read-only");
}

TEST_F(SaveProblemNoticeScene, HiddenWhileProgressIsSaved) {
  start_main_menu();
  tw.step(3);
  EXPECT_FALSE(strip().active_in_hierarchy());
  // With a writable folder the text is empty as well as hidden, so no stale message waits under
  // the strip.
  EXPECT_EQ(message(), "");
}

}  // namespace
