/*
 * Runs the more-apps page and the two single-app pages against a test server and checks what they
 * show, link, cache and log. A test first puts descriptors and icons into the data folder, on the
 * server or both, then makes a page and steps frames until a log line or a visible state tells
 * that the refill is over; only then do the final checks mean anything. Where the cached and the
 * downloaded state must both be seen, the descriptor is held on the server until the first has
 * been checked. The data folder, the log and the request counts are shared by all pages of one
 * test, so several expected numbers are sums over pages or starts.
 */
#include "PromoFixture.h"

using namespace promo_test;

namespace {

// Names of the active children in child order. Every active child must carry a Text somewhere
// below it, since the result is used without a null check.
std::vector<std::string> names_in(GameObject& content) {
  std::vector<std::string> out;
  Transform& t = content.transform();
  for (int i = 0; i < t.child_count(); ++i) {
    GameObject& e = t.child(i).game_object();
    if (!e.active_self()) continue;
    out.push_back(e.get_component_in_children<Text>()->text);
  }
  return out;
}

// The index counts active children only, so it matches a position in names_in: with children
// inactive, A, B, index 1 gives B. Returns null when there are fewer active entries, so check the
// list before clicking.
Button* entry_button(GameObject& content, int index) {
  int seen = 0;
  Transform& t = content.transform();
  for (int i = 0; i < t.child_count(); ++i) {
    GameObject& e = t.child(i).game_object();
    if (!e.active_self()) continue;
    if (seen++ == index) return e.get_component<Button>();
  }
  return nullptr;
}

const std::string kOwn = App::kDefaultPackageIdentifier;

}  // namespace

// ---------------------------------------------------------------- flows

TEST_F(PromoFixture, WithACacheOnlyMissingIconsAreFetchedAndEachClassDownloadsOncePerRun) {
  // Each class starts with a descriptor and icon 0 but no icon 1, which leaves exactly one icon
  // per class to fetch.
  for (const PromoClass* c : {&kMoreApps, &kNativeAds, &kSelfPromo}) {
    SCOPED_TRACE(c->name);
    files().write(c->descriptor, descriptor(1, apps(2)));
    files().write(c->icon(0), png());
  }
  // Same version as the cached descriptor, so the download ends in "not new" and replaces nothing.
  server.serve("/d.json", descriptor(1, apps(2)));
  serve_icons(2);
  for (const PromoClass* c : {&kMoreApps, &kNativeAds, &kSelfPromo})  // the first start checks for an update
    run_once(*c, server.url("/d.json"), logged(*c, "Downloaded version is not new."));
  // The statics are not reset between the two loops, so both starts belong to one run and the
  // descriptor is requested 3 times, not 6.
  for (const PromoClass* c : {&kMoreApps, &kNativeAds, &kSelfPromo})  // the second refills from the cache
    run_once(*c, server.url("/d.json"), cached(*c, descriptor(1, apps(2)), 2));
  EXPECT_EQ(server.requests("/d.json"), 3);  // one per class over two starts
  EXPECT_EQ(server.requests("/icon0.png"), 0);
  EXPECT_EQ(server.requests("/icon1.png"), 3);  // once per class: then it is cached
}

TEST_F(PromoFixture, WithoutACacheEveryStartDownloads) {
  server.serve("/d.json", "", 404);
  // The log is not cleared between starts, so the wait is for a growing count. Waiting for 1 each
  // time would be met at once by the first start's line.
  for (int start = 0; start < 3; ++start)
    run_once(kNativeAds, server.url("/d.json"), logged(kNativeAds, "WWW error: HTTP 404", start + 1));
  EXPECT_EQ(server.requests("/d.json"), 3);
  EXPECT_EQ(tw.log().count(LogLevel::Error, "NativeAds: WWW error: HTTP 404"), 3);
  // A failed download leaves no descriptor behind, which is why the next start has to download
  // again.
  EXPECT_FALSE(has_file(kNativeAds.descriptor));
}

