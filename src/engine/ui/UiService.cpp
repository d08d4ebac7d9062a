/*
 * Routes pointers to UI handlers at the start of each frame, and later turns the same canvas
 * hierarchy into a flat draw list. Hit-testing and drawing share one back-to-front walk, so they
 * agree on rectangles and clips. Between frames State keeps a track for each press the UI took,
 * the hovered handler and the open drop-down. begin_frame() first drops what has gone stale, then
 * handles each pointer's phase, then updates hover; labels added after it are picked up by
 * collect_draw_list(). The last part turns radial fills into triangles.
 */
#include "engine/ui/UiService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigation.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

// One press the UI has taken, kept from the pointer's Began until it ends or vanishes. The handler
// can change on the way, when a drag is handed to a container, or become empty when it is
// disabled.
struct PointerTrack {
  int id = 0;
  Ref<PointerHandler> handler;  // empty: the UI took the pointer but nothing handles it
  bool popup = false;           // went down while a drop-down list was open
  Vec2 press_position{0.0f};
};

struct Label {
  ScreenRect rect;
  std::string text;
  GuiStyle style;
};

bool live(const Component* c) { return c && c->is_active_and_enabled(); }

GameObject* parent_of(const GameObject& o) {
  const Transform* p = o.transform().parent();
  return p ? &p->game_object() : nullptr;
}

// Active, enabled canvases in draw order (back to front).
std::vector<Canvas*> canvases_in_order(const World& world) {
  std::vector<Canvas*> out;
  for (Canvas* c : world.find_objects_of_type<Canvas>())
    if (c->is_active_and_enabled()) out.push_back(c);
  // The sort is stable, so canvases of equal sort_order keep the order in which the world lists
  // them.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
  return out;
}

// Visits the elements of a canvas in draw order (parents before children, siblings in order)
// with each element's screen rect and the clip rect of the scrolling viewports around it (none
// outside any). Inactive objects and nested canvases are skipped.
bool clips_children(const GameObject& o) {
  const ScrollRect* s = o.get_component<ScrollRect>();
  return s && s->clip_content && s->is_active_and_enabled();
}

// Disjoint rectangles give a zero width or height, never a negative one; outside() then treats
// such a clip as hiding everything.
ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// An element is visited with the clip that surrounds it; its own viewport rect narrows the clip
// only for its children. Nested canvases are left out because canvases_in_order() lists them as
// roots of their own, and a root's UiRect is ignored in favour of the canvas rect.
template <class F>
void walk(GameObject& o, const ScreenRect& parent_rect, float scale, bool is_root, const std::optional<ScreenRect>& clip,
          F&& visit) {
  const UiRect* r = is_root ? nullptr : o.get_component<UiRect>();
  ScreenRect rect = r ? ui_place(*r, parent_rect, scale) : parent_rect;
  visit(o, rect, clip);
  Transform& t = o.transform();
  if (t.child_count() == 0) return;
  std::optional<ScreenRect> inner = clip;
  if (clips_children(o)) inner = clip ? intersect(*clip, rect) : rect;
  for (int i = 0; i < t.child_count(); ++i) {
    GameObject& child = t.child(i).game_object();
    if (!child.active_self() || child.get_component<Canvas>()) continue;
    walk(child, rect, scale, false, inner, visit);
  }
}

template <class F>
void walk_canvas(Canvas& c, F&& visit) {
  walk(c.game_object(), c.screen_rect(), c.scale(), true, std::nullopt, visit);
}

// Rectangles that merely touch the clip's edge count as outside, since they share no area with it.
bool outside(const ScreenRect& rect, const std::optional<ScreenRect>& clip) {
  if (!clip) return false;
  return rect.x >= clip->x + clip->width || rect.y >= clip->y + clip->height || rect.x + rect.width <= clip->x ||
         rect.y + rect.height <= clip->y || clip->width <= 0.0f || clip->height <= 0.0f;
}

