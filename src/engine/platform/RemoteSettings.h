#pragma once
// Remote settings: typed values from a JSON object fetched from a URL (a setting of the app)
// and cached in the data folder for the next run.
//
// Usage:
//   auto& rs = engine::World::get().service<engine::RemoteSettings>();
//   rs.fetch("http://127.0.0.1:8080/settings.json");   // at start; empty URL: nothing fetched
//   int order = rs.get_int("AdPriority0", 0);          // this run's fetch, else the cache, else 0
//
// - A read gives the value of this run's fetch once it has arrived, else the cached value,
//   else the caller's default. A key of the wrong type gives the default and logs one line
//   (once per key and kind).
// - A failed fetch (HTTP error, time-out, a body that is not a JSON object or is too large)
//   logs one line and keeps the cache. A damaged cache file is ignored (one line); so is one
//   larger than kMaxCacheBytes, which no fetch writes, without reading it.
// - The fetch runs on the web client's worker; the service polls it once a frame.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Service.h"
#include "engine/platform/WebDownload.h"

namespace engine {

class RemoteSettings : public Service {
 public:
  static constexpr const char* kCacheFile = "remote-settings.json";
  static constexpr std::uintmax_t kMaxCacheBytes = 256 * 1024;

  explicit RemoteSettings(World& world);  // reads the cache
  ~RemoteSettings() override;

  // Starts a fetch (one at a time: a fetch while one runs is ignored).
  void fetch(std::string url, DownloadOptions options = default_options());
  static DownloadOptions default_options() { return {.max_bytes = 64u * 1024u, .connect_timeout_seconds = 5,
                                                     .total_timeout_seconds = 10}; }
  bool fetching() const { return static_cast<bool>(download_); }
  // This run's fetch arrived.
  bool fetched() const;
  // A cached value set is known (from an earlier run or this run's fetch).
  bool has_cache() const;

  int get_int(std::string_view key, int default_value);
  float get_float(std::string_view key, float default_value);
  bool get_bool(std::string_view key, bool default_value);
  std::string get_string(std::string_view key, std::string_view default_value);
  bool has_key(std::string_view key) const;

  void begin_frame() override;

 private:
  void wrong_type(std::string_view key, const char* kind);

  struct Values;
  std::unique_ptr<Values> values_;
  std::unique_ptr<WebDownload> download_;
  std::string url_;
  std::set<std::string> warned_;
};

}  // namespace engine