TEST_F(PromoFixture, DefaultsSendNothing) {
  // No URL set: every start logs a download error and nothing goes out.
  for (const PromoClass* c : {&kMoreApps, &kNativeAds, &kSelfPromo}) run_once(*c, "", logged(*c, "WWW error: no URL"));
  EXPECT_EQ(tw.log().count_containing(": WWW error: no URL"), 3);
  EXPECT_EQ(server.total_requests(), 0);
  // Without a store host the click below must end in a log line instead of an opened link.
  StoreLink::host.clear();
  MorePage p = more_apps("", {ItemElement{Sprite::solid(), "Fixed", "com.x"}});
  tw.step();
  ASSERT_EQ(p.list->ItemCount(), 1);
  entry_button(*p.content, 0)->click();
  EXPECT_TRUE(opened().empty());
  EXPECT_EQ(tw.log().count("MoreAppsPage: no store host set, not opening the store page of com.x"), 1);
}

// ---------------------------------------------------------------- more-apps page

TEST_F(PromoFixture, MoreAppsListsEveryAppWithAnIconButItself) {
  // The middle entry is the app itself and must be dropped, leaving "Ghost" and "Odd". The id "a
  // b&c" has characters that need escaping: the link must carry a%20b%26c.
  server.serve("/d.json", descriptor(1, {{"Ghost", "com.ghost"}, {"Self", kOwn}, {"Odd", "a b&c"}}));
  server.hold("/d.json");  // the fixed apps show first, however quick the download would be
  serve_icons(3);
  MorePage p = more_apps(server.url("/d.json"), {ItemElement{Sprite::solid(), "Fixed", "com.fixed"},
                                                 ItemElement{Sprite::solid(), "Me", kOwn}});
  tw.step();
  EXPECT_EQ(names_in(*p.content), (std::vector<std::string>{"Fixed"}));
  EXPECT_TRUE(p.button->game_object().active_self());
  server.release("/d.json");
  // The page is filled from the download, and the fixed apps' loader has gone (a removal at the
  // end of a later frame).
  ASSERT_TRUE(settle(p.handler->game_object(), [&] {
    return names_in(*p.content) == std::vector<std::string>{"Ghost", "Odd"} &&
           p.handler->get_component<ItemLoader>() == nullptr;
  }));
  EXPECT_EQ(names_in(*p.content), (std::vector<std::string>{"Ghost", "Odd"}));
  EXPECT_EQ(p.list->ItemCount(), 2);
  EXPECT_EQ(p.handler->get_component<ItemLoader>(), nullptr);
  // Clicked in reverse order, so the recorded links show that each button opens its own entry's
  // page.
  entry_button(*p.content, 1)->click();
  entry_button(*p.content, 0)->click();
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://store.test/store/apps/details?id=a%20b%26c",
                                                "https://store.test/store/apps/details?id=com.ghost"}));
  auto* icon = entry_button(*p.content, 0)->game_object().get_component_in_children<Image>();
  ASSERT_TRUE(icon && icon->sprite);
  EXPECT_EQ(icon->sprite->width, 4);
}

TEST_F(PromoFixture, MoreAppsKeepsItsStaticItemsWhenNoIconArrives) {
  struct Case {
    std::string name;
    std::vector<ItemElement> fixed;
    bool button;
  };
  const Case cases[] = {
      {"with static items", {ItemElement{Sprite::solid(), "Fixed", "com.fixed"}}, true},
      {"without", {}, false},
  };
  server.serve("/d.json", descriptor(1, apps(3)));  // every icon answers 404
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    tw.log().clear();
    // Makes the second case a run of its own, so it downloads again; with the log cleared too, the
    // counts of 3 below hold for each case alone.
    statics::reset_all();
    StoreLink::host = "store.test";
    MorePage p = more_apps(server.url("/d.json"), k.fixed);
    ASSERT_TRUE(settle(p.handler->game_object(), logged(kMoreApps, "Failded to load image", 3)));
    EXPECT_EQ(p.list->ItemCount(), static_cast<int>(k.fixed.size()));
    EXPECT_EQ(p.button->game_object().active_self(), k.button);
    EXPECT_EQ(tw.log().count(LogLevel::Error, "MoreAppsPage: WWW error: HTTP 404"), 3);
    EXPECT_EQ(tw.log().count(LogLevel::Error, "MoreAppsPage: Failded to load image"), 3);
    // The page must be gone before the next case makes its own, and the step lets the removal take
    // effect.
    destroy(p.handler->game_object());
    tw.step();
  }
}

