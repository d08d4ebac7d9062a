#include "scenes/SaveProblemStrip.h"

#include "menus/SaveProblemNotice.h"
#include "scenes/MenuWidgets.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;

void add_save_problem_notice(GameObject& canvas) {
  // The notice's own object covers the canvas without a graphic: it only keeps the component
  // running while the strip is hidden.
  GameObject& holder = ui_element(canvas, "Save Problem Notice").game_object();
  holder.get_component<UiRect>()->stretch();

  UiRect& strip = ui_element(holder, "Strip");
  strip.anchor_min = {0.0f, 0.0f};  // across the top edge, 32 units tall
  strip.anchor_max = {1.0f, 0.0f};
  strip.pivot = {0.5f, 0.0f};
  strip.size_delta = {0.0f, 32.0f};
  Image& back = strip.game_object().add_component<Image>();
  back.color = Vec4(0.45f, 0.07f, 0.05f, 0.92f);
  back.raycast_target = false;
  Text& message = label(strip.game_object(), "Message", {0.0f, 0.0f}, {1200.0f, 32.0f}, "", 20, palette::kText,
                        TextAnchor::MiddleCenter, true);
  strip.game_object().set_active(false);

  SaveProblemNotice& notice = holder.add_component<SaveProblemNotice>();
  notice.Strip = strip.game_object();
  notice.Message = message;
}

}  // namespace scenes
