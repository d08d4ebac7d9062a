/*
 * Runs downloads against a local test server and checks what the waiting coroutine gets back:
 * body, status and error text, under a size cap and a time-out. Tests register routes on the
 * server, put a small component into a test world through a helper, and pump frames until it holds
 * a result. The last two instead stop the routine, destroy its object or end the world while a
 * transfer is under way. The server is declared before the world, so the world goes first.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/WebClient.h"
#include "engine/platform/WebDownload.h"
#include "support/TestHttpServer.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace std::chrono_literals;
using testing_support::pump_until;
using testing_support::TestHttpServer;
using testing_support::TestRoute;
using testing_support::TestWorld;

namespace {

// Downloads `url` from its start and keeps what the download produced.
struct Fetcher : Component {
  std::string url;
  DownloadOptions options;
  // Empty until the download ends, in success or failure, so the tests can poll it.
  std::optional<DownloadResult> result;
  // Set by the first statement after the co_await, so it stays false if the routine is stopped
  // while it waits.
  bool resumed = false;
  void start() override { start_routine(Fetch()); }
  Routine Fetch() {
    DownloadResult r = co_await download(url, options);
    resumed = true;
    result = std::move(r);
  }
};

// Sets the fields after add_component, so it counts on start() running later, in a frame: start()
// launches the routine that reads them.
Fetcher& fetch(TestWorld& tw, std::string url, DownloadOptions options = {}) {
  auto& f = tw.create("Fetcher").add_component<Fetcher>();
  f.url = std::move(url);
  f.options = options;
  return f;
}

}  // namespace

TEST(WebDownload, ResultsAndErrorTexts) {
  TestHttpServer server;
  std::string big(4096, 'x');
  server.serve("/ok", "hello\0world", 200);
  server.serve("/missing", "gone", 404);
  server.serve("/broken", "oops", 500);
  server.serve("/big", big);
  TestRoute cut;
  cut.body = std::string(1000, 'y');
  // Only 100 of the 1000 bytes are sent. 1000 is below the 1024 cap, so the failure must come from
  // the cut and not from the size.
  cut.truncate_at = 100;
  server.route("/cut", cut);
  TestRoute to_ok;
  to_ok.redirect_to = server.url("/ok");
  server.route("/moved", to_ok);
  TestRoute to_file;
  // The scheme rule covers redirect targets too: this case expects the same error as asking for
  // the file URL directly.
  to_file.redirect_to = "file:///etc/passwd";
  server.route("/sneaky", to_file);

  struct Case {
    std::string url;
    bool ok;
    std::string error;
    std::string body;
  };
  const Case cases[] = {
      {server.url("/ok"), true, "", "hello"},
      {server.url("/moved"), true, "", "hello"},
      {server.url("/missing"), false, "HTTP 404", ""},
      {server.url("/broken"), false, "HTTP 500", ""},
      {server.url("/nowhere"), false, "HTTP 404", ""},
      {server.url("/big"), false, "response too large", ""},
      {server.url("/cut"), false, "truncated response", ""},
      {server.url("/sneaky"), false, "unsupported URL scheme", ""},
      {"", false, "no URL", ""},
      {"file:///etc/passwd", false, "unsupported URL scheme", ""},
      {"ftp://127.0.0.1/x", false, "unsupported URL scheme", ""},
  };
  TestWorld tw;
  DownloadOptions capped;
  capped.max_bytes = 1024;
  std::vector<Fetcher*> fetchers;
  // The downloads all start before a frame is pumped, so each result must find its way back to its
  // own fetcher.
  for (const Case& c : cases) fetchers.push_back(&fetch(tw, c.url, capped));
  ASSERT_TRUE(pump_until(tw, [&] {
    for (Fetcher* f : fetchers)
      if (!f->result) return false;
    return true;
  }));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].url);
    const DownloadResult& r = *fetchers[i]->result;
    EXPECT_EQ(r.ok, cases[i].ok);
    EXPECT_EQ(r.error, cases[i].error);
    EXPECT_EQ(r.body, cases[i].body);
  }
  EXPECT_EQ(tw->service<WebClient>().active(), 0);
}

TEST(WebDownload, BodyArrivesByteForByteUpToTheCap) {
  TestHttpServer server;
  std::string bytes;
  // Runs through the byte values 0 to 255 four times, so a NUL inside the body must not end it.
  for (int i = 0; i < 1024; ++i) bytes += static_cast<char>(i & 0xff);
  server.serve("/bin", bytes);
  TestWorld tw;
  DownloadOptions exact;
  // The cap is inclusive: 1024 bytes pass a cap of 1024.
  exact.max_bytes = bytes.size();
  Fetcher& f = fetch(tw, server.url("/bin"), exact);
  ASSERT_TRUE(pump_until(tw, [&] { return f.result.has_value(); }));
  EXPECT_TRUE(f.result->ok) << f.result->error;
  EXPECT_EQ(f.result->status, 200);
  EXPECT_EQ(f.result->body, bytes);
}

TEST(WebDownload, TimesOutOnASlowServer) {
  TestHttpServer server;
  server.serve("/slow", "late");
  server.hold("/slow");  // no answer before the time-out
  TestWorld tw;
  DownloadOptions quick;
  quick.total_timeout_seconds = 0.2;
  Fetcher& f = fetch(tw, server.url("/slow"), quick);
  ASSERT_TRUE(pump_until(tw, [&] { return f.result.has_value(); }));
  EXPECT_FALSE(f.result->ok);
  EXPECT_EQ(f.result->error, "timed out");
}

TEST(WebDownload, WaitsWithoutBlockingFramesAndAStoppedRoutineCancelsItsTransfer) {
  TestHttpServer server;
  server.serve("/slow", "late");
  server.hold("/slow");  // only a cancel can end the transfer before the test does
  TestWorld tw;
  DownloadOptions patient;
  patient.total_timeout_seconds = 3600;
  Fetcher& f = fetch(tw, server.url("/slow"), patient);
  tw.step(30);  // frames go on while the transfer waits
  auto& client = tw->service<WebClient>();
  // Waits until the server has the request, so that the cancel hits a transfer in flight.
  ASSERT_TRUE(pump_until(tw, [&] { return server.requests("/slow") == 1; }));
  EXPECT_EQ(client.active(), 1);
  EXPECT_EQ(f.running_routines(), 1);
  f.game_object().set_active(false);
  // The routine ends at once, without a frame; the client may need more frames to drop the
  // transfer, hence the pump below.
  EXPECT_EQ(f.running_routines(), 0);
  EXPECT_TRUE(pump_until(tw, [&] { return client.active() == 0; }));
  EXPECT_FALSE(f.resumed);
}

TEST(WebDownload, ADestroyedObjectOrWorldMidTransferIsClean) {
  TestHttpServer server;
  TestRoute slow;
  slow.body = "late";
  // Far longer than the few frames stepped here, so the transfers are still waiting when their
  // owners go.
  slow.delay = 5000ms;
  server.route("/slow", slow);
  {
    TestWorld tw;
    Fetcher& f = fetch(tw, server.url("/slow"));
    tw.step();
    destroy(f.game_object());
    tw.step();
    Fetcher& g = fetch(tw, server.url("/slow"));
    tw.step();
    EXPECT_EQ(g.running_routines(), 1);
  }  // the world goes with a transfer running
  SUCCEED();
}
