// Cost of the ad placements: one game-end pass over the default ad order with nothing loaded
// anywhere (four network steps, two AdMob requests), and one frame of a world that holds only
// the ad kit and the idle connectivity checker (against an empty world's frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "ads/AdMob_Zentor.h"
#include "ads/AdsCaller_Zentor.h"
#include "ads/AdsIds_Zentor.h"
#include "ads/CheckInternetConnectivity_Orra.h"
#include "ads/Lovin_Vek.h"
#include "engine/core/Engine.h"
#include "engine/kits/Ads.h"
#include "engine/platform/Network.h"

namespace {

// A headless world on a fresh temporary data folder, with the desktop ad networks (not
// filling) and a reachable device.
class BenchWorld {
 public:
  explicit BenchWorld(bool with_ads) {
    engine::log_set_console(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "he-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    engine::statics::reset_all();
    engine::WorldOptions opts;
    opts.data_dir = dir_;
    world_ = std::make_unique<engine::World>(opts);
    world_->service<engine::Network>().set_override(engine::Reachability::ReachableViaLocalArea);
    if (with_ads) {
      auto scope = world_->build_scope();
      engine::GameObject& o = world_->create("Ads Manager");
      AdsIds_Zentor& ids = o.add_component<AdsIds_Zentor>();
      ids.adMobInterstitial = "unit-interstitial";
      ids.adMobBanner = "unit-banner";
      o.add_component<AdMob_Zentor>();
      o.add_component<Lovin_Vek>();
      o.add_component<CheckInternetConnectivity_Orra>();
    }
    for (int i = 0; i < 3; ++i) world_->frame(1.0f / 60.0f);
  }
  ~BenchWorld() {
    world_.reset();
    engine::statics::reset_all();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  engine::World& world() { return *world_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::World> world_;
};

void BM_GameEndPassDefaultOrderNothingLoaded(benchmark::State& state) {
  BenchWorld bw(true);
  engine::World& w = bw.world();
  constexpr int kBatch = 256;
  std::vector<AdsCaller_Zentor*> callers;
  size_t next = kBatch;
  for (auto _ : state) {
    if (next == kBatch) {
      // Fresh components (a pass leaves its count at 4), made outside the timing.
      state.PauseTiming();
      for (AdsCaller_Zentor* c : callers) w.destroy(c->game_object());
      w.frame(1.0f / 60.0f);
      engine::Ads::get().clear_calls();
      callers.clear();
      for (int i = 0; i < kBatch; ++i) {
        engine::GameObject& panel = w.create("Game End Panel");
        panel.set_active(false);
        AdsCaller_Zentor& c = panel.add_component<AdsCaller_Zentor>();
        c.adLocation = AdLocation::GameEnd;
        callers.push_back(&c);
      }
      next = 0;
      state.ResumeTiming();
    }
    callers[next++]->AdsCall();
  }
}
BENCHMARK(BM_GameEndPassDefaultOrderNothingLoaded);

void BM_FrameEmptyWorld(benchmark::State& state) {
  BenchWorld bw(false);
  for (auto _ : state) bw.world().frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameEmptyWorld);

void BM_FrameAdKitAndIdleChecker(benchmark::State& state) {
  BenchWorld bw(true);
  for (auto _ : state) bw.world().frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameAdKitAndIdleChecker);

}  // namespace
