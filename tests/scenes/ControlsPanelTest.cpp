// The controls page of the menus and what its choices do in the house: the saved mouse
// sensitivity and invert-Y reach the player's view, and the mouse is captured in play and freed
// by the pause panel.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/input/Input.h"
#include "engine/kits/FirstPersonCharacter.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "scenes/GameBindings.h"
#include "scenes/Scenes.h"
#include "sound/Captions.h"
#include "state/ControlSettings.h"
#include "support/SceneLookup.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

// Walks through the menu pages by clicking objects found by name, changes a setting or a key
// there, then loads the game scene and checks that the character, camera, input or captions took
// the choice. Nothing is handed over directly: the scenes share one test world, and its settings
// store carries a choice from one scene load to the next. Scenes have to be registered before the
// first load. Loads, clicks and key presses are followed by a step, so that the world has run a
// frame before the result is read.
struct ControlsPanel : ::testing::Test {
  ControlsPanel() {
    scenes::register_all();
    // The override is set on this world's own service, so the test that restarts the world has to
    // set it again.
    tw->service<Network>().set_override(Reachability::NotReachable);
  }
  // The registry is reached through World itself rather than through `tw`, so it is emptied here
  // for the next test, whose constructor registers the scenes again.
  ~ControlsPanel() override { World::clear_scene_registry(); }

  // `under` tells apart objects that share a name: several panels have a "Back" button, so the
  // name alone could find the wrong one. The result may be null.
  GameObject* named(const std::string& name, const std::string& under = {}) {
    return testing_support::find_named(tw.world(), name, under);
  }
  // A missing object counts as not shown, so a false result does not prove that the panel exists.
  // An active object under an inactive parent is not shown either.
  bool shown(const std::string& name) {
    GameObject* o = named(name);
    return o && o->active_in_hierarchy();
  }
  // A failed ASSERT here leaves only this helper and the calling test runs on, hence the name in
  // each message. The step at the end lets the click take effect before the caller looks for the
  // next panel.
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
  // The slider is set without a step of its own. The frame run by the next click comes before the
  // store is read.
  sensitivity->set_value(250.0f);
  click("Invert Y", "Controls Panel");
  EXPECT_EQ(store().get_int(ControlSettings::kMouseSensitivity), 250);
  EXPECT_EQ(store().get_int(ControlSettings::kInvertY), 1);
  EXPECT_FALSE(store().dirty()) << "saved at once";
  click("Back", "Controls Panel");
  EXPECT_TRUE(shown("Options Panel"));

  // A damaged value reads as the nearest valid one.
  store().set_int(ControlSettings::kMouseSensitivity, 100000);
  // The limit is applied when the setting is read through ControlSettings: the store was just
  // given 100000, and the reader answers with the maximum.
  EXPECT_EQ(ControlSettings::mouse_sensitivity_percent(), ControlSettings::kMaxSensitivity);
  // Puts the chosen value back, since the play below expects a factor of 2.5.
  store().set_int(ControlSettings::kMouseSensitivity, 250);

  input().set_pointer_capture_available(true);  // as on a desktop window
  tw->load_scene_now("GamePlay");
  tw.step();
  FirstPersonCharacter* fpc = tw->find_object_of_type<FirstPersonCharacter>(true);
  ASSERT_NE(fpc, nullptr);
  // The store holds a percentage and the character a factor: 250 / 100 = 2.5.
  EXPECT_FLOAT_EQ(fpc->mouse_sensitivity, 2.5f);
  EXPECT_TRUE(fpc->invert_y);
  tw.advance(11.0);  // the day panel and the opening cutscene
  EXPECT_TRUE(Input::pointer_captured());

  // Esc pauses and frees the cursor for the pause panel; Esc again resumes and takes it back.
  input().press_key(Key::Escape);
  // The key press is only queued for the world's next frames, so the panel and the capture are
  // read after a few of them.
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
  // At 250 percent, 40 pixels turn the view as far as 100 pixels would at the default. The yaw was
  // read just before the motion, so only this turn is measured.
  EXPECT_NEAR(fpc->yaw() - yaw, 40.0f * fpc->look_degrees_per_pixel * fpc->aim_sensitivity * 2.5f, 0.05f);
}

