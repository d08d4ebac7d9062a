/*
 * Computes where UI elements lie on screen from the anchors, pivot and offsets held in UiRect.
 * Nothing is cached: each request looks up the nearest canvas for the scale, recurses up to a
 * canvas or the hierarchy root, and applies ui_place() level by level on the way back down. The
 * layout helpers only rewrite those vectors, so a change shows in the next request.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

ScreenRect full_screen() {
  Vec2 s = Input::screen_size();
  return {0.0f, 0.0f, s.x, s.y};
}

}  // namespace

// Anchor terms are not scaled, because the parent is already in pixels. On a 1280 x 720 screen at
// scale 2, the header's example button gets size 400 x 160 and pivot point (640, 640), hence {440,
// 480, 400, 160}.
ScreenRect ui_place(const UiRect& r, const ScreenRect& parent, float scale) {
  Vec2 pmin = parent.min();
  Vec2 psize = parent.size();
  Vec2 amin = pmin + r.anchor_min * psize;
  Vec2 amax = pmin + r.anchor_max * psize;
  Vec2 size = (amax - amin) + r.size_delta * scale;
  Vec2 pivot_point = amin + (amax - amin) * r.pivot + r.anchored_position * scale;
  Vec2 min = pivot_point - size * r.pivot;
  return {min.x, min.y, size.x, size.y};
}

namespace {

// The rect of `o` with every level scaled by `scale` (the canvas scale of the element).
ScreenRect layout(const GameObject& o, float scale) {
  // A canvas ends the recursion here, before its own UiRect or its parents are considered.
  if (o.get_component<Canvas>()) return full_screen();
  const Transform* parent = o.transform().parent();
  ScreenRect pr = parent ? layout(parent->game_object(), scale) : full_screen();
  const UiRect* r = o.get_component<UiRect>();
  return r ? ui_place(*r, pr, scale) : pr;
}

}  // namespace

Canvas* ui_canvas_of(const GameObject& object) {
  for (const GameObject* o = &object; o;) {
    if (auto* c = o->get_component<Canvas>()) return c;
    const Transform* p = o->transform().parent();
    o = p ? &p->game_object() : nullptr;
  }
  return nullptr;
}

ScreenRect ui_screen_rect(const GameObject& object) {
  Canvas* c = ui_canvas_of(object);
  return layout(object, c ? c->scale() : 1.0f);
}

UiRect& ui_element(GameObject& parent, std::string name) {
  GameObject& o = parent.world().create(std::move(name), &parent);
  return o.add_component<UiRect>();
}

ScreenRect UiRect::screen_rect() const { return ui_screen_rect(game_object()); }

Vec2 UiRect::size() const {
  Canvas* c = canvas();
  float s = c ? c->scale() : 1.0f;
  // A scale of zero or less divides by 1 instead.
  return screen_rect().size() / (s > 0.0f ? s : 1.0f);
}

Canvas* UiRect::canvas() const { return ui_canvas_of(game_object()); }

UiRect& UiRect::place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchor_min = anchor_max = pivot = anchor;
  anchored_position = position;
  size_delta = size;
  return *this;
}

UiRect& UiRect::stretch(Vec2 inset_min, Vec2 inset_max) {
  anchor_min = Vec2(0.0f);
  anchor_max = Vec2(1.0f);
  // Each setter leaves the opposite edge where it was, so the two calls fix both edges whatever
  // was stored before. With pivot 0.5 and insets of 10 and 20, size_delta ends at -30 and
  // anchored_position at -5 on each axis.
  set_offset_min(inset_min);
  set_offset_max(-inset_max);
  return *this;
}

UiRect& UiRect::fill_fraction(Vec2 min, Vec2 max) {
  anchor_min = min;
  anchor_max = max;
  anchored_position = Vec2(0.0f);
  size_delta = Vec2(0.0f);
  return *this;
}

Vec2 UiRect::offset_min() const { return anchored_position - size_delta * pivot; }
Vec2 UiRect::offset_max() const { return anchored_position + size_delta * (Vec2(1.0f) - pivot); }

void UiRect::set_offset_min(Vec2 v) {
  Vec2 offset = v - offset_min();
  size_delta -= offset;
  anchored_position += offset * (Vec2(1.0f) - pivot);
}

void UiRect::set_offset_max(Vec2 v) {
  Vec2 offset = v - offset_max();
  size_delta += offset;
  anchored_position += offset * pivot;
}

}  // namespace engine
