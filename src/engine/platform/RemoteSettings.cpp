/*
 * Answers typed lookups from two JSON documents, one downloaded in this run and one loaded from
 * the cache file at construction. fetch() only starts a download; begin_frame() collects it later,
 * and a good body replaces both documents and the file together. Each getter finds its key through
 * find_in(), checks type and range, and falls back to the caller's default, with wrong_type()
 * reporting a mismatch.
 */
#include "engine/platform/RemoteSettings.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"

namespace engine {

using nlohmann::json;

// Defined here so that the header needs no JSON include. Each member is either null or an object,
// since only parse_object() results are stored; fetched() and has_cache() rely on that.
struct RemoteSettings::Values {
  json fetched;  // this run's fetch (null until it arrives)
  json cached;   // the cache file's object (null when none)
};

namespace {
std::optional<json> parse_object(std::string_view text) {
  // With exceptions turned off, malformed text yields a discarded value instead of a throw.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  return doc;
}
}  // namespace

RemoteSettings::RemoteSettings(World& world) : Service(world), values_(std::make_unique<Values>()) {
  Files& files = world.service<Files>();
  // A fetch writes at most its size cap (far below the bound): a bigger file is not one of ours,
  // and reading it whole would cost its size in memory.
  std::error_code ec;
  auto cache = files.path_of(kCacheFile);
  std::uintmax_t size = cache ? std::filesystem::file_size(*cache, ec) : 0;
  // `ec` has to be tested first: for a missing file file_size() sets it and returns the largest
  // uintmax_t, which would pass for an oversized cache.
  if (!ec && size > kMaxCacheBytes) {
    log_error(std::string("Remote settings: the cache ") + kCacheFile + " is damaged (" + std::to_string(size) +
              " bytes, more than " + std::to_string(kMaxCacheBytes) + "); ignored");
    return;
  }
  if (std::optional<std::string> text = files.read(kCacheFile)) {
    if (std::optional<json> doc = parse_object(*text)) {
      values_->cached = std::move(*doc);
    } else {
      log_error(std::string("Remote settings: the cache ") + kCacheFile + " is damaged; ignored");
    }
  }
}

// Defaulted here, where Values is complete, because unique_ptr must be able to delete it.
RemoteSettings::~RemoteSettings() = default;

void RemoteSettings::fetch(std::string url, DownloadOptions options) {
  if (url.empty() || download_) return;
  url_ = url;
  download_ = std::make_unique<WebDownload>(download(std::move(url), options));
}

bool RemoteSettings::fetched() const { return !values_->fetched.is_null(); }
bool RemoteSettings::has_cache() const { return !values_->cached.is_null() || fetched(); }

void RemoteSettings::begin_frame() {
  if (!download_ || !download_->done()) return;
  DownloadResult r = download_->await_resume();
  // Dropped before the result is judged, so that a failed fetch also leaves the way free for
  // another fetch().
  download_.reset();
  if (!r.ok) {
    log_error("Remote settings: fetch of " + url_ + " failed (" + r.error + "); keeping the cached values");
    return;
  }
  std::optional<json> doc = parse_object(r.body);
  if (!doc) {
    log_error("Remote settings: " + url_ + " did not answer a JSON object; keeping the cached values");
    return;
  }
  // Copy first, move second: in the other order `fetched` would be copied from a moved-from value.
  // The cache is replaced whole, so keys absent from the new answer disappear.
  values_->fetched = *doc;
  values_->cached = std::move(*doc);
  world().service<Files>().write(kCacheFile, values_->cached.dump());
}

namespace {
// The result points into one of the documents, so it holds only until begin_frame() replaces them.
const json* find_in(const json& fetched, const json& cached, std::string_view key) {
  for (const json* doc : {&fetched, &cached}) {
    if (!doc->is_object()) continue;
    auto it = doc->find(key);
    if (it != doc->end()) return &*it;
  }
  return nullptr;
}
}  // namespace

// True for a value of any type, even an explicit null, so a getter may still return its default.
bool RemoteSettings::has_key(std::string_view key) const { return find_in(values_->fetched, values_->cached, key) != nullptr; }

void RemoteSettings::wrong_type(std::string_view key, const char* kind) {
  std::string id = std::string(key) + "/" + kind;
  // The set is never cleared, so a pair such as "AdPriority0/an integer" stays silent even after a
  // fetch brings new values.
  if (!warned_.insert(id).second) return;
  log_error("Remote settings: \"" + std::string(key) + "\" is not " + kind + "; using the default");
}

int RemoteSettings::get_int(std::string_view key, int default_value) {
  const json* v = find_in(values_->fetched, values_->cached, key);
  if (!v) return default_value;
  if (v->is_number_integer()) {
    // The range is checked at 64 bits before narrowing: 4294967297 would otherwise turn into 1. A
    // value such as 3.0 is stored as a float and never gets here.
    if (v->is_number_unsigned()) {
      auto u = v->get<uint64_t>();
      if (u <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    } else {
      auto i = v->get<int64_t>();
      if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return static_cast<int>(i);
    }
  }
  wrong_type(key, "an integer");
  return default_value;
}

float RemoteSettings::get_float(std::string_view key, float default_value) {
  const json* v = find_in(values_->fetched, values_->cached, key);
  if (!v) return default_value;
  if (v->is_number()) {
    double d = v->get<double>();
    // 1e39 is a finite double but beyond float's range, so it counts as a wrong type. Integers
    // pass: 3 reads as 3.0f.
    if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
  }
  wrong_type(key, "a number");
  return default_value;
}

bool RemoteSettings::get_bool(std::string_view key, bool default_value) {
  const json* v = find_in(values_->fetched, values_->cached, key);
  if (!v) return default_value;
  // No conversion from numbers: 0 and 1 are reported and give the default.
  if (v->is_boolean()) return v->get<bool>();
  wrong_type(key, "a bool");
  return default_value;
}

std::string RemoteSettings::get_string(std::string_view key, std::string_view default_value) {
  const json* v = find_in(values_->fetched, values_->cached, key);
  if (!v) return std::string(default_value);
  if (v->is_string()) return v->get<std::string>();
  wrong_type(key, "a text");
  return std::string(default_value);
}

}  // namespace engine
