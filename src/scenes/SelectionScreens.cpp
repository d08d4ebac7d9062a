/*
 * Fills menu panels that must already exist in the refs, one builder after another, and provides
 * the helpers for adding a picture and taking over a Back button.
 */
#include "scenes/SelectionScreens.h"

namespace scenes {

using namespace engine;

void build_selection_screens(MainMenuRefs& refs) {
  build_level_screen(refs);
  build_character_screen(refs);
  build_coin_stores(refs);
}

namespace selection_ui {

Image& icon(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, SpritePtr sprite, Vec4 color) {
  UiRect& r = ui_element(parent, name);
  r.place({0.5f, 0.5f}, at, size);
  Image& img = r.game_object().add_component<Image>();
  img.sprite = std::move(sprite);
  img.color = color;
  img.preserve_aspect = true;
  img.raycast_target = false;
  return img;
}

// Looks at direct children only and stops at the first "Back" that has a Button. Listeners
// attached earlier are dropped, so `handler` must itself do whatever is still wanted from them.
Button* rebind_back(GameObject& panel, std::function<void()> handler) {
  Button* back = nullptr;
  for (int i = 0; i < panel.transform().child_count() && !back; ++i) {
    GameObject& child = panel.transform().child(i).game_object();
    if (child.name() == "Back") back = child.get_component<Button>();
  }
  if (!back) {
    log_error("Panel \"" + panel.name() + "\" has no Back button");
    return nullptr;
  }
  back->on_click.remove_all_listeners();
  back->on_click.add_listener(std::move(handler));
  return back;
}

}  // namespace selection_ui
}  // namespace scenes
