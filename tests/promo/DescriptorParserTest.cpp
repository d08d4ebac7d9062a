/*
 * Turns descriptor texts into typed descriptors and compares the results, without a server or a
 * world. A table of texts covers the version, the number of apps and the logged error, and a
 * second test covers the fields of single items. Together they fix one rule: a wrong type inside a
 * usable object falls back to 0 or an unset field, while a wrong shape of the root or the list
 * rejects the whole text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "promo/DescriptorParser.h"

using namespace promo;

TEST(DescriptorParser, VersionAndListTable) {
  struct Case {
    std::string text;
    bool parses;
    int version;
    int apps;
  };
  // A version must be a whole number that fits an int: 2147483647 is kept, while 2147483648 gives
  // 0. List elements count whatever their type, so the five mixed ones give 5.
  const Case cases[] = {
      {R"({"Version": 3, "AppsList-Android": [{}, {}]})", true, 3, 2},
      {R"({"Version": "3", "AppsList-Android": []})", true, 3, 0},
      {R"({"Version": "-12"})", true, -12, 0},
      {R"({"Version": "+7"})", true, 7, 0},
      {R"({"Version": 3.5})", true, 0, 0},
      {R"({"Version": "3.5"})", true, 0, 0},
      {R"({"Version": " 3"})", true, 0, 0},
      {R"({"Version": null})", true, 0, 0},
      {R"({"Version": true})", true, 0, 0},
      {R"({"Version": 2147483647})", true, 2147483647, 0},
      {R"({"Version": 2147483648})", true, 0, 0},
      {R"({"Version": "-2147483648"})", true, -2147483648, 0},
      {R"({"Version": "99999999999"})", true, 0, 0},
      {R"({"AppsList-iOS": [{}, {}, {}]})", true, 0, 0},
      {R"({})", true, 0, 0},
      {R"({"AppsList-Android": [1, "x", null, [], {}]})", true, 0, 5},
      {R"({"Version": 1, "AppsList-Android": {"a": 1}})", false, 0, 0},
      {R"({"AppsList-Android": "none"})", false, 0, 0},
      {R"([{"Version": 1}])", false, 0, 0},
      {R"("text")", false, 0, 0},
      {R"({"Version": 1, )", false, 0, 0},
      {"<html>503</html>", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture for each row keeps the error counts separate.
    engine::LogCapture log;
    auto d = DescriptorParser::parse<MoreAppsDescriptor>(c.text, "MoreAppsPage");
    // Fatal, because the checks below dereference the result.
    ASSERT_EQ(d.has_value(), c.parses);
    if (!c.parses) {
      EXPECT_EQ(log.count(engine::LogLevel::Error, "MoreAppsPage: Json parse error"), 1);
      continue;
    }
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(d->Version, c.version);
    EXPECT_EQ(d->AppsCount, c.apps);
    EXPECT_EQ(static_cast<int>(d->Items.size()), c.apps);
  }
}

TEST(DescriptorParser, ItemFieldsKeepTextsAndJsonTextOfNumbersAndBooleans) {
  auto d = DescriptorParser::parse<CrossPromoDescriptor>(R"({"AppsList-Android": [
      {"AppTitle": "Ghost \u00e9", "IconUrl": "http://127.0.0.1/i.png", "Id": "com.a.b", "Extra": 1},
      {"AppTitle": 12, "IconUrl": null, "Id": true},
      {"AppTitle": 1.5, "IconUrl": ["x"], "Id": {"k": 1}},
      7]})",
                                                         "NativeAds");
  ASSERT_TRUE(d);
  ASSERT_EQ(d->AppsCount, 4);
  EXPECT_EQ(d->Items[0].AppTitle, "Ghost \xc3\xa9");
  EXPECT_EQ(d->Items[0].IconUrl, "http://127.0.0.1/i.png");
  EXPECT_EQ(d->Items[0].Id, "com.a.b");
  EXPECT_EQ(d->Items[1].AppTitle, "12");
  EXPECT_FALSE(d->Items[1].IconUrl);
  EXPECT_EQ(d->Items[1].Id, "true");
  EXPECT_EQ(d->Items[2].AppTitle, "1.5");
  EXPECT_FALSE(d->Items[2].IconUrl);
  EXPECT_FALSE(d->Items[2].Id);
  // The bare 7 still takes a place in the list with every field unset, so the positions of items
  // match those in the text.
  EXPECT_FALSE(d->Items[3].AppTitle || d->Items[3].IconUrl || d->Items[3].Id);
}
