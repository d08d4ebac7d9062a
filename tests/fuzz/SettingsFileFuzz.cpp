// Any bytes as the settings file: the store opens (replacing what it cannot use), takes writes,
// flushes them, and a store opened afterwards reads back exactly what was flushed.
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::log_set_console(false);
  const std::filesystem::path dir = fuzz::scratch_dir() / "data";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / engine::SettingsStore::kFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::WorldOptions options;
  options.data_dir = dir;
  {
    engine::World world(options);
    auto& s = world.service<engine::SettingsStore>();
    s.set_int("coins", 250);
    s.set_string("unlockedItems", "0,3");
    s.remove("level");
    if (!s.flush()) fuzz::fail("a flush failed on a writable disk");
    if (!s.saving()) fuzz::fail("saving is off on a writable disk");
    s.set_int("coins", 260);  // flushed as the store closes
  }
  {
    engine::World world(options);
    auto& s = world.service<engine::SettingsStore>();
    if (s.get_int("coins") != 260) fuzz::fail("the last flushed coins did not come back");
    if (s.get_string("unlockedItems") != "0,3") fuzz::fail("the flushed text did not come back");
    if (s.has("level")) fuzz::fail("a removed key came back");
    if (!s.saving()) fuzz::fail("the store's own file is not sound");
  }
  return 0;
}
