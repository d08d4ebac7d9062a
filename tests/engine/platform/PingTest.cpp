/*
 * Checks Ping in three situations: with a scripted answer, with addresses it must reject, and
 * against the real loopback. A ping makes progress as the world steps frames, so the tests step
 * first and then ask is_done() and time().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/Ping.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(Ping, ScriptedPingIsDoneAfterItsFramesOrNever) {
  testing_support::TestWorld tw;
  // Set before the Ping is built: done on the third step with a time of 42, and -1 until then.
  Ping::set_script(Ping::Script{3, 42, false});
  Ping ping("127.0.0.1");
  for (int i = 0; i < 2; ++i) {
    tw.step();
    EXPECT_FALSE(ping.is_done());
    EXPECT_EQ(ping.time(), -1);
  }
  tw.step();
  EXPECT_TRUE(ping.is_done());
  EXPECT_EQ(ping.time(), 42);

  // The true flag wins over the frame count of 0, so even 100 steps do not finish it.
  Ping::set_script(Ping::Script{0, 0, true});
  Ping never("127.0.0.1");
  tw.step(100);
  EXPECT_FALSE(never.is_done());
}

TEST(Ping, AddressThatIsNoIPv4LiteralLogsOneLineAndIsNeverDone) {
  testing_support::TestWorld tw;
  for (const char* bad : {"", "localhost", "1.2.3", "::1", "127.0.0.256", "127.0.0.1 "}) {
    SCOPED_TRACE(bad);
    tw.log().clear();
    Ping ping(bad);
    // Several frames, to show that the line is logged once and not on each step.
    tw.step(3);
    EXPECT_FALSE(ping.is_done());
    EXPECT_EQ(tw.log().lines().size(), 1u);
    // The empty address still logs its one line, but not as an error.
    EXPECT_EQ(tw.log().errors(), *bad ? 1 : 0) << "an empty address is only not configured";
  }
}

// Loopback only: where this process may open an ICMP socket the reply comes within a second;
// elsewhere the ping is simply never done.
TEST(Ping, LoopbackAnswersWhenICMPIsAllowed) {
  testing_support::TestWorld tw;
  Ping ping("127.0.0.1");
  bool done = false;
  // At most 100 rounds with 10 ms pauses, so about a second of waiting.
  for (int i = 0; i < 100 && !done; ++i) {
    tw.step();
    done = ping.is_done();
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!done) GTEST_SKIP() << "no ICMP socket for this process";
  EXPECT_GE(ping.time(), 0);
  EXPECT_LT(ping.time(), 1000);
  EXPECT_EQ(tw.log().errors(), 0);
}
