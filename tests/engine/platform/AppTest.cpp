/*
 * Checks how the App service opens links, keeps its package identifier and asks to quit, and how
 * the Network service answers under an override. Each test builds its own TestWorld and takes the
 * service from it. Link handling is judged twice, by the bool that open_url returns and by the
 * error count in the world's log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/App.h"
#include "engine/platform/Network.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

TEST(App, OpensOnlyWebAndStoreLinksAndOnlyRecordsThemHeadless) {
  TestWorld tw;
  auto& app = tw->service<App>();
  app.set_launcher("he-no-such-launcher");  // headless: must not even be tried
  // The last entry shows that an upper-case scheme is accepted too.
  const std::vector<std::string> good = {"https://127.0.0.1/privacy", "http://localhost:8080/a?b=c",
                                         "market://details?id=com.corvane.houseescape", "HTTPS://LOCALHOST/"};
  const std::vector<std::string> bad = {"",
                                        "file:///etc/passwd",
                                        "javascript:alert(1)",
                                        "ftp://localhost/x",
                                        "https:",
                                        "https:/x",
                                        "market:",
                                        "https://localhost/a b",
                                        "https://localhost/\nrm -rf",
                                        "-https://localhost",
                                        "xdg-open; https://localhost"};
  for (const auto& url : good) EXPECT_TRUE(app.open_url(url)) << url;
  EXPECT_EQ(tw.log().errors(), 0);
  for (const auto& url : bad) EXPECT_FALSE(app.open_url(url)) << url;
  // One error for each of the 11 refused links, since the count was still 0 after the accepted
  // ones.
  EXPECT_EQ(tw.log().errors(), static_cast<int>(bad.size()));
  EXPECT_EQ(app.opened_urls(), good);
}

TEST(App, LaunchesWithoutAShellWhenNotHeadless) {
  TestWorld tw;
  WorldOptions opts = tw->options();
  opts.headless = false;
  // Built from a copy of tw's options, this second world reports into the log that tw.log() reads
  // below.
  World windowed(opts);
  auto& app = windowed.service<App>();
  app.set_launcher("true");  // stands in for the system's opener: takes the link as argv[1]
  EXPECT_TRUE(app.open_url("https://localhost/x"));
  app.set_launcher("he-no-such-launcher");
  EXPECT_FALSE(app.open_url("https://localhost/y"));
  // Only the launcher that could not be started adds an error.
  EXPECT_EQ(tw.log().errors(), 1);
}

TEST(App, QuitAndPackageIdentifier) {
  TestWorld tw;
  auto& app = tw->service<App>();
  EXPECT_EQ(app.package_identifier(), "com.corvane.houseescape");
  app.set_package_identifier("com.example.other");
  EXPECT_EQ(app.package_identifier(), "com.example.other");
  EXPECT_FALSE(tw->quit_requested());
  app.quit();
  EXPECT_TRUE(tw->quit_requested());
}

TEST(Network, OverridePinsTheAnswer) {
  TestWorld tw;
  auto& net = tw->service<Network>();
  (void)net.reachability();  // the real check answers something without failing
  for (auto r : {Reachability::NotReachable, Reachability::ReachableViaCarrier, Reachability::ReachableViaLocalArea}) {
    net.set_override(r);
    EXPECT_EQ(net.reachability(), r);
    // Both the carrier and the local area answer count as reachable.
    EXPECT_EQ(net.reachable(), r != Reachability::NotReachable);
  }
}
