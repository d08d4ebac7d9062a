// The boat demo played with a game controller alone, through SDL's own virtual pad and the SDL
// backend: the scripted player works the main menu into a play with the d-pad and A, then walks
// with the left stick, looks with the right one and takes and uses the first items with the
// buttons the game's bindings give their actions. Nothing of the keyboard, mouse or touch is used.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "autoplay/Demos.h"
#include "autoplay/PadHands.h"
#include "autoplay/ScriptedPlayer.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "game/avatar/DoorLockController.h"
#include "game/interaction/Detection.h"
#include "scenes/GameBindings.h"
#include "scenes/PlayerControls.h"
#include "scenes/Scenes.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"
#include "support/TestWorld.h"
#include "support/VirtualPad.h"

namespace {

using namespace engine;

SDL_GameControllerButton sdl_button(GamepadButton b) {
  switch (b) {
    case GamepadButton::A: return SDL_CONTROLLER_BUTTON_A;
    case GamepadButton::B: return SDL_CONTROLLER_BUTTON_B;
    case GamepadButton::X: return SDL_CONTROLLER_BUTTON_X;
    case GamepadButton::Y: return SDL_CONTROLLER_BUTTON_Y;
    case GamepadButton::Back: return SDL_CONTROLLER_BUTTON_BACK;
    case GamepadButton::Start: return SDL_CONTROLLER_BUTTON_START;
    case GamepadButton::LeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case GamepadButton::RightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case GamepadButton::LeftStick: return SDL_CONTROLLER_BUTTON_LEFTSTICK;
    case GamepadButton::RightStick: return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
    case GamepadButton::DpadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case GamepadButton::DpadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case GamepadButton::DpadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case GamepadButton::DpadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    case GamepadButton::Count: break;
  }
  return SDL_CONTROLLER_BUTTON_INVALID;
}

// The game's y is up; SDL's sticks report y down.
void sdl_axis(testing_support::VirtualPad& pad, GamepadAxis a, float v) {
  switch (a) {
    case GamepadAxis::LeftX: pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, v); break;
    case GamepadAxis::LeftY: pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, -v); break;
    case GamepadAxis::RightX: pad.set_axis(SDL_CONTROLLER_AXIS_RIGHTX, v); break;
    case GamepadAxis::RightY: pad.set_axis(SDL_CONTROLLER_AXIS_RIGHTY, -v); break;
    case GamepadAxis::LeftTrigger: pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, v); break;
    case GamepadAxis::RightTrigger: pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, v); break;
    case GamepadAxis::Count: break;
  }
}

// Hands on `pad` that press what the saved bindings give each action.
autoplay::PadHands hands_on(testing_support::VirtualPad& pad) {
  autoplay::PadHands hands;
  hands.set_button = [&pad](GamepadButton b, bool down) { pad.set_button(sdl_button(b), down); };
  hands.set_axis = [&pad](GamepadAxis a, float v) { sdl_axis(pad, a, v); };
  const BindingTable table = scenes::game_bindings::saved();
  auto pad_of = [&](const std::string& action) -> const Binding* {
    const BindingTable::Action* a = table.find(action);
    const Binding* b = a ? &a->bound[BindingTable::kPadSlot] : nullptr;
    return b && b->kind == Binding::Kind::Pad ? b : nullptr;
  };
  for (const auto& [name, action] : scenes::hud_button_actions())
    if (const Binding* b = pad_of(action)) hands.buttons[name] = static_cast<GamepadButton>(b->code);
  if (const Binding* b = pad_of(scenes::game_bindings::kInteract))
    hands.keys[Key::E] = static_cast<GamepadButton>(b->code);
  return hands;
}

