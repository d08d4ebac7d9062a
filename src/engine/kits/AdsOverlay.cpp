/*
 * Builds a full-screen cover with a title, a countdown and one button, and tracks the time left
 * and whether the button was clicked. open() creates the object tree and keeps references to the
 * parts used later; tick() then lowers the time and rewrites the countdown. Neither the click nor
 * the end of the time closes anything: the caller polls both and calls close().
 */
#include "engine/kits/AdsOverlay.h"

#include <cmath>
#include <memory>

#include "engine/core/World.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

Text& add_text(GameObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size, const std::string& text,
               int font_size, Vec4 color, bool bold = false) {
  UiRect& r = ui_element(parent, name);
  r.place(anchor, at, size);
  Text& t = r.game_object().add_component<Text>();
  t.text = text;
  t.font_size = font_size;
  t.bold = bold;
  t.color = color;
  t.alignment = TextAnchor::MiddleCenter;
  return t;
}

}  // namespace

AdsOverlay::~AdsOverlay() { close(); }

// Closing first means that at most one overlay tree belongs to this object.
void AdsOverlay::open(World& world, const std::string& network, const std::string& kind, float seconds,
                      const std::string& button_label) {
  close();
  remaining_ = seconds;
  // A fresh flag for each opening: a listener left on an earlier button holds the earlier flag, so
  // it cannot mark this overlay as clicked.
  clicked_ = std::make_shared<bool>(false);

  GameObject& root = world.create("Ad Overlay");
  root.dont_destroy_on_load();
  Canvas& canvas = root.add_component<Canvas>();
  canvas.sort_order = kSortOrder;
  canvas.match_width_or_height = 0.5f;

  UiRect& cover_rect = ui_element(root, "Cover");
  cover_rect.stretch();
  Image& cover = cover_rect.game_object().add_component<Image>();
  cover.color = Vec4(0.02f, 0.02f, 0.03f, 1.0f);  // hides the game and takes every pointer

  GameObject& cover_object = cover_rect.game_object();
  const Vec4 light(0.92f, 0.9f, 0.86f, 1.0f);
  const Vec4 dim(0.62f, 0.6f, 0.58f, 1.0f);
  add_text(cover_object, "Title", {0.5f, 0.5f}, {0.0f, -120.0f}, {900.0f, 70.0f}, "Advertisement", 56, light, true);
  add_text(cover_object, "Kind", {0.5f, 0.5f}, {0.0f, -40.0f}, {900.0f, 50.0f}, network + " · " + kind, 30, dim);
  // Left empty here; refresh_text() fills it at the end of open(), so the text is there before the
  // first tick().
  countdown_ = add_text(cover_object, "Countdown", {0.5f, 0.5f}, {0.0f, 20.0f}, {900.0f, 44.0f}, "", 26, dim);

  UiRect& button_rect = ui_element(cover_object, "Ad Button");
  button_rect.place({0.5f, 0.5f}, {0.0f, 120.0f}, {240.0f, 70.0f});
  Image& face = button_rect.game_object().add_component<Image>();
  face.sprite = Sprite::rounded_rect(96, 28, 10.0f);
  face.color = Vec4(0.45f, 0.1f, 0.08f, 1.0f);
  Button& button = button_rect.game_object().add_component<Button>();
  add_text(button_rect.game_object(), "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 70.0f},
           button_label + "  (Esc)", 28, light, true);
  // The listener holds its own share of the flag, not `this`, so it stays valid even if the button
  // outlives the AdsOverlay.
  button.on_click.add_listener([clicked = clicked_] { *clicked = true; });
  // Keyboard and pad: the button has the focus, Esc / back / pad B press it, and nothing behind
  // the cover takes a pointer.
  NavigationGroup& group = root.add_component<NavigationGroup>();
  group.first_selected = button;
  group.cancel_button = button;
  group.modal = true;
  button_ = button;
  root_ = root;
  refresh_text();
}

// Does nothing harmful when no overlay is open, which open() and the destructor rely on.
void AdsOverlay::close() {
  if (GameObject* r = root_.get()) r->world().destroy(*r);
  root_.reset();
  countdown_.reset();
  button_.reset();
}

void AdsOverlay::tick(float real_dt) {
  if (!is_open()) return;
  remaining_ -= real_dt;
  refresh_text();
}

void AdsOverlay::refresh_text() {
  Text* t = countdown_.get();
  if (!t) return;
  // Rounded up, so 4.2 s left shows 5, and 0 appears only once time_up() is true. Below zero is
  // held at 0, since tick() keeps subtracting after the end.
  int seconds = static_cast<int>(std::ceil(std::max(0.0f, remaining_)));
  t->text = "Simulated ad: ends in " + std::to_string(seconds) + " s";
}

Button* AdsOverlay::button() const { return button_.get(); }
GameObject* AdsOverlay::root() const { return root_.get(); }

}  // namespace engine
