#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NavigationGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiService.h"

namespace engine {

namespace {

// One navigation key that repeats while held.
enum class NavKey { Up, Down, Left, Right, Next, Previous, Count };
// Count must stay last, since it sizes the per-key arrays. The order of the keys matters too:
// down_now is filled by position, and the first four match kMoves.
constexpr int kNavKeyCount = static_cast<int>(NavKey::Count);

struct Entry {
  Selectable* selectable;
  NavigationGroup* group;  // nearest group on it or its parents
  ScreenRect rect;
};

NavigationGroup* group_of(GameObject& o) {
  // Starts at the object itself and passes over disabled groups, so an enabled group further out
  // can take their selectables.
  for (Transform* t = &o.transform(); t; t = t->parent())
    if (auto* g = t->game_object().get_component<NavigationGroup>(); g && g->is_active_and_enabled()) return g;
  return nullptr;
}

// Reading order: rows (top edges within 16 px), then left to right.
bool reads_before(const Entry& a, const Entry& b) {
  // Rows are fixed buckets, not pairwise distances: tops at 10 and 22 both round to row 1, while 7
  // and 9 fall into rows 0 and 1. Buckets give the sort a consistent order, which a pairwise
  // tolerance would not.
  float ay = std::round(a.rect.y / 16.0f), by = std::round(b.rect.y / 16.0f);
  if (ay != by) return ay < by;
  return a.rect.x < b.rect.x;
}

// The members that focus can rest on now (interactable is a plain field, so it is read each
// time), in hit order, without their rects.
void gather(const std::vector<Ref<Selectable>>& members, NavigationGroup* group, std::vector<Entry>& out) {
  out.clear();
  for (const Ref<Selectable>& m : members)
    if (Selectable* sel = m.get(); sel && sel->navigable()) out.push_back({sel, group, {}});
}

// Gives entries their screen rects and puts them in reading order.
void order(std::vector<Entry>& entries) {
  for (Entry& e : entries) e.rect = ui_screen_rect(e.selectable->game_object());
  std::stable_sort(entries.begin(), entries.end(), reads_before);
}

Vec2 direction_vector(MoveDirection d) {
  switch (d) {
    case MoveDirection::Up: return {0.0f, -1.0f};
    case MoveDirection::Down: return {0.0f, 1.0f};
    case MoveDirection::Left: return {-1.0f, 0.0f};
    case MoveDirection::Right: return {1.0f, 0.0f};
  }
  return {0.0f, 0.0f};
}

}  // namespace

struct UiNavigation::State {
  Ref<NavigationGroup> owner;
  Ref<Selectable> focused;
  bool visible = false;
  bool held[kNavKeyCount] = {};
  float held_for[kNavKeyCount] = {};
  float next_repeat[kNavKeyCount] = {};
  std::vector<Entry> entries;  // this frame's navigable selectables of the owner (see ordered)
  bool ordered = false;         // entries have their rects and are in reading order
  bool reveal_pending = false;  // the focus moved by key or code: scroll it into view when shown

  // What the UI tree held when it was last walked: the topmost live group and the live
  // selectables whose nearest group it is, in pointer-hit order. The walk is redone only when a
  // component went live or stopped being so, an object changed parent, or a canvas changed its
  // sort order; frames in between read these lists and nothing else.
  Ref<NavigationGroup> top;
  std::vector<Ref<Selectable>> members;
  std::vector<std::pair<Ref<Canvas>, int>> canvas_orders;  // each live canvas and its sort order
  uint64_t seen_live_changes = 0, seen_parent_changes = 0;
  bool walked = false;

  bool tree_changed() const {
    if (!walked || seen_live_changes != Component::live_change_count() ||
        seen_parent_changes != Transform::parent_change_count())
      return true;
    for (const auto& [canvas, order] : canvas_orders) {
      const Canvas* c = canvas.get();
      if (!c || c->sort_order != order) return true;
    }
    return false;
  }
  void walk_tree(const UiService& ui) {
    NavigationGroup* found = nullptr;
    std::vector<std::pair<Selectable*, NavigationGroup*>> all;
    canvas_orders.clear();
    ui.visit_in_hit_order([&](GameObject& o, const ScreenRect&) {
      for (auto& c : o.components()) {
        if (!c->is_active_and_enabled()) continue;
        if (auto* canvas = dynamic_cast<Canvas*>(c.get())) canvas_orders.emplace_back(canvas, canvas->sort_order);
        if (auto* g = dynamic_cast<NavigationGroup*>(c.get())) found = g;
        if (auto* sel = dynamic_cast<Selectable*>(c.get())) all.emplace_back(sel, group_of(o));
      }
    });
    top.reset(found);
    members.clear();
    for (const auto& [sel, group] : all)
      if (found && group == found) members.emplace_back(sel);
    seen_live_changes = Component::live_change_count();
    seen_parent_changes = Transform::parent_change_count();
    walked = true;
  }
  void gather_entries() {
    gather(members, top.get(), entries);
    ordered = false;
  }
  // Rects and reading order, only when a key or a caller needs them.
  void order_entries() {
    if (ordered) return;
    ordered = true;
    order(entries);
  }

