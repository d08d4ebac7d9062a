#pragma once
// A headless world with a 1280 x 720 screen, one canvas and helpers that script pointers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "support/TestWorld.h"

namespace ui_test {

using namespace engine;

struct UiScene {
  UiScene() : input(tw->service<Input>()), ui(tw->service<UiService>()) {
    canvas_object = &tw.create("Canvas");
    canvas = &canvas_object->add_component<Canvas>();
  }

  // A fixed-size element centred at `center` (canvas units = pixels at 1280 x 720).
  UiRect& element(GameObject& parent, const std::string& name, Vec2 center, Vec2 size) {
    UiRect& r = ui_element(parent, name);
    r.place(Vec2(0.0f), center - size * 0.5f, size);
    return r;
  }
  Button& button(GameObject& parent, const std::string& name, Vec2 center, Vec2 size, int* clicks) {
    UiRect& r = element(parent, name, center, size);
    r.game_object().add_component<Image>();
    Button& b = r.game_object().add_component<Button>();
    if (clicks) b.on_click.add_listener([clicks] { ++*clicks; });
    return b;
  }

  // A press at `at`, optionally moved to `to`, then lifted: one frame per step.
  void tap(Vec2 at, std::optional<Vec2> to = std::nullopt, int id = 0) {
    input.pointer_down(id, at);
    tw.step();
    if (to) {
      input.pointer_move(id, *to);
      tw.step();
    }
    input.pointer_up(id);
    tw.step();
  }

  testing_support::TestWorld tw;
  Input& input;
  UiService& ui;
  GameObject* canvas_object = nullptr;
  Canvas* canvas = nullptr;
};

class UiFixture : public ::testing::Test, public UiScene {};

}  // namespace ui_test
