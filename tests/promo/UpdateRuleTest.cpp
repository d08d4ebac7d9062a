/*
 * Checks when a downloaded descriptor replaces the cached one, and what then becomes of the icon
 * files, for each of the three promo components. A test seeds the cache or leaves it without a
 * descriptor, sets the server's answers, and runs a component until a log line or file state
 * appears and its routines have ended. It then compares file bytes, log counts and request counts.
 * Tests that loop over cases share one server, log and file store, so each case must first reset
 * what the one before it left.
 */
#include "PromoFixture.h"

using namespace promo_test;

namespace {

class UpdateRule : public PromoFixture, public ::testing::WithParamInterface<PromoClass> {
 public:
  // Refers to the suite's parameter, which outlives the test body; the predicates from cached()
  // hold a reference to it.
  const PromoClass& c = GetParam();
  std::string line(const std::string& text) { return c.prefix + ": " + text; }
  // Seeds the cache as an earlier run would have left it.
  void seed(const std::string& text, int icons) {
    files().write(c.descriptor, text);
    // Seeded icons are 2x2 with shade 9 and served ones 4x4, so comparing bytes tells an old icon
    // from a fetched one.
    for (int i = 0; i < icons; ++i) files().write(c.icon(i), png(2, 2, 9));
  }
};

}  // namespace

TEST_P(UpdateRule, FirstDownloadIsStoredByteForByteAndKeepsIconsThatExist) {
  // The trailing whitespace is something a re-serialised JSON would lose, so equality below shows
  // that the raw download was stored.
  std::string text = descriptor(5, apps(3)) + "\n  ";
  server.serve("/d.json", text);
  serve_icons(3);
  files().write(c.icon(1), png(3, 3));  // left by an earlier run
  run_once(c, server.url("/d.json"), cached(c, text, 3));
  EXPECT_EQ(file(c.descriptor), text);
  EXPECT_EQ(tw.log().count(line("First time file load")), 1);
  EXPECT_EQ(tw.log().count(line("Downloaded version is not new.")), 0);
  EXPECT_EQ(tw.log().count(line("Descriptor downloaded")), 1);
  EXPECT_EQ(tw.log().count(line("data path: ") + (tw.data_dir() / c.descriptor).string()), 1);
  // Without a cached descriptor the fill is not forced: icon 1 is already on disk and is not
  // requested, while 0 and 2 are.
  EXPECT_EQ(server.requests("/icon1.png"), 0);
  EXPECT_EQ(server.requests("/icon0.png") + server.requests("/icon2.png"), 2);
  EXPECT_EQ(file(c.icon(0)), png(4, 4, 0));
  EXPECT_EQ(file(c.icon(1)), png(3, 3));
  EXPECT_EQ(server.requests("/d.json"), 1);
}