// Gives null for a null object as well as for one without text, so the result of a lookup can be
// passed straight in.
Text* text_in(GameObject* o) { return o ? o->get_component_in_children<Text>(true) : nullptr; }

TEST_F(ControlsPanel, ARebindingSwapsWithItsWarningSurvivesARestartAndDrivesThePlay) {
  // Loads the menu afresh each time, so it works from the game scene and after a restart too, and
  // the labels read next belong to a newly opened page.
  auto open_page = [&] {
    tw->load_scene_now("MainMenu");
    tw.step();
    click("Options", "Main Menu Panel");
    click("Controls", "Options Panel");
    ASSERT_TRUE(shown("Controls Panel"));
  };
  // A missing label gives "?", which fails the comparison with a readable message instead of
  // dereferencing null.
  auto key_label = [&](const char* action) {
    Text* t = text_in(named(std::string(action) + " Key", "Controls Panel"));
    return t ? t->text : std::string("?");
  };
  auto status = [&] {
    Text* t = named("Status", "Controls Panel")->get_component<Text>();
    return t->text;
  };
  open_page();
  EXPECT_EQ(key_label("crouch"), "C");
  EXPECT_EQ(key_label("drop"), "X");

  // The steps build on each other and their order matters: the first leaves crouch on X and drop
  // on C, the second moves pick up to G, and the cancelled third has to leave it there.
  struct Step {
    const char* button;  // row button clicked
    Key press;           // then this key
    const char* status;  // what the page says
  } steps[] = {
      {"crouch Key", Key::X, "X was Drop's: Crouch has it now, and Drop has C."},  // conflict: swapped, named
      {"pickup Key", Key::G, "Pick up / use: G"},                                 // a free key
      {"pickup Key", Key::Escape, "Nothing changed."},                            // cancelled
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.button);
    click(s.button, "Controls Panel");
    // Together with the step inside click(), this gives the page two frames to start listening
    // before the key arrives.
    tw.step();
    input().press_key(s.press);
    tw.step(2);
    EXPECT_EQ(status(), s.status);
    EXPECT_TRUE(shown("Controls Panel")) << "Escape cancels the listening, not the page";
  }
  EXPECT_EQ(key_label("crouch"), "X");
  EXPECT_EQ(key_label("drop"), "C");
  EXPECT_EQ(key_label("pickup"), "G");

  // The restart keeps what was saved, but the scenes and the network override are set up again, as
  // the fixture's constructor did for the first world.
  tw.restart();
  scenes::register_all();
  tw->service<Network>().set_override(Reachability::NotReachable);
  open_page();
  EXPECT_EQ(key_label("crouch"), "X") << "saved across a restart";
  EXPECT_EQ(key_label("drop"), "C");

  // In play the rebound keys click their buttons, and the buttons name them.
  tw->load_scene_now("GamePlay");
  tw.step();
  tw.advance(11.0);
  GameObject* crouch = named("CrouchButton");
  ASSERT_NE(crouch, nullptr);
  EXPECT_NE(text_in(crouch)->text.find("[X]"), std::string::npos) << text_in(crouch)->text;
  int crouches = 0;
  // Counts clicks of the button itself, so the test shows that the key works through the button. C
  // has to leave the count at 0 and X has to raise it to exactly 1.
  crouch->get_component<Button>()->on_click.add_listener([&] { ++crouches; });
  input().press_key(Key::C);  // drop's now
  tw.step(2);
  EXPECT_EQ(crouches, 0);
  input().press_key(Key::X);
  tw.step(2);
  EXPECT_EQ(crouches, 1);

  // Reset brings the defaults back, saved.
  open_page();
  click("Reset", "Controls Panel");
  EXPECT_EQ(key_label("crouch"), "C");
  EXPECT_EQ(key_label("pickup"), "Q");
  // Comparing the two tables in their saved form covers every binding they write out, not just the
  // two labels read above.
  EXPECT_EQ(scenes::game_bindings::saved().save(), scenes::game_bindings::defaults().save());
}