// The nearest handler above `h` (excluded) that takes drags from its children, or nullptr.
PointerHandler* drag_taker_above(PointerHandler& h) {
  // The search starts on the handler's own object, so another component there can take the drag.
  // The canvas object is still examined before the loop stops.
  for (GameObject* o = &h.game_object(); o; o = parent_of(*o)) {
    for (auto& comp : o->components())
      if (auto* t = dynamic_cast<PointerHandler*>(comp.get());
          t && t != &h && t->takes_child_drags() && t->is_active_and_enabled())
        return t;
    if (o->get_component<Canvas>()) break;
  }
  return nullptr;
}

bool is_hit_target(const GameObject& o) {
  for (auto& comp : o.components()) {
    Component* c = comp.get();
    if (!c->is_active_and_enabled()) continue;
    // Only the fade alpha matters here, not the colour's: a graphic with a fully transparent
    // colour still catches pointers, while one faded to 0 lets them through.
    if (auto* g = dynamic_cast<Graphic*>(c); g && g->raycast_target && g->fade_alpha() > 0.0f) return true;
    if (auto* h = dynamic_cast<PointerHandler*>(c); h && h->hit_area()) return true;
  }
  return false;
}

// The nearest enabled handler on `o` or its parents, up to its canvas.
PointerHandler* handler_of(GameObject* o) {
  for (; o; o = parent_of(*o)) {
    for (auto& comp : o->components())
      if (auto* h = dynamic_cast<PointerHandler*>(comp.get()); h && h->is_active_and_enabled()) return h;
    if (o->get_component<Canvas>()) break;
  }
  return nullptr;
}

void add_text(std::vector<UiDrawItem>& out, const ScreenRect& rect, const std::string& text, Vec4 color,
              float font_size, TextAnchor alignment, bool bold, bool wrap, const GameObject* object) {
  // Together with the same tests in add_quad() and add_image(), this keeps invisible items out of
  // the list, as UiDrawItem::color promises.
  if (text.empty() || color.a <= 0.0f || font_size <= 0.0f) return;
  UiDrawItem item;
  item.kind = UiDrawItem::Kind::Text;
  item.rect = rect;
  item.color = color;
  item.text = text;
  item.font_size = font_size;
  item.alignment = alignment;
  item.bold = bold;
  item.wrap = wrap;
  item.object = object;
  out.push_back(std::move(item));
}

void add_quad(std::vector<UiDrawItem>& out, const ScreenRect& rect, Vec4 color, const GameObject* object) {
  if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  UiDrawItem item;
  item.rect = rect;
  item.color = color;
  item.object = object;
  out.push_back(std::move(item));
}

void add_image(std::vector<UiDrawItem>& out, const Image& img, ScreenRect rect, Vec4 color) {
  if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  UiDrawItem item;
  item.sprite = img.sprite;
  item.color = color;
  item.object = &img.game_object();
  if (img.preserve_aspect && img.sprite && img.sprite->valid()) {
    float aspect = static_cast<float>(img.sprite->width) / static_cast<float>(img.sprite->height);
    // The sprite is fitted inside the rect and centred. A 200 x 100 sprite (aspect 2) in a 100 x
    // 100 rect becomes 100 x 50, moved down by 25. The fill below then cuts this fitted rect, not
    // the element's full one.
    if (rect.width / rect.height > aspect) {
      float w = rect.height * aspect;
      rect.x += (rect.width - w) * 0.5f;
      rect.width = w;
    } else {
      float h = rect.width / aspect;
      rect.y += (rect.height - h) * 0.5f;
      rect.height = h;
    }
  }
  float a = img.fill_amount();
  switch (img.fill_method) {
    case FillMethod::None: break;
    case FillMethod::Horizontal:
      if (a <= 0.0f) return;
      if (img.fill_origin == 1) {  // from the right edge
        // The shift needs the uncut width, so it comes before the width is scaled. With a = 0.25
        // and width 200, x moves by 150, the sprite starts at 0.75 and the width becomes 50.
        rect.x += rect.width * (1.0f - a);
        item.uv_min.x = 1.0f - a;
      } else {
        item.uv_max.x = a;
      }
      rect.width *= a;
      break;
    case FillMethod::Vertical:
      if (a <= 0.0f) return;
      if (img.fill_origin == 1) {  // from the top edge
        item.uv_max.y = a;
      } else {  // from the bottom edge
        rect.y += rect.height * (1.0f - a);
        item.uv_min.y = 1.0f - a;
      }
      rect.height *= a;
      break;
    case FillMethod::Radial360:
      if (a <= 0.0f) return;
      item.fill_method = FillMethod::Radial360;
      item.fill_amount = a;
      item.fill_origin = img.fill_origin;
      item.fill_clockwise = img.fill_clockwise;
      break;
  }
  item.rect = rect;
  out.push_back(std::move(item));
}

}  // namespace

