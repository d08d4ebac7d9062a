#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Counts one state's callbacks through pointers it does not own. Drawer passes the addresses of
// its own fields, so a Drawer must stay in place while its animator runs and must not be copied or
// moved.
struct Counter : StateMachineBehaviour {
  int* enters;
  int* exits;
  int* updates;
  Counter(int* e, int* x, int* u) : enters(e), exits(x), updates(u) {}
  void on_state_enter(Animator&) override { ++*enters; }
  void on_state_update(Animator&) override { ++*updates; }
  void on_state_exit(Animator&) override { ++*exits; }
};

// A drawer whose child "Box" slides out 0.4 along z while the machine is in "Drawer_Open".
struct Drawer {
  GameObject* root;
  GameObject* box;
  Animator* anim;
  int enters = 0, exits = 0, updates = 0;

  explicit Drawer(TestWorld& w) {
    auto scope = w->build_scope();
    root = &w.create("Drawer");
    box = &w.create("Box", root);
    anim = &root->add_component<Animator>();
    AnimatorState& closed = anim->add_state("Drawer_Closed", 1.0f, true);
    closed.track("Box").position(0.0f, Vec3(0.0f));
    AnimatorState& open = anim->add_state("Drawer_Open", 0.5f);
    // The position runs evenly between the keys: 0.25 s into the slide z is 0.4 × 0.25 / 0.5 =
    // 0.2.
    open.track("Box").position(0.0f, Vec3(0.0f)).position(0.5f, Vec3(0.0f, 0.0f, 0.4f));
    open.add_behaviour<Counter>(&enters, &exits, &updates);
    // Both conditions must hold. With "on" and "off" both true the open drawer closes and then
    // stays closed, instead of switching back and forth.
    closed.add_transition("Drawer_Open").when("on", true).when("off", false);
    open.add_transition("Drawer_Closed").when("off", true);
  }
  float z() const { return box->transform().local_position().z; }
};

}  // namespace

TEST(AnimatorTest, BoolTransitionsTracksAndStateExit) {
  TestWorld w;
  Drawer d(w);
  w.step();
  EXPECT_EQ(d.anim->current_state_name(), "Drawer_Closed");
  EXPECT_TRUE(d.anim->is_in_state("Drawer_Closed"));
  // Asking for an index that this animator does not have gives an empty name and no error; the log
  // is checked at the end.
  EXPECT_EQ(d.anim->current_state_name(1), "");

  d.anim->set_bool("off", false);
  d.anim->set_bool("on", true);
  EXPECT_TRUE(d.anim->get_bool("on"));
  w.step();
  EXPECT_EQ(d.anim->current_state_name(), "Drawer_Open");
  EXPECT_EQ(d.enters, 1);
  w.step(15);  // a quarter second into the half-second slide
  EXPECT_NEAR(d.z(), 0.2f, 0.01f);
  EXPECT_NEAR(d.anim->normalized_time(), 0.5f, 0.01f);
  w.step(30);
  EXPECT_FLOAT_EQ(d.z(), 0.4f);  // held at the end
  // 45 steps make 0.75 s in a state of 0.5 s, so the normalized time keeps counting to about 1.5
  // although the pose stops at the last key.
  EXPECT_GT(d.anim->normalized_time(), 1.0f);
  EXPECT_EQ(d.exits, 0);

  d.anim->set_bool("off", true);
  w.step();
  EXPECT_EQ(d.anim->current_state_name(), "Drawer_Closed");
  EXPECT_EQ(d.exits, 1);
  // The closed state's single key puts the box back in the same step; there is no blend from the
  // open pose.
  EXPECT_FLOAT_EQ(d.z(), 0.0f);
  EXPECT_GT(d.updates, 40);
  EXPECT_EQ(w.log().errors(), 0);
}

