// Any bytes as the remote-settings cache (the same reader takes a fetched body): the service
// starts, ignoring a cache it cannot use; every typed read answers the stored value of its type or
// the caller's default, and answers the same again.
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/RemoteSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::log_set_console(false);
  const std::filesystem::path dir = fuzz::scratch_dir() / "data";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  engine::WorldOptions options;
  options.data_dir = dir;
  {
    engine::World world(options);
    world.service<engine::Files>().write(engine::RemoteSettings::kCacheFile,
                                         std::string(reinterpret_cast<const char*>(data), size));
  }
  engine::World world(options);
  auto& rs = world.service<engine::RemoteSettings>();
  for (const char* key : {"AdPriority0", "AdPriority1", "AdPriority2", "AdPriority3", "BannerView", "", "a"}) {
    int i = rs.get_int(key, -12345);
    bool b = rs.get_bool(key, true);
    float f = rs.get_float(key, 0.5f);
    std::string s = rs.get_string(key, "default");
    if (rs.get_int(key, -12345) != i || rs.get_bool(key, true) != b || rs.get_string(key, "default") != s)
      fuzz::fail("a second read answered differently");
    if (!rs.has_key(key) && (i != -12345 || !b || f != 0.5f || s != "default"))
      fuzz::fail("a missing key did not give the default");
  }
  return 0;
}
