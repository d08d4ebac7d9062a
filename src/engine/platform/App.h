#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/core/Service.h"

namespace engine {

// The app itself: links opened through the system, quitting, the app's own identifier.
class App : public Service {
 public:
  static constexpr const char* kDefaultPackageIdentifier = "com.corvane.houseescape";

  explicit App(World& world);
  ~App() override;

  // Opens an http, https or market link through the system's opener (argv, no shell). Other
  // schemes and links with blanks or control characters are logged and refused (false).
  // Every accepted link is recorded; headless worlds only record it and launch nothing.
  bool open_url(std::string_view url);
  const std::vector<std::string>& opened_urls() const { return opened_; }
  void clear_opened_urls() { opened_.clear(); }
  static bool allowed_url(std::string_view url);

  // Asks the main loop to stop after this frame.
  void quit();

  // The app's own package identifier (store links, promotion filters).
  const std::string& package_identifier() const { return package_identifier_; }
  void set_package_identifier(std::string id) { package_identifier_ = std::move(id); }

  // Program that opens links when not headless (default "xdg-open"), looked up on PATH.
  void set_launcher(std::string program) { launcher_ = std::move(program); }

  void end_frame() override;  // reaps finished launcher processes

 private:
  void reap(bool block);

  std::vector<std::string> opened_;
  std::string package_identifier_ = kDefaultPackageIdentifier;
  std::string launcher_ = "xdg-open";
  std::vector<pid_t> children_;
};

}  // namespace engine