struct UiService::State {
  std::vector<PointerTrack> tracks;
  std::vector<Label> labels;
  Ref<Dropdown> open_dropdown;
  Ref<PointerHandler> hovered;
  bool mouse_seen = false;

  struct Hit {
    GameObject* object = nullptr;
    PointerHandler* handler = nullptr;
  };
  // Each match overwrites the one before, so the last in draw order, the topmost, remains. The
  // same holds for modal groups, which are noted wherever the point is. A miss also becomes a hit
  // on the modal object, because is_within() is false for null.
  Hit hit_test(const World& world, Vec2 p) const {
    Hit hit;
    GameObject* modal = nullptr;  // the topmost active modal group's object
    for (Canvas* c : canvases_in_order(world))
      walk_canvas(*c, [&](GameObject& o, const ScreenRect& rect, const std::optional<ScreenRect>& clip) {
        if (rect.contains(p) && (!clip || clip->contains(p)) && is_hit_target(o)) hit.object = &o;
        if (auto* g = o.get_component<NavigationGroup>(); g && g->modal && g->is_active_and_enabled()) modal = &o;
      });
    // A modal panel takes every press outside itself: it reaches nothing behind it.
    if (modal && !is_within(hit.object, modal)) hit.object = modal;
    if (hit.object) hit.handler = handler_of(hit.object);
    return hit;
  }
  static bool is_within(const GameObject* o, const GameObject* root) {
    for (; o; o = parent_of(*o))
      if (o == root) return true;
    return false;
  }
  // The returned pointer leads into the vector and is valid only until tracks are added or erased.
  PointerTrack* track(int id) {
    for (auto& t : tracks)
      if (t.id == id) return &t;
    return nullptr;
  }
};

UiService::UiService(World& world) : Service(world), s_(std::make_unique<State>()) {
  // Input latches the frame's pointers in its begin_frame; being created after it, this
  // service's begin_frame runs after that.
  world.service<Input>();
}

UiService::~UiService() = default;

Vec2 UiService::screen_size() const { return Input::screen_size(); }

void UiService::visit_in_hit_order(const std::function<void(GameObject&, const ScreenRect&)>& visit) const {
  for (Canvas* c : canvases_in_order(world()))
    walk_canvas(*c, [&](GameObject& o, const ScreenRect& rect, const std::optional<ScreenRect>&) { visit(o, rect); });
}

GameObject* UiService::raycast(Vec2 p) const { return s_->hit_test(world(), p).object; }
PointerHandler* UiService::handler_at(Vec2 p) const { return s_->hit_test(world(), p).handler; }
// While a list is open the whole screen counts as UI, matching begin_frame(), which then claims
// every new press.
bool UiService::is_over_ui(Vec2 p) const { return live(s_->open_dropdown.get()) || raycast(p) != nullptr; }

Dropdown* UiService::open_dropdown() const { return s_->open_dropdown.get(); }

