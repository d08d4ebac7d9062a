// What a hostile or careless server cannot make the promotion pages do: take more than a hundred
// entries from a descriptor, keep icons larger than 512 pixels on a side, hold more than 64 MiB
// of icon pixels on one page, fill the data folder past 32 MiB, or leave behind icons of no
// entry and temporary files of writes that a killed app never finished.
#include <random>

#include "PromoFixture.h"
#include "promo/DescriptorParser.h"
#include "promo/PromoCacheFiles.h"

using namespace promo_test;

namespace {

// The list entries shown: their names and icons.
struct Shown {
  std::string name;
  SpritePtr icon;
};
std::vector<Shown> shown(GameObject& content) {
  std::vector<Shown> out;
  Transform& t = content.transform();
  for (int i = 0; i < t.child_count(); ++i) {
    GameObject& e = t.child(i).game_object();
    if (!e.active_self()) continue;
    Image* icon = e.get_component_in_children<Image>();
    out.push_back({e.get_component_in_children<Text>()->text, icon ? icon->sprite : nullptr});
  }
  return out;
}

// A w x h PNG of noise: it does not compress, so its file is about w * h * 4 bytes.
std::string noise_png(int w, int h, unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (uint8_t& b : px) b = static_cast<uint8_t>(gen());
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
      &out, w, h, 4, px.data(), w * 4);
  return out;
}

class Limits : public PromoFixture, public ::testing::WithParamInterface<PromoClass> {
 public:
  const PromoClass& c = GetParam();
  std::string line(const std::string& text) { return c.prefix + ": " + text; }
};

}  // namespace

TEST(PromoLimits, ADescriptorGivesAtMostAHundredEntries) {
  struct Case {
    int listed;
    int taken;
    int lines;  // "... only the first 100 are taken"
  };
  for (Case k : {Case{0, 0, 0}, Case{99, 99, 0}, Case{100, 100, 0}, Case{101, 100, 1}, Case{5000, 100, 1}}) {
    SCOPED_TRACE(k.listed);
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < k.listed; ++i) list.push_back({{"AppTitle", "App " + std::to_string(i)}, {"Id", "app." + std::to_string(i)}});
    engine::LogCapture log;
    auto d = DescriptorParser::parse<MoreAppsDescriptor>(nlohmann::json{{"Version", 1}, {"AppsList-Android", list}}.dump(),
                                                         "MoreAppsPage");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->AppsCount, k.taken);
    ASSERT_EQ(static_cast<int>(d->Items.size()), k.taken);
    if (k.taken > 0) {
      EXPECT_EQ(d->Items.back().AppTitle, "App " + std::to_string(k.taken - 1));
    }
    EXPECT_EQ(log.count(LogLevel::Error, "MoreAppsPage: the descriptor lists " + std::to_string(k.listed) +
                                             " apps: only the first 100 are taken"),
              k.lines);
    EXPECT_EQ(log.errors(), k.lines);
  }
}

TEST_P(Limits, OnlyTheFirstHundredEntriesAreFetched) {
  server.serve("/d.json", descriptor(1, apps(130)));
  serve_icons(130);
  GameObject& o = make(c, server.url("/d.json"));
  // The last icon taken is cached and, on the more-apps page, the list holds every entry taken.
  ASSERT_TRUE(settle(o, [&] {
    if (!has_file(c.icon(99))) return false;
    auto* list = o.get_component<MoreAppsScrollController>();
    return !list || list->ItemCount() == 100;
  }));
  EXPECT_EQ(icon_requests(100), 100);
  EXPECT_EQ(icon_requests(130) - icon_requests(100), 0);
  EXPECT_TRUE(has_file(c.icon(99)));
  EXPECT_FALSE(has_file(c.icon(100)));
  EXPECT_EQ(tw.log().count(line("the descriptor lists 130 apps: only the first 100 are taken")), 1);
  if (auto* list = o.get_component<MoreAppsScrollController>()) {
    EXPECT_EQ(list->ItemCount(), 100);
  }
}

