/*
 * Runs HTTP downloads on one worker thread and hands the results to waiting routines. download()
 * fills a request that both sides share by pointer; submit() ends it at once if its URL is
 * unusable, or else queues it under the mutex and wakes the worker, whose run() turns it into a
 * curl transfer. The worker writes the result first and sets the atomic done flag after it, and
 * the awaiter reads the result only once it has seen that flag. Cancelling goes the other way: the
 * awaiter's destructor sets a flag that run() checks on each pass.
 */
#include "engine/platform/WebClient.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {

struct DownloadRequest {
  std::string url;
  DownloadOptions options;
  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};
  DownloadResult result;  // written by whoever ends the request, before `done` is set

  // The release store pairs with the acquire loads in WebDownload, so a thread that sees done also
  // sees the whole result. Call it once per request: after the store the reader may be moving the
  // result out.
  void finish(DownloadResult r) {
    result = std::move(r);
    done.store(true, std::memory_order_release);
  }
};

}  // namespace detail

namespace {

using detail::DownloadRequest;

// Polling interval of the worker while transfers run: how soon it notices a cancelled one. With
// none running it sleeps until woken (a new request, or the client going away).
constexpr int kPollMilliseconds = 20;
// Upper bound of one idle wait; curl_multi_wakeup cuts it short, so it does not delay new
// requests.
constexpr int kIdleMilliseconds = 1000;
constexpr long kMaxRedirects = 5;

DownloadResult failure(std::string text, long status = 0) {
  DownloadResult r;
  r.error = std::move(text);
  r.status = status;
  return r;
}

bool http_url(std::string_view url) {
  auto starts = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Rounds to the nearest millisecond, so 0.25 gives 250. Zero or less becomes 1 because libcurl
// takes 0 as no limit for the total time and as its own default for connecting.
long millis(double seconds) { return seconds <= 0.0 ? 1L : static_cast<long>(seconds * 1000.0 + 0.5); }

}  // namespace

// The mutex guards incoming and stopping. Once the thread runs, other threads may call only
// curl_multi_wakeup on multi, the one multi function libcurl allows from another thread.
struct WebClient::Worker {
  // Held by unique_ptr because curl keeps raw pointers to it and to its error buffer, which must
  // stay valid when the vector grows.
  struct Transfer {
    std::shared_ptr<DownloadRequest> request;
    CURL* easy = nullptr;
    std::string body;
    bool too_large = false;
    char error[CURL_ERROR_SIZE] = {};
  };

  std::mutex mutex;
  std::vector<std::shared_ptr<DownloadRequest>> incoming;
  bool stopping = false;
  std::atomic<int> active{0};
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers;  // worker thread only
  std::thread thread;

  static size_t on_data(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // With max_bytes 10 and 8 bytes held, a chunk of 3 is refused whole. The flag lets result_of()
    // tell this from other write errors.
    if (t->body.size() + n > t->request->options.max_bytes) {
      t->too_large = true;
      return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
  }

  void start(std::shared_ptr<DownloadRequest> request) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    CURL* e = curl_easy_init();
    // With easy still null, end() skips the curl calls but reports the failure and lowers the
    // active count.
    if (!e) {
      end(*t, failure("cannot start a transfer"));
      return;
    }
    t->easy = e;
    const DownloadOptions& o = t->request->options;
    curl_easy_setopt(e, CURLOPT_URL, t->request->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets never pass through http_url(), so curl has to enforce the schemes itself.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(o.connect_timeout_seconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(o.total_timeout_seconds));
    // Stops a body whose announced length is too big before it is read; on_data() covers lengths
    // that were not announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.max_bytes));
    // Keeps curl from using signals for timeouts, which is unsafe in a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Worker::on_data);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "house-escape");
    curl_multi_add_handle(multi, e);
    transfers.push_back(std::move(t));
  }

  void end(Transfer& t, DownloadResult r) {
    if (t.easy) {
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    if (!t.request->done.load()) {
      t.request->finish(std::move(r));
      active.fetch_sub(1);
    }
  }

  DownloadResult result_of(Transfer& t, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) return failure("response too large", status);
    switch (code) {
      case CURLE_OK: break;
      case CURLE_OPERATION_TIMEDOUT: return failure("timed out", status);
      case CURLE_PARTIAL_FILE: return failure("truncated response", status);
      case CURLE_UNSUPPORTED_PROTOCOL: return failure("unsupported URL scheme", status);
      case CURLE_TOO_MANY_REDIRECTS: return failure("too many redirects", status);
      default: return failure(t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code)), status);
    }
    // Curl reports CURLE_OK for HTTP error pages too, so a 404 becomes a failure only here.
    if (status >= 400) return failure("HTTP " + std::to_string(status), status);
    DownloadResult r;
    r.ok = true;
    r.status = status;
    r.body = std::move(t.body);
    return r;
  }