// How to play names the keys bound now: a key rebound on the controls page shows the next time
// the panel opens, in the same run.
TEST_F(ControlsPanel, HowToPlayNamesAKeyReboundInTheSameRun) {
  tw->load_scene_now("MainMenu");
  tw.step();
  // Reads the text before going back, and ends on the main menu panel where it began, so it can be
  // called several times in a row.
  auto how_to_play_names = [&](const std::string& line) {
    click("How To Play", "Main Menu Panel");
    EXPECT_TRUE(shown("How To Play Panel"));
    Text* t = named("Text", "How To Play Panel")->get_component<Text>();
    const bool named_it = t->text.find(line) != std::string::npos;
    click("Back", "How To Play Panel");
    return named_it;
  };
  EXPECT_TRUE(how_to_play_names("Drop: X"));
  click("Options", "Main Menu Panel");
  click("Controls", "Options Panel");
  click("drop Key", "Controls Panel");
  tw.step();
  input().press_key(Key::G);
  tw.step(2);
  click("Back", "Controls Panel");
  click("Back", "Options Panel");
  ASSERT_TRUE(shown("Main Menu Panel"));
  EXPECT_TRUE(how_to_play_names("Drop: G"));
  // The old line has to be gone as well; a panel that merely added the new key would pass the
  // check before this one.
  EXPECT_FALSE(how_to_play_names("Drop: X"));
}

TEST_F(ControlsPanel, MovementKeysFollowTheTableAndTheHintLineNamesThem) {
  // Works on a local copy of the defaults, without the menu pages. The input follows the copy only
  // once apply_movement() is called with it.
  engine::BindingTable t = scenes::game_bindings::defaults();
  EXPECT_EQ(scenes::game_bindings::hint_line(t, false),
            "WASD move   drag look   E interact   Q pick up / use   X drop   C crouch   H hide   F flashlight   Esc pause");
  t.rebind(scenes::game_bindings::kForward, 0, Binding::key(Key::I));
  // Slot 1 of forward held Up and Space belonged to shoot, so the two trade keys just as on the
  // controls page.
  t.rebind(scenes::game_bindings::kForward, 1, Binding::key(Key::Space));  // shoot's: shoot gets Up
  EXPECT_EQ(t.hint(scenes::game_bindings::kShoot), "Up");
  scenes::game_bindings::apply_movement(t, input());
  input().hold_key(Key::I);
  tw.step();
  EXPECT_FLOAT_EQ(Input::get_axis_raw("Vertical"), 1.0f);
  input().release_key(Key::I);
  input().hold_key(Key::W);
  tw.step();
  EXPECT_FLOAT_EQ(Input::get_axis_raw("Vertical"), 0.0f) << "W is no longer forward";
  EXPECT_EQ(scenes::game_bindings::hint_line(t, true).substr(0, 22), "IASD move   mouse look");
}

TEST_F(ControlsPanel, ComfortChoicesAreSavedByThePageAndChangeThePlayOnlyWhenSet) {
  // What one start of the game scene shows, taken before and after the choices so that the two can
  // be compared.
  struct Seen {
    float fov;
    Vec2 reference;
    float blood_alpha;
  };
  auto play = [&] {
    tw->load_scene_now("GamePlay");
    tw.step();
    // Starts from zeros, so a missing camera shows up as a field of view of 0 and fails the
    // checks.
    Seen s{};
    for (GameObject* o : tw->all_objects()) {
      if (o->tag() == "MainCamera")
        if (Camera* c = o->get_component<Camera>()) s.fov = c->field_of_view;
      if (o->name() == "BloodScreen") s.blood_alpha = o->get_component<Image>()->color.a;
    }
    GameObject* hud = named("GamePlayPanel");
    Canvas* canvas = nullptr;
    // Climbs from the panel itself through its parents to the nearest canvas, whose reference
    // resolution sets the size of the game screen.
    for (Transform* t = hud ? &hud->transform() : nullptr; t && !canvas; t = t->parent())
      canvas = t->game_object().get_component<Canvas>();
    s.reference = canvas ? canvas->reference_resolution : Vec2(0.0f);
    return s;
  };
  const Seen before = play();
  EXPECT_FLOAT_EQ(before.fov, 62.0f) << "the game's own view at the default";
  EXPECT_EQ(before.reference, Vec2(1280.0f, 720.0f));

  tw->load_scene_now("MainMenu");
  tw.step();
  click("Options", "Main Menu Panel");
  click("Controls", "Options Panel");
  click("Comfort", "Controls Panel");
  ASSERT_TRUE(shown("Comfort Panel"));
  named("Field of view", "Comfort Panel")->get_component<Slider>()->set_value(90.0f);
  named("Game screen size", "Comfort Panel")->get_component<Slider>()->set_value(125.0f);
  click("High-contrast crosshair", "Comfort Panel");
  click("Capture scare", "Comfort Panel");
  EXPECT_EQ(store().get_int(ControlSettings::kFieldOfView), 90);
  EXPECT_EQ(store().get_int(ControlSettings::kHudScale), 125);
  EXPECT_EQ(store().get_int(ControlSettings::kContrastCrosshair), 1);
  EXPECT_EQ(store().get_int(ControlSettings::kScareLow), 1);
  click("Back", "Comfort Panel");
  EXPECT_TRUE(shown("Controls Panel"));

  const Seen after = play();
  EXPECT_FLOAT_EQ(after.fov, 90.0f);
  // A smaller reference resolution makes everything on the canvas larger: 1280 / 1.25 = 1024 and
  // 720 / 1.25 = 576.
  EXPECT_EQ(after.reference, Vec2(1024.0f, 576.0f)) << "a quarter bigger";
  // Compared with the alpha seen earlier rather than a fixed number, so the check is about the
  // reduction to 35 percent alone.
  EXPECT_NEAR(after.blood_alpha, before.blood_alpha * 0.35f, 1e-4f);
}

}  // namespace

