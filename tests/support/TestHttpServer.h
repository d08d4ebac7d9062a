#pragma once
// A small HTTP server on 127.0.0.1 (an ephemeral port) for tests that download: each path gets
// a status, a body, an optional delay before answering and an optional truncation (the declared
// length is the whole body, the connection closes after `truncate_at` bytes). Requests are
// counted per path. Paths without a route answer 404. A held path answers only once released.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/WebClient.h"
#include "support/TestWorld.h"

namespace testing_support {

struct TestRoute {
  int status = 200;
  std::string body;
  std::string content_type = "application/octet-stream";
  std::chrono::milliseconds delay{0};   // wait this long before answering (ends early on stop)
  std::optional<size_t> truncate_at;    // send only this many bytes of the body
  std::string redirect_to;              // non-empty: answer 302 with this Location
};

class TestHttpServer {
 public:
  TestHttpServer();   // starts listening; throws if it cannot
  ~TestHttpServer();  // stops, ending delayed answers early
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  // Sets (or replaces) what `path` answers. Thread-safe; takes effect for the next request.
  void route(const std::string& path, TestRoute route);
  void serve(const std::string& path, std::string body, int status = 200) {
    TestRoute r;
    r.status = status;
    r.body = std::move(body);
    route(path, std::move(r));
  }
  void remove(const std::string& path);
  // Holds every answer of `path` (also those already waiting) until release(path) or the
  // server stops: a transfer then ends only by the client's own doing (a time-out, a cancel).
  // Thread-safe.
  void hold(const std::string& path);
  void release(const std::string& path);

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string url(const std::string& path) const;
  // Requests received for `path` (whether routed or not), and for every path.
  int requests(const std::string& path) const;
  int total_requests() const;
  void reset_counts();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

// Steps `world` one frame at a time until `condition` holds; returns whether it held.
//
// The bound is game time: `max_game_seconds` of frames at the world's fixed frame time. Frames
// run while a web transfer is in flight on the worker thread do not count against it, and each
// of them pauses a millisecond of real time, so that a loopback transfer on a loaded machine
// always gets to finish however many frames it takes. Only a transfer that never ends is cut
// off, after `max_real_seconds`; that bound guards against a hung worker and nothing else.
inline bool pump_until(TestWorld& world, const std::function<bool()>& condition, double max_game_seconds = 30.0,
                       double max_real_seconds = 60.0) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(max_real_seconds);
  double game_seconds = 0.0;
  while (!condition()) {
    const engine::WebClient* client = world->find_service<engine::WebClient>();
    const bool transfer_in_flight = client && client->active() > 0;
    if (!transfer_in_flight && game_seconds >= max_game_seconds) return false;
    if (std::chrono::steady_clock::now() > give_up) return false;
    world.step();
    if (transfer_in_flight) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
      game_seconds += world.frame_dt();
    }
  }
  return true;
}

}  // namespace testing_support
