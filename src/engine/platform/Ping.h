#pragma once
// One ICMP echo to an IPv4 address, polled by its holder (once a frame, from a routine).
//
// Usage:
//   auto ping = std::make_shared<engine::Ping>("127.0.0.1");   // sends at once
//   each frame: if (ping->is_done()) use ping->time();          // round trip in ms
//
// - The address must be an IPv4 literal ("a.b.c.d"); anything else logs one line (an error,
//   or info for an empty address: not configured) and the ping is never done.
// - Tries an ICMP datagram socket, then a raw socket; when neither opens (no rights), or no
//   reply comes, the ping is never done. The caller decides how long to wait.
// - Tests script every ping made while a script is set: done after `frames` frames of the
//   current world with `time_ms`, or never. The script is process-wide, reset between tests.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Ping {
 public:
  struct Script {
    int frames = 1;    // frames after the one it was made in [Limit: >= 0]
    int time_ms = 0;   // the reported round trip
    bool never = false;
  };
  static void set_script(std::optional<Script> script);
  static const std::optional<Script>& script();

  explicit Ping(std::string address);
  ~Ping();
  Ping(const Ping&) = delete;
  Ping& operator=(const Ping&) = delete;

  const std::string& ip() const { return address_; }
  // Whether the reply came (polls the socket without blocking).
  bool is_done();
  // Round trip in milliseconds once done; -1 before.
  int time() const { return time_ms_; }

 private:
  void poll();

  std::string address_;
  int fd_ = -1;
  bool raw_ = false;
  uint16_t ident_ = 0;
  uint16_t sequence_ = 0;
  std::chrono::steady_clock::time_point sent_;
  bool done_ = false;
  int time_ms_ = -1;
  std::optional<Script> script_;
  uint64_t start_frame_ = 0;
};

}  // namespace engine
