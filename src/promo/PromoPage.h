#pragma once
// What the three promotion components share: start from the cache, the once-per-run update
// check, the descriptor download, the cache update rule and the icon download. Each component
// adds its refill (updateUI) and names its own routines and statics.
//
// The cache update rule, run on a downloaded descriptor text:
//   1. A text that does not parse logs "<prefix>: Error parsing downloaded descriptor file";
//      nothing changes.
//   2. With a cached file: a downloaded version not greater than the one in memory logs
//      "<prefix>: Downloaded version is not new." (logOn) and changes nothing. Else every icon
//      file of the old list is removed and the refill is forced (every icon downloaded again).
//      No descriptor in memory (another component of the class wrote the file): the file is read
//      to compare with; a file that does not parse counts as no file, and the refill is forced.
//   3. Without a file: "<prefix>: First time file load" (logOn); the refill keeps existing icons
//      (unless the start found a damaged file: then it is forced too).
//   4. The text is written whole as the descriptor file, becomes the current descriptor, and
//      the refill runs to its end.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/WebDownload.h"
#include "promo/DescriptorParser.h"
#include "promo/PromoCacheFiles.h"
#include "promo/StoreLink.h"

namespace promo {

inline constexpr size_t kDescriptorMaxBytes = 1u << 20;  // 1 MiB
inline constexpr size_t kIconMaxBytes = 2u << 20;        // 2 MiB

template <class Descriptor>
class PromoPage : public engine::Behaviour {
 public:
  bool logOn = false;
  std::string configFileUrl;  // the descriptor's URL; empty: every download fails ("no URL")
  // Limits of each download (descriptor and icons): seconds to connect, and for the whole transfer.
  double connectTimeout = 10.0;
  double downloadTimeout = 30.0;

  // The descriptor in use, if any (tests and the scene read it).
  const std::optional<Descriptor>& current_descriptor() const { return _currentDesc; }

 protected:
  virtual const PromoCacheFiles& cache() const = 0;
  // The class's "a descriptor download has been started in this run" flag.
  virtual bool& updates_checked() const = 0;
  // The refill of the display.
  virtual engine::Routine updateUI(bool forceReplace) = 0;
  // The component's named routine that runs the cache update rule.
  virtual engine::Routine run_update_rule(std::string text) = 0;

  std::string prefix() const { return cache().log_prefix; }
  const std::string& own_id() const { return world().template service<engine::App>().package_identifier(); }

  // Start from the cache: a readable file refills from it (an update check follows at the end
  // of that refill); no file, or one that does not parse (removed), checks for updates at once.
  // Temporary files of writes that a killed app never finished go first.
  void start_from_cache() {
    cache().remove_stale_temp_files();
    if (cache().config_exists()) {
      if (loadConfig()) {
        start_routine(updateUI(false));
      } else {
        cache().remove_config();
        force_next_refill_ = true;
        checkForUpdates();
      }
    } else {
      checkForUpdates();
    }
    if (logOn) engine::log_info(prefix() + ": data path: " + cache().settings_path());
  }

  // Reads the descriptor file into the current descriptor (none when it does not parse).
  bool loadConfig() {
    std::optional<std::string> text = cache().read_config();
    _currentDesc = text ? DescriptorParser::parse<Descriptor>(*text, prefix()) : std::nullopt;
    return _currentDesc.has_value();
  }

  void checkForUpdates() {
    updates_checked() = true;
    start_routine(DownloadJsonDescriptor());
  }

  engine::Routine DownloadJsonDescriptor() {
    engine::DownloadOptions options = download_options();
    options.max_bytes = kDescriptorMaxBytes;
    engine::DownloadResult r = co_await engine::download(configFileUrl, options);
    if (!r.ok) {
      engine::log_error(prefix() + ": WWW error: " + r.error);
      co_return;
    }
    if (logOn) engine::log_info(prefix() + ": Descriptor downloaded");
    co_await engine::run(run_update_rule(std::move(r.body)));
  }

  engine::Routine apply_update_rule(std::string text) {
    std::optional<Descriptor> downloaded = DescriptorParser::parse<Descriptor>(text, prefix());
    if (!downloaded) {
      engine::log_error(prefix() + ": Error parsing downloaded descriptor file");
      co_return;
    }
    bool force = false;
    bool have_file = cache().config_exists();
    if (have_file && !_currentDesc && !loadConfig()) {
      cache().remove_config();
      have_file = false;
      force_next_refill_ = true;
    }
    if (have_file) {
      if (_currentDesc->Version >= downloaded->Version) {
        if (logOn) engine::log_info(prefix() + ": Downloaded version is not new.");
        co_return;
      }
      // Every icon of the old list goes: a re-download that fails must not leave another
      // app's icon under an entry.
      remove_icons(std::max(_currentDesc->AppsCount, downloaded->AppsCount));
      force = true;
    } else {
      if (logOn) engine::log_info(prefix() + ": First time file load");
      if (force_next_refill_) {
        remove_icons(downloaded->AppsCount);
        force = true;
      }
    }
    cache().write_config(text);
    _currentDesc = std::move(downloaded);
    force_next_refill_ = false;
    co_await engine::run(updateUI(force));
  }

  // Downloads the icon of entry `index` of the current descriptor into its icon file.
  engine::RoutineT<bool> downloadImage(int index) {
    std::string url;
    if (_currentDesc && index >= 0 && index < static_cast<int>(_currentDesc->Items.size()))
      url = _currentDesc->Items[static_cast<size_t>(index)].IconUrl.value_or("");
    engine::DownloadOptions options = download_options();
    options.max_bytes = kIconMaxBytes;
    engine::DownloadResult r = co_await engine::download(std::move(url), options);
    if (!r.ok) {
      engine::log_error(prefix() + ": WWW error: " + r.error);
      co_return false;
    }
    co_return cache().write_image(index, r.body);
  }

  // The store-link action of an app id.
  std::function<void()> getBtnAction(const std::string& id) const { return StoreLink::action(id, prefix()); }

  std::optional<Descriptor> _currentDesc;

 private:
  engine::DownloadOptions download_options() const {
    engine::DownloadOptions o;
    o.connect_timeout_seconds = connectTimeout;
    o.total_timeout_seconds = downloadTimeout;
    return o;
  }
  void remove_icons(int count) {
    for (int i = 0; i < count; ++i) cache().remove_image(i);
  }

  bool force_next_refill_ = false;  // the start removed a damaged descriptor file
};

}  // namespace promo
