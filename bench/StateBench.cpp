// Cost of the saved-state fronts: one Preferences property write (all fifteen keys rewritten,
// then a flush to the settings file) and the per-frame reads that displays make.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "state/Data1.h"
#include "state/Preferences.h"

namespace {

// A world on a fresh temporary data folder, removed afterwards.
class BenchWorld {
 public:
  BenchWorld() {
    engine::log_set_console(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "he-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    engine::statics::reset_all();
    engine::WorldOptions opts;
    opts.data_dir = dir_;
    world_ = std::make_unique<engine::World>(opts);
  }
  ~BenchWorld() {
    world_.reset();
    engine::statics::reset_all();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::World> world_;
};

void BM_PreferencesPropertyWrite(benchmark::State& state) {
  BenchWorld bw;
  Preferences& p = Preferences::Instance();
  int coins = 0;
  for (auto _ : state) p.Coins(++coins);  // saves fifteen keys and flushes
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreferencesPropertyWrite)->Unit(benchmark::kMicrosecond);

void BM_PreferencesPropertyRead(benchmark::State& state) {
  BenchWorld bw;
  Preferences::Instance().Coins(5);
  for (auto _ : state) benchmark::DoNotOptimize(Preferences::Instance().Coins());
}
BENCHMARK(BM_PreferencesPropertyRead);

void BM_Data1KeyRead(benchmark::State& state) {
  BenchWorld bw;
  Data1::Instance().SetWatchVideo1(2);
  for (auto _ : state) benchmark::DoNotOptimize(Data1::Instance().GetWatchVideo1());
}
BENCHMARK(BM_Data1KeyRead);

}  // namespace
