#include "support/TestHttpServer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <set>
#include <stdexcept>
#include <thread>

#include <httplib.h>

#include "support/TestWorld.h"

namespace testing_support {

struct TestHttpServer::Impl {
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> listen_ended{false};  // the listening loop has returned
  mutable std::mutex mutex;
  std::condition_variable stop_signal;
  bool stopping = false;
  std::map<std::string, TestRoute> routes;
  std::map<std::string, int> counts;
  std::set<std::string> held;
  int total = 0;

  void handle(const httplib::Request& req, httplib::Response& res) {
    TestRoute route;
    bool found = false;
    {
      std::unique_lock lock(mutex);
      ++counts[req.path];
      ++total;
      auto it = routes.find(req.path);
      if (it != routes.end()) {
        route = it->second;
        found = true;
      }
      if (found && route.delay.count() > 0) stop_signal.wait_for(lock, route.delay, [this] { return stopping; });
      stop_signal.wait(lock, [&] { return stopping || held.count(req.path) == 0; });
      if (stopping) {
        res.status = 503;
        return;
      }
    }
    if (!found) {
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    if (!route.redirect_to.empty()) {
      res.status = 302;
      res.set_header("Location", route.redirect_to);
      return;
    }
    res.status = route.status;
    if (route.truncate_at && *route.truncate_at < route.body.size()) {
      auto body = std::make_shared<std::string>(route.body);
      size_t cut = *route.truncate_at;
      res.set_content_provider(body->size(), route.content_type,
                               [body, cut](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (offset >= cut) return false;  // closes the connection mid-body
                                 size_t n = std::min(length, cut - offset);
                                 sink.write(body->data() + offset, n);
                                 return true;
                               });
      return;
    }
    res.set_content(route.body, route.content_type);
  }
};

TestHttpServer::TestHttpServer() : impl_(std::make_unique<Impl>()) {
  Impl* impl = impl_.get();
  auto handler = [impl](const httplib::Request& req, httplib::Response& res) { impl->handle(req, res); };
  impl->server.Get(".*", handler);
  impl->server.Post(".*", handler);
  impl->server.set_keep_alive_max_count(1);
  // No SO_REUSEADDR or SO_REUSEPORT (the library's defaults): with them, a server of another test
  // process that binds its ephemeral port while this one is bound but not yet listening can be
  // handed the same port, and the kernel then shares the connections between the two servers, so
  // that a download is answered by the other test's routes. A plain socket gets a port of its own.
  impl->server.set_socket_options([](auto) {});
  port_ = impl->server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("test server: cannot bind 127.0.0.1");
  impl->thread = std::thread([impl] {
    impl->server.listen_after_bind();
    impl->listen_ended = true;
  });
  // The server's stop() does nothing until its loop runs, so a server dropped before its
  // thread got going (a busy machine) would never stop: wait for the loop before handing it out.
  while (!impl->server.is_running() && !impl->listen_ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
  {
    // Setting the flag under the lock keeps a handler that is about to wait from missing the
    // wake-up. The join must come before Impl is destroyed, as the thread still uses it.
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->stop_signal.notify_all();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

void TestHttpServer::hold(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  impl_->held.insert(path);
}

void TestHttpServer::release(const std::string& path) {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->held.erase(path);
  }
  impl_->stop_signal.notify_all();
}

void TestHttpServer::route(const std::string& path, TestRoute route) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[path] = std::move(route);
}

void TestHttpServer::remove(const std::string& path) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes.erase(path);
}

std::string TestHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int TestHttpServer::requests(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->counts.find(path);
  return it == impl_->counts.end() ? 0 : it->second;
}

int TestHttpServer::total_requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->total;
}

void TestHttpServer::reset_counts() {
  std::lock_guard lock(impl_->mutex);
  impl_->counts.clear();
  impl_->total = 0;
}

}  // namespace testing_support