// The captions switch of the comfort page: off at first, saved at once under its key, and the
// game screen's caption strip shows a sound's line only while it is on.
TEST_F(ControlsPanel, TheCaptionsSwitchIsSavedAndTheStripFollowsIt) {
  // Starts from the main menu each time, because the check of the strip leaves the game scene
  // loaded.
  auto open_comfort = [&] {
    tw->load_scene_now("MainMenu");
    tw.step();
    click("Options", "Main Menu Panel");
    click("Controls", "Options Panel");
    click("Comfort", "Controls Panel");
    ASSERT_TRUE(shown("Comfort Panel"));
  };
  // A sound of the house heard in play: does the strip show its line?
  auto strip_shows = [&] {
    tw->load_scene_now("GamePlay");
    tw.step();
    Captions* captions = tw->find_object_of_type<Captions>();
    EXPECT_NE(captions, nullptr);
    if (!captions) return false;
    AudioSource& source = captions->game_object().add_component<AudioSource>();
    // The cue ties the test's own source to its words, so the result does not depend on when the
    // house makes a sound.
    captions->cues.push_back({Ref<AudioSource>(source), "a test knock"});
    // Gives the captions a frame with the cue in place while its source is still silent.
    tw.step();
    source.play_one_shot(synth::tone("knock", {200.0f, 200.0f, 0.3f, 0.5f, synth::Wave::Square}));
    tw.step(2);
    GameObject* strip = named("Caption Strip");
    EXPECT_NE(strip, nullptr);
    if (!strip || !strip->active_in_hierarchy()) return false;
    Text* lines = strip->get_component_in_children<Text>(true);
    // The whole text has to match, brackets included, so another caption on the strip at the same
    // time would count as a failure.
    return lines && lines->text == "[a test knock]";
  };
  // The cases share one world and each begins with what the last one saved: off, then a click to
  // on, then a click back to off. Reordering them changes what a click does.
  struct Case {
    const char* name;
    bool click;
    const char* label;
    int saved;
    bool shows;
  } cases[] = {
      {"the default", false, "Off", 0, false},
      {"switched on", true, "On", 1, true},
      {"switched off again", true, "Off", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_comfort();
    if (c.click) click("Captions", "Comfort Panel");
    EXPECT_EQ(text_in(named("Captions", "Comfort Panel"))->text, c.label);
    // The fallback of 0 makes a key that was never written read as off, which is what the first
    // case expects.
    EXPECT_EQ(store().get_int(Captions::kEnabledKey, 0), c.saved);
    if (c.click) {
      EXPECT_FALSE(store().dirty()) << "saved at once";
    }
    EXPECT_EQ(strip_shows(), c.shows);
  }
}
