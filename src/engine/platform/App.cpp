/*
 * Checks links against a short list of schemes and hands the accepted ones to a launcher process,
 * without waiting for it. open_url records the link, starts the process and keeps its pid; reap
 * later collects the exit status, at the end of a frame or before the next launch, so finished
 * children do not stay behind as zombies.
 */
#include "engine/platform/App.h"

#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

extern char** environ;

namespace engine {

namespace {

constexpr size_t kMaxUrlLength = 8192;

std::string printable(std::string_view text) {
  std::string out;
  // The cast matters where char is signed: bytes from 0x80 up would be negative and be replaced as
  // well.
  for (char c : text.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

App::App(World& world) : Service(world) {}

App::~App() { reap(false); }

bool App::allowed_url(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme = lower(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
  if (scheme == "market") return !rest.empty();
  return false;
}

bool App::open_url(std::string_view url) {
  if (!allowed_url(url)) {
    log_error("Refused to open link \"" + printable(url) + "\": only http, https and market links are opened");
    return false;
  }
  // Recorded before the launch, so a link whose launcher fails to start is listed too.
  opened_.emplace_back(url);
  if (world().options().headless) return true;

  reap(false);
  std::string link(url);
  char* argv[] = {launcher_.data(), link.data(), nullptr};
  pid_t pid = 0;
  // The result is the error code itself, not errno. Success means that the launcher started, not
  // that the link opened.
  int rc = posix_spawnp(&pid, launcher_.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log_error("Cannot open link \"" + printable(url) + "\" with " + launcher_ + " (" + std::strerror(rc) + ")");
    return false;
  }
  children_.push_back(pid);
  return true;
}

void App::quit() { world().request_quit(); }

void App::end_frame() {
  if (!children_.empty()) reap(false);
}

void App::reap(bool block) {
  for (size_t i = 0; i < children_.size();) {
    int status = 0;
    pid_t r = ::waitpid(children_[i], &status, block ? 0 : WNOHANG);
    // Drops a child that was collected or can no longer be waited for. A result of 0 means it is
    // still running, so it stays; after an erase, i already points at the next pid.
    if (r == children_[i] || (r < 0 && errno != EINTR)) {
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

}  // namespace engine
