#pragma once
// Headless engine for tests: a fresh temporary data folder, a fixed frame time, reset statics,
// a fixed random seed, a log capture, and scripted ad networks (see ScriptedAdsNetwork.h).
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"

namespace testing_support {

class TestWorld {
 public:
  explicit TestWorld(float frame_dt = 1.0f / 60.0f, uint32_t seed = 12345);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  engine::World& world() { return *world_; }
  engine::World* operator->() { return world_.get(); }
  engine::LogCapture& log() { return log_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  float frame_dt() const { return frame_dt_; }
  void set_frame_dt(float dt) { frame_dt_ = dt; }

  // Runs `frames` frames of the fixed frame time.
  void step(int frames = 1);
  // Runs frames until at least `seconds` of unscaled time have passed.
  void advance(double seconds);
  // Runs frames until `condition` holds or `max_frames` ran; returns whether it held.
  template <class F>
  bool step_until(F condition, int max_frames = 10000) {
    for (int i = 0; i < max_frames; ++i) {
      if (condition()) return true;
      step();
    }
    return condition();
  }

  // A new object; inside a build scope (see World::BuildScope) wake-up waits for the scope.
  engine::GameObject& create(std::string name, engine::GameObject* parent = nullptr) {
    return world_->create(std::move(name), parent);
  }

  // Replaces the world by a fresh one on the same data folder (an app restart).
  void restart();

 private:
  float frame_dt_;
  std::filesystem::path data_dir_;
  engine::LogCapture log_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
