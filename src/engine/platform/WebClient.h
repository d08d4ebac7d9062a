#pragma once
// The world's web transfers: one worker thread runs every transfer (libcurl), the main thread
// only hands requests over and reads finished results (see WebDownload). Created on first use;
// destroying it cancels what is still running and joins the worker.
#include <memory>
#include <string>

#include "engine/core/Service.h"
#include "engine/platform/WebDownload.h"

namespace engine {

namespace detail {
struct DownloadRequest;
}

class WebClient : public Service {
 public:
  explicit WebClient(World& world);
  ~WebClient() override;

  // Queues a request for the worker. Requests that fail before any transfer (no URL, a scheme
  // other than http or https) end at once.
  void submit(const std::shared_ptr<detail::DownloadRequest>& request);

  // Transfers started and not yet ended (queued ones included).
  int active() const;

  struct Worker;

 private:
  std::unique_ptr<Worker> worker_;
};

}  // namespace engine