// A large icon is kept at 512 pixels on its longer side, whichever page shows it.
TEST_P(Limits, LargeIconsAreShownScaledDown) {
  struct Case {
    int w, h;
    int shown_w, shown_h;
  };
  for (Case k : {Case{2048, 2048, 512, 512}, Case{2048, 1024, 512, 256}, Case{300, 200, 300, 200}}) {
    SCOPED_TRACE(std::to_string(k.w) + " x " + std::to_string(k.h));
    for (int i = 0; i < 2; ++i) files().remove(c.icon(i));
    files().remove(c.descriptor);
    statics::reset_all();
    StoreLink::host = "store.test";
    server.serve("/d.json", descriptor(1, {{"Big", "com.big"}}));
    server.serve("/icon0.png", png(k.w, k.h));
    GameObject& o = make(c, server.url("/d.json"));
    // The icon the page shows: the list's one entry, or the single pages' picture.
    auto shown_icon = [&]() -> SpritePtr {
      if (auto* list = o.get_component<MoreAppsScrollController>()) {
        std::vector<Shown> entries = shown(*list->container.get());
        return entries.size() == 1 ? entries[0].icon : nullptr;
      }
      for (Image* img : o.get_components_in_children<Image>(true))
        if (img->game_object().name() == "PromoImage" && img->sprite) return img->sprite;
      return nullptr;
    };
    ASSERT_TRUE(settle(o, [&] { return shown_icon() != nullptr; }));
    SpritePtr icon = shown_icon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, k.shown_w);
    EXPECT_EQ(icon->height, k.shown_h);
    destroy(o);
    tw.step();
  }
}

TEST_F(PromoFixture, TheMoreAppsPageHoldsAtMost64MiBOfIconPixels) {
  // 70 icons of 1024 x 1024: 1 MiB each once scaled down, so 64 fit.
  server.serve("/d.json", descriptor(1, apps(70)));
  std::string big = png(1024, 1024);
  for (int i = 0; i < 70; ++i) server.serve("/icon" + std::to_string(i) + ".png", big);
  MorePage p = more_apps(server.url("/d.json"));
  ASSERT_TRUE(settle(p.handler->game_object(), [&] {
    return tw.log().count(LogLevel::Error, "MoreAppsPage: 6 entries left out: their icons pass the page's 64 MiB of pixels") == 1 &&
           !shown(*p.content).empty();
  }));
  std::vector<Shown> entries = shown(*p.content);
  ASSERT_EQ(entries.size(), 64u);
  size_t pixels = 0;
  for (const Shown& e : entries) {
    ASSERT_TRUE(e.icon);
    pixels += e.icon->pixels.size();
  }
  EXPECT_LE(pixels, kPagePixelBytes);
  EXPECT_EQ(entries.back().name, "App 63");
  EXPECT_EQ(tw.log().count(LogLevel::Error, "MoreAppsPage: 6 entries left out: their icons pass the page's 64 MiB of pixels"), 1);
  EXPECT_EQ(tw.log().count(LogLevel::Error, "MoreAppsPage: Failded to load image"), 0);
  EXPECT_TRUE(has_file(kMoreApps.icon(69)));  // kept: a later refill may have room for it
}

// A descriptor that lists forty icons of 1 MiB: the promotion caches stop at 32 MiB in all, also
// when every page fills its own.
TEST_F(PromoFixture, ThePromotionCachesStayUnder32MiBInAll) {
  server.serve("/d.json", descriptor(1, apps(40)));
  std::string mib = noise_png(512, 512, 1);
  ASSERT_GT(mib.size(), 1u << 20);
  ASSERT_LT(mib.size(), kIconMaxBytes);
  for (int i = 0; i < 40; ++i) server.serve("/icon" + std::to_string(i) + ".png", mib);
  for (const PromoClass* k : {&kMoreApps, &kNativeAds, &kSelfPromo}) {
    SCOPED_TRACE(k->name);
    run_once(*k, server.url("/d.json"),
             [&] { return tw.log().count_containing(k->prefix + ": icon cache full (32 MiB): ") > 0; });
    EXPECT_LE(PromoCacheFiles::cache_bytes(), kCacheMaxBytes);
    EXPECT_GT(tw.log().count_containing(k->prefix + ": icon cache full (32 MiB): "), 0);
  }
  size_t on_disk = 0;
  for (const auto& e : std::filesystem::directory_iterator(tw.data_dir()))
    if (e.is_regular_file()) on_disk += e.file_size();
  EXPECT_LE(on_disk, kCacheMaxBytes + (1u << 20));  // the settings store and logs besides
  // The pages show what was kept.
  EXPECT_TRUE(has_file(kMoreApps.icon(0)));
}

