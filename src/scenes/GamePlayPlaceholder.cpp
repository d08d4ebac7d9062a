/*
 * Builds a fallback scene in one pass: a timed SceneSwitch, then a canvas whose single backdrop
 * carries the labels and the button. The values shown are read once during the build, so a later
 * change in Preferences or the settings store does not reach the screen.
 */
#include "scenes/GamePlayPlaceholder.h"

#include <string>

#include "engine/platform/SettingsStore.h"
#include "menus/SceneSwitch.h"
#include "scenes/MenuWidgets.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;

void build_gameplay_placeholder(World& w) {
  // This 10 and the "10 seconds" in the note label are separate values; change them together.
  w.create("Back To Menu").add_component<SceneSwitch>().time = 10;

  GameObject& root = w.create("Placeholder Canvas");
  canvas(root);
  GameObject& backdrop = screen(root, "Backdrop", palette::kBackdrop);
  backdrop.get_component<Image>()->raycast_target = false;
  label(backdrop, "Title", {0.0f, -220.0f}, {1000.0f, 80.0f}, "The house is not built yet", 52, palette::kTitle,
        TextAnchor::MiddleCenter, true);

  Preferences& p = Preferences::Instance();
  int mode = w.service<SettingsStore>().get_int(saved_keys::kCurrentMode, 0);
  const std::string lines[] = {
      "Game type: " + std::string(p.GameMode() == 1 ? "free" : p.GameMode() == 2 ? "challenge" : "not chosen") + " (" +
          std::to_string(p.GameMode()) + ")",
      "Mode: " + std::to_string(mode),
      "Days: " + std::to_string(p.Days()) + "   (day " + std::to_string(p.CurrentDays() + 1) + ")",
      "Character: " + std::to_string(p.Itemselected()),
      "Level: " + std::to_string(p.Level()),
  };
  // The count must match the entries of `lines`. Rows sit 50 units apart, at y = -110, -60, -10,
  // 40 and 90, between the title and the note.
  for (int i = 0; i < 5; ++i)
    label(backdrop, "Line " + std::to_string(i), {0.0f, -110.0f + 50.0f * static_cast<float>(i)}, {700.0f, 44.0f},
          lines[i], 28);
  label(backdrop, "Note", {0.0f, 170.0f}, {900.0f, 36.0f}, "Back to the menu in 10 seconds.", 22, palette::kTextDim);
  Button& menu = button(backdrop, "Main Menu", {0.0f, 250.0f}, {300.0f, 70.0f}, "Main menu", 28);
  menu.on_click.add_listener([] { load_scene("MainMenu"); });
  group(backdrop, &menu, nullptr);
}

}  // namespace scenes
