/*
 * Runs the engine's object world: it creates and finds objects, wakes and starts their components,
 * drives the frame and frees what was destroyed. Components get a rising order number when
 * registered; the hook lists are sorted by it, and the frame's phases walk those lists.
 * Destruction has two steps: hooks run and targets are marked first, then compact() frees the
 * memory, so raw pointers in queues and lists stay usable in between. compact() must therefore not
 * run while a phase is walking. A scene load goes through the same two steps after the frame, then
 * builds the new scene with waking held back.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateHash.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Slack for due times, since time_ is a sum of float steps. Three frames of 0.1f give about
// 0.3000000045, while a call delayed by 0.3f is due at about 0.3000000119; without the slack it
// would run a frame late.
constexpr double kTimeEpsilon = 1e-6;

// Keeps the order of the rest, which the find functions rely on when they return the first match.
// An object that is not in the list changes nothing.
void erase_one(std::vector<GameObject*>& v, GameObject* o) {
  auto it = std::find(v.begin(), v.end(), o);
  if (it != v.end()) v.erase(it);
}
}  // namespace

World::World(WorldOptions options) : options_(std::move(options)), routines_(*this) {
  // Worlds can nest: the one that was current is remembered and comes back when this one is
  // destroyed.
  previous_ = g_current;
  g_current = this;
}

World::~World() {
  // Objects go first (their hooks may still use services), then services.
  World* prev = g_current;
  // Hooks run during teardown reach the world through the static accessors, so this one has to be
  // current even if another was.
  g_current = this;
  // Collected before anything is destroyed, because a hook may create objects and so grow objects_
  // during the walk.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform().parent_) roots.push_back(o.get());
  for (GameObject* r : roots) destroy_now(*r);
  compact();
  // Also frees objects that hooks created during the teardown, which were not among the roots.
  objects_.clear();
  services_.clear();
  service_index_.clear();
  g_current = prev == this ? previous_ : prev;
}

namespace world_detail {
size_t next_service_slot() {
  static size_t next = 0;
  return next++;
}
}  // namespace world_detail

World* World::current() { return g_current; }

World& World::get() {
  assert(g_current && "no engine world exists");
  return *g_current;
}

// ---------------------------------------------------------------- objects

GameObject& World::create(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *obj;
  objects_.push_back(std::move(obj));
  index_object(o);
  o.active_in_hierarchy_ = true;
  // The local values are kept, so a new child starts exactly at its parent's placement.
  if (parent) o.transform().set_parent(parent, false);
  return o;
}

GameObject& World::instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
  // Holds back awake until t.build has filled in the settings. Inside an outer scope the wait
  // lasts until that one ends.
  BuildScope scope(*this);
  GameObject& o = create(t.name, parent);
  // World placement, set once the parent is in place (create attached it) and before build runs,
  // so build sees the final placement.
  o.transform().set_position(position);
  o.transform().set_rotation(rotation);
  if (t.build) t.build(o);
  return o;
}

void World::register_component(Component& c) {
  // Numbers only rise and are not reused, so components_ and each hook list can be kept in
  // creation order and searched by order.
  c.order_ = next_order_++;
  components_.push_back(&c);
}

// Brings the hook lists in line with c.live_. A component that goes live is inserted at its place
// by order; one that stops being live only has its entry emptied, because erasing it would shift
// the entries under a walk in progress.
void World::live_changed(Component& c) {
  auto by_order = [](const HookEntry& e, uint64_t order) { return e.order < order; };
  for (HookList& list : hook_lists_) {
    if (!(c.hooks_ & list.hook)) continue;
    auto it = std::lower_bound(list.items.begin(), list.items.end(), c.order_, by_order);
    bool found = it != list.items.end() && it->order == c.order_;
    if (c.live_) {
      if (found) {
        // An entry emptied earlier and not yet dropped is filled again, so that a component
        // switched off and on has one entry, not two.
        if (!it->component) --list.empty;
        it->component = &c;
        continue;
      }
      size_t at = static_cast<size_t>(it - list.items.begin());
      list.items.insert(it, {c.order_, &c});
      // Example: with next at 3, an insertion at 1 moves the awaited entry to 4, so next becomes
      // 4; otherwise entry 2 would be called twice. An insertion at next or later needs no shift.
      if (at < list.next) ++list.next;  // keeps the walk on the component it was to call next
    } else if (found && it->component) {
      it->component = nullptr;
      ++list.empty;
    }
  }
}

// Shifts entries without correcting list.next, so it may only run between walks.
void World::drop_empty_entries(HookList& list) {
  if (list.empty == 0) return;
  std::erase_if(list.items, [](const HookEntry& e) { return !e.component; });
  list.empty = 0;
}

void World::run_phase(HookList& list, void (Component::*hook)(), bool started_only) {
  // Cleans up only when more than half is empty (5 of 8, but not 4 of 8), so that the cost of
  // moving entries is spread over many changes.
  if (list.empty * 2 > list.items.size()) drop_empty_entries(list);
  // Components created during the phase wait for the next one (they have not started either).
  const uint64_t limit = next_order_;
  list.next = 0;
  while (list.next < list.items.size()) {
    const HookEntry& e = list.items[list.next];
    // The list is sorted by order, so all later entries are too new as well.
    if (e.order >= limit) break;
    // Advanced before the call: live_changed() corrects next if the hook inserts entries, and it
    // must already point past the component being called.
    ++list.next;
    // Copied out of the entry, since the hook may insert into the list and leave the reference e
    // dangling.
    Component* c = e.component;
    if (c && (!started_only || c->started_)) (c->*hook)();
  }
}

void World::queue_wake(Component& c) {
  if (defer_wake_ > 0) {
    wake_queue_.push_back(&c);
    return;
  }
  wake(c);
}

// Awake runs even for a disabled component, as long as its object is active; going live also needs
// enabled_.
void World::wake(Component& c) {
  if (c.pending_destroy_ || !c.object_->active_in_hierarchy()) return;
  if (!c.awakened_) {
    // Set before the call, so that a wake triggered from inside awake() does not run it a second
    // time.
    c.awakened_ = true;
    c.awake();
  }
  // Checked again because awake() may have disabled or destroyed the component, or deactivated its
  // object.
  if (c.enabled_ && c.object_->active_in_hierarchy() && !c.pending_destroy_) c.set_live(true);
}

// Ends one level of deferral; only the outermost one wakes the queue. The count is raised again
// for the walk: a template instantiated from awake() takes it from 1 to 2 and back to 1, so its
// components join the end of this queue instead of starting a nested walk.
void World::end_build() {
  if (--defer_wake_ > 0) return;
  // Wake in creation order; waking may create more (queued again while the walk runs).
  ++defer_wake_;
  // By index and with the size read anew, as the queue may grow and reallocate while components
  // wake.
  for (size_t i = 0; i < wake_queue_.size(); ++i) wake(*wake_queue_[i]);
  wake_queue_.clear();
  --defer_wake_;
}

void World::queue_start(Component& c) {
  // The flag keeps a component that is disabled and enabled again before the start phase from
  // being queued twice.
  if (c.queued_start_) return;
  c.queued_start_ = true;
  start_queue_.push_back(&c);
}

void World::index_object(GameObject& o) {
  by_name_[o.name()].push_back(&o);
  by_tag_[o.tag()].push_back(&o);
}

void World::unindex_object(GameObject& o) {
  if (auto it = by_name_.find(o.name()); it != by_name_.end()) erase_one(it->second, &o);
  if (auto it = by_tag_.find(o.tag()); it != by_tag_.end()) erase_one(it->second, &o);
}

// The object must already carry its new name: old_name finds the old list, o.name() the new one.
// retag_object works the same way with tags.
void World::rename_object(GameObject& o, const std::string& old_name) {
  if (auto it = by_name_.find(old_name); it != by_name_.end()) erase_one(it->second, &o);
  by_name_[o.name()].push_back(&o);
}

void World::retag_object(GameObject& o, const std::string& old_tag) {
  if (auto it = by_tag_.find(old_tag); it != by_tag_.end()) erase_one(it->second, &o);
  by_tag_[o.tag()].push_back(&o);
}

GameObject* World::find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  if (it == by_name_.end()) return nullptr;
  // The index also holds inactive objects, and those whose destroy hooks are still running, since
  // destroy_now() unindexes after the hooks. Both are passed over here.
  for (GameObject* o : it->second)
    if (o->active_in_hierarchy() && !o->pending_destroy_) return o;
  return nullptr;
}

GameObject* World::find_with_tag(std::string_view tag) const {
  auto it = by_tag_.find(std::string(tag));
  if (it == by_tag_.end()) return nullptr;
  for (GameObject* o : it->second)
    if (o->active_in_hierarchy() && !o->pending_destroy_) return o;
  return nullptr;
}

std::vector<GameObject*> World::find_objects_with_tag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = by_tag_.find(std::string(tag));
  if (it == by_tag_.end()) return out;
  for (GameObject* o : it->second)
    if (o->active_in_hierarchy() && !o->pending_destroy_) out.push_back(o);
  return out;
}

std::vector<GameObject*> World::all_objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->pending_destroy_) out.push_back(o.get());
  return out;
}

// ---------------------------------------------------------------- moved transforms

bool World::list_moved(Transform& t) {
  // The index stored below is what unlist_moved() uses to find the entry without a search, so a
  // transform must not be listed twice.
  if (!watch_moved_) return false;
  t.moved_index_ = moved_.size();
  moved_.push_back(&t);
  return true;
}

void World::unlist_moved(Transform& t) {
  // Swapped out, so that the list never holds more than the live transforms.
  size_t i = t.moved_index_;
  t.moved_index_ = Transform::kNotListed;
  // kNotListed is the largest size_t, so a transform that is not on the list leaves here.
  if (i >= moved_.size() || moved_[i] != &t) return;
  moved_[i] = moved_.back();
  moved_[i]->moved_index_ = i;
  moved_.pop_back();
}

void World::take_moved_transforms(std::vector<Transform*>& out) {
  watch_moved_ = true;
  // The caller's old buffer becomes the new list, so the two buffers take turns and keep their
  // capacity. The first call returns nothing if nobody watched before, as it is what turns the
  // listing on.
  out.swap(moved_);
  moved_.clear();
  // Without this reset the transforms would still count as listed, with places in a list that has
  // been handed over.
  for (Transform* t : out) t->moved_index_ = Transform::kNotListed;
}

// ---------------------------------------------------------------- destruction

void World::destroy(GameObject& object, float delay) {
  // Only queued, even with no delay: process_destroy() acts on it. The life token lets that step
  // drop the entry if the target has gone by then, and is_object tells it which type to cast back
  // to. Negative delays count as zero.
  destroy_queue_.push_back({&object, object.life_token(), true, time_ + std::max(0.0f, delay)});
}

void World::destroy(Component& component, float delay) {
  destroy_queue_.push_back({&component, component.life_token(), false, time_ + std::max(0.0f, delay)});
}

// Runs the end-of-life hooks once and cuts the component off from routines, delayed calls and
// pending starts. The memory stays until compact(). A component that never awoke gets no
// on_destroy.
void World::retire_component(Component& c) {
  if (c.pending_destroy_) return;
  if (c.live_) c.set_live(false);
  c.pending_destroy_ = true;
  routines_.stop_owner(c);
  cancel_invokes(c, nullptr);
  if (c.queued_start_) {
    start_queue_.erase(std::remove(start_queue_.begin(), start_queue_.end(), &c), start_queue_.end());
    c.queued_start_ = false;
  }
  if (c.awakened_) c.on_destroy();
  needs_compact_ = true;
}

void World::destroy_component_now(Component& c) {
  if (c.pending_destroy_) return;
  retire_component(c);
  // Needed because the object lives on: compact() uses this list to take the component off it.
  doomed_components_.push_back(&c);
}

void World::destroy_now(GameObject& o) {
  if (o.pending_destroy_) return;
  // Marked first, so that a hook which destroys the same object again returns at once.
  o.pending_destroy_ = true;
  // Children go first, so that each sees its parent still in place.
  std::vector<GameObject*> kids = o.transform().children_;
  for (GameObject* k : kids) destroy_now(*k);
  // By index, because on_destroy may add components to the object.
  for (size_t i = 0; i < o.components_.size(); ++i) retire_component(*o.components_[i]);
  unindex_object(o);
  doomed_objects_.push_back(&o);
  needs_compact_ = true;
}

void World::process_destroy(bool everything_due) {
  // Hooks may queue more destruction; keep going until nothing due is left.
  for (;;) {
    std::vector<PendingDestroy> due;
    // Entries to keep go to the front: those not yet due whose target is alive. Expired ones are
    // taken out with the due ones and skipped below. The partition is stable, so destruction
    // follows the order of the requests.
    auto it = std::stable_partition(destroy_queue_.begin(), destroy_queue_.end(), [&](const PendingDestroy& d) {
      return !(everything_due || d.due <= time_ + kTimeEpsilon) && !d.life.expired();
    });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(destroy_queue_.end()));
    destroy_queue_.erase(it, destroy_queue_.end());
    // A zero-delay destroy() from a hook is due at the current time_ and is handled in the next
    // round; one with a longer delay stays queued for a later frame.
    if (due.empty()) break;
    for (auto& d : due) {
      if (d.life.expired()) continue;
      if (d.is_object) {
        destroy_now(*static_cast<GameObject*>(d.target));
      } else {
        destroy_component_now(*static_cast<Component*>(d.target));
      }
    }
  }
  compact();
}

void World::compact() {
  // Handled before the early return, since delayed calls can be cancelled without anything being
  // destroyed.
  if (invokes_dirty_) {
    invokes_dirty_ = false;
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invoke& i) { return i.cancelled; }),
                   invokes_.end());
  }
  if (!needs_compact_) return;
  needs_compact_ = false;
  for (HookList& list : hook_lists_) drop_empty_entries(list);  // destroyed components may be among them
  size_t before = components_.size();
  // This and the wake queue read the flag through raw pointers, so they must be filtered before
  // the owning lists free the components.
  components_.erase(std::remove_if(components_.begin(), components_.end(),
                                   [](Component* c) { return c->pending_destroy_; }),
                    components_.end());
  // Makes each type cache rebuild on its next lookup, as the caches hold raw pointers to
  // components.
  if (components_.size() != before) ++component_removals_;
  wake_queue_.erase(std::remove_if(wake_queue_.begin(), wake_queue_.end(),
                                   [](Component* c) { return c->pending_destroy_; }),
                    wake_queue_.end());
  routines_.sweep();
  // Lone components: take them off their (surviving) objects.
  for (Component* c : doomed_components_) {
    GameObject& o = *c->object_;
    if (o.pending_destroy_) continue;  // goes with its object
    auto& list = o.components_;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
               list.end());
    // Rebuilt from the remaining components: another one may share a hook bit, so the removed
    // component's bits cannot just be cleared.
    o.hook_mask_ = 0;
    for (auto& rest : list) o.hook_mask_ |= rest->hooks_;
  }
  doomed_components_.clear();
  if (doomed_objects_.empty()) return;
  // All detaching is done before objects are freed, because it reads the parent's flags. A parent
  // that is going too needs no update.
  for (GameObject* o : doomed_objects_) {
    // Detach from a parent that survives.
    if (GameObject* p = o->transform().parent_; p && !p->pending_destroy_) erase_one(p->transform().children_, o);
  }
  doomed_objects_.clear();
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [](const std::unique_ptr<GameObject>& o) { return o->pending_destroy_; }),
                 objects_.end());
}

// ---------------------------------------------------------------- delayed calls

void World::add_invoke(Component& owner, std::function<void()> fn, float delay, float interval, std::string key) {
  invokes_.push_back({&owner, owner.life_token(), std::move(key), std::move(fn), time_ + std::max(0.0f, delay),
                      interval});
}

void World::cancel_invokes(Component& owner, const std::string* key) {
  // Only marks the entries, so that it can be called from inside run_invokes() without moving the
  // list. A null key matches all of the owner's calls.
  for (auto& i : invokes_)
    if (!i.cancelled && i.owner == &owner && (!key || i.key == *key)) {
      i.cancelled = true;
      invokes_dirty_ = true;
    }
}

bool World::has_invoke(const Component& owner, const std::string* key) const {
  for (auto& i : invokes_)
    if (!i.cancelled && i.owner == &owner && (!key || i.key == *key)) return true;
  return false;
}

void World::run_invokes() {
  // The count is fixed up front: calls added by the ones run here wait for the next frame, even
  // with no delay.
  size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled) continue;
    if (invokes_[i].life.expired()) {
      invokes_[i].cancelled = true;
      invokes_dirty_ = true;
      continue;
    }
    if (invokes_[i].due > time_ + kTimeEpsilon) continue;
    // Copy: the call may add invokes (reallocating the list).
    std::function<void()> fn = invokes_[i].fn;
    if (invokes_[i].interval < 0.0f) {
      // Retired before it runs, so the function can schedule itself again and has_invoke() no
      // longer counts this call.
      invokes_[i].cancelled = true;
      invokes_dirty_ = true;
    } else {
      // Counted from the previous due time, so late frames cause no drift: due at 1.0 with
      // interval 0.5 and run at 1.02, it is next due at 1.5. An entry runs at most once a frame,
      // and the minimum makes a zero interval still move on.
      invokes_[i].due += std::max(invokes_[i].interval, 1e-4f);
    }
    if (fn) fn();
  }
}

// ---------------------------------------------------------------- frame

void World::frame(float raw_dt) {
  World* prev = g_current;
  g_current = this;
  in_frame_ = true;
  ++frame_;

  // By index: a hook may create a service (a UI click that plays the first sound).
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->begin_frame();

  // Limits the catch-up after a long stall: with the default options a 0.5 s frame counts as 1/3 s
  // and gives 16 fixed steps instead of 25.
  unscaled_dt_ = std::clamp(raw_dt, 0.0f, options_.max_dt);
  dt_ = unscaled_dt_ * time_scale_;
  time_ += dt_;
  realtime_ += std::max(0.0f, raw_dt);

  // Fixed steps in scaled time.
  fixed_accumulator_ += dt_;
  // The remainder carries over: with steps of 0.02, a frame of 0.05 runs two and leaves 0.01, and
  // the next 0.05 then runs three. The small term absorbs rounding, and the test on fixed_dt
  // prevents an endless loop.
  while (fixed_accumulator_ + 1e-9 >= options_.fixed_dt && options_.fixed_dt > 0.0f) {
    fixed_accumulator_ -= options_.fixed_dt;
    // While set, dt() returns the fixed step, for the hooks and for the services'
    // after_fixed_update.
    in_fixed_step_ = true;
    run_phase(hook_lists_[kFixedUpdateList], &Component::fixed_update, true);
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->after_fixed_update();
    in_fixed_step_ = false;
    routines_.resume_fixed_step();
  }

  // Pending starts (components enabled since the last start phase).
  if (!start_queue_.empty()) {
    std::vector<Component*> starting;
    // Components enabled by a start() go into the emptied queue and start in the next frame.
    starting.swap(start_queue_);
    for (Component* c : starting) {
      c->queued_start_ = false;
      // retire_component() only cleans start_queue_, not this swapped-out list, so a component
      // destroyed by an earlier start() is caught here. Its memory is still there, as compact()
      // has not run yet.
      if (c->pending_destroy_ || c->started_) continue;
      if (!c->live_) continue;  // starts when it is next enabled
      c->started_ = true;
      c->start();
    }
  }

  run_phase(hook_lists_[kUpdateList], &Component::update, true);

  routines_.resume_frame();
  run_invokes();

  for (size_t i = 0; i < services_.size(); ++i) services_[i]->after_delayed_calls();

  run_phase(hook_lists_[kLateUpdateList], &Component::late_update, true);

  for (size_t i = 0; i < services_.size(); ++i) services_[i]->render();
  run_phase(hook_lists_[kGuiList], &Component::on_gui, false);
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->present();

  routines_.resume_end_of_frame();
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->end_frame();

  // Comes after all phases, because this is where components are freed and the hook lists shrink.
  process_destroy(false);
  routines_.sweep();
  in_frame_ = false;
  apply_scene_load();
  g_current = prev ? prev : this;
}

// ---------------------------------------------------------------- state hash

void World::hash_state(StateHasher& h) const {
  h.add(Random::last_seed());
  h.add(Random::draws());
  h.add(frame_);
  h.add(time_);
  h.add(time_scale_);
  h.add(scene_name_);
  // Only objects with a component that hashes itself: the rest (static geometry, UI) follows
  // from them, and walking their components would cost more than the hash is worth.
  for (const auto& op : objects_) {
    const GameObject& o = *op;
    // hook_mask_ combines the hooks of the object's components, so one test skips the object
    // without walking them.
    if (!(o.hook_mask_ & kHookHashState) || o.pending_destroy_) continue;
    h.begin_object(o.name_);
    h.add(o.active_in_hierarchy_);
    const Transform& t = o.transform_;
    h.add(t.local_position_);
    h.add(t.local_rotation_);
    h.add(t.local_scale_);
    for (const auto& c : o.components_) {
      if (!(c->hooks_ & kHookHashState) || c->pending_destroy_) continue;
      h.add(c->enabled_);
      c->hash_state(h);
    }
    h.end_object();
  }
  for (const auto& s : services_) s->hash_state(h);
}

// ---------------------------------------------------------------- scenes

std::vector<World::SceneEntry>& World::scene_registry() {
  // Built on first use, so scenes can be registered from static initialisers whatever order those
  // run in.
  static std::vector<SceneEntry> registry;
  return registry;
}

void World::register_scene(std::string name, int build_index, SceneBuilder builder) {
  auto& reg = scene_registry();
  for (auto& e : reg)
    if (e.name == name) {
      e.index = build_index;
      e.builder = std::move(builder);
      return;
    }
  reg.push_back({std::move(name), build_index, std::move(builder)});
}

bool World::has_scene(std::string_view name) {
  for (auto& e : scene_registry())
    if (e.name == name) return true;
  return false;
}

std::string World::scene_name_at(int build_index) {
  for (auto& e : scene_registry())
    if (e.index == build_index) return e.name;
  return {};
}

void World::clear_scene_registry() { scene_registry().clear(); }

void World::load_scene(std::string_view name) {
  for (auto& e : scene_registry())
    if (e.name == name) {
      // A copy, so later changes to the registry do not affect the pending load. The last
      // successful request before the load wins; an unknown name leaves an earlier request
      // standing.
      pending_scene_ = std::make_unique<SceneEntry>(e);
      return;
    }
  log_error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
}

void World::load_scene(int build_index) {
  for (auto& e : scene_registry())
    if (e.index == build_index) {
      pending_scene_ = std::make_unique<SceneEntry>(e);
      return;
    }
  log_error("Scene with build index " + std::to_string(build_index) + " couldn't be loaded");
}

bool World::load_scene_now(std::string_view name) {
  load_scene(name);
  if (!pending_scene_) return false;
  World* prev = g_current;
  g_current = this;
  apply_scene_load();
  g_current = prev ? prev : this;
  return true;
}

void World::apply_scene_load() {
  if (!pending_scene_) return;
  // Taken out first, so that a load_scene() call from the hooks or builder below is kept as a new
  // request instead of being lost.
  std::unique_ptr<SceneEntry> entry = std::move(pending_scene_);
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->scene_unloading();
  std::vector<GameObject*> roots;
  // Only roots are tested for keep_on_load_; children stay or go with their root.
  for (auto& o : objects_)
    if (!o->transform().parent_ && !o->keep_on_load_ && !o->pending_destroy_) roots.push_back(o.get());
  for (GameObject* r : roots) destroy_now(*r);
  // Pending delayed destruction of the old scene's objects is moot now.
  compact();
  build_scene(*entry);
}

void World::build_scene(const SceneEntry& entry) {
  scene_name_ = entry.name;
  scene_index_ = entry.index;
  // Held until the builder and the services' scene_built have run, so that awake() sees the whole
  // scene. end_build() below takes this level off again.
  ++defer_wake_;
  if (entry.builder) entry.builder(*this);
  for (size_t i = 0; i < services_.size(); ++i) services_[i]->scene_built();
  end_build();
}

}  // namespace engine