TEST_F(PromoFixture, MoreAppsLeavesOutAnIconThatDoesNotDecodeAndFetchesItAgainNextTime) {
  files().write(kMoreApps.descriptor, descriptor(1, apps(2)));
  // The file exists, so it counts as cached and is not fetched, but it cannot be decoded.
  files().write(kMoreApps.icon(0), "not a picture");
  files().write(kMoreApps.icon(1), png());
  server.serve("/d.json", descriptor(1, apps(2)));
  serve_icons(2);
  MorePage p = more_apps(server.url("/d.json"));
  ASSERT_TRUE(settle(p.handler->game_object(), logged(kMoreApps, "Downloaded version is not new.")));
  EXPECT_EQ(names_in(*p.content), (std::vector<std::string>{"App 1"}));
  EXPECT_EQ(tw.log().count_containing("MoreAppsPage: MoreAppIcon_0.png: "), 1);
  EXPECT_EQ(tw.log().count(LogLevel::Error, "MoreAppsPage: Failded to load image"), 1);
  // Removing the bad file is what makes the next start see the icon as missing and fetch it.
  EXPECT_FALSE(has_file(kMoreApps.icon(0)));
  destroy(p.handler->game_object());
  tw.step();
  // This second page refills from the cached descriptor and requests only icon 0, hence the single
  // request over both pages.
  MorePage again = more_apps(server.url("/d.json"));
  ASSERT_TRUE(settle(again.handler->game_object(), [&] { return again.list->ItemCount() == 2; }));
  EXPECT_EQ(server.requests("/icon0.png"), 1);
  EXPECT_EQ(names_in(*again.content), (std::vector<std::string>{"App 0", "App 1"}));
}

TEST_F(PromoFixture, MoreAppsRefillAfterAnUpdateReplacesTheList) {
  files().write(kMoreApps.descriptor, descriptor(1, apps(3)));
  for (int i = 0; i < 3; ++i) files().write(kMoreApps.icon(i), png());
  // A newer version with one app, "App 7", whose icon takes index 0, an index the old list also
  // used.
  server.serve("/d.json", descriptor(2, apps(1, 7)));
  server.hold("/d.json");  // the cached list shows first
  serve_icons(1);
  MorePage p = more_apps(server.url("/d.json"));
  tw.step();
  EXPECT_EQ(p.list->ItemCount(), 3);
  server.release("/d.json");
  ASSERT_TRUE(settle(p.handler->game_object(), cached(kMoreApps, descriptor(2, apps(1, 7)), 1)));
  EXPECT_EQ(names_in(*p.content), (std::vector<std::string>{"App 7"}));
  // Index 1 belongs to no entry of the new list, so its old icon must not stay in the data folder.
  EXPECT_FALSE(has_file(kMoreApps.icon(1)));
}

// ---------------------------------------------------------------- single-app pages

TEST_F(PromoFixture, SingleAppShowsASeededChoiceAndOpensItsPage) {
  server.serve("/d.json", descriptor(1, apps(5)));
  serve_icons(5);
  auto p = single<SelfCrossPromotionHandler>(server.url("/d.json"));
  // The link listener on the play button marks the end of the refill; before that, the choice and
  // the picture may not be set.
  ASSERT_TRUE(settle(p.handler->game_object(), [&] { return p.play->on_click.listener_count() == 1; }));
  int r = p.handler->randomNumberofApps;
  ASSERT_GE(r, 0);
  ASSERT_LT(r, 5);
  // The index ties everything together: a choice of 3 must give id "app.3", an icon of shade 3 and
  // a link ending in app.3.
  EXPECT_EQ(p.handler->id, "app." + std::to_string(r));
  ASSERT_TRUE(p.image->enabled() && p.image->sprite);
  EXPECT_EQ(p.image->sprite->pixel(0, 0).r, static_cast<float>(r));  // icon r's shade
  p.play->click();
  p.ok->click();
  std::string link = "https://store.test/store/apps/details?id=app." + std::to_string(r);
  EXPECT_EQ(opened(), (std::vector<std::string>{link, link}));

  // The choice is the game's seeded random source's (the fixture's seed; one draw).
  Random::seed(12345);
  // Reseeding replays the sequence from its start, so this matches only if the page's draw was the
  // first one after the fixture's seeding. Another draw before it could change the choice.
  EXPECT_EQ(r, Random::range(0, 5));
}