TEST_P(Limits, IconsThatAreNotKept) {
  struct Case {
    std::string name;
    TestRoute route;
    std::string error;
  };
  TestRoute oversized;
  oversized.body = std::string(kIconMaxBytes + 1, 'x');
  TestRoute just_fits;
  just_fits.body = png();
  just_fits.body.resize(kIconMaxBytes, '\0');  // a PNG padded after its end chunk
  const Case cases[] = {
      {"over 2 MiB", oversized, "WWW error: response too large"},
      {"2 MiB", just_fits, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (int i = 0; i < 2; ++i) files().remove(c.icon(i));
    files().remove(c.descriptor);
    tw.log().clear();
    statics::reset_all();
    StoreLink::host = "store.test";
    server.serve("/d.json", descriptor(1, apps(1)));
    server.route("/icon0.png", k.route);
    run_once(c, server.url("/d.json"), [&] { return k.error.empty() ? has_file(c.icon(0)) : tw.log().count(LogLevel::Error, line(k.error)) > 0; });
    EXPECT_EQ(has_file(c.icon(0)), k.error.empty());
    if (!k.error.empty()) {
      EXPECT_EQ(tw.log().count(LogLevel::Error, line(k.error)), 1);
    } else {
      EXPECT_EQ(tw.log().errors(), 0);
    }
  }
}

TEST_P(Limits, TheRefillRemovesIconsOfNoEntry) {
  files().write(c.descriptor, descriptor(1, apps(2)));
  for (int i : {0, 1, 2, 7, 150}) files().write(c.icon(i), png());
  const std::vector<std::string> others = {c.icon_prefix + "x.png", c.icon_prefix + "007.png", "notes.txt"};
  for (const std::string& name : others) files().write(name, "keep");
  server.serve("/d.json", descriptor(1, apps(2)));  // not new: only the refill from the cache
  GameObject& o = make(c, server.url("/d.json"));
  ASSERT_TRUE(settle(o, logged(c, "Downloaded version is not new.")));
  EXPECT_TRUE(has_file(c.icon(0)));
  EXPECT_TRUE(has_file(c.icon(1)));
  for (int i : {2, 7, 150}) EXPECT_FALSE(has_file(c.icon(i))) << i;
  for (const std::string& name : others) EXPECT_EQ(file(name), "keep") << name;
  EXPECT_EQ(icon_requests(2), 0);
}

TEST_P(Limits, AStartRemovesTheTemporaryFilesOfUnfinishedWrites) {
  // Left by a write of Files that the app did not live to finish.
  const std::vector<std::string> stale = {"." + c.icon(3) + ".tmp-AbC123", "." + c.icon(0) + ".tmp-zzzzzz",
                                          "." + c.descriptor + ".tmp-x1y2z3"};
  const PromoClass& other = c.name == kMoreApps.name ? kNativeAds : kMoreApps;
  const std::vector<std::string> kept = {".settings.db.tmp-abcdef", "." + other.icon(3) + ".tmp-AbC123",
                                         "." + c.icon(3) + ".tmp-toolong", c.icon(3) + ".tmp-AbC123"};
  for (const std::string& name : stale) ASSERT_TRUE(files().write(name, "half"));
  for (const std::string& name : kept) ASSERT_TRUE(files().write(name, "other"));
  server.serve("/d.json", "", 404);
  run_once(c, server.url("/d.json"), logged(c, "WWW error: HTTP 404"));
  for (const std::string& name : stale) EXPECT_FALSE(has_file(name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(has_file(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(AllPages, Limits, ::testing::Values(kMoreApps, kNativeAds, kSelfPromo),
                         [](const auto& info) { return info.param.name; });