void UiService::set_open_dropdown(Dropdown* dropdown) {
  Dropdown* old = s_->open_dropdown.get();
  // The new drop-down is stored before the old one is told to close, so open_dropdown() already
  // returns the new one during hide_list(). Passing the one already open leaves its list alone.
  s_->open_dropdown.reset(dropdown);
  if (old && old != dropdown) old->hide_list();
}

void UiService::add_label(const ScreenRect& rect, std::string_view text, const GuiStyle& style) {
  s_->labels.push_back({rect, std::string(text), style});
}

int UiService::label_count() const { return static_cast<int>(s_->labels.size()); }

void UiService::scene_unloading() {
  // Input forgets its pointers and claims here; presses on controls that survive the load
  // (marked to stay) end without a click.
  for (auto& t : s_->tracks)
    if (PointerHandler* h = t.handler.get()) {
      --h->presses_;
      h->on_pointer_cancel();
    }
  s_->tracks.clear();
  if (Dropdown* d = s_->open_dropdown.get()) d->hide_list();
  s_->open_dropdown.reset();
  if (PointerHandler* h = s_->hovered.get()) h->hovered_ = false;
  s_->hovered.reset();
}

void UiService::begin_frame() {
  State& s = *s_;
  s.labels.clear();

  // A list whose drop-down went away is closed.
  if (Dropdown* d = s.open_dropdown.get(); d && !d->is_active_and_enabled()) d->hide_list();
  // This also forgets a drop-down whose list was closed by other means since the last frame.
  if (s.open_dropdown && !s.open_dropdown->is_expanded()) s.open_dropdown.reset();

  // Presses whose handler was disabled or deactivated are abandoned.
  for (auto& t : s.tracks) {
    PointerHandler* h = t.handler.get();
    if (h && !h->is_active_and_enabled()) {
      // The track itself stays, with no handler, so the pointer still belongs to the UI until it
      // ends and no other control receives the rest of the gesture.
      t.handler.reset();
      --h->presses_;
      h->on_pointer_cancel();
    }
  }

  // A copy: handlers run game code, which must not see this list change under it.
  std::vector<Pointer> pointers = Input::pointers();

  // Tracks of pointers that vanished without an end (a scene change in Input) are dropped.
  std::erase_if(s.tracks, [&](const PointerTrack& t) {
    bool listed = std::any_of(pointers.begin(), pointers.end(), [&](const Pointer& p) { return p.id == t.id; });
    if (!listed)
      if (PointerHandler* h = t.handler.get()) {
        --h->presses_;
        h->on_pointer_cancel();
      }
    return !listed;
  });

  for (const Pointer& p : pointers) {
    PointerEvent ev{p.id, p.position, p.delta, p.start_position};
    switch (p.phase) {
      case PointerPhase::Began: {
        // A pointer claimed elsewhere before this point is left to its claimer, and one already
        // tracked cannot start a second press.
        if (s.track(p.id) || Input::is_pointer_claimed(p.id)) break;
        // With a list open, a press goes to no handler and is only marked as popup; what it does
        // is decided by where it is released.
        if (live(s.open_dropdown.get())) {
          Input::claim_pointer(p.id);
          s.tracks.push_back({p.id, {}, true, p.position});
          break;
        }
        State::Hit hit = s.hit_test(world(), p.position);
        // A press that hits nothing stays unclaimed, so the game can use it.
        if (!hit.object) break;
        Input::claim_pointer(p.id);
        // If the nearest handler refuses the pointer, the press is still claimed and tracked
        // without a handler. It neither falls through to the game nor passes to a handler further
        // up.
        PointerHandler* h = hit.handler && hit.handler->accepts_pointer() ? hit.handler : nullptr;
        s.tracks.push_back({p.id, Ref<PointerHandler>(h), false, p.position});
        if (h) {
          // presses_ counts the pointers held on a handler. Each increment must be matched by one
          // decrement when the press ends, is cancelled or moves to another handler; here the
          // count changes before the callback, so the callback sees the new value.
          ++h->presses_;
          h->on_pointer_down(ev);
        }
        break;
      }
      case PointerPhase::Moved: {
        PointerTrack* t = s.track(p.id);
        if (!t || t->popup) break;
        // The distance is measured straight from the press point, not along the path. Once it
        // reaches the threshold, a container that takes its children's drags replaces the pressed
        // handler, which gets a cancel instead of an up, so its press cannot end as a click. The
        // taker takes child drags itself, so the press is not handed on again.
        if (PointerHandler* h = t->handler.get(); h && !h->takes_child_drags() &&
                                                   glm::length(p.position - t->press_position) >= ScrollRect::kDragThreshold)
          if (PointerHandler* taker = drag_taker_above(*h); taker && taker->accepts_pointer()) {
            --h->presses_;
            h->on_pointer_cancel();
            t->handler.reset(taker);
            ++taker->presses_;
            taker->on_pointer_down(ev);
          }
        // The handler is read again because it may just have changed: after a handover the new one
        // gets its down and this frame's drag in the same step.
        if (PointerHandler* h = t->handler.get(); h && (p.delta.x != 0.0f || p.delta.y != 0.0f)) h->on_pointer_drag(ev);
        break;
      }
      case PointerPhase::Stationary: break;
      case PointerPhase::Ended: {
        PointerTrack* found = s.track(p.id);
        if (!found) break;
        // The track is copied because the erase below invalidates the pointer. Erasing first also
        // means that callbacks run with the press already gone from the list.
        PointerTrack t = *found;
        std::erase_if(s.tracks, [&](const PointerTrack& x) { return x.id == p.id; });
        // Only presses that began while a list was open come here, so releasing the press that
        // opened the list does not pick an item.
        if (t.popup) {
          Dropdown* d = s.open_dropdown.get();
          if (!live(d)) break;
          int index = d->item_at(p.position);
          if (index >= 0) {
            d->hide_list();
            d->set_value(index);
          } else if (!d->list_rect().contains(p.position)) {
            d->hide_list();
          }
          break;
        }
        if (PointerHandler* h = t.handler.get()) {
          --h->presses_;
          // A fresh hit test decides this, so a release where the control is covered, clipped by a
          // viewport or behind a modal panel does not count as over it.
          bool over = s.hit_test(world(), p.position).handler == h;
          h->on_pointer_up(ev, over);
        }
        break;
      }
    }
  }

  // Hover follows the mouse once it has been seen to move or press.
  Vec2 mouse = Input::mouse_position();
  // Once set, this flag stays set. Until then the mouse position is not trusted, so with touch
  // input alone nothing is shown as hovered.
  if (Input::mouse_delta() != Vec2(0.0f) || Input::pointer(kMousePointerId)) s.mouse_seen = true;
  PointerHandler* over = nullptr;
  // While a list is open nothing is hovered, and the handler hovered before loses its flag just
  // below.
  if (s.mouse_seen && !live(s.open_dropdown.get())) over = s.hit_test(world(), mouse).handler;
  PointerHandler* before = s.hovered.get();
  if (before != over) {
    if (before) before->hovered_ = false;
    if (over) over->hovered_ = true;
    s.hovered.reset(over);
  }
}

