#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Service.h"

namespace engine {

struct WorldOptions {
  std::filesystem::path data_dir;  // persistent data folder; empty: the default of the platform
  bool headless = true;            // null renderer and audio output
  float fixed_dt = 0.02f;          // seconds per fixed (physics) step
  float max_dt = 1.0f / 3.0f;      // longest frame the simulation accepts
};

// A factory that builds a fresh object (the scene's object templates).
struct Template {
  std::string name;
  std::function<void(GameObject&)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

using SceneBuilder = std::function<void(World&)>;

namespace world_detail {
// Each service type gets a small number of its own on first use, so that finding a service
// (every Input or Physics query does) is an index, not a hash of its type's name.
size_t next_service_slot();
template <class T>
size_t service_slot() {
  static const size_t slot = next_service_slot();
  return slot;
}
}  // namespace world_detail

// The running engine: objects, the frame loop, time, routines, delayed calls, scenes and
// services. One world is current at a time; the static accessors (Time, find, ...) use it.
class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current();
  static World& get();  // the current world; a world must exist
  const WorldOptions& options() const { return options_; }

  // Objects. New objects are active; a child is active in the hierarchy when its parent is.
  GameObject& create(std::string name, GameObject* parent = nullptr);
  GameObject& instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // Removed at the end of the frame in which `delay` seconds of scaled time have passed.
  void destroy(GameObject& object, float delay = 0.0f);
  void destroy(Component& component, float delay = 0.0f);

  // Finding. Only active objects are found, first created first.
  GameObject* find(std::string_view name) const;
  GameObject* find_with_tag(std::string_view tag) const;
  std::vector<GameObject*> find_objects_with_tag(std::string_view tag) const;
  template <class T>
  T* find_object_of_type(bool include_inactive = false) const {
    for (const TypedComponent& e : components_of_type<T>())
      if (!e.component->pending_destroy_ && (include_inactive || e.component->game_object().active_in_hierarchy()))
        return static_cast<T*>(e.cast);
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
    std::vector<T*> out;
    for (const TypedComponent& e : components_of_type<T>())
      if (!e.component->pending_destroy_ && (include_inactive || e.component->game_object().active_in_hierarchy()))
        out.push_back(static_cast<T*>(e.cast));
    return out;
  }
  // Every live object, in creation order.
  std::vector<GameObject*> all_objects() const;
  size_t object_count() const { return objects_.size(); }