TEST(AnimatorTest, DisabledHoldsItsPoseAndEnablingRestartsAtEntry) {
  TestWorld w;
  Drawer d(w);
  d.anim->set_bool("on", true);
  w.step(16);
  ASSERT_EQ(d.anim->current_state_name(), "Drawer_Open");
  const float held = d.z();
  // Sixteen steps should leave the box near the middle. The wide bounds only make sure that the
  // held pose cannot be mistaken for either end of the slide.
  ASSERT_GT(held, 0.05f);
  ASSERT_LT(held, 0.35f);

  d.anim->set_enabled(false);
  w.step(60);
  EXPECT_FLOAT_EQ(d.z(), held);
  EXPECT_EQ(d.anim->current_state_name(), "Drawer_Open");
  EXPECT_EQ(d.exits, 0);  // disabling is no transition

  // With "on" still true the drawer would leave the entry state again at the next step, and the
  // checks for "Drawer_Closed" would fail.
  d.anim->set_bool("on", false);  // parameters keep their values across disable
  d.anim->set_enabled(true);
  // Read before any step: enabling itself resets the machine to its entry state.
  EXPECT_EQ(d.anim->current_state_name(), "Drawer_Closed");
  w.step();
  EXPECT_EQ(d.anim->current_state_name(), "Drawer_Closed");
  EXPECT_FLOAT_EQ(d.z(), 0.0f);
  EXPECT_LT(d.anim->normalized_time(), 0.05f);

  // Transitions run again after the re-enable.
  d.anim->set_bool("on", true);
  w.step();
  EXPECT_EQ(d.anim->current_state_name(), "Drawer_Open");
  // One entry before the disable and one after it; the counter is never reset.
  EXPECT_EQ(d.enters, 2);
}

TEST(AnimatorTest, TriggersExitTimesAnyStateAndEvents) {
  TestWorld w;
  GameObject& o = w.create("Villain");
  Animator& a = o.add_component<Animator>();
  a.add_state("Idle", 1.0f, true);
  a.add_state("Walk", 0.5f, true);
  a.add_state("Attack", 0.5f);
  a.add_trigger("hit");
  a.add_transition("Idle", "Walk").when("walking");
  a.add_transition("Walk", "Idle").when("walking", false);
  a.add_any_state_transition("Attack").when("hit");
  // The exit time is a fraction of the state's length: 1.0 means the end of the 0.5 s attack,
  // about 30 steps, which lies between the 28 and 33 steps checked below.
  a.add_transition("Attack", "Idle").after(1.0f);
  int steps = 0, strikes = 0;
  a.add_event("Walk", 0.25f, [&] { ++steps; }, "footstep");
  // Event times are fractions as well. The strike at 0.5 comes 0.25 s into the attack and is
  // therefore counted well before the exit.
  a.add_event("Attack", 0.5f, [&] { ++strikes; });

  a.set_bool("walking", true);
  w.step();
  EXPECT_EQ(a.current_state_name(), "Walk");
  w.advance(2.0);  // four loops of the half-second walk: one footstep each
  EXPECT_EQ(steps, 4);

  a.set_bool("walking", false);
  a.set_trigger("hit");  // any-state transitions come first
  w.step();
  EXPECT_EQ(a.current_state_name(), "Attack");
  EXPECT_FALSE(a.get_bool("hit"));  // used up by the transition
  w.step(27);
  EXPECT_EQ(a.current_state_name(), "Attack");
  EXPECT_EQ(strikes, 1);
  w.step(5);  // past the exit time
  EXPECT_EQ(a.current_state_name(), "Idle");
  w.step(120);
  EXPECT_EQ(a.current_state_name(), "Idle");  // the used trigger does not fire again
  EXPECT_EQ(strikes, 1);

  // play() jumps; unknown names are reported once.
  a.play("Walk", 0.5f);
  EXPECT_EQ(a.current_state_name(), "Walk");
  // The second argument of play() is a normalized start time, and it applies without a step.
  EXPECT_NEAR(a.normalized_time(), 0.5f, 1e-5f);
  a.set_bool("running", true);
  a.set_bool("running", true);
  EXPECT_FALSE(a.get_bool("running"));
  EXPECT_EQ(w.log().count_containing("has no parameter 'running'"), 1);
}

TEST(AnimatorTest, TimeScaleZeroFreezesAnimators) {
  TestWorld w;
  Drawer d(w);
  d.anim->set_bool("on", true);
  w.step(10);
  const float z = d.z();
  const float t = d.anim->normalized_time();
  w->set_time_scale(0.0f);
  // Set while time stands still: the value is kept, but the transition waits until the time scale
  // is back at 1.
  d.anim->set_bool("off", true);
  w.step(30);
  EXPECT_EQ(d.z(), z);
  EXPECT_EQ(d.anim->normalized_time(), t);
  EXPECT_EQ(d.anim->current_state_name(), "Drawer_Open");
  w->set_time_scale(1.0f);
  w.step();
  EXPECT_EQ(d.anim->current_state_name(), "Drawer_Closed");
}