void UiService::collect_draw_list(UiDrawList& out) const {
  out.screen_size = screen_size();
  collect_draw_list(out.items);
}

void UiService::collect_draw_list(std::vector<UiDrawItem>& out) const {
  out.clear();
  std::vector<std::pair<const Graphic*, Vec4>> tints;
  for (Canvas* c : canvases_in_order(world())) {
    float scale = c->scale();
    tints.clear();
    walk_canvas(*c, [&](GameObject& o, const ScreenRect& rect, const std::optional<ScreenRect>& clip) {
      // Only this element is skipped. The walk still visits its children, which may reach into the
      // clip from outside their parent's rect.
      if (outside(rect, clip)) return;
      size_t first_item = out.size();
      // Tints are gathered before this object's graphics are drawn, so component order does not
      // matter. They are kept for the rest of the canvas, so a selectable can tint a graphic on a
      // child, and several tints on one graphic multiply.
      for (auto& comp : o.components())
        if (auto* sel = dynamic_cast<Selectable*>(comp.get()); sel && sel->is_active_and_enabled())
          if (const Graphic* g = sel->tinted_graphic()) tints.emplace_back(g, sel->tint());
      for (auto& comp : o.components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->is_active_and_enabled()) continue;
        Vec4 color = g->color;
        for (auto& [tg, tint] : tints)
          if (tg == g) color *= tint;
        color.a *= clamp01(g->fade_alpha());
        if (color.a <= 0.0f) continue;
        if (auto* img = dynamic_cast<Image*>(g)) {
          add_image(out, *img, rect, color);
        } else if (auto* text = dynamic_cast<Text*>(g)) {
          add_text(out, rect, text->text, color, static_cast<float>(text->font_size) * scale, text->alignment,
                   text->bold, text->wrap, &o);
        }
      }
      // Everything this element added, from first_item on, gets the clip that surrounds it.
      if (clip)
        for (size_t i = first_item; i < out.size(); ++i) out[i].clip = clip;
    });
  }

  // The keyboard focus ring around the focused selectable, over its canvas.
  if (const UiNavigation* nav = world().find_service<UiNavigation>(); nav && nav->focus_visible())
    if (const Selectable* f = nav->focused()) {
      ScreenRect r = ui_screen_rect(f->game_object());
      Canvas* c = ui_canvas_of(f->game_object());
      float t = 3.0f * (c ? c->scale() : 1.0f);
      float g = t;  // gap between the element and the ring
      // At scale 1 an element at (50, 50) of 100 x 40 gets an outer ring of {44, 44, 112, 52}. The
      // top and bottom bars span the full width, and the side bars start at 47 and are 46 high, so
      // the corners are not drawn twice and a translucent colour stays even.
      ScreenRect o{r.x - g - t, r.y - g - t, r.width + 2 * (g + t), r.height + 2 * (g + t)};
      const GameObject* obj = &f->game_object();
      add_quad(out, {o.x, o.y, o.width, t}, focus_ring_color, obj);
      add_quad(out, {o.x, o.y + o.height - t, o.width, t}, focus_ring_color, obj);
      add_quad(out, {o.x, o.y + t, t, o.height - 2 * t}, focus_ring_color, obj);
      add_quad(out, {o.x + o.width - t, o.y + t, t, o.height - 2 * t}, focus_ring_color, obj);
    }

  // The open drop-down list, over every canvas.
  if (Dropdown* d = s_->open_dropdown.get(); live(d) && d->is_expanded()) {
    Canvas* c = ui_canvas_of(d->game_object());
    float scale = c ? c->scale() : 1.0f;
    const GameObject* o = &d->game_object();
    add_quad(out, d->list_rect(), d->list_color, o);
    std::vector<ScreenRect> items = d->item_rects();
    float pad = 12.0f * scale;
    for (size_t i = 0; i < items.size(); ++i) {
      ScreenRect r = items[i];
      // The row is inset by 2 units at the sides and 1 above and below, so the list colour drawn
      // first shows as thin lines between rows.
      ScreenRect inner{r.x + 2.0f * scale, r.y + 1.0f * scale, r.width - 4.0f * scale, r.height - 2.0f * scale};
      add_quad(out, inner, static_cast<int>(i) == d->highlighted() ? d->selected_item_color : d->item_color, o);
      ScreenRect text_rect{r.x + pad, r.y, r.width - 2.0f * pad, r.height};
      // Rows and options share one index, so item_rects() must not return more entries than
      // options has.
      add_text(out, text_rect, d->options[i], d->item_text_color, static_cast<float>(d->item_font_size) * scale,
               TextAnchor::MiddleLeft, false, false, o);
    }
  }

  // Immediate-mode labels of this frame, on top.
  for (const Label& l : s_->labels)
    add_text(out, l.rect, l.text, l.style.color, static_cast<float>(l.style.font_size), l.style.alignment,
             l.style.bold, l.style.wrap, nullptr);
}

