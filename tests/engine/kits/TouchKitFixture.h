#pragma once
// A canvas with the touch controls: a stick at the bottom left and six zones along the right
// edge, zone 5 emulating E. 1280 x 720 screen, canvas units = pixels.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/kits/FirstPersonCharacter.h"
#include "engine/kits/TouchControls.h"
#include "engine/kits/TouchStick.h"
#include "engine/kits/TouchZone.h"
#include "engine/ui/Ui.h"
#include "support/TestWorld.h"

namespace kits_test {

using namespace engine;

inline const Vec2 kStickCenter{200.0f, 520.0f};  // 200 x 200: full deflection 100 px
inline Vec2 zone_center(int i) { return {1180.0f, 60.0f + 100.0f * static_cast<float>(i)}; }

class TouchKitFixture : public ::testing::Test {
 protected:
  TouchKitFixture() : input(tw->service<Input>()), ui(tw->service<UiService>()) {
    GameObject& canvas = tw.create("Canvas");
    canvas.add_component<Canvas>();
    UiRect& root = ui_element(canvas, "TouchControls");
    root.stretch();
    controls = &root.game_object().add_component<TouchControls>();

    UiRect& stick_rect = ui_element(root.game_object(), "Stick");
    stick_rect.place(Vec2(0.0f), kStickCenter - Vec2(100.0f), Vec2(200.0f));
    stick_rect.game_object().add_component<Image>();
    stick = &stick_rect.game_object().add_component<TouchStick>();
    UiRect& knob = ui_element(stick_rect.game_object(), "Knob");
    knob.size_delta = Vec2(60.0f);
    knob.game_object().add_component<Image>();
    stick->knob = &knob;

    for (int i = 0; i < 6; ++i) {
      UiRect& z = ui_element(root.game_object(), "Zone" + std::to_string(i));
      z.place(Vec2(0.0f), zone_center(i) - Vec2(40.0f), Vec2(80.0f));
      z.game_object().add_component<Image>();
      TouchZone& zone = z.game_object().add_component<TouchZone>();
      zone.index = i;
      zone.key = i == 5 ? Key::E : Key::F;
    }
  }

  // One frame for the UI to see a pointer, one more for Input to apply what it set.
  void settle() { tw.step(2); }

  testing_support::TestWorld tw;
  Input& input;
  UiService& ui;
  TouchControls* controls = nullptr;
  TouchStick* stick = nullptr;
};

}  // namespace kits_test