// The stick is pushed past the game's dead zone so that the game reads what was meant, and a
// tap is down for two frames, whatever feeds the pad.
TEST(PadHands, TheGameReadsTheMeantStickAndEachTapOnce) {
  testing_support::TestWorld tw;
  autoplay::PadHands hands;
  hands.attach(tw.world());
  for (float v : {0.05f, 0.3f, -0.6f, 1.0f}) {
    SCOPED_TRACE(v);
    hands.move(v, -v);
    tw.step();
    EXPECT_NEAR(Input::get_axis("Vertical"), v, 1e-4f);
    EXPECT_NEAR(Input::get_axis("Horizontal"), -v, 1e-4f);
  }
  hands.move(0.0f, 0.0f);
  int downs = 0, held = 0;
  hands.tap(GamepadButton::X);
  for (int frame = 0; frame < 6; ++frame) {
    tw.step();
    downs += Input::get_gamepad_button_down(GamepadButton::X) ? 1 : 0;
    held += Input::get_gamepad_button(GamepadButton::X) ? 1 : 0;
    hands.tick();  // as the scripted player does, once in each frame
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(held, 2);
  EXPECT_FLOAT_EQ(Input::get_axis("Vertical"), 0.0f);
}

TEST(PadDemo, APadAloneWorksTheMenusAndTakesAndUsesTheBoatsFirstParts) {
  testing_support::TestWorld tw;
  scenes::register_all();
  tw->service<Network>().set_override(Reachability::NotReachable);
  tw->service<Input>().set_backend(std::make_unique<SdlInputBackend>());
  testing_support::VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << pad.error();

  auto demo = autoplay::find_demo("boat");
  ASSERT_TRUE(demo.has_value());
  tw->service<SettingsStore>().set_int(saved_keys::kCurrentMode, demo->mode);
  Preferences::Instance().Days(demo->days);
  Preferences::Instance().CurrentDays(0);
  GameObject& runner = tw.create("Pad player");
  runner.dont_destroy_on_load();
  autoplay::ScriptedPlayer& sp = runner.add_component<autoplay::ScriptedPlayer>();
  std::string error;
  ASSERT_TRUE(autoplay::configure(sp, *demo, &error)) << error;
  sp.pad = hands_on(pad);
  Ref<autoplay::ScriptedPlayer> player(sp);
  ASSERT_TRUE(tw->load_scene_now("MainMenu"));

  // What the first minutes of the boat run give: the pantry's key taken and used on its lock,
  // then the boat's steering taken from the garden shed.
  struct Check {
    const char* what;
    std::function<bool(const Detection&, const DoorLockController&)> done;
  };
  const Check checks[] = {
      {"the pantry key taken", [](const Detection&, const DoorLockController& l) { return l.DoorCon.at(0).keyPick; }},
      {"the pantry lock opened", [](const Detection&, const DoorLockController& l) { return l.DoorCon.at(0).lockUnlock; }},
      {"the steering taken", [](const Detection& d, const DoorLockController&) {
         return d.Haveboatsteering || d.IsBoatSteeringAttached;
       }},
  };
  auto all_done = [&] {
    Detection* det = Detection::Instance.get();
    DoorLockController* locks = det ? det->doorController.get() : nullptr;
    if (!locks || locks->DoorCon.empty()) return false;
    for (const Check& c : checks)
      if (!c.done(*det, *locks)) return false;
    return true;
  };
  // A night with the villain about: the way waits for him to pass, so the time it takes varies
  // with every change to the house; about 500 s of game time as the house is now.
  constexpr double kMaxSeconds = 900.0;
  double seconds = 0.0;
  bool in_play = false, other_input = false;
  while (player && !player->failed() && seconds < kMaxSeconds && !all_done()) {
    tw.step();
    seconds += tw.frame_dt();
    in_play = in_play || tw->scene_name() == "GamePlay";
    other_input = other_input || !Input::pointers().empty() || Input::get_key(Key::E) || Input::get_key(Key::W);
  }
  ASSERT_TRUE(player);
  EXPECT_FALSE(player->failed()) << player->error();
  EXPECT_TRUE(in_play) << "the menus were worked into a play";
  EXPECT_FALSE(other_input) << "only the pad was used";
  Detection* det = Detection::Instance.get();
  ASSERT_NE(det, nullptr);
  ASSERT_NE(det->doorController.get(), nullptr);
  for (const Check& c : checks)
    EXPECT_TRUE(c.done(*det, *det->doorController)) << c.what << ", after " << seconds << " s of game time";
  if (HasFailure())
    for (const std::string& line : tw.log().lines())
      if (line.find("Scripted player") != std::string::npos) std::printf("%s\n", line.c_str());
  std::printf("The boat's first parts by pad: %.0f s of game time\n", seconds);
}

}  // namespace