// ---------------------------------------------------------------- radial fill

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Screen direction of an angle in degrees measured clockwise from straight up (y down).
Vec2 direction_of(float degrees) {
  float r = glm::radians(degrees);
  return {std::sin(r), -std::cos(r)};
}

}  // namespace

// Builds a fan of triangles around the rect's centre, with a step at the start, at the end and at
// each corner the sweep passes. The corner steps are needed because two border points are joined
// by a straight edge, which would cut a corner off. A square filled to 0.5 clockwise from the top
// has steps 0, 45, 135 and 180 degrees, giving three triangles.
void ui_radial_fill_triangles(const UiDrawItem& item, std::vector<UiVertex>& out) {
  const ScreenRect& r = item.rect;
  float amount = clamp01(item.fill_amount);
  if (amount <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  Vec2 c = r.center();
  Vec2 half = r.size() * 0.5f;
  static constexpr float kStart[4] = {180.0f, 90.0f, 0.0f, 270.0f};  // bottom, right, top, left
  float start = kStart[std::clamp(item.fill_origin, 0, 3)];
  float sweep = 360.0f * amount * (item.fill_clockwise ? 1.0f : -1.0f);

  // Angles of the rect's corners, clockwise from up.
  auto angle_of = [](Vec2 v) {
    float a = std::atan2(v.x, -v.y) * 180.0f / kPi;
    return a < 0.0f ? a + 360.0f : a;
  };
  Vec2 corners[4] = {{half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}};
  std::vector<float> steps{0.0f};  // offsets from `start` along the sweep
  for (Vec2 k : corners) {
    float a = angle_of(k) - start;
    if (item.fill_clockwise) {
      // Adding 720 keeps the argument of fmod positive, so the offset lands in 0 to 360 along the
      // turn. From the right (90), the top-right corner of a square (45) is 315 degrees away
      // clockwise and -45 the other way.
      a = std::fmod(a + 720.0f, 360.0f);
    } else {
      a = -std::fmod(-a + 720.0f, 360.0f);
    }
    // An offset of 0 is already in the list, and corners at or past the end of the sweep are not
    // part of the pie.
    if (std::abs(a) > 0.0f && std::abs(a) < std::abs(sweep)) steps.push_back(a);
  }
  steps.push_back(sweep);
  // Counter-clockwise offsets are negative, so sorting by size puts both directions in the order
  // of the turn.
  std::sort(steps.begin(), steps.end(), [](float x, float y) { return std::abs(x) < std::abs(y); });

  // Finds where a ray from the centre leaves the rect: the nearer of the vertical and horizontal
  // sides. The huge value stands for a side the ray runs parallel to and avoids dividing by almost
  // zero.
  auto edge_point = [&](float degrees) {
    Vec2 d = direction_of(degrees);
    float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
  };
  // The sprite fraction is the point's position within the whole rect, so the pie reveals the
  // sprite in place instead of squeezing it.
  auto vertex = [&](Vec2 p) { return UiVertex{p, (p - r.min()) / r.size()}; };
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    // Equal neighbouring steps would give a triangle with no area.
    if (steps[i + 1] == steps[i]) continue;
    out.push_back(vertex(c));
    out.push_back(vertex(edge_point(start + steps[i])));
    out.push_back(vertex(edge_point(start + steps[i + 1])));
  }
}

}  // namespace engine