  void set_focus(Selectable* s) {
    if (Selectable* old = focused.get(); old && old != s) old->selected_ = false;
    focused.reset(s);
    reveal_pending = s != nullptr;
    if (s) {
      s->selected_ = visible;
      if (NavigationGroup* g = owner.get()) g->last_selected_.reset(s);
    }
  }
  void set_visible(bool v) {
    if (v && !visible) reveal_pending = true;  // shown again: show it where it can be seen
    visible = v;
    if (Selectable* f = focused.get()) f->selected_ = v;
  }
  // A shown focus inside scrolling lists is scrolled wholly into view, innermost list first.
  void reveal() {
    Selectable* f = focused.get();
    if (!visible || !reveal_pending || !f) return;
    reveal_pending = false;
    for (Transform* t = f->transform().parent(); t; t = t->parent()) {
      GameObject& o = t->game_object();
      if (auto* list = o.get_component<ScrollRect>(); list && list->is_active_and_enabled())
        list->scroll_into_view(f->game_object());
      if (o.get_component<Canvas>()) break;
    }
  }
  bool in_scope(const Selectable* s) const {
    return s && std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.selectable == s; });
  }
  const Entry* entry_of(const Selectable* s) const {
    for (const Entry& e : entries)
      if (e.selectable == s) return &e;
    return nullptr;
  }
};

UiNavigation::UiNavigation(World& world) : Service(world), s_(std::make_unique<State>()) {
  // After the UI's pointer routing: a click this frame has run before keys are read.
  world.service<UiService>();
}

UiNavigation::~UiNavigation() = default;

NavigationGroup* UiNavigation::owner() const { return s_->owner.get(); }
Selectable* UiNavigation::focused() const { return s_->focused.get(); }
bool UiNavigation::focus_visible() const { return s_->visible && s_->focused; }

void UiNavigation::focus(Selectable* s) {
  if (!s || !s->navigable()) return;
  s_->set_focus(s);
  s_->reveal();
}

std::vector<Selectable*> UiNavigation::reading_order() const {
  // From the held handles, not this frame's entries: between frames a selectable may be gone.
  std::vector<Entry> now;
  gather(s_->members, s_->top.get(), now);
  order(now);
  std::vector<Selectable*> out;
  for (const Entry& e : now) out.push_back(e.selectable);
  return out;
}

void UiNavigation::scene_unloading() {
  s_->set_focus(nullptr);
  s_->owner.reset();
  s_->entries.clear();
  s_->top.reset();
  s_->members.clear();
  s_->canvas_orders.clear();
  s_->walked = false;
}

