// A settings save (fifteen keys written, then one flush) next to the plain floor for the same
// durability: the same bytes written to a file and fsync'ed. The store's flush is one SQLite
// transaction in WAL mode with synchronous=FULL, so both pay one sync of the disk per save.
// The data folder is made under $TMPDIR (default /tmp); point it at the disk you care about.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"

namespace {

const char* const kKeys[15] = {"level",        "levelUnlock", "score",         "rateUs",    "control",
                               "coins",        "unlockedItems", "itemselected", "freeModeVideo", "gamemode",
                               "1stPack",      "2ndPack",     "3rdPack",       "days",      "leftdays"};

class BenchWorld {
 public:
  BenchWorld() {
    engine::log_set_console(false);
    std::string pattern = (std::filesystem::temp_directory_path() / "he-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    engine::WorldOptions opts;
    opts.data_dir = dir_;
    world_ = std::make_unique<engine::World>(opts);
  }
  ~BenchWorld() {
    world_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  engine::World& world() { return *world_; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::World> world_;
};

// The fifteen values of one save as text, the bytes the plain-file variant writes.
std::string payload(int n) {
  std::string out;
  for (int i = 0; i < 15; ++i) out += std::string(kKeys[i]) + "=" + std::to_string(n + i) + "\n";
  return out;
}

void BM_SettingsStore15KeysFlush(benchmark::State& state) {
  BenchWorld bw;
  auto& store = bw.world().service<engine::SettingsStore>();
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (int i = 0; i < 15; ++i) {
      if (i == 6)
        store.set_string(kKeys[i], "0," + std::to_string(n));
      else
        store.set_int(kKeys[i], n + i);
    }
    if (!store.flush()) state.SkipWithError("flush failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsStore15KeysFlush)->Unit(benchmark::kMicrosecond);

void BM_PlainFileWriteFsync(benchmark::State& state) {
  BenchWorld bw;
  std::string path = (bw.dir() / "plain.txt").string();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int n = 0;
  for (auto _ : state) {
    std::string bytes = payload(++n);
    if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
      state.SkipWithError("write failed");
  }
  ::close(fd);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainFileWriteFsync)->Unit(benchmark::kMicrosecond);

// Opening a saved store at start: the whole-file check, the schema check, the write probe and
// reading every row of a save holding the fifteen keys plus `range(0)` more.
void BM_SettingsStoreOpen(benchmark::State& state) {
  BenchWorld bw;
  engine::WorldOptions opts;
  opts.data_dir = bw.dir() / "save";
  {
    engine::World world(opts);
    auto& store = world.service<engine::SettingsStore>();
    for (int i = 0; i < 15; ++i) store.set_int(kKeys[i], i);
    for (int64_t i = 0; i < state.range(0); ++i) store.set_string("extra" + std::to_string(i), std::string(40, 'x'));
    if (!store.flush()) state.SkipWithError("flush failed");
  }
  for (auto _ : state) {
    engine::World world(opts);
    auto& store = world.service<engine::SettingsStore>();
    if (!store.saving()) state.SkipWithError("the save did not open for writing");
    benchmark::DoNotOptimize(store.get_int("coins"));
  }
  std::error_code ec;
  state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(opts.data_dir / "settings.db", ec)) / 1024.0;
}
BENCHMARK(BM_SettingsStoreOpen)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// For reference: the data folder's atomic whole-file write (temp file, fsync, rename, folder sync).
void BM_FilesAtomicWrite(benchmark::State& state) {
  BenchWorld bw;
  auto& files = bw.world().service<engine::Files>();
  int n = 0;
  for (auto _ : state)
    if (!files.write("plain.txt", payload(++n))) state.SkipWithError("write failed");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FilesAtomicWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
