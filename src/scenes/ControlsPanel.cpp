#include "scenes/ControlsPanel.h"

#include <string>

#include "scenes/MenuContent.h"
#include "scenes/MenuWidgets.h"
#include "state/ControlSettings.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;

namespace {

std::string on_off(bool on) { return on ? "On" : "Off"; }
std::string percent(int p) { return std::to_string(p) + "%"; }

}  // namespace

void build_controls_panel(MainMenuRefs& r, GameObject& options_panel) {
  GameObject& panel = screen(*r.canvas, "Controls Panel", palette::kBackdrop, false);
  label(panel, "Title", {0.0f, -300.0f}, {900.0f, 64.0f}, "Controls", 48, palette::kTitle, TextAnchor::MiddleCenter,
        true);
  GameObject& b = box(panel, "Box", {0.0f, -20.0f}, {1000.0f, 440.0f});
  const float lx = -300.0f, dx = 60.0f;

  label(b, "Sensitivity Label", {lx, -170.0f}, {300.0f, 50.0f}, "Mouse sensitivity", 26, palette::kText,
        TextAnchor::MiddleLeft);
  Slider& sensitivity = slider(b, "Mouse Sensitivity", {dx - 40.0f, -170.0f}, {340.0f, 34.0f}, 0.0f);
  sensitivity.set_range(static_cast<float>(ControlSettings::kMinSensitivity),
                        static_cast<float>(ControlSettings::kMaxSensitivity));
  sensitivity.set_whole_numbers(true);
  sensitivity.set_value_without_notify(static_cast<float>(ControlSettings::mouse_sensitivity_percent()));
  Text& sensitivity_value = label(b, "Sensitivity Value", {dx + 200.0f, -170.0f}, {120.0f, 50.0f},
                                  percent(ControlSettings::mouse_sensitivity_percent()), 24, palette::kTextDim);
  Ref<Text> value_ref(sensitivity_value);
  sensitivity.on_value_changed.add_listener([value_ref](float v) {
    ControlSettings::set_mouse_sensitivity_percent(static_cast<int>(v + 0.5f));
    if (Text* t = value_ref.get()) t->text = percent(ControlSettings::mouse_sensitivity_percent());
  });

  label(b, "Invert Label", {lx, -90.0f}, {300.0f, 50.0f}, "Invert mouse Y", 26, palette::kText,
        TextAnchor::MiddleLeft);
  Button& invert = button(b, "Invert Y", {dx, -90.0f}, {190.0f, 56.0f}, on_off(ControlSettings::invert_y()), 24,
                          palette::kButtonQuiet);
  Ref<Text> invert_text(invert.game_object().get_component_in_children<Text>());
  invert.on_click.add_listener([invert_text] {
    ControlSettings::set_invert_y(!ControlSettings::invert_y());
    if (Text* t = invert_text.get()) t->text = on_off(ControlSettings::invert_y());
  });

  Button& back = button(panel, "Back", {0.0f, 280.0f}, {260.0f, 64.0f}, "Back", 26, palette::kButtonQuiet);
  switch_on_click(back, &options_panel, &panel);
  group(panel, &sensitivity, &back);

  Button& open = button(options_panel, "Controls", {0.0f, 280.0f}, {260.0f, 64.0f}, "Controls", 26,
                        palette::kButtonQuiet);
  switch_on_click(open, &panel, &options_panel);
}

}  // namespace scenes
