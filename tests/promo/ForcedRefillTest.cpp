// A newer descriptor forces the more-apps page to fetch every icon again. When the data folder
// takes no writes, the old icons cannot be removed nor the new ones kept: the old files are still
// there under the indexes of the new entries, and none of them may be shown for a new app.
#include "PromoFixture.h"
#include "support/ReadOnlyFolder.h"

using namespace promo_test;

namespace {

struct Shown {
  std::string name;
  Vec4 color;  // of the icon's first pixel
};
std::vector<Shown> shown(GameObject& content) {
  std::vector<Shown> out;
  Transform& t = content.transform();
  for (int i = 0; i < t.child_count(); ++i) {
    GameObject& e = t.child(i).game_object();
    if (!e.active_self()) continue;
    Image* icon = e.get_component_in_children<Image>();
    Vec4 color = icon && icon->sprite ? icon->sprite->pixel(0, 0) : Vec4(-1);
    out.push_back({e.get_component_in_children<Text>()->text, color});
  }
  return out;
}

}  // namespace

TEST_F(PromoFixture, AForcedRefillShowsNoOldIconForANewApp) {
  files().write(kMoreApps.descriptor, descriptor(1, apps(2)));  // "App 0", "App 1"
  for (int i = 0; i < 2; ++i) files().write(kMoreApps.icon(i), png(2, 2, 9));
  server.serve("/d.json", descriptor(2, apps(2, 5)));           // "App 5", "App 6"
  serve_icons(2);                                               // their icons: shades 0 and 1
  testing_support::ReadOnlyFolder folder(tw.data_dir());
  if (!folder.works()) GTEST_SKIP() << "this machine cannot make a folder read-only";

  MorePage p = more_apps(server.url("/d.json"));
  // Both new icons were fetched and neither could be kept: the refill has run its course.
  ASSERT_TRUE(settle(p.handler->game_object(), logged(kMoreApps, "Failded to load image", 2)));
  EXPECT_EQ(server.requests("/icon0.png") + server.requests("/icon1.png"), 2);
  EXPECT_TRUE(has_file(kMoreApps.icon(0)));  // could not be removed
  EXPECT_EQ(tw.log().count(LogLevel::Error, "MoreAppsPage: Failded to load image"), 2);
  // The list the cache gave stays, each entry with its own icon; the new apps had none to show.
  std::vector<Shown> entries = shown(*p.content);
  ASSERT_EQ(entries.size(), 2u);
  for (const Shown& e : entries) {
    SCOPED_TRACE(e.name);
    EXPECT_TRUE(e.name == "App 0" || e.name == "App 1");
    EXPECT_EQ(e.color, Vec4(9, 9, 9, 9));
  }
}