TEST_P(UpdateRule, SameOrNoVersionChangesNothing) {
  struct Case {
    std::string name;
    int cached;
    std::string downloaded;
  };
  // The download must be strictly newer to count: 4 over 4 and 3 over 4 are refused, and a
  // descriptor without a version does not beat a cached 0.
  const Case cases[] = {
      {"same", 4, descriptor(4, apps(1))},
      {"older", 4, descriptor(3, apps(1))},
      {"no version over 0", 0, R"({"AppsList-Android": [{"Id": "x"}]})"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::string cached = descriptor(k.cached, apps(2));
    seed(cached, 2);
    server.serve("/d.json", k.downloaded);
    server.reset_counts();
    // The wait below counts log lines, so a line left by the previous case would satisfy it at
    // once and break the exact counts.
    tw.log().clear();
    statics::reset_all();
    StoreLink::host = "store.test";
    run_once(c, server.url("/d.json"), logged(c, "Downloaded version is not new."));
    EXPECT_EQ(server.requests("/d.json"), 1);
    EXPECT_EQ(tw.log().count(line("Downloaded version is not new.")), 1);
    EXPECT_EQ(file(c.descriptor), cached);
    EXPECT_EQ(file(c.icon(0)), png(2, 2, 9));
    EXPECT_EQ(icon_requests(2), 0);
  }
}

TEST_P(UpdateRule, NewerDescriptorReplacesTheCacheAndRefetchesEveryIcon) {
  struct Case {
    int before, after;
  };
  // One shrinking list and one growing: 4 -> 2 must delete icons 2 and 3, and 2 -> 4 must add
  // them.
  for (Case k : {Case{4, 2}, Case{2, 4}}) {
    SCOPED_TRACE(std::to_string(k.before) + " -> " + std::to_string(k.after));
    seed(descriptor(1, apps(k.before)), k.before);
    // The ids start at app.10, but icon URLs go by position, so the server still needs only
    // /icon0.png onwards.
    std::string newer = descriptor(2, apps(k.after, 10));
    server.serve("/d.json", newer);
    serve_icons(k.after);
    server.reset_counts();
    statics::reset_all();
    StoreLink::host = "store.test";
    // Seeded icons already satisfy the file check for their indexes; it is the wait for the
    // routines to end that lets the refetch finish before the checks.
    run_once(c, server.url("/d.json"), cached(c, newer, k.after));
    EXPECT_EQ(file(c.descriptor), newer);
    for (int i = 0; i < k.after; ++i) {
      EXPECT_EQ(server.requests("/icon" + std::to_string(i) + ".png"), 1) << i;
      EXPECT_EQ(file(c.icon(i)), png(4, 4, static_cast<uint8_t>(i))) << i;
    }
    for (int i = k.after; i < k.before; ++i) EXPECT_FALSE(has_file(c.icon(i))) << i;
    // Four is the larger count of either case, so no icon carries over into the next one.
    for (int i = 0; i < 4; ++i) files().remove(c.icon(i));
  }
}

TEST_P(UpdateRule, AForcedRefillLeavesNoOldIconUnderAnEntryWhoseDownloadFails) {
  seed(descriptor(1, apps(2)), 2);
  server.serve("/d.json", descriptor(2, apps(2, 5)));
  server.serve("/icon0.png", png());  // icon 1 answers 404
  run_once(c, server.url("/d.json"), logged(c, "Failded to load image"));
  EXPECT_TRUE(has_file(c.icon(0)));
  // The seeded icon must go even though its replacement failed, or the new entry would show the
  // old app's picture.
  EXPECT_FALSE(has_file(c.icon(1)));
  EXPECT_EQ(tw.log().count(line("WWW error: HTTP 404")), 1);
  EXPECT_EQ(tw.log().count(line("Failded to load image")), 1);
}

TEST_P(UpdateRule, BadDownloadsLeaveTheCacheAsItWas) {
  struct Case {
    std::string name;
    TestRoute route;
    std::string error;  // the line logged
  };
  // Ten bytes over the limit.
  std::string big(kDescriptorMaxBytes + 10, ' ');
  TestRoute slow;  // held: no answer before the time-out
  slow.body = descriptor(9, apps(1));
  TestRoute cut;
  cut.body = descriptor(9, apps(1));
  cut.truncate_at = 10;
  TestRoute missing;
  missing.status = 404;
  TestRoute oversized;
  oversized.body = big;
  TestRoute bad_json;
  // Valid JSON whose app list is a number. Its version 9 beats the cached 1, so only the failed
  // parse keeps the cache in place.
  bad_json.body = "{\"Version\": 9, \"AppsList-Android\": 5}";
  const Case cases[] = {
      {"404", missing, "WWW error: HTTP 404"},
      {"slow", slow, "WWW error: timed out"},
      {"truncated", cut, "WWW error: truncated response"},
      {"oversized", oversized, "WWW error: response too large"},
      {"bad json", bad_json, "Error parsing downloaded descriptor file"},
  };
  std::string cached = descriptor(1, apps(2));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    seed(cached, 2);
    server.route("/d.json", k.route);
    if (k.name == "slow") server.hold("/d.json");
    tw.log().clear();
    statics::reset_all();
    StoreLink::host = "store.test";
    // Made by hand rather than through run_once, so that the time-out can be shortened before the
    // first frame runs.
    GameObject& o = make(c, server.url("/d.json"));
    if (k.name == "slow") {  // only the held answer waits for the time-out: the others end on their own
      // The component has one of these two page types, depending on its descriptor, so each lookup
      // is checked for null.
      if (auto* h = o.get_component<PromoPage<MoreAppsDescriptor>>()) h->downloadTimeout = 0.2;
      if (auto* h = o.get_component<PromoPage<CrossPromoDescriptor>>()) h->downloadTimeout = 0.2;
    }
    ASSERT_TRUE(settle(o, [&] { return tw.log().count(LogLevel::Error, line(k.error)) > 0; }));
    destroy(o);
    tw.step();
    EXPECT_EQ(tw.log().count(LogLevel::Error, line(k.error)), 1);
    if (k.name == "bad json") {
      EXPECT_EQ(tw.log().count(LogLevel::Error, line("Json parse error")), 1);
    }
    // Bad JSON logs two errors, the parser's own and the descriptor's; the other failures log one.
    EXPECT_EQ(tw.log().errors(), k.name == "bad json" ? 2 : 1);
    EXPECT_EQ(file(c.descriptor), cached);
    EXPECT_EQ(file(c.icon(1)), png(2, 2, 9));
    // Lifts the hold of the slow case, so that later cases on the same path get their answers.
    server.release("/d.json");
  }
}

