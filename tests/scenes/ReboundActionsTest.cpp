// Interact and the flashlight go by the saved bindings, in the built house and on a button in
// the world: a rebound key does the action and the old key no longer does; the pad buttons act
// as bound.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/avatar/Door.h"
#include "game/avatar/flashLight.h"
#include "game/interaction/Detection.h"
#include "scenes/GameBindings.h"
#include "scenes/GamePlayScene.h"
#include "scenes/Scenes.h"
#include "scenes/WorldButton.h"
#include "state/Preferences.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
namespace gb = scenes::game_bindings;

struct ReboundActions : ::testing::Test {
  ~ReboundActions() override { World::clear_scene_registry(); }

  // A play on the second night (no opening cutscene) with `table` saved, up to its day panel's end.
  void Play(const BindingTable& table) {
    scenes::register_all();
    gb::save(table);
    Preferences::Instance().Days(3);
    Preferences::Instance().CurrentDays(1);
    ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
    tw.advance(3.5);
    det = tw->find_object_of_type<Detection>();
    ASSERT_NE(det, nullptr);
    input().set_gamepad_connected(true);
    // In the open middle of the bedroom, looking along +Z.
    GameObject& body = det->game_object();
    body.transform().set_position(Vec3(3.0f, 3.0f + 0.9f, 4.5f));
    body.transform().set_rotation(quat_from_euler(Vec3(0.0f)));
    tw.step(2);
  }

  // Door `i` of the house, its leaf moved to stand across the view 1.2 m ahead; `Back` puts it
  // where it was.
  Door& DoorAhead(size_t i) {
    std::vector<Door*> doors;
    for (Door* d : tw->find_objects_of_type<Door>())
      if (d->game_object().tag() == "Door" && d->get_component<Collider>()) doors.push_back(d);
    EXPECT_GT(doors.size(), i);
    Door& door = *doors.at(i);
    GameObject* cam = det->game_object().transform().find_child("Main Camera");
    EXPECT_NE(cam, nullptr);
    Transform* parent = door.game_object().transform().parent();
    moved = parent ? parent : &door.game_object().transform();
    home = moved->position();
    const Bounds b = door.get_component<Collider>()->bounds();
    const Vec3 want = cam->transform().position() + cam->transform().forward() * 1.2f;
    moved->set_position(home + (want - (b.min + b.max) * 0.5f));
    tw.step(2);
    return door;
  }
  void Back() {
    if (moved) moved->set_position(home);
    moved = nullptr;
    tw.step(1);
  }

  Light& Torch() {
    flashLight* f = tw->find_object_of_type<flashLight>();
    EXPECT_NE(f, nullptr);
    return *f->fL.get();
  }

  Input& input() { return tw->service<Input>(); }
  testing_support::TestWorld tw;
  Detection* det = nullptr;
  Transform* moved = nullptr;
  Vec3 home{0.0f};
};

struct Press {
  const char* name;
  std::function<void(Input&, bool)> hold;  // down or up
  bool acts;
};

Press key(const char* name, Key k, bool acts) {
  return {name, [k](Input& in, bool d) { d ? in.hold_key(k) : in.release_key(k); }, acts};
}
Press pad(const char* name, GamepadButton b, bool acts) {
  return {name, [b](Input& in, bool d) { in.set_gamepad_button(b, d); }, acts};
}

TEST_F(ReboundActions, InteractOpensADoorByItsBindingOnly) {
  struct Case {
    const char* name;
    std::function<void(BindingTable&)> rebind;
    Press presses[3];
  } cases[] = {
      {"defaults", [](BindingTable&) {},
       {key("E", Key::E, true), pad("pad A", GamepadButton::A, true), key("G", Key::G, false)}},
      {"interact on G and pad Y",
       [](BindingTable& t) {
         t.rebind(gb::kInteract, 0, Binding::key(Key::G));
         t.rebind(gb::kInteract, BindingTable::kPadSlot, Binding::pad(GamepadButton::Y));  // hide gets pad A
       },
       {key("G", Key::G, true), key("E", Key::E, false), pad("pad Y", GamepadButton::Y, true)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BindingTable table = gb::defaults();
    c.rebind(table);
    Play(table);
    size_t next_door = 0;
    for (const Press& p : c.presses) {
      SCOPED_TRACE(p.name);
      Door& door = DoorAhead(next_door++);  // a closed one each time
      const Quat before = door.transform().rotation();
      p.hold(input(), true);
      tw.step(3);
      p.hold(input(), false);
      EXPECT_EQ(door.RotationPending, p.acts);
      tw.advance(1.0);  // a move lasts a third of a second
      EXPECT_EQ(std::abs(glm::dot(before, door.transform().rotation())) < 0.99f, p.acts) << "the leaf swung";
      Back();
    }
  }
}

TEST_F(ReboundActions, TheFlashlightSwitchesByItsBindingOnly) {
  BindingTable table = gb::defaults();
  table.rebind(gb::kFlashlight, 0, Binding::key(Key::T));
  table.rebind(gb::kFlashlight, BindingTable::kPadSlot, Binding::pad(GamepadButton::DpadUp));
  Play(table);
  const Press presses[] = {key("T", Key::T, true), key("F", Key::F, false), pad("pad up", GamepadButton::DpadUp, true)};
  for (const Press& p : presses) {
    SCOPED_TRACE(p.name);
    const bool was = Torch().enabled();
    p.hold(input(), true);
    tw.step(3);
    p.hold(input(), false);
    tw.step(2);
    EXPECT_EQ(Torch().enabled() != was, p.acts);
  }
}

// A button in the world (the study's keypad) is pressed by the interact binding too: a camera
// and a 0.5 m box with the button 1.5 m ahead of it.
TEST(ReboundWorldButton, IsPressedByTheInteractBindingOnly) {
  testing_support::TestWorld tw;
  GameObject& eye = tw.create("Eye");
  eye.set_tag("MainCamera");
  eye.add_component<Camera>();
  GameObject& keypad = tw.create("Keypad");
  keypad.add_component<BoxCollider>().set_size(Vec3(0.5f));
  keypad.transform().set_position(eye.transform().position() + eye.transform().forward() * 1.75f);
  int presses = 0;
  keypad.add_component<scenes::WorldButton>().on_press.push_back([&] { ++presses; });
  BindingTable table = gb::defaults();
  table.rebind(gb::kInteract, 0, Binding::key(Key::K));
  Input& in = tw->service<Input>();
  gb::apply_buttons(table, in);
  in.set_gamepad_connected(true);
  tw.step(2);
  const Press presses_of[] = {key("E", Key::E, false), key("K", Key::K, true), pad("pad A", GamepadButton::A, true)};
  for (const Press& p : presses_of) {
    SCOPED_TRACE(p.name);
    presses = 0;
    p.hold(in, true);
    tw.step(3);
    p.hold(in, false);
    tw.step(2);
    EXPECT_EQ(presses, p.acts ? 1 : 0);
  }
}

}  // namespace
