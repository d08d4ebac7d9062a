#pragma once
// Small scenes for the avatar components: a floor, the house's kind of player (the kit's
// first-person character on a character controller), and a HUD whose buttons are clicked by
// scripted pointers.
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/kits/FirstPersonCharacter.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "support/TestWorld.h"

namespace avatar_test {

// A 40 x 40 floor box whose top is y = 0.
inline engine::GameObject& Floor(testing_support::TestWorld& tw) {
  engine::GameObject& f = tw.create("Floor");
  f.transform().set_position({0.0f, -0.5f, 0.0f});
  f.add_component<engine::BoxCollider>().set_size({40.0f, 1.0f, 40.0f});
  return f;
}

// The player: tag "Player", a character controller of height 2 dropped onto the floor at `at`
// (x, z; a little above it, so that it settles at the controller's skin gap as walking leaves
// it), walked by the kit's first-person character.
struct KitPlayer {
  KitPlayer(testing_support::TestWorld& tw, engine::Vec3 at = {0.0f, 0.0f, 0.0f}) {
    engine::GameObject& o = tw.create("Player");
    o.set_tag("Player");
    o.transform().set_position({at.x, 1.05f + at.y, at.z});
    controller = &o.add_component<engine::CharacterController>();
    controller->set_radius(0.4f);
    controller->set_height(2.0f);
    kit = &o.add_component<engine::FirstPersonCharacter>();
    object = &o;
  }
  // Lowest point of the capsule.
  float Foot() const {
    return controller->capsule_center().y - controller->world_half_segment() - controller->world_radius();
  }

  engine::GameObject* object = nullptr;
  engine::CharacterController* controller = nullptr;
  engine::FirstPersonCharacter* kit = nullptr;
};

// A canvas with buttons that scripted pointers press and lift, one frame each.
struct Hud {
  explicit Hud(testing_support::TestWorld& tw) : tw(tw), input(tw->service<engine::Input>()) {
    tw->service<engine::UiService>();
    canvas = &tw.create("Canvas");
    canvas->add_component<engine::Canvas>();
  }
  engine::Button& AddButton(const std::string& name, engine::Vec2 center) {
    engine::UiRect& r = engine::ui_element(*canvas, name);
    r.place(engine::Vec2(0.0f), center - engine::Vec2(60.0f, 30.0f), engine::Vec2(120.0f, 60.0f));
    r.game_object().add_component<engine::Image>();
    return r.game_object().add_component<engine::Button>();
  }
  // A tap on the button's centre: down in one frame, up in the next (the click).
  void Click(const engine::Button& b) {
    engine::Vec2 at = engine::ui_screen_rect(b.game_object()).center();
    input.pointer_down(0, at);
    tw.step();
    input.pointer_up(0);
    tw.step();
  }

  testing_support::TestWorld& tw;
  engine::Input& input;
  engine::GameObject* canvas = nullptr;
};

}  // namespace avatar_test
