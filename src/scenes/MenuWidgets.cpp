/*
 * Puts menu elements together from rects, images, texts and input components, and returns the part
 * a caller goes on to set up or wire. Boxes, labels and controls are placed through at_centre, so
 * their offsets run from the parent's centre, while screen stretches over its parent. Backgrounds
 * of boxes and buttons come from one sprite cache that lasts for the whole run. Clicks do nothing
 * until the caller adds listeners, with bind, switch_on_click or its own lambda, and group comes
 * last because it takes finished buttons.
 */
#include "scenes/MenuWidgets.h"

#include <algorithm>
#include <map>
#include <utility>

namespace scenes::menu_ui {

using namespace engine;

namespace {

// A rounded rectangle for an element of `size` canvas units with corners of about `corner`
// units, drawn at a quarter of the size (and cached: menus reuse a few sizes).
SpritePtr rounded(Vec2 size, float corner) {
  static std::map<std::pair<int, int>, SpritePtr> cache;
  // A quarter of a thin element could round down to almost nothing, so 8 is the least. The 700 x
  // 30 loading bar gives 175 x 7, which is drawn as 175 x 8.
  int w = std::max(8, static_cast<int>(size.x / 4.0f));
  int h = std::max(8, static_cast<int>(size.y / 4.0f));
  // The reference points into the map: a new size inserts an empty pointer, and the next line
  // fills it in place. Sizes are truncated, so 260 x 66 and 260 x 64 both look up 65 x 16.
  SpritePtr& s = cache[{w, h}];
  if (!s) s = Sprite::rounded_rect(w, h, std::max(1.5f, corner / 4.0f));
  return s;
}

// The fraction 0.5, 0.5 makes `at` the offset between the two centres, so an element at 0, 0 sits
// in the middle of its parent whatever its size.
UiRect& at_centre(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
  UiRect& r = ui_element(parent, name);
  r.place({0.5f, 0.5f}, at, size);
  return r;
}
}  // namespace

Canvas& canvas(GameObject& root) {
  Canvas& c = root.add_component<Canvas>();
  c.scale_mode = Canvas::ScaleMode::Expand;
  return c;
}

// The image keeps its default raycast setting, and prompt relies on that for a dim that takes
// presses meant for the menu behind it.
GameObject& screen(GameObject& parent, const std::string& name, Vec4 color, bool active) {
  UiRect& r = ui_element(parent, name);
  r.stretch();
  Image& img = r.game_object().add_component<Image>();
  img.color = color;
  r.game_object().set_active(active);
  return r.game_object();
}

GameObject& box(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, Vec4 color) {
  UiRect& r = at_centre(parent, name, at, size);
  Image& img = r.game_object().add_component<Image>();
  img.sprite = rounded(size, 16.0f);
  img.color = color;
  return r.game_object();
}

// The box is a child of the dim, so showing or hiding the returned object covers both. The prompt
// starts hidden, and `inner` may be null when the caller adds nothing to the box.
GameObject& prompt(GameObject& parent, const std::string& name, Vec2 size, GameObject** inner) {
  GameObject& dim = screen(parent, name, palette::kDim, false);
  // The panel colour is slightly transparent; alpha 1 here keeps the menu behind from showing
  // through the prompt.
  GameObject& b = box(dim, "Box", {0.0f, 0.0f}, size, Vec4(palette::kPanel.r, palette::kPanel.g, palette::kPanel.b, 1.0f));
  if (inner) *inner = &b;
  return dim;
}

Text& label(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text, int font_size,
            Vec4 color, TextAnchor alignment, bool bold) {
  UiRect& r = at_centre(parent, name, at, size);
  Text& t = r.game_object().add_component<Text>();
  t.text = text;
  t.font_size = font_size;
  t.color = color;
  t.alignment = alignment;
  t.bold = bold;
  return t;
}

Button& button(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text,
               int font_size, Vec4 color) {
  UiRect& r = at_centre(parent, name, at, size);
  Image& face = r.game_object().add_component<Image>();
  face.sprite = rounded(size, 12.0f);
  face.color = color;
  Button& b = r.game_object().add_component<Button>();
  label(r.game_object(), "Label", {0.0f, 0.0f}, size, text, font_size, palette::kText, TextAnchor::MiddleCenter, true);
  return b;
}

// Returns the fill and not the track, because the fill amount is what a caller changes later.
// Neither image takes pointers, as a bar only displays.
Image& bar(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, float fill) {
  UiRect& r = at_centre(parent, name, at, size);
  Image& track = r.game_object().add_component<Image>();
  track.sprite = rounded(size, size.y * 0.5f);
  track.color = Vec4(0.16f, 0.14f, 0.14f, 1.0f);
  track.raycast_target = false;
  UiRect& f = ui_element(r.game_object(), "Fill");
  f.stretch({3.0f, 3.0f}, {3.0f, 3.0f});
  Image& img = f.game_object().add_component<Image>();
  // Matches the inset of 3 units on each side: a 700 x 30 bar has a fill of 694 x 24 with a corner
  // of 12, half its height.
  img.sprite = rounded(size - Vec2(6.0f), (size.y - 6.0f) * 0.5f);
  img.color = Vec4(0.7f, 0.12f, 0.08f, 1.0f);
  img.fill_method = FillMethod::Horizontal;
  img.raycast_target = false;
  img.set_fill_amount(fill);
  return img;
}

Dropdown& dropdown(GameObject& parent, const std::string& name, Vec2 at, Vec2 size,
                   const std::vector<std::string>& options, int value) {
  UiRect& r = at_centre(parent, name, at, size);
  Image& face = r.game_object().add_component<Image>();
  face.sprite = rounded(size, 10.0f);
  face.color = palette::kButtonQuiet;
  Dropdown& d = r.game_object().add_component<Dropdown>();
  d.item_height = 44.0f;
  d.item_font_size = 22;
  // Shifted and narrowed to make room for the arrow: on a 420-wide face the caption runs from -200
  // to 180, which leaves 10 units on the left and 30 on the right.
  Text& caption = label(r.game_object(), "Caption", {-10.0f, 0.0f}, size - Vec2(40.0f, 0.0f), "", 22, palette::kText,
                        TextAnchor::MiddleLeft);
  label(r.game_object(), "Arrow", {size.x * 0.5f - 22.0f, 0.0f}, {30.0f, size.y}, "v", 22, palette::kAccent);
  d.caption_text = caption;
  // The entries go in before the value, so that the value refers to an entry that exists.
  d.options = options;
  d.set_value_without_notify(value);
  return d;
}

Slider& slider(GameObject& parent, const std::string& name, Vec2 at, Vec2 size, float value) {
  UiRect& r = at_centre(parent, name, at, size);
  Image& track = r.game_object().add_component<Image>();
  track.sprite = Sprite::rounded_rect(40, 12, 6.0f);
  track.color = palette::kButtonQuiet;
  UiRect& fill = ui_element(r.game_object(), "Fill");
  fill.fill_fraction({0.0f, 0.0f}, {1.0f, 1.0f});
  Image& fill_image = fill.game_object().add_component<Image>();
  fill_image.sprite = Sprite::rounded_rect(40, 12, 6.0f);
  fill_image.color = Vec4(0.62f, 0.12f, 0.09f, 1.0f);
  fill_image.raycast_target = false;
  UiRect& handle = ui_element(r.game_object(), "Handle");
  handle.anchor_min = {0.0f, 0.0f};
  handle.anchor_max = {0.0f, 1.0f};
  // The anchors span the track's height, so 16 is added to it: an 18-high slider gets a handle 34
  // high and 30 wide.
  handle.size_delta = {30.0f, 16.0f};
  Image& knob = handle.game_object().add_component<Image>();
  knob.sprite = Sprite::circle(32);
  knob.color = palette::kText;
  Slider& s = r.game_object().add_component<Slider>();
  s.fill_rect = fill;
  s.handle_rect = handle;
  s.set_value_without_notify(value);
  return s;
}

// The disc starts hidden and ignores pointers, so a press on it still reaches the button. On a
// 140-wide button its centre is at x 46, which leaves 14 units to the right edge. A button without
// a UiRect is taken as 200 x 60.
GameObject& tick(Button& on) {
  UiRect* r = on.get_component<UiRect>();
  Vec2 size = r ? r->size_delta : Vec2(200.0f, 60.0f);
  UiRect& t = at_centre(on.game_object(), "Tick", {size.x * 0.5f - 24.0f, 0.0f}, {20.0f, 20.0f});
  Image& img = t.game_object().add_component<Image>();
  img.sprite = Sprite::circle(32);
  img.color = palette::kAccent;
  img.raycast_target = false;
  t.game_object().set_active(false);
  return t.game_object();
}

// Either button may be null, which leaves that field of the group at its default.
NavigationGroup& group(GameObject& panel, Selectable* first, Button* cancel, bool modal) {
  NavigationGroup& g = panel.add_component<NavigationGroup>();
  if (first) g.first_selected = *first;
  if (cancel) g.cancel_button = *cancel;
  g.modal = modal;
  return g;
}

void switch_on_click(Button& b, GameObject* show, GameObject* hide) {
  Ref<GameObject> s(show), h(hide);
  b.on_click.add_listener([s, h] {
    // Hiding comes first, so the two panels are never active together. A null or destroyed object
    // is skipped.
    if (h) h->set_active(false);
    if (s) s->set_active(true);
  });
}

}  // namespace scenes::menu_ui
