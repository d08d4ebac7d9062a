#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;
class StateHasher;

// Part of a game object. Every hook is optional. Hooks run on the main thread in the frame
// order of the World. Trigger and collision hooks reach every awakened component of an active
// object, enabled or not.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& game_object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  World& world() const { return object_->world(); }
  const std::string& name() const { return object_->name(); }
  const std::string& tag() const { return object_->tag(); }
  template <class T>
  T* get_component() const {
    return object_->get_component<T>();
  }

  bool enabled() const { return enabled_; }
  // Disabling calls on_disable (routines keep running); enabling calls on_enable.
  void set_enabled(bool enabled);
  // Enabled, awakened, and its object active in the hierarchy.
  bool is_active_and_enabled() const { return live_; }
  // Count of components that became or stopped being active and enabled, across the whole
  // process; unchanged means no component was enabled, disabled, woken, deactivated or
  // destroyed (services that mirror what is live, such as UI navigation, key on it).
  static uint64_t live_change_count();
  bool started() const { return started_; }
  // Awake has run (its object has been active in the hierarchy at least once).
  bool awakened() const { return awakened_; }
  // Destruction has begun (on_disable/on_destroy ran or are running); the memory goes at frame end.
  bool pending_destroy() const { return pending_destroy_; }
  // ComponentHook bits of the hooks this component's class implements.
  uint32_t hooks() const { return hooks_; }

  // Hooks.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixed_update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_trigger_enter(Collider& other) {}
  virtual void on_trigger_stay(Collider& other) {}
  virtual void on_trigger_exit(Collider& other) {}
  virtual void on_collision_enter(Collision& collision) {}
  virtual void on_gui() {}
  // Adds what of this component decides the game (flags, counters, targets) to the world's
  // state hash. Only components that override it make their object part of the hash.
  virtual void hash_state(StateHasher& hasher) const {}

  // Routines run on this component: they run at once up to their first wait, and stop when the
  // object is deactivated or destroyed (not when this component is only disabled).
  RoutineId start_routine(Routine routine);
  void stop_routine(RoutineId id);
  void stop_all_routines();
  int running_routines() const { return static_cast<int>(routines_.size()); }

  // Delayed calls in scaled time. They survive deactivation and disabling; they end with
  // cancel_invoke or the component's destruction. `key` names a call for cancel/is_invoking.
  void invoke(std::function<void()> fn, float delay, std::string key = {});
  void invoke_repeating(std::function<void()> fn, float delay, float interval, std::string key = {});
  void cancel_invoke();
  void cancel_invoke(const std::string& key);
  bool is_invoking() const;
  bool is_invoking(const std::string& key) const;

 private:
  friend class GameObject;
  friend class World;
  friend class RoutineScheduler;
  void set_live(bool live);

  GameObject* object_ = nullptr;
  uint64_t order_ = 0;  // creation order
  uint32_t hooks_ = kAllHooks;
  bool enabled_ = true;
  bool awakened_ = false;
  bool started_ = false;
  bool live_ = false;
  bool queued_start_ = false;
  bool pending_destroy_ = false;
  std::vector<RoutineEntry*> routines_;
};

// A component with an enabled flag that the game switches (scripts, animators, colliders).
// All components here carry the flag; the name marks intent.
class Behaviour : public Component {};

}  // namespace engine
