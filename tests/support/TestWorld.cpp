/*
 * Runs an engine world without a display on its own temporary data folder, which lasts from
 * construction through any restarts until destruction.
 */
#include "support/TestWorld.h"

#include "support/ScriptedAdsNetwork.h"

#include <cstdlib>
#include <random>
#include <unistd.h>

namespace testing_support {

namespace {
std::filesystem::path make_temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "he-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so `pattern` must be a writable buffer that outlives
  // `made`.
  char* made = ::mkdtemp(pattern.data());
  if (!made) throw std::runtime_error("cannot make a temporary data folder");
  return std::filesystem::path(made);
}
}  // namespace

TestWorld::TestWorld(float frame_dt, uint32_t seed) : frame_dt_(frame_dt), data_dir_(make_temp_dir()) {
  engine::log_set_console(std::getenv("HE_TEST_LOG") != nullptr);
  engine::statics::reset_all();
  install_scripted_ads();
  engine::Random::seed(seed);
  engine::WorldOptions opts;
  opts.data_dir = data_dir_;
  opts.headless = true;
  world_ = std::make_unique<engine::World>(opts);
}

TestWorld::~TestWorld() {
  // The world is destroyed first, while its statics and data folder still exist.
  world_.reset();
  engine::statics::reset_all();
  // With an error code, a failed removal is ignored instead of throwing from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(data_dir_, ec);
}

void TestWorld::step(int frames) {
  for (int i = 0; i < frames; ++i) world_->frame(frame_dt_);
}

void TestWorld::advance(double seconds) {
  double done = 0.0;
  // The tolerance stops rounding from adding a frame; at 0.25 per frame, 0.5 takes two frames and
  // 0.51 three.
  while (done + 1e-9 < seconds) {
    world_->frame(frame_dt_);
    done += frame_dt_;
  }
}

void TestWorld::restart() {
  // Copied before the old world goes; it carries the same data_dir.
  engine::WorldOptions opts = world_->options();
  world_.reset();
  engine::statics::reset_all();
  world_ = std::make_unique<engine::World>(opts);
}

}  // namespace testing_support
