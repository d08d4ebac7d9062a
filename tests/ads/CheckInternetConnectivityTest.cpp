/*
 * Checks the connectivity probe: one scripted ping per request, judged by its round trip or a
 * time-out, and answered through a callback exactly once. Requests made while a probe runs are
 * dropped, so the tests run frames until the checker is free before reading an answer.
 */
#include <gtest/gtest.h>

#include <optional>

#include "AdsFixture.h"

namespace {

using namespace engine;
using ads_test::AdsFixture;

// The starting values match no expected answer, so a callback that never ran is noticed.
struct Answer {
  int calls = 0;
  bool online = false;
  int ping_time = -2;
};

// Holds a reference, so the Answer must outlive the probe. The ping's time is copied during the
// call.
CheckInternetConnectivity_Orra::Callback record(Answer& a) {
  return [&a](bool online, const Ping& ping) {
    ++a.calls;
    a.online = online;
    a.ping_time = ping.time();
  };
}

// The limit itself is offline: 119 ms passes, 120 ms does not. The timer is back at 0 after either
// answer.
TEST(CheckInternetConnectivity, RoundTripBelow120MsIsOnline) {
  struct Case {
    int ms;
    bool online;
  };
  for (Case c : {Case{0, true}, Case{119, true}, Case{120, false}, Case{500, false}}) {
    SCOPED_TRACE(c.ms);
    AdsFixture f;
    Ping::set_script(Ping::Script{3, c.ms, false});
    Answer a;
    f.checker->CheckInternetConnection(record(a));
    f.finish_probe();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.online, c.online);
    EXPECT_EQ(a.ping_time, c.ms);
    EXPECT_EQ(f.checker->TempTime(), 0.0f);
  }
}

// The same frame window holds at a time scale of 0, so the time-out runs on unscaled time. The cap
// of 200 frames keeps a missing answer from hanging the loop.
TEST(CheckInternetConnectivity, NeverDonePingAnswersOfflineWithinTheTimeOutPlusAFrame) {
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    AdsFixture f;
    f.tw->set_time_scale(scale);
    Ping::set_script(Ping::Script{0, 0, true});
    Answer a;
    f.checker->CheckInternetConnection(record(a));
    int frames = 0;
    while (a.calls == 0 && frames < 200) {
      f.tw.step();
      ++frames;
    }
    EXPECT_EQ(a.calls, 1);
    EXPECT_FALSE(a.online);
    EXPECT_LE(frames, 61);
    EXPECT_GE(frames, 58);
  }
}

TEST(CheckInternetConnectivity, BusyDropsASecondRequest) {
  AdsFixture f;
  Answer first, second;
  f.checker->CheckInternetConnection(record(first));
  f.checker->CheckInternetConnection(record(second));
  EXPECT_TRUE(f.checker->Busy());
  f.finish_probe();
  // Shows that the second request was discarded, not queued behind the first.
  f.tw.step(5);
  EXPECT_EQ(first.calls, 1);
  EXPECT_TRUE(first.online);
  EXPECT_EQ(second.calls, 0);

  Answer third;  // free again afterwards
  f.checker->CheckInternetConnection(record(third));
  f.finish_probe();
  EXPECT_EQ(third.calls, 1);
}

TEST(CheckInternetConnectivity, TargetThatIsNoIPv4LiteralLogsOnceAndAnswersOffline) {
  AdsFixture f;
  // Takes the fixture's script away, so the outcome depends on pingTarget.
  Ping::set_script(std::nullopt);
  f.checker->pingTarget = "dns.example";
  Answer a;
  f.checker->CheckInternetConnection(record(a));
  f.finish_probe();
  EXPECT_EQ(a.calls, 1);
  EXPECT_FALSE(a.online);
  EXPECT_EQ(f.tw.log().count_containing("is not an IPv4 address"), 1);
}

// A later checker neither replaces the shared instance nor makes its own object survive scene
// loads.
TEST(CheckInternetConnectivity, FirstCheckerIsTheSharedOneAndSurvives) {
  AdsFixture f;
  GameObject& later = f.tw.create("Second Checker");
  later.add_component<CheckInternetConnectivity_Orra>();
  EXPECT_EQ(CheckInternetConnectivity_Orra::_instance.get(), f.checker);
  EXPECT_TRUE(f.checker->game_object().survives_scene_load());
  EXPECT_FALSE(later.survives_scene_load());
}

}  // namespace
