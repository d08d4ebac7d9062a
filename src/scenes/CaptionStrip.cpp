/*
 * Builds a hidden, dimmed text strip and hooks it to the captions' change callback, which from
 * then on sets its text and visibility.
 */
#include "scenes/CaptionStrip.h"

#include "scenes/MenuWidgets.h"
#include "sound/Captions.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;

void add_caption_strip(GameObject& canvas, Captions& captions) {
  UiRect& strip = ui_element(canvas, "Caption Strip");
  strip.anchor_min = {0.5f, 1.0f};  // centred, 150 units above the bottom edge
  strip.anchor_max = {0.5f, 1.0f};
  strip.pivot = {0.5f, 1.0f};
  strip.size_delta = {640.0f, 84.0f};
  strip.anchored_position = {0.0f, -150.0f};
  Image& back = strip.game_object().add_component<Image>();
  back.color = Vec4(0.0f, 0.0f, 0.0f, 0.6f);
  back.raycast_target = false;
  Text& lines = label(strip.game_object(), "Lines", {0.0f, 0.0f}, {620.0f, 84.0f}, "", 22, palette::kText,
                      TextAnchor::MiddleCenter, false);
  // Hidden until the first change that brings text; captions already present now are not read.
  strip.game_object().set_active(false);
  Ref<GameObject> shown(strip.game_object());
  Ref<Text> text(lines);
  // Captures Refs and tests each on every call, because the handler may outlast the strip.
  captions.on_change = [shown, text](const std::string& all) {
    if (Text* t = text.get()) t->text = all;
    if (GameObject* o = shown.get()) o->set_active(!all.empty());
  };
}

}  // namespace scenes
