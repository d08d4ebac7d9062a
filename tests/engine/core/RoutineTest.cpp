/*
 * Runs coroutines and delayed calls hosted by a Behaviour against a stepped clock and checks when
 * they resume, stop or repeat. The helper coroutines at the top append to the host's marks, so a
 * test starts them, steps a TestWorld and compares the marks with the expected order. Step lengths
 * are chosen so that due times fall on known steps. The later tests cover invokes, which follow
 * other lifetime rules than routines: deactivating the object ends its routines but leaves its
 * invokes pending.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Host : Behaviour {
  std::vector<std::string> marks;
  // Starts negative so that a wait on stamp > 0.0 holds until a test sets the field.
  double stamp = -1.0;
};

// The mark is taken by value because parameters are copied into the coroutine frame; a reference
// could dangle once the caller's temporary is gone. The host is a raw pointer and must outlive the
// wait.
Routine after_seconds(Host* h, float s, std::string mark) {
  co_await wait_seconds(s);
  h->marks.push_back(mark);
  h->stamp = Time::time();
}

Routine after_realtime(Host* h, float s) {
  co_await wait_realtime(s);
  h->marks.push_back("real");
}

RoutineT<int> add_later(int a, int b) {
  co_await next_frame();
  co_return a + b;
}

RoutineT<bool> nested_twice(Host* h) {
  // Awaits a child once directly and once through run(), and both must hand back the value: 1 + 2
  // = 3, then 3 + 10 = 13.
  int x = co_await add_later(1, 2);
  int y = co_await run(add_later(x, 10));
  h->marks.push_back(std::to_string(y));
  co_return y == 13;
}

Routine outer(Host* h) {
  bool ok = co_await nested_twice(h);
  h->marks.push_back(ok ? "ok" : "bad");
}

}  // namespace

TEST(Routines, ScaledWaitResumesAfterItsTime) {
  TestWorld tw(0.1f);
  auto& h = tw.create("h").add_component<Host>();
  h.start_routine(after_seconds(&h, 1.0f, "done"));
  // Nine steps of 0.1 reach 0.9, just short of the wait; the tenth reaches 1.0 and resumes it.
  tw.step(9);
  EXPECT_TRUE(h.marks.empty());
  tw.step();
  ASSERT_EQ(h.marks.size(), 1u);
  EXPECT_NEAR(h.stamp, 1.0, 1e-6);
}

TEST(Routines, TimeScaleZeroFreezesScaledWaitsNotRealtime) {
  TestWorld tw(0.1f);
  auto& h = tw.create("h").add_component<Host>();
  h.start_routine(after_seconds(&h, 0.5f, "scaled"));
  h.start_routine(after_realtime(&h, 0.5f));
  tw->set_time_scale(0.0f);
  // Twenty steps are 2 s of real time, well past the 0.5 s wait, while game time stands still.
  tw.step(20);
  EXPECT_EQ(h.marks, (std::vector<std::string>{"real"}));
  tw->set_time_scale(1.0f);
  // Five steps of 0.1 supply the full 0.5 s, since none of the scaled wait was used up during the
  // freeze.
  tw.step(5);
  EXPECT_EQ(h.marks, (std::vector<std::string>{"real", "scaled"}));
}

TEST(Routines, NestedRoutinesReturnValues) {
  TestWorld tw;
  auto& h = tw.create("h").add_component<Host>();
  h.start_routine(outer(&h));
  EXPECT_TRUE(h.marks.empty());
  // The first step finishes the first add_later, and the second one starts at once and waits for a
  // frame of its own. The next step ends that one, and the whole chain unwinds within it, so "13"
  // and "ok" arrive together.
  tw.step();
  EXPECT_TRUE(h.marks.empty());
  tw.step();
  EXPECT_EQ(h.marks, (std::vector<std::string>{"13", "ok"}));
  EXPECT_EQ(h.running_routines(), 0);
}

TEST(Routines, RunsAtOnceUntilFirstWait) {
  TestWorld tw;
  auto& h = tw.create("h").add_component<Host>();
  // The host comes in as a parameter, not a capture: parameters live in the coroutine frame,
  // captures only in the lambda object.
  auto r = [](Host* host) -> Routine {
    host->marks.push_back("before");
    co_await next_frame();
    host->marks.push_back("after");
  };
  h.start_routine(r(&h));
  EXPECT_EQ(h.marks, (std::vector<std::string>{"before"}));
  tw.step();
  EXPECT_EQ(h.marks.size(), 2u);
}

TEST(Routines, DeactivationStopsRoutinesButNotInvokes) {
  TestWorld tw;
  auto& o = tw.create("o");
  auto& h = o.add_component<Host>();
  auto flag = std::make_shared<int>(0);
  // The routine's frame owns a copy of the pointer; stopping must destroy it.
  auto r = [](Host* host, std::shared_ptr<int> f) -> Routine {
    co_await wait_seconds(0.1f);
    host->marks.push_back("routine");
    ++*f;
  };
  h.start_routine(r(&h, flag));
  h.invoke([&h] { h.marks.push_back("invoke"); }, 0.1f);
  // One owner is the test, the other the suspended frame, so the count shows whether the frame
  // still exists.
  EXPECT_EQ(flag.use_count(), 2);
  o.set_active(false);
  EXPECT_EQ(flag.use_count(), 1) << "stopped routine frame destroyed at once";
  // Runs well past both 0.1 s due times, so a missing "routine" mark means stopped, not late.
  tw.advance(0.5);
  EXPECT_EQ(h.marks, (std::vector<std::string>{"invoke"}));
  EXPECT_EQ(*flag, 0);
}

TEST(Routines, DisablingBehaviourKeepsRoutines) {
  TestWorld tw;
  auto& h = tw.create("h").add_component<Host>();
  h.start_routine(after_seconds(&h, 0.1f, "ran"));
  // Only the component is disabled here; the object stays active, and that is what routines depend
  // on.
  h.set_enabled(false);
  tw.advance(0.2);
  EXPECT_EQ(h.marks, (std::vector<std::string>{"ran"}));
}

TEST(Routines, StopRoutineAndDestroyEndThem) {
  TestWorld tw;
  auto& o = tw.create("o");
  auto& h = o.add_component<Host>();
  RoutineId a = h.start_routine(after_seconds(&h, 0.1f, "a"));
  h.start_routine(after_seconds(&h, 0.1f, "b"));
  // Both routines are due at the same moment, so only the id tells them apart.
  h.stop_routine(a);
  tw.advance(0.2);
  EXPECT_EQ(h.marks, (std::vector<std::string>{"b"}));
  auto& o2 = tw.create("o2");
  auto& h2 = o2.add_component<Host>();
  auto flag = std::make_shared<int>(0);
  auto r = [](std::shared_ptr<int> f) -> Routine {
    co_await wait_seconds(10.0f);
    ++*f;
  };
  h2.start_routine(r(flag));
  destroy(o2);
  // One step is far shorter than the 10 s wait, so the released pointer can only come from the
  // destruction.
  tw.step();
  EXPECT_EQ(flag.use_count(), 1);
  EXPECT_EQ(tw->routines().count(), 0u);
}

TEST(Routines, RoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
  TestWorld tw;
  auto& o = tw.create("o");
  auto& h = o.add_component<Host>();
  auto r = [](Host* host) -> Routine {
    // Runs inside start_routine, before the first wait. Deactivation does not cut off the running
    // code: the next mark is still written, and the routine is just never resumed after its
    // co_await.
    host->game_object().set_active(false);
    host->marks.push_back("same step");
    co_await next_frame();
    host->marks.push_back("never");
  };
  h.start_routine(r(&h));
  tw.step(3);
  EXPECT_EQ(h.marks, (std::vector<std::string>{"same step"}));
}

TEST(Routines, FixedStepAndEndOfFrameWaits) {
  TestWorld tw(0.02f);
  auto& h = tw.create("h").add_component<Host>();
  auto r = [](Host* host) -> Routine {
    co_await fixed_step();
    host->marks.push_back("fixed");
    co_await end_of_frame();
    host->marks.push_back("end");
    co_await wait_until([host] { return host->stamp > 0.0; });
    host->marks.push_back("until");
  };
  h.start_routine(r(&h));
  // One 0.02 s frame holds both a fixed step and an end of frame, so two waits pass in a single
  // step.
  tw.step();
  EXPECT_EQ(h.marks, (std::vector<std::string>{"fixed", "end"}));
  tw.step(3);
  EXPECT_EQ(h.marks.size(), 2u);
  h.stamp = 1.0;
  tw.step();
  EXPECT_EQ(h.marks.size(), 3u);
  tw->set_time_scale(0.0f);
  h.marks.clear();
  // The stamp is still 1.0, so wait_until would pass at once; only the fixed_step wait can keep
  // the marks empty.
  h.start_routine(r(&h));
  tw.step(5);
  EXPECT_TRUE(h.marks.empty()) << "no fixed steps at time scale 0";
}

TEST(Routines, InvokeCancelAndRepeat) {
  TestWorld tw(0.1f);
  auto& h = tw.create("h").add_component<Host>();
  int once = 0, rep = 0;
  h.invoke([&] { ++once; }, 0.3f, "once");
  h.invoke_repeating([&] { ++rep; }, 0.1f, 0.2f, "rep");
  EXPECT_TRUE(h.is_invoking("once"));
  tw.step(2);
  // Cancelled at 0.2, one step before it was due at 0.3.
  h.cancel_invoke("once");
  EXPECT_FALSE(h.is_invoking("once"));
  tw.step(8);  // t = 1.0: repeats at 0.1, 0.3, 0.5, 0.7, 0.9
  EXPECT_EQ(once, 0);
  EXPECT_EQ(rep, 5);
  // Without a name, the cancel also ends the repeating call.
  h.cancel_invoke();
  tw.step(5);
  EXPECT_EQ(rep, 5);
}

TEST(Routines, InvokeSurvivesDeactivationAndEndsWithDestruction) {
  TestWorld tw(0.1f);
  auto& o = tw.create("o");
  auto& h = o.add_component<Host>();
  int calls = 0;
  h.invoke([&] { ++calls; }, 0.2f);
  h.invoke([&] { ++calls; }, 0.5f);
  o.set_active(false);
  // At 0.3 the first call has run although the object is inactive; the second, due at 0.5, is
  // still pending when the object is destroyed.
  tw.step(3);
  EXPECT_EQ(calls, 1);
  destroy(o);
  tw.step(5);
  EXPECT_EQ(calls, 1);
}

TEST(Routines, InvokeKeepsItsScaledDueTimeAcrossAPause) {
  TestWorld tw(0.1f);
  auto& h = tw.create("h").add_component<Host>();
  int once = 0, rep = 0, duringPause = 0;
  h.invoke([&] { ++once; }, 0.5f);
  h.invoke_repeating([&] { ++rep; }, 0.2f, 0.2f);
  tw.step(3);  // game time 0.3: the repeat ran once
  ASSERT_EQ(rep, 1);
  tw->set_time_scale(0.0f);
  // Due at 0.3 + 0.1 = 0.4 of game time, however long the pause lasts.
  h.invoke([&] { ++duringPause; }, 0.1f);  // asked for while paused
  tw.step(30);  // three seconds of real time, none of game time
  EXPECT_EQ(once, 0);
  EXPECT_EQ(rep, 1);
  EXPECT_EQ(duringPause, 0);

  // Game time goes on from 0.3: each call is due where it was, not later and not at once.
  tw->set_time_scale(1.0f);
  tw.step();  // 0.4
  EXPECT_EQ(once, 0);
  EXPECT_EQ(rep, 2);
  EXPECT_EQ(duringPause, 1);
  tw.step();  // 0.5
  EXPECT_EQ(once, 1);
  // The third repeat came at 0.6 and the fourth is due at 0.8, so the count at 0.7 is three.
  tw.step(2);  // 0.7
  EXPECT_EQ(rep, 3);
}