TEST_P(UpdateRule, AnUnreadableCacheIsReplacedAtTheNextStart) {
  // The list is cut off, so the 7 in it counts for nothing: version 1 still replaces it, as on a
  // first load.
  seed("{\"Version\": 7, \"AppsList-Android\": [", 2);
  server.serve("/d.json", descriptor(1, apps(2)));
  serve_icons(2);
  run_once(c, server.url("/d.json"), cached(c, descriptor(1, apps(2)), 2));
  EXPECT_EQ(tw.log().count(LogLevel::Error, line("Json parse error")), 1);
  EXPECT_EQ(tw.log().count(line("First time file load")), 1);
  EXPECT_EQ(tw.log().count(line("desciptor is NULL")), 0);
  EXPECT_EQ(file(c.descriptor), descriptor(1, apps(2)));
  EXPECT_EQ(icon_requests(2), 2);  // forced: the old icons belonged to the unreadable list
  EXPECT_EQ(file(c.icon(1)), png(4, 4, 1));
}

TEST_P(UpdateRule, AnUpdateWithoutADescriptorInMemoryComparesWithTheFile) {
  // Two components of the class start without a cache; the first writes the file before the
  // second's download ends. Both answers are held until both components have asked (so that
  // neither finds the other's file at its start), then the first's, then the second's.
  server.serve("/slow.json", descriptor(3, apps(1)));
  server.serve("/d.json", descriptor(3, apps(1)));
  server.hold("/d.json");
  server.hold("/slow.json");
  serve_icons(1);
  GameObject& first = make(c, server.url("/d.json"));
  GameObject& second = make(c, server.url("/slow.json"));
  ASSERT_TRUE(testing_support::pump_until(
      tw, [&] { return server.requests("/d.json") == 1 && server.requests("/slow.json") == 1; }));
  server.release("/d.json");
  // Waits for the first component to finish, so its file is on disk before the second gets its
  // answer.
  ASSERT_TRUE(settle(first, logged(c, "First time file load")));
  server.release("/slow.json");
  // The second component compares its 3 with the 3 in the file the first one wrote, and so stores
  // nothing.
  ASSERT_TRUE(settle(second, logged(c, "Downloaded version is not new.")));
  EXPECT_EQ(tw.log().count(line("First time file load")), 1);
  EXPECT_EQ(tw.log().count(line("Downloaded version is not new.")), 1);
  EXPECT_EQ(tw.log().errors(), 0);
}

// Each test runs once per component, with the class name as suffix; gtest needs these names unique
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(AllPages, UpdateRule, ::testing::Values(kMoreApps, kNativeAds, kSelfPromo),
                         [](const auto& info) { return info.param.name; });
