#pragma once
// A small HTTP server on 127.0.0.1 (an ephemeral port) for tests that download: each path gets
// a status, a body, an optional delay before answering and an optional truncation (the declared
// length is the whole body, the connection closes after `truncate_at` bytes). Requests are
// counted per path. Paths without a route answer 404.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace testing_support {

class TestWorld;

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

// Steps `world` one frame at a time until `condition` holds, pausing a millisecond of real time
// between frames so that transfers on other threads can progress. The world's frame time stays
// fixed; `max_real_seconds` only bounds a hung test. Returns whether the condition held.
bool pump_until(TestWorld& world, const std::function<bool()>& condition, double max_real_seconds = 20.0);

}  // namespace testing_support