TEST(AnimationTest, PlaysClipsAtTheirSpeedAndHoldsTheEnd) {
  TestWorld w;
  GameObject* door;
  Animation* anim;
  {
    auto scope = w->build_scope();
    door = &w.create("KantaDoor");
    anim = &door->add_component<Animation>();
    // Without this the door could start turning by itself, and the checks for a door at rest would
    // fail.
    anim->play_automatically = false;
    anim->add_clip("Open", 1.0f).track().euler(0.0f, Vec3(0.0f)).euler(1.0f, Vec3(0.0f, 90.0f, 0.0f));
    anim->add_clip("Spin", 1.0f, true).track().euler(0.0f, Vec3(0.0f)).euler(0.5f, Vec3(0.0f, 180.0f, 0.0f));
  }
  auto yaw = [&] { return door->transform().local_euler_angles().y; };
  w.step(10);
  EXPECT_FALSE(anim->is_playing());
  EXPECT_NEAR(yaw(), 0.0f, 1e-3f);

  anim->clip("Open").speed = 2.0f;
  ASSERT_TRUE(anim->play());  // the first clip is the default
  EXPECT_TRUE(anim->is_playing("Open"));
  int frames = 0;
  // The counter rises only while the clip still plays. The limit of 100 ends the loop if the clip
  // never stops, and the frame check below then fails.
  ASSERT_TRUE(w.step_until([&] { return !anim->is_playing() || ++frames > 100; }));
  EXPECT_NEAR(frames, 30, 1);  // one second of clip at double speed
  EXPECT_NEAR(yaw(), 90.0f, 1e-2f);
  w.step(30);
  EXPECT_NEAR(yaw(), 90.0f, 1e-2f);  // held

  // Replaying rewinds; a disabled Animation holds; stop holds too.
  anim->play("Open");
  EXPECT_NEAR(yaw(), 0.0f, 1e-2f);
  w.step(6);
  const float mid = yaw();
  // Six steps at double speed are 0.2 s of the clip, about 18 degrees, so the door is clearly
  // between its two ends.
  EXPECT_GT(mid, 5.0f);
  anim->set_enabled(false);
  w.step(30);
  EXPECT_EQ(yaw(), mid);
  anim->set_enabled(true);
  // Stopping directly after enabling leaves no step in which the clip could move on, and stop()
  // keeps the pose rather than rewinding.
  anim->stop();
  w.step(30);
  EXPECT_EQ(yaw(), mid);

  EXPECT_FALSE(anim->play("Missing"));
  anim->clip("Missing").speed = 3.0f;  // logged, harmless
  // One report from play() and one from clip().
  EXPECT_EQ(w.log().count_containing("has no clip 'Missing'"), 2);

  // Time scale 0 holds a looping clip.
  anim->play("Spin");
  w.step(10);
  const float spin = yaw();
  w->set_time_scale(0.0f);
  w.step(30);
  EXPECT_EQ(yaw(), spin);
  EXPECT_TRUE(anim->is_playing("Spin"));
}

TEST(AnimationTest, PlaysAutomaticallyWhenEnabledAndFiresEvents) {
  TestWorld w;
  int ended = 0;
  GameObject* cut;
  {
    auto scope = w->build_scope();
    cut = &w.create("Cutscene");
    // Switched off before the component is added, so automatic play has to wait for the activation
    // below.
    cut->set_active(false);
    Animation& a = cut->add_component<Animation>();
    // The event time is a fraction of the clip: 1.0 is its end, at 2 s. That is why nothing has
    // fired after 1.9 s and one call has come after 2.1 s.
    a.add_clip("Intro", 2.0f).add_event(1.0f, [&] { ++ended; }, "end");
  }
  w.step(30);
  EXPECT_EQ(ended, 0);
  cut->set_active(true);
  EXPECT_TRUE(cut->get_component<Animation>()->is_playing("Intro"));
  w.advance(1.9);
  EXPECT_EQ(ended, 0);
  w.advance(0.2);
  EXPECT_EQ(ended, 1);
  w.advance(1.0);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(cut->get_component<Animation>()->is_playing());
}

namespace {

// A bone that state "A" slides along x (0 to 1 over a second, looping) and state "B" holds up at
// y = 2, turned 90 degrees; "go" changes A to B, "back" B to A.
struct TwoPoses {
  GameObject* root;
  GameObject* bone;
  Animator* anim;
  AnimatorTransition* to_b;