  // While a build scope lives, new components and activations wait; when the outermost scope
  // ends they wake in creation order (awake, then on_enable). Scene builders and templates run
  // inside one, so that their settings are filled before awake.
  class BuildScope {
   public:
    explicit BuildScope(World& w) : w_(&w) { ++w_->defer_wake_; }
    ~BuildScope() { w_->end_build(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World* w_;
  };
  BuildScope build_scope() { return BuildScope(*this); }

  // Time.
  float dt() const { return in_fixed_step_ ? options_.fixed_dt : dt_; }
  float unscaled_dt() const { return unscaled_dt_; }
  float time_scale() const { return time_scale_; }
  void set_time_scale(float scale) { time_scale_ = scale < 0.0f ? 0.0f : scale; }
  double time() const { return time_; }
  double realtime() const { return realtime_; }
  float fixed_dt() const { return options_.fixed_dt; }
  uint64_t frame_count() const { return frame_; }
  bool in_fixed_step() const { return in_fixed_step_; }
  // Inside frame(): false during a scene load applied after the frame and while the world is torn down.
  bool in_frame() const { return in_frame_; }

  // Runs one frame of `unscaled_dt` seconds of real time. Its phases, in this order:
  //  1. Services' begin_frame, in creation order: input latches what arrived since the last
  //     frame (backend events, scripted input), then the UI routes pointers (button clicks and
  //     their handlers run here) and keyboard navigation; remote settings and ad SDK events are
  //     delivered.
  //  2. Time: the unscaled time is clamped to [0, max_dt]; dt = unscaled dt * time scale;
  //     time() advances by dt, realtime() by the frame time as given (unclamped, never negative).
  //  3. Fixed steps, as many as whole fixed_dt fit in the scaled time gathered (none while the
  //     time scale is 0). Each: fixed_update → services' after_fixed_update (the physics step,
  //     then trigger exits, enters, stays and collision enters) → routines waiting for the
  //     fixed step.
  //  4. Pending starts: start() of each component enabled since the last start phase.
  //  5. update.
  //  6. Routines waiting for the next frame, for scaled or real time, or for a condition.
  //  7. Delayed calls (invoke) that are due in scaled time.
  //  8. Services' after_delayed_calls: animation and navigation agents, in the services'
  //     creation order.
  //  9. late_update.
  // 10. Services' render (the scene is drawn), on_gui, services' present (immediate labels
  //     drawn, the frame swapped).
  // 11. Routines waiting for the end of the frame.
  // 12. Services' end_frame: input's key smoothing, the audio mix of the frame, the app's
  //     finished launcher processes.
  // 13. Deferred destruction (on_disable, on_destroy, then removal), finished routines swept.
  // 14. A scene load asked for during the frame: the old scene's objects go (except those kept
  //     across loads), the new scene is built and its objects wake.
  // fixed_update, update and late_update reach started components, on_gui every live one (its
  // object active, itself enabled). Within a phase components run in the order they were
  // created; one created during a phase first runs in the next frame's.
  void frame(float unscaled_dt);

  // Scenes: builders registered by name and build position for the life of the app.
  static void register_scene(std::string name, int build_index, SceneBuilder builder);
  static bool has_scene(std::string_view name);
  // The name registered at a build position, or empty.
  static std::string scene_name_at(int build_index);
  static void clear_scene_registry();
  // Deferred to the end of the frame. Unknown names log an error and change nothing.
  void load_scene(std::string_view name);
  void load_scene(int build_index);
  // Builds a scene at once (app start, tests). Not to be called from inside a frame.
  bool load_scene_now(std::string_view name);
  const std::string& scene_name() const { return scene_name_; }
  int scene_index() const { return scene_index_; }
  bool scene_load_pending() const { return pending_scene_ != nullptr; }

  // Services, created on first use and kept for the life of the world.
  template <class T>
  T& service() {
    const size_t slot = world_detail::service_slot<T>();
    if (slot < service_index_.size() && service_index_[slot]) return static_cast<T&>(*service_index_[slot]);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    if (slot >= service_index_.size()) service_index_.resize(slot + 1, nullptr);
    service_index_[slot] = s.get();
    services_.push_back(std::move(s));
    return ref;
  }
  template <class T>
  T* find_service() const {
    const size_t slot = world_detail::service_slot<T>();
    return slot < service_index_.size() ? static_cast<T*>(service_index_[slot]) : nullptr;
  }

  RoutineScheduler& routines() { return routines_; }

  // The transforms whose world placement may have changed (set, reparented, or under one that
  // was) since the last call, each once, in no particular order; `out` is replaced. Services that
  // mirror placements (physics) take it instead of looking at every transform. Transforms are
  // listed only once something watches (the first watch or take); the pointers are valid until
  // objects are next destroyed.
  void watch_moved_transforms() { watch_moved_ = true; }
  void take_moved_transforms(std::vector<Transform*>& out);

  // Delayed calls (used by Component::invoke).
  void add_invoke(Component& owner, std::function<void()> fn, float delay, float interval, std::string key);
  void cancel_invokes(Component& owner, const std::string* key);
  bool has_invoke(const Component& owner, const std::string* key) const;

  // Adds the world's state to `hasher`: see hash_world_state (StateHash.h).
  void hash_state(StateHasher& hasher) const;

  void request_quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  struct Invoke {
    Component* owner;
    std::weak_ptr<char> life;
    std::string key;
    std::function<void()> fn;
    double due;
    float interval;  // < 0: once
    bool cancelled = false;
  };
  struct PendingDestroy {
    Object* target;
    std::weak_ptr<char> life;
    bool is_object;
    double due;
  };
  struct SceneEntry {
    std::string name;
    int index;
    SceneBuilder builder;
  };
  static std::vector<SceneEntry>& scene_registry();

  void register_component(Component& c);
  void queue_wake(Component& c);
  void end_build();
  // Awake (once) and enable a component whose object is active in the hierarchy.
  void wake(Component& c);
  void queue_start(Component& c);
  void index_object(GameObject& o);
  void unindex_object(GameObject& o);
  void rename_object(GameObject& o, const std::string& old_name);
  void retag_object(GameObject& o, const std::string& old_tag);

  bool list_moved(Transform& t);  // false while nothing watches
  void unlist_moved(Transform& t);

  void run_invokes();
  void process_destroy(bool everything_due);
  void destroy_now(GameObject& o);
  void destroy_component_now(Component& c);
  void retire_component(Component& c);  // hooks, routines, invokes; not yet deleted
  void compact();
  void apply_scene_load();
  void build_scene(const SceneEntry& entry);

  WorldOptions options_;
  World* previous_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order, for the type lookups
  uint64_t component_removals_ = 0;     // bumped whenever compaction takes entries out of components_

  // Components of one type in creation order, kept across frames: new components are scanned
  // as they come, and the list is built again only after components were removed, so that
  // services that look up their components every frame (renderer, UI) do not cast every
  // component.
  struct TypedComponent {
    Component* component;
    void* cast;  // the component as the looked-up type
  };
  struct TypeCache {
    uint64_t removals = ~uint64_t{0};
    size_t scanned = 0;  // entries of components_ looked at
    std::vector<TypedComponent> items;
  };
  mutable std::unordered_map<std::type_index, TypeCache> type_cache_;
  template <class T>
  const std::vector<TypedComponent>& components_of_type() const {
    TypeCache& cache = type_cache_[std::type_index(typeid(T))];
    if (cache.removals != component_removals_) {
      cache.items.clear();
      cache.scanned = 0;
      cache.removals = component_removals_;
    }
    for (size_t n = components_.size(); cache.scanned < n; ++cache.scanned) {
      Component* c = components_[cache.scanned];
      if (T* t = dynamic_cast<T*>(c)) cache.items.push_back({c, t});
    }
    return cache.items;
  }

  // The live components (awakened, enabled, object active) that implement one per-frame hook,
  // in creation order: a phase walks only these. Entries come as components go live, also while
  // the phase walks the list (`next` is the walk's position then); a component that stops being
  // live leaves an empty entry, taken out when no walk is under way.
  struct HookEntry {
    uint64_t order;
    Component* component;  // null: left the list
  };
  struct HookList {
    uint32_t hook;
    std::vector<HookEntry> items;
    size_t next = 0;
    size_t empty = 0;  // entries left empty
  };
  enum { kFixedUpdateList, kUpdateList, kLateUpdateList, kGuiList, kHookListCount };
  HookList hook_lists_[kHookListCount] = {{kHookFixedUpdate, {}, 0, 0}, {kHookUpdate, {}, 0, 0},
                                          {kHookLateUpdate, {}, 0, 0}, {kHookGui, {}, 0, 0}};
  static void drop_empty_entries(HookList& list);
  void live_changed(Component& c);
  // Calls `hook` on the list's components that existed when the phase began (and, when
  // `started_only`, have started), in creation order.
  void run_phase(HookList& list, void (Component::*hook)(), bool started_only);

  std::vector<Transform*> moved_;  // see take_moved_transforms
  bool watch_moved_ = false;
  std::vector<Component*> start_queue_;
  std::vector<Component*> wake_queue_;
  std::unordered_map<std::string, std::vector<GameObject*>> by_tag_;
  std::unordered_map<std::string, std::vector<GameObject*>> by_name_;
  std::vector<Invoke> invokes_;
  std::vector<PendingDestroy> destroy_queue_;
  std::vector<GameObject*> doomed_objects_;
  std::vector<Component*> doomed_components_;
  int defer_wake_ = 0;
  uint64_t next_order_ = 1;
  bool needs_compact_ = false;  // objects or components were destroyed
  bool invokes_dirty_ = false;  // cancelled delayed calls to take out

  float dt_ = 0.0f;
  float unscaled_dt_ = 0.0f;
  float time_scale_ = 1.0f;
  double time_ = 0.0;
  double realtime_ = 0.0;
  double fixed_accumulator_ = 0.0;
  uint64_t frame_ = 0;
  bool in_fixed_step_ = false;
  bool in_frame_ = false;

  std::unique_ptr<SceneEntry> pending_scene_;
  std::string scene_name_;
  int scene_index_ = -1;

  std::vector<std::unique_ptr<Service>> services_;
  std::vector<Service*> service_index_;  // by world_detail::service_slot
  RoutineScheduler routines_;
  bool quit_requested_ = false;
};

}  // namespace engine
