#pragma once

namespace engine {

class World;
class StateHasher;

// An engine service that takes part in the frame (physics, navigation, animation, audio, input,
// UI, rendering). Services are created on demand by World::service<T>() and live as long as
// the world. Every hook is optional; hooks of several services run in creation order.
class Service {
 public:
  explicit Service(World& world) : world_(world) {}
  virtual ~Service() = default;
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  World& world() const { return world_; }

  virtual void begin_frame() {}          // before time update: poll input
  virtual void after_fixed_update() {}   // each fixed step, after fixed_update: physics step + contacts
  virtual void after_delayed_calls() {}  // animation and navigation agents
  virtual void render() {}               // draw the frame (before on_gui)
  virtual void present() {}              // after on_gui: draw immediate GUI, swap
  virtual void end_frame() {}            // after end-of-frame routines, before destruction
  virtual void scene_unloading() {}      // before the old scene's objects are destroyed
  virtual void scene_built() {}          // after the builder ran, before objects wake
  // Adds the service's own state that decides the game (saved values) to the world's state hash.
  virtual void hash_state(StateHasher& hasher) const {}

 private:
  World& world_;
};

}  // namespace engine