TEST_F(PromoFixture, SingleAppChoosingItselfHidesThePictureButKeepsTheLink) {
  // With the app itself as the only entry, the random choice cannot fall on anything else.
  server.serve("/d.json", descriptor(1, {{"Me", kOwn}}));
  serve_icons(1);
  auto p = single<NativeAdsHandler>(server.url("/d.json"));
  ASSERT_TRUE(settle(p.handler->game_object(), [&] { return p.play->on_click.listener_count() == 1; }));
  EXPECT_EQ(p.handler->id, kOwn);
  EXPECT_FALSE(p.image->enabled());
  p.play->click();
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://store.test/store/apps/details?id=" + kOwn}));
}

TEST_F(PromoFixture, SingleAppPressAfterTwoRefillsOpensOnePageAndSceneBindingsStay) {
  // The cached "Old" entry gives a first refill and the newer descriptor a second. If the first
  // refill's listener stayed bound, one press would open two pages.
  files().write(kSelfPromo.descriptor, descriptor(1, {{"Old", "app.old"}}));
  files().write(kSelfPromo.icon(0), png());
  server.serve("/d.json", descriptor(2, {{"New", "app.new"}}));
  serve_icons(1);
  auto p = single<SelfCrossPromotionHandler>(server.url("/d.json"));
  int closes = 0;
  p.ok->on_click.add_listener([&] { ++closes; });  // the scene's own binding: close the window
  ASSERT_TRUE(settle(p.handler->game_object(), [&] { return p.handler->id == "app.new"; }));
  EXPECT_EQ(p.handler->id, "app.new");
  p.play->click();
  p.ok->click();
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://store.test/store/apps/details?id=app.new",
                                                "https://store.test/store/apps/details?id=app.new"}));
  // The scene's listener shares the event with the page's link, so a refill that cleared all
  // listeners would lose it and leave this at 0.
  EXPECT_EQ(closes, 1);
}

TEST_F(PromoFixture, SingleAppWithAnEmptyListShowsNothingAndLinksNothing) {
  files().write(kNativeAds.descriptor, descriptor(1, apps(1)));
  files().write(kNativeAds.icon(0), png());
  server.serve("/d.json", descriptor(2, {}));
  server.hold("/d.json");  // the cached choice shows first
  auto p = single<NativeAdsHandler>(server.url("/d.json"));
  tw.step();
  EXPECT_TRUE(p.image->enabled());
  EXPECT_EQ(p.play->on_click.listener_count(), 1);
  server.release("/d.json");
  ASSERT_TRUE(settle(p.handler->game_object(), cached(kNativeAds, descriptor(2, {}), 0)));
  // An empty list must undo what the cached choice had set: picture, link and icon file. It is a
  // valid descriptor, so no error is logged.
  EXPECT_FALSE(p.image->enabled());
  EXPECT_EQ(p.play->on_click.listener_count(), 0);
  EXPECT_FALSE(has_file(kNativeAds.icon(0)));
  EXPECT_EQ(tw.log().errors(), 0);
}