  void run() {
    for (;;) {
      std::vector<std::shared_ptr<DownloadRequest>> fresh;
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        fresh.swap(incoming);
      }
      for (auto& r : fresh) start(std::move(r));

      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // The result is built before end() runs, as it needs the live easy handle, and msg becomes
        // invalid once that handle is removed.
        if (t) end(*t, result_of(*t, msg->data.result));
      }
      // Comes after the finished transfers, so one that completed in this pass keeps its real
      // result. Ended transfers have a null easy and are erased only after both loops.
      for (auto& t : transfers)
        if (t->easy && t->request->cancelled.load()) end(*t, failure("cancelled"));
      std::erase_if(transfers, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });

      curl_multi_poll(multi, nullptr, 0, transfers.empty() ? kIdleMilliseconds : kPollMilliseconds, nullptr);
    }
    for (auto& t : transfers) end(*t, failure("cancelled"));
    transfers.clear();
    std::lock_guard lock(mutex);
    for (auto& r : incoming)
      if (!r->done.load()) {
        r->finish(failure("cancelled"));
        active.fetch_sub(1);
      }
    incoming.clear();
  }
};

WebClient::WebClient(World& world) : Service(world), worker_(std::make_unique<Worker>()) {
  global_init();
  // Must exist before the thread starts, since run() uses it without a lock.
  worker_->multi = curl_multi_init();
  worker_->thread = std::thread([w = worker_.get()] { w->run(); });
}

WebClient::~WebClient() {
  {
    std::lock_guard lock(worker_->mutex);
    worker_->stopping = true;
  }
  // Without the wakeup, join() could wait out a full idle poll. The multi handle is freed only
  // after the join, when run() has removed its transfers.
  curl_multi_wakeup(worker_->multi);
  worker_->thread.join();
  curl_multi_cleanup(worker_->multi);
}

void WebClient::submit(const std::shared_ptr<detail::DownloadRequest>& request) {
  if (request->url.empty()) {
    request->finish(failure("no URL"));
    return;
  }
  if (!http_url(request->url)) {
    request->finish(failure("unsupported URL scheme"));
    return;
  }
  // Curl reads a size limit of 0 as unlimited, so the smallest limit is one byte.
  if (request->options.max_bytes == 0) request->options.max_bytes = 1;
  // Counted before queueing, or the worker could end the request and take the count below zero.
  worker_->active.fetch_add(1);
  {
    std::lock_guard lock(worker_->mutex);
    worker_->incoming.push_back(request);
  }
  curl_multi_wakeup(worker_->multi);
}

int WebClient::active() const { return worker_->active.load(); }

// ---------------------------------------------------------------- WebDownload

WebDownload::WebDownload(std::string url, DownloadOptions options)
    : request_(std::make_shared<detail::DownloadRequest>()) {
  request_->url = std::move(url);
  request_->options = options;
}

// Leaves o without a request, so destroying it does not cancel the transfer.
WebDownload::WebDownload(WebDownload&& o) noexcept : request_(std::move(o.request_)) {}

WebDownload::~WebDownload() {
  if (request_ && !request_->done.load(std::memory_order_acquire)) request_->cancelled.store(true);
}

bool WebDownload::await_ready() const noexcept {
  return !request_ || request_->done.load(std::memory_order_acquire);
}

void WebDownload::suspend_on(RoutineEntry* entry, std::coroutine_handle<> h) {
  std::shared_ptr<detail::DownloadRequest> r = request_;
  detail::WaitAwaiter wait{WaitKind::Until, 0.0,
                           [r] { return r->done.load(std::memory_order_acquire); }};
  wait.suspend_on(entry, h);
}

DownloadResult WebDownload::await_resume() {
  if (!request_) return failure("no request");
  // Resumed before the end, the result may still be being written by the worker, so it is not
  // touched.
  if (!request_->done.load(std::memory_order_acquire)) return failure("cancelled");
  return std::move(request_->result);
}

bool WebDownload::done() const { return !request_ || request_->done.load(std::memory_order_acquire); }

WebDownload download(std::string url, DownloadOptions options) {
  WebDownload d(std::move(url), options);
  World::get().service<WebClient>().submit(d.request_);
  return d;
}

}  // namespace engine
