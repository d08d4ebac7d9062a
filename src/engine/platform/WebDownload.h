#pragma once
// A web download awaited in a routine:
//
//   engine::DownloadResult r = co_await engine::download(url, {.max_bytes = 1 << 20});
//   if (!r.ok) log_error("failed: " + r.error);   // "HTTP 404", "timed out", ...
//
// The transfer runs on the WebClient's worker thread; the routine is polled once per frame and
// resumes in the first frame after the transfer ended. A routine stopped while it waits (its
// object deactivated or destroyed) cancels the transfer: the awaiter cancels it when the
// routine's frame is destroyed.
#include <cstddef>
#include <coroutine>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

struct DownloadOptions {
  size_t max_bytes = 1u << 20;          // larger bodies fail as "response too large" [Limit: >= 1]
  double connect_timeout_seconds = 10;  // to open the connection
  double total_timeout_seconds = 30;    // for the whole transfer, redirects included
};

struct DownloadResult {
  bool ok = false;
  std::string error;  // short text when !ok: "HTTP 404", "no URL", "timed out", ...
  long status = 0;    // HTTP status of the last response (0 when none came)
  std::string body;   // the bytes as received; empty unless ok
};

namespace detail {
struct DownloadRequest;  // shared between the awaiter and the worker thread
}

// The awaitable of one download. Made by download(); await it once.
class WebDownload {
 public:
  WebDownload(std::string url, DownloadOptions options);
  ~WebDownload();  // cancels the transfer if it has not ended
  WebDownload(WebDownload&&) noexcept;
  WebDownload& operator=(WebDownload&&) = delete;
  WebDownload(const WebDownload&) = delete;

  bool await_ready() const noexcept;
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    suspend_on(h.promise().entry, h);
  }
  DownloadResult await_resume();

  // Whether the transfer has ended (for code that polls instead of awaiting).
  bool done() const;

 private:
  friend WebDownload download(std::string url, DownloadOptions options);
  void suspend_on(RoutineEntry* entry, std::coroutine_handle<> h);
  std::shared_ptr<detail::DownloadRequest> request_;
};

// Starts downloading `url` (http or https only, redirects followed within those schemes) on the
// current world's WebClient.
WebDownload download(std::string url, DownloadOptions options = {});

}  // namespace engine