TEST_F(PromoFixture, SingleAppIconThatCannotBeLoadedLeavesAnEmptyPicture) {
  files().write(kNativeAds.descriptor, descriptor(1, apps(1)));
  // Refused for its width, not its pixel count: it has only 4097 pixels in all.
  files().write(kNativeAds.icon(0), png(4097, 1));
  server.serve("/d.json", descriptor(1, apps(1)));
  auto p = single<NativeAdsHandler>(server.url("/d.json"));
  ASSERT_TRUE(settle(p.handler->game_object(), logged(kNativeAds, "Downloaded version is not new.")));
  // Unlike the case where the app chooses itself, the picture stays enabled, only without a
  // sprite, and the link is still bound.
  EXPECT_TRUE(p.image->enabled());
  EXPECT_EQ(p.image->sprite, nullptr);
  EXPECT_EQ(tw.log().count(LogLevel::Error, "NativeAds: NativeAds_0.png: image too large (4097 x 1)"), 1);
  EXPECT_FALSE(has_file(kNativeAds.icon(0)));
  EXPECT_EQ(p.play->on_click.listener_count(), 1);
}

// ---------------------------------------------------------------- lifetime

TEST_F(PromoFixture, ASceneLoadMidDownloadIsClean) {
  server.serve("/d.json", descriptor(1, apps(1)));
  server.hold("/d.json");  // only the scene load can end the transfers before the test does
  World::register_scene("PromoEmpty", 90, [](World& w) { w.create("Nothing"); });
  // An hour's timeout on each page keeps a timeout from ending a transfer before the scene load
  // does.
  more_apps(server.url("/d.json")).handler->downloadTimeout = 3600;
  single<NativeAdsHandler>(server.url("/d.json")).handler->downloadTimeout = 3600;
  single<SelfCrossPromotionHandler>(server.url("/d.json")).handler->downloadTimeout = 3600;
  // All three requests must have reached the server first, or the scene load would not interrupt a
  // transfer of every page.
  ASSERT_TRUE(testing_support::pump_until(tw, [&] { return server.requests("/d.json") == 3; }));
  tw->load_scene("PromoEmpty");
  tw.step();
  EXPECT_TRUE(testing_support::pump_until(tw, [&] { return tw->service<WebClient>().active() == 0; }));
  // A few more frames give a late completion the chance to run; it must neither write a descriptor
  // nor log an error.
  tw.step(5);
  EXPECT_FALSE(has_file(kMoreApps.descriptor));
  EXPECT_EQ(tw.log().errors(), 0);
}

TEST_F(PromoFixture, EntriesWithoutAUsableIconOrIdFailAloneAndLocalFilesAreNeverCopied) {
  serve_icons(1);
  // Entry 0 has an icon but no Id, entry 1 a file URL and entry 2 no icon URL. The last two fail
  // with different errors, and neither keeps entry 0 from being listed.
  std::string text = nlohmann::json{{"Version", 1},
                                    {"AppsList-Android",
                                     {{{"AppTitle", "No id"}, {"IconUrl", server.url("/icon0.png")}},
                                      {{"AppTitle", "Local"}, {"IconUrl", "file:///etc/passwd"}, {"Id", "a.local"}},
                                      {{"AppTitle", "No icon"}, {"Id", "a.none"}}}}}
                         .dump();
  server.serve("/d.json", text);
  MorePage p = more_apps(server.url("/d.json"));
  ASSERT_TRUE(settle(p.handler->game_object(), logged(kMoreApps, "Failded to load image", 2)));
  EXPECT_EQ(names_in(*p.content), (std::vector<std::string>{"No id"}));
  EXPECT_EQ(tw.log().count(LogLevel::Error, "MoreAppsPage: WWW error: unsupported URL scheme"), 1);
  EXPECT_EQ(tw.log().count(LogLevel::Error, "MoreAppsPage: WWW error: no URL"), 1);
  EXPECT_EQ(tw.log().count(LogLevel::Error, "MoreAppsPage: Failded to load image"), 2);
  EXPECT_FALSE(has_file(kMoreApps.icon(1)));
  EXPECT_FALSE(has_file(kMoreApps.icon(2)));
  entry_button(*p.content, 0)->click();
  // An entry without an Id still gets a working button, whose link has nothing after "id=".
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://store.test/store/apps/details?id="}));
}