void UiNavigation::begin_frame() {
  State& s = *s_;
  UiService& ui = world().service<UiService>();

  // The owner and its navigable selectables: the UI tree is walked again only after it changed.
  if (s.tree_changed()) s.walk_tree(ui);
  NavigationGroup* owner = s.top.get();
  s.gather_entries();

  if (owner != s.owner.get()) {
    s.set_focus(nullptr);
    s.owner.reset(owner);
  }

  // A pointer press hides the ring; a press on a selectable also focuses it.
  for (const Pointer& p : Input::pointers()) {
    if (p.phase != PointerPhase::Began) continue;
    s.set_visible(false);
    auto* sel = dynamic_cast<Selectable*>(ui.handler_at(p.position));
    if (!sel || !sel->navigable()) continue;
    NavigationGroup* g = group_of(sel->game_object());
    if (g && g == owner) {
      s.set_focus(sel);
      s.reveal_pending = false;  // under the pointer: it is where it is seen
    } else if (g) {
      g->last_selected_.reset(sel);
    }
  }
  if (!owner) return;

  // Keep the focus on a navigable selectable of the owner.
  if (!s.in_scope(s.focused.get())) {
    Selectable* pick = nullptr;
    if (s.in_scope(owner->last_selected_.get())) pick = owner->last_selected_.get();
    if (!pick && s.in_scope(owner->first_selected.get())) pick = owner->first_selected.get();
    if (!pick && !s.entries.empty()) {
      s.order_entries();
      pick = s.entries.front().selectable;
    }
    s.set_focus(pick);
  }

  // Keys, with repeat in real time.
  const float dt = world().unscaled_dt();
  Vec2 stick(Input::get_gamepad_axis(GamepadAxis::LeftX), Input::get_gamepad_axis(GamepadAxis::LeftY));
  bool shift = Input::get_key(Key::Shift);
  bool down_now[kNavKeyCount] = {
      Input::get_key(Key::Up) || Input::get_gamepad_button(GamepadButton::DpadUp) || stick.y > kStickThreshold,
      Input::get_key(Key::Down) || Input::get_gamepad_button(GamepadButton::DpadDown) || stick.y < -kStickThreshold,
      Input::get_key(Key::Left) || Input::get_gamepad_button(GamepadButton::DpadLeft) || stick.x < -kStickThreshold,
      Input::get_key(Key::Right) || Input::get_gamepad_button(GamepadButton::DpadRight) || stick.x > kStickThreshold,
      Input::get_key(Key::Tab) && !shift,
      Input::get_key(Key::Tab) && shift,
  };
  bool fire[kNavKeyCount] = {};
  for (int k = 0; k < kNavKeyCount; ++k) {
    if (!down_now[k]) {
      s.held[k] = false;
      continue;
    }
    if (!s.held[k]) {
      s.held[k] = true;
      s.held_for[k] = 0.0f;
      s.next_repeat[k] = kRepeatDelay;
      fire[k] = true;
      continue;
    }
    s.held_for[k] += dt;
    if (s.held_for[k] + 1e-6f >= s.next_repeat[k]) {
      fire[k] = true;
      s.next_repeat[k] += kRepeatInterval;
    }
  }

  bool used_key = false;
  // While the ring is hidden, the first navigation key only shows where the focus is.
  const bool reveal_only = !s.visible && s.focused;
  auto step_tab = [&](int delta) {
    if (s.entries.empty()) return;
    s.order_entries();
    int n = static_cast<int>(s.entries.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
      if (s.entries[static_cast<size_t>(i)].selectable == s.focused.get()) at = i;
    int next = at < 0 ? (delta > 0 ? 0 : n - 1) : ((at + delta) % n + n) % n;
    s.set_focus(s.entries[static_cast<size_t>(next)].selectable);
  };
  auto move = [&](MoveDirection d) {
    Selectable* f = s.focused.get();
    if (!f) return;
    if (f->on_move(d)) return;
    if (f->navigation.mode == Navigation::Mode::None) return;
    if (f->navigation.mode == Navigation::Mode::Explicit) {
      const Ref<Selectable>* target = nullptr;
      switch (d) {
        case MoveDirection::Up: target = &f->navigation.up; break;
        case MoveDirection::Down: target = &f->navigation.down; break;
        case MoveDirection::Left: target = &f->navigation.left; break;
        case MoveDirection::Right: target = &f->navigation.right; break;
      }
      if (target && s.in_scope(target->get())) s.set_focus(target->get());
      return;
    }
    s.order_entries();
    const Entry* from = s.entry_of(f);
    if (!from) return;
    Vec2 dir = direction_vector(d);
    Vec2 c = from->rect.center();
    Selectable* best = nullptr;
    float best_score = 0.0f;
    for (const Entry& e : s.entries) {
      if (e.selectable == f || e.selectable->navigation.mode == Navigation::Mode::None) continue;
      Vec2 v = e.rect.center() - c;
      float along = v.x * dir.x + v.y * dir.y;
      if (along <= 1.0f) continue;
      float across = std::abs(v.x * dir.y - v.y * dir.x);
      float score = along + 2.0f * across;
      if (!best || score < best_score) {
        best = e.selectable;
        best_score = score;
      }
    }
    if (best) s.set_focus(best);
  };

  static constexpr MoveDirection kMoves[4] = {MoveDirection::Up, MoveDirection::Down, MoveDirection::Left,
                                              MoveDirection::Right};
  for (int k = 0; k < 4; ++k)
    if (fire[k]) {
      used_key = true;
      if (!reveal_only) move(kMoves[k]);
    }
  for (auto [key, delta] : {std::pair{NavKey::Next, 1}, std::pair{NavKey::Previous, -1}})
    if (fire[static_cast<int>(key)]) {
      used_key = true;
      if (!reveal_only) step_tab(delta);
    }

  if (Input::get_button_down("Submit") || Input::get_key_down(Key::Space)) {
    used_key = true;
    if (Selectable* f = s.focused.get()) f->on_submit();
  }

  if (Input::back_pressed()) {
    Selectable* f = s.focused.get();
    if (f && f->on_cancel()) {
      Input::consume_back();
    } else if (Button* cancel = owner->cancel_button.get()) {
      Input::consume_back();
      cancel->click();
    }
  }

  if (used_key) s.set_visible(true);
  s.reveal();
}

}  // namespace engine
