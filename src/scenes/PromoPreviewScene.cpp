/*
 * Assembles a small menu by hand (backdrop, menu panel, exit prompt) and then passes four of its
 * objects to build_promo_pages, which hangs the promotion pages on them. The helpers above the
 * builder each add a child element and return a reference, so that the caller can finish the
 * setup.
 */
#include "scenes/PromoPreviewScene.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/ui/Ui.h"
#include "scenes/PromoPages.h"

namespace scenes {

using namespace engine;

namespace {

const Vec4 kInk{0.9f, 0.87f, 0.8f, 1.0f};

class QuitOnEscape : public Behaviour {
 public:
  void update() override {
    if (Input::get_key_down(Key::Escape)) world().service<App>().quit();
  }
};

// Stretches over the whole parent, so the parent's rect and `align` alone decide where the text
// lands. With wrapping off, the text stays on one line even when it is wider than the parent.
Text& caption(GameObject& parent, const char* text, int size, TextAnchor align, Vec4 color = kInk) {
  UiRect& r = ui_element(parent, "Caption");
  r.stretch();
  Text& t = r.game_object().add_component<Text>();
  t.text = text;
  t.font_size = size;
  t.alignment = align;
  t.color = color;
  t.wrap = false;
  return t;
}

// `at` is an offset from the parent's top left corner, y down. Rows 90 units apart leave a gap of
// 20 between buttons 70 tall: Play at 180, Free Games at 270.
Button& menu_button(GameObject& parent, const char* name, Vec2 at) {
  UiRect& r = ui_element(parent, name);
  r.place(Vec2(0.0f), at, Vec2(300.0f, 70.0f));
  Image& face = r.game_object().add_component<Image>();
  face.sprite = Sprite::rounded_rect(120, 28, 10.0f);
  face.color = Vec4(0.42f, 0.08f, 0.07f, 0.95f);
  Button& b = r.game_object().add_component<Button>();
  caption(r.game_object(), name, 30, TextAnchor::MiddleCenter).bold = true;
  return b;
}

}  // namespace

void build_promo_preview_scene(World& w) {
  w.create("Keys").add_component<QuitOnEscape>();
  GameObject& canvas = w.create("Canvas");
  canvas.add_component<Canvas>();
  UiRect& bg = ui_element(canvas, "Background");
  bg.stretch();
  bg.game_object().add_component<Image>().color = Vec4(0.035f, 0.03f, 0.04f, 1.0f);

  GameObject& panel = ui_element(canvas, "Main Menu").stretch().game_object();
  UiRect& title = ui_element(panel, "Title");
  title.place(Vec2(0.0f), Vec2(60.0f, 50.0f), Vec2(600.0f, 90.0f));
  caption(title.game_object(), "HOUSE ESCAPE", 64, TextAnchor::MiddleLeft, Vec4(0.78f, 0.1f, 0.08f, 1.0f)).bold = true;
  menu_button(panel, "Play", Vec2(60.0f, 180.0f));
  Button& free_games = menu_button(panel, "Free Games", Vec2(60.0f, 270.0f));

  UiRect& prompt = ui_element(canvas, "Exit Prompt");
  prompt.place(Vec2(0.5f, 1.0f), Vec2(0.0f, -30.0f), Vec2(560.0f, 150.0f));
  Image& box = prompt.game_object().add_component<Image>();
  box.sprite = Sprite::rounded_rect(140, 38, 12.0f);
  box.color = Vec4(0.1f, 0.09f, 0.09f, 0.97f);
  UiRect& question = ui_element(prompt.game_object(), "Question");
  question.place(Vec2(0.5f, 0.0f), Vec2(0.0f, 14.0f), Vec2(500.0f, 50.0f));
  caption(question.game_object(), "Quit the game?", 30, TextAnchor::MiddleCenter);

  // Comes last, since all four anchors must exist. The values follow the field order of
  // PromoPageAnchors; panel and prompt have the same type, so swapping them would still compile.
  build_promo_pages({&canvas, &free_games, &panel, &prompt.game_object()});
}

}  // namespace scenes
