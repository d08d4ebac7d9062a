// The controls page of the menus and what its choices do in the house: the saved mouse
// sensitivity and invert-Y reach the player's view, and the mouse is captured in play and freed
// by the pause panel.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/kits/FirstPersonCharacter.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Ui.h"
#include "scenes/Scenes.h"
#include "state/ControlSettings.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

struct ControlsPanel : ::testing::Test {
  ControlsPanel() {
    scenes::register_all();
    tw->service<Network>().set_override(Reachability::NotReachable);
  }
  ~ControlsPanel() override { World::clear_scene_registry(); }

  GameObject* named(const std::string& name, const std::string& under = {}) {
    for (GameObject* o : tw->all_objects()) {
      if (o->name() != name) continue;
      if (under.empty()) return o;
      for (Transform* t = o->transform().parent(); t; t = t->parent())
        if (t->game_object().name() == under) return o;
    }
    return nullptr;
  }
  bool shown(const std::string& name) {
    GameObject* o = named(name);
    return o && o->active_in_hierarchy();
  }
  void click(const std::string& name, const std::string& under = {}) {
    GameObject* o = named(name, under);
    ASSERT_NE(o, nullptr) << name;
    Button* b = o->get_component<Button>();
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->click()) << name << " is not clickable now";
    tw.step();
  }
  Input& input() { return tw->service<Input>(); }
  SettingsStore& store() { return tw->service<SettingsStore>(); }
  testing_support::TestWorld tw;
};

TEST_F(ControlsPanel, ChoicesAreSavedAndReachTheViewInPlay) {
  tw->load_scene_now("MainMenu");
  tw.step();
  click("Options", "Main Menu Panel");
  click("Controls", "Options Panel");
  ASSERT_TRUE(shown("Controls Panel"));
  EXPECT_FALSE(shown("Options Panel"));

  Slider* sensitivity = named("Mouse Sensitivity", "Controls Panel")->get_component<Slider>();
  ASSERT_NE(sensitivity, nullptr);
  EXPECT_FLOAT_EQ(sensitivity->value(), 100.0f) << "the default";
  sensitivity->set_value(250.0f);
  click("Invert Y", "Controls Panel");
  EXPECT_EQ(store().get_int(ControlSettings::kMouseSensitivity), 250);
  EXPECT_EQ(store().get_int(ControlSettings::kInvertY), 1);
  EXPECT_FALSE(store().dirty()) << "saved at once";
  click("Back", "Controls Panel");
  EXPECT_TRUE(shown("Options Panel"));

  // A damaged value reads as the nearest valid one.
  store().set_int(ControlSettings::kMouseSensitivity, 100000);
  EXPECT_EQ(ControlSettings::mouse_sensitivity_percent(), ControlSettings::kMaxSensitivity);
  store().set_int(ControlSettings::kMouseSensitivity, 250);

  input().set_pointer_capture_available(true);  // as on a desktop window
  tw->load_scene_now("GamePlay");
  tw.step();
  FirstPersonCharacter* fpc = tw->find_object_of_type<FirstPersonCharacter>(true);
  ASSERT_NE(fpc, nullptr);
  EXPECT_FLOAT_EQ(fpc->mouse_sensitivity, 2.5f);
  EXPECT_TRUE(fpc->invert_y);
  tw.advance(11.0);  // the day panel and the opening cutscene
  EXPECT_TRUE(Input::pointer_captured());

  // Esc pauses and frees the cursor for the pause panel; Esc again resumes and takes it back.
  input().press_key(Key::Escape);
  tw.step(3);
  EXPECT_TRUE(shown("PausePanel"));
  EXPECT_FALSE(Input::pointer_captured());
  input().press_key(Key::Escape);
  tw.step(3);
  EXPECT_FALSE(shown("PausePanel"));
  EXPECT_TRUE(Input::pointer_captured());
  // Moving the captured mouse turns the view.
  const float yaw = fpc->yaw();
  input().add_mouse_motion(Vec2(40.0f, 0.0f));
  tw.step();
  EXPECT_NEAR(fpc->yaw() - yaw, 40.0f * fpc->look_degrees_per_pixel * fpc->aim_sensitivity * 2.5f, 0.05f);
}

}  // namespace