  explicit TwoPoses(TestWorld& w) {
    auto scope = w->build_scope();
    root = &w.create("Root");
    bone = &w.create("Bone", root);
    anim = &root->add_component<Animator>();
    AnimatorState& a = anim->add_state("A", 1.0f, true);
    a.track("Bone").position(0.0f, Vec3(0.0f)).position(1.0f, Vec3(1.0f, 0.0f, 0.0f)).rotation(0.0f, quat_identity());
    AnimatorState& b = anim->add_state("B", 1.0f, true);
    b.track("Bone").position(0.0f, Vec3(0.0f, 2.0f, 0.0f)).euler(0.0f, Vec3(0.0f, 90.0f, 0.0f));
    to_b = &anim->add_transition("A", "B").when("go");
    anim->add_transition("B", "A").when("back");
  }
  Vec3 at() const { return bone->transform().local_position(); }
  float turn() const { return glm::degrees(glm::angle(bone->transform().local_rotation())); }
};

}  // namespace

// The state changes at once; the pose fades from the old state's (still playing) to the new
// one's over the fade, the transition's own or else the animator's, and a transition set to cut
// snaps.
TEST(AnimatorTest, ACrossFadeMovesThePoseFromTheOldStateToTheNew) {
  struct Case {
    const char* name;
    float crossfade;   // the animator's
    float own;         // the transition's (< 0: none)
    float fade;        // what happens
  };
  const Case cases[] = {
      {"the animator's fade", 0.2f, -1.0f, 0.2f},
      {"the transition's own fade", 0.0f, 0.4f, 0.4f},
      {"a transition that cuts", 0.2f, 0.0f, 0.0f},
      {"no fade at all", 0.0f, -1.0f, 0.0f},
  };
  constexpr float kDt = 0.01f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w(kDt);
    TwoPoses t(w);
    t.anim->crossfade = c.crossfade;
    if (c.own >= 0.0f) t.to_b->blend(c.own);
    w.step(30);
    t.anim->set_bool("go", true);
    w.step();
    ASSERT_EQ(t.anim->current_state_name(), "B");
    const float a_time = 0.31f;  // where A was when it was left
    if (c.fade <= 0.0f) {
      EXPECT_FALSE(t.anim->fading());
      EXPECT_NEAR(glm::distance(t.at(), Vec3(0.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
      EXPECT_NEAR(t.turn(), 90.0f, 0.01f);
      continue;
    }
    // Still A's pose in the frame of the change; half-way, half of each; at the end, B's.
    EXPECT_TRUE(t.anim->fading());
    EXPECT_NEAR(glm::distance(t.at(), Vec3(a_time, 0.0f, 0.0f)), 0.0f, 1e-4f);
    const int half = static_cast<int>(std::lround(c.fade / 2.0f / kDt));
    w.step(half);
    const Vec3 a_now(a_time + static_cast<float>(half) * kDt, 0.0f, 0.0f);
    EXPECT_NEAR(glm::distance(t.at(), glm::mix(a_now, Vec3(0.0f, 2.0f, 0.0f), 0.5f)), 0.0f, 1e-3f);
    EXPECT_NEAR(t.turn(), 45.0f, 0.2f);
    w.step(half + 1);
    EXPECT_FALSE(t.anim->fading());
    EXPECT_NEAR(glm::distance(t.at(), Vec3(0.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(t.turn(), 90.0f, 0.01f);
  }
}

// Changing back half-way through a fade fades from the pose on show: no frame jumps; play()
// cuts.
TEST(AnimatorTest, AChangeDuringAFadeStartsFromThePoseShownAndPlayCuts) {
  constexpr float kDt = 0.01f;
  TestWorld w(kDt);
  TwoPoses t(w);
  t.anim->crossfade = 0.2f;
  w.step(30);
  float largest_step = 0.0f;
  Vec3 last = t.at();
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      w.step();
      largest_step = std::max(largest_step, glm::distance(t.at(), last));
      last = t.at();
    }
  };
  t.anim->set_bool("go", true);
  run(10);
  t.anim->set_bool("go", false);
  t.anim->set_bool("back", true);
  run(1);
  ASSERT_EQ(t.anim->current_state_name(), "A");
  t.anim->set_bool("back", false);
  run(25);
  // A full move of 2.2 over 0.2 s is 0.11 a frame at most; a snap to either pose is 1 or more.
  EXPECT_LT(largest_step, 0.15f);
  EXPECT_FALSE(t.anim->fading());
  EXPECT_NEAR(t.at().y, 0.0f, 1e-4f);
  t.anim->play("B");
  EXPECT_NEAR(glm::distance(t.at(), Vec3(0.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
}
