/*
 * Checks where a remote setting's value comes from: this run's fetch, else the cache file an
 * earlier fetch left, else the default the caller passes. A test HTTP server supplies the bodies,
 * and the fetch helper pumps frames until the request has ended, well or badly. Restarting the
 * test world begins a new run on the same stored files, which is how fetched values are told apart
 * from cached ones. The later tests put damaged or oversized cache files in place before such a
 * restart.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/Files.h"
#include "engine/platform/RemoteSettings.h"
#include "support/TestHttpServer.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace std::chrono_literals;
using testing_support::pump_until;
using testing_support::TestHttpServer;
using testing_support::TestRoute;
using testing_support::TestWorld;

namespace {

// Looked up anew on each call, so no test holds a reference across tw.restart().
RemoteSettings& remote(TestWorld& tw) { return tw->service<RemoteSettings>(); }

// Fetches `path` and runs frames until the fetch has ended.
void fetch(TestWorld& tw, TestHttpServer& server, const std::string& path, DownloadOptions options =
                                                                               RemoteSettings::default_options()) {
  remote(tw).fetch(server.url(path), options);
  // A failed fetch ends fetching() too, so passing here says nothing of success: callers check
  // fetched(). A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_TRUE(pump_until(tw, [&] { return !remote(tw).fetching(); }));
}

}  // namespace

TEST(RemoteSettings, ReadsThisRunsFetchThenTheCacheThenTheDefault) {
  TestHttpServer server;
  server.serve("/rs", R"({"AdPriority0": 3, "BannerView": false, "Name": "x", "Ratio": 0.5})");
  TestWorld tw;
  EXPECT_EQ(remote(tw).get_int("AdPriority0", 0), 0) << "nothing fetched or cached yet";
  fetch(tw, server, "/rs");
  EXPECT_TRUE(remote(tw).fetched());
  EXPECT_EQ(remote(tw).get_int("AdPriority0", 0), 3);
  // The default is the opposite of the served false, so falling back to it would fail the check.
  EXPECT_FALSE(remote(tw).get_bool("BannerView", true));
  EXPECT_EQ(remote(tw).get_string("Name", ""), "x");
  EXPECT_FLOAT_EQ(remote(tw).get_float("Ratio", 1.0f), 0.5f);
  EXPECT_EQ(remote(tw).get_int("Missing", 7), 7);

  tw.restart();  // the next run reads the cache before (or without) a fetch
  EXPECT_FALSE(remote(tw).fetched());
  EXPECT_EQ(remote(tw).get_int("AdPriority0", 0), 3);
  EXPECT_EQ(tw.log().errors(), 0);
}

TEST(RemoteSettings, FailedFetchesLogALineAndKeepTheCache) {
  TestHttpServer server;
  server.serve("/good", R"({"AdPriority0": 2})");
  server.serve("/missing", "no", 404);
  // Valid JSON, but settings must be an object of keys.
  server.serve("/array", "[1, 2]");
  server.serve("/broken", "{\"AdPriority0\": ");
  // Well formed as well: only its length, a little over 70 KiB, can make this fetch fail.
  server.serve("/big", "{\"k\": \"" + std::string(70 * 1024, 'x') + "\"}");
  server.serve("/slow", R"({"AdPriority0": 9})");
  server.hold("/slow");  // answers only after the fetch has given up

  TestWorld tw;
  fetch(tw, server, "/good");
  for (const char* path : {"/missing", "/array", "/broken", "/big", "/slow"}) {
    SCOPED_TRACE(path);
    tw.restart();
    // Cleared for each route, so the single error expected below belongs to this fetch alone.
    tw.log().clear();
    DownloadOptions options = RemoteSettings::default_options();
    // Bounds the wait for the held "/slow" route, which would otherwise not answer.
    options.total_timeout_seconds = 0.5;
    fetch(tw, server, path, options);
    EXPECT_EQ(tw.log().errors(), 1);
    EXPECT_FALSE(remote(tw).fetched());
    EXPECT_EQ(remote(tw).get_int("AdPriority0", 0), 2) << "the cache is kept";
  }
}

TEST(RemoteSettings, WrongTypeGivesTheDefaultWithOneLine) {
  TestHttpServer server;
  // Each of the first three values is unfit in its own way: a number in quotes, a number for a
  // bool, and 2^32, which is too big for a 32-bit int. "Neg" shows that a negative number is fine.
  server.serve("/rs", R"({"AdPriority0": "3", "BannerView": 0, "Big": 4294967296, "Neg": -2})");
  TestWorld tw;
  fetch(tw, server, "/rs");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(remote(tw).get_int("AdPriority0", 1), 1);
    EXPECT_TRUE(remote(tw).get_bool("BannerView", true));
    EXPECT_EQ(remote(tw).get_int("Big", 5), 5);
  }
  EXPECT_EQ(remote(tw).get_int("Neg", 0), -2);
  // Nine unfit reads, three rounds over three keys, leave three lines.
  EXPECT_EQ(tw.log().errors(), 3) << "one line per key";
}

TEST(RemoteSettings, DamagedCacheIsIgnoredAndAnEmptyUrlFetchesNothing) {
  TestWorld tw;
  // The closing brace is left off, so the text isn't valid JSON.
  tw->service<Files>().write(RemoteSettings::kCacheFile, "{\"AdPriority0\": 3");
  tw.restart();
  EXPECT_EQ(remote(tw).get_int("AdPriority0", 0), 0);
  EXPECT_EQ(tw.log().count_containing("damaged"), 1);
  remote(tw).fetch("");
  EXPECT_FALSE(remote(tw).fetching());
}

// A cache bigger than any fetch writes is refused as damaged before it is read, so that a huge
// file in its place costs no memory; one within the bound is used.
TEST(RemoteSettings, OversizedCacheIsRefusedWithoutReadingIt) {
  constexpr std::size_t kBound = 256 * 1024;
  // A valid cache of exactly `size` bytes that sets AdPriority0 to 3.
  auto cache_of = [](std::size_t size) {
    // The padding makes up the difference: head is 24 bytes and tail 2, so a size of 262144 takes
    // 262118 x's.
    const std::string head = "{\"AdPriority0\":3,\"pad\":\"", tail = "\"}";
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
  };
  struct Case {
    const char* what;
    std::size_t size;
    bool sparse;  // zeros made by extending the file, nothing written
    bool used;
  };
  const Case cases[] = {
      {"a fetch's size", 60 * 1024, false, true},
      {"at the bound", kBound, false, true},
      {"one byte past the bound", kBound + 1, false, false},
      {"60 MiB", 60u * 1024 * 1024, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld tw;
    auto path = tw->service<Files>().directory() / RemoteSettings::kCacheFile;
    if (c.sparse) {
      tw->service<Files>().write(RemoteSettings::kCacheFile, "{\"AdPriority0\":3}");
      std::filesystem::resize_file(path, c.size);
    } else {
      tw->service<Files>().write(RemoteSettings::kCacheFile, cache_of(c.size));
    }
    // Guards the setup: the cases at the bound and one past it differ by a single byte.
    ASSERT_EQ(std::filesystem::file_size(path), c.size);
    tw.restart();
    EXPECT_EQ(remote(tw).get_int("AdPriority0", 0), c.used ? 3 : 0);
    EXPECT_EQ(remote(tw).has_cache(), c.used);
    EXPECT_EQ(tw.log().count_containing("is damaged"), c.used ? 0 : 1);
  }
}
