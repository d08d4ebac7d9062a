/*
 * Checks when a component's hooks run and in what order, from waking through start and the update
 * phases to disabling and destruction. A recorder component writes a line per hook into a journal,
 * and tests create, switch or destroy objects, step the world and compare the journal with the
 * expected lines. Waking and enabling happen at once or when a build scope closes, start waits for
 * the next frame, and destruction and ordinary scene loads wait for the end of a frame. Journals
 * are declared before the world, since recorders hold a reference to them and still write during
 * its teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Records every hook into a shared journal as "<name>.<hook>".
struct Journal {
  std::vector<std::string> lines;
  // Matches whole lines, so "a.start" does not count a line such as "aa.start".
  int count(const std::string& s) const { return static_cast<int>(std::count(lines.begin(), lines.end(), s)); }
};

class Recorder : public Behaviour {
 public:
  Recorder(Journal& j, std::string id) : j_(j), id_(std::move(id)) {}
  void awake() override { j_.lines.push_back(id_ + ".awake"); }
  void on_enable() override { j_.lines.push_back(id_ + ".enable"); }
  void start() override { j_.lines.push_back(id_ + ".start"); }
  void update() override { j_.lines.push_back(id_ + ".update"); }
  void fixed_update() override { j_.lines.push_back(id_ + ".fixed"); }
  void late_update() override { j_.lines.push_back(id_ + ".late"); }
  void on_disable() override { j_.lines.push_back(id_ + ".disable"); }
  void on_destroy() override { j_.lines.push_back(id_ + ".destroy"); }

 private:
  Journal& j_;
  std::string id_;
};

// Leaves out the lines containing `hook`. Tests drop ".fixed" this way, because the number of
// fixed steps depends on the frame time and would make the expected lists depend on it too.
std::vector<std::string> without(const std::vector<std::string>& v, const std::string& hook) {
  std::vector<std::string> out;
  for (auto& s : v)
    if (s.find(hook) == std::string::npos) out.push_back(s);
  return out;
}

}  // namespace

TEST(Lifecycle, AwakeEnableThenStartBeforeFirstUpdate) {
  Journal j;  // outlives the world, whose teardown still calls hooks
  TestWorld tw;
  {
    // Holds back the waking of everything created until the scope object is destroyed at the
    // closing brace.
    auto scope = tw->build_scope();
    auto& a = tw.create("a");
    a.add_component<Recorder>(j, "a");
    auto& b = tw.create("b");
    b.add_component<Recorder>(j, "b");
    EXPECT_TRUE(j.lines.empty()) << "nothing wakes inside a build scope";
  }
  // The hooks come in pairs per component: `a` is woken and enabled before `b` is woken.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
  j.lines.clear();
  tw.step();
  auto frame = without(j.lines, ".fixed");
  // A phase finishes for all components before the next begins, so both starts precede the first
  // update.
  EXPECT_EQ(frame, (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
  j.lines.clear();
  tw.step();
  EXPECT_EQ(j.count("a.start"), 0);
  EXPECT_EQ(j.count("a.update"), 1);
}

TEST(Lifecycle, AddedOutsideScopeWakesAtOnceAndStartsNextFrame) {
  Journal j;  // outlives the world, whose teardown still calls hooks
  TestWorld tw;
  auto& o = tw.create("o");
  o.add_component<Recorder>(j, "o");
  // Both hooks have run by the time add_component returns; start is left to the next frame.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"o.awake", "o.enable"}));
  tw.step();
  EXPECT_EQ(j.count("o.start"), 1);
  EXPECT_EQ(j.count("o.update"), 1);
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
  Journal j;  // outlives the world, whose teardown still calls hooks
  TestWorld tw;
  auto& parent = tw.create("parent");
  // Inactive before the child gets its component, so that adding it does not wake it.
  parent.set_active(false);
  auto& child = tw.create("child", &parent);
  child.add_component<Recorder>(j, "c");
  EXPECT_FALSE(child.active_in_hierarchy());
  tw.step(2);
  EXPECT_TRUE(j.lines.empty());
  parent.set_active(true);
  // Activation wakes the child inside the call, without a frame in between.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"c.awake", "c.enable"}));
  // A second round trip gives one disable and a second enable but no second awake.
  parent.set_active(false);
  parent.set_active(true);
  EXPECT_EQ(j.count("c.awake"), 1);
  EXPECT_EQ(j.count("c.disable"), 1);
  EXPECT_EQ(j.count("c.enable"), 2);
}

TEST(Lifecycle, DisabledBehaviourAwakesButDoesNotStartOrUpdate) {
  Journal j;  // outlives the world, whose teardown still calls hooks
  TestWorld tw;
  auto& o = tw.create("o");
  Recorder* r;
  {
    // Outside a scope add_component would call on_enable at once, before the component could be
    // switched off.
    auto scope = tw->build_scope();
    r = &o.add_component<Recorder>(j, "o");
    r->set_enabled(false);
  }
  tw.step(2);
  // Being disabled does not hold back awake, but it does hold back everything after it.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"o.awake"}));
  r->set_enabled(true);
  tw.step();
  EXPECT_EQ(j.count("o.enable"), 1);
  EXPECT_EQ(j.count("o.start"), 1);
  EXPECT_EQ(j.count("o.update"), 1);
}

TEST(Lifecycle, EnabledWhileItsObjectIsInactiveWaitsForTheObject) {
  // The behaviour is switched off, its object (through a parent) taken out of play, and the
  // behaviour switched on again there: nothing runs until the object is back.
  enum Before { NeverWoken, WokenNotStarted, Started };
  for (Before before : {NeverWoken, WokenNotStarted, Started}) {
    SCOPED_TRACE(static_cast<int>(before));
    Journal j;  // outlives the world, whose teardown still calls hooks
    TestWorld tw;
    auto& parent = tw.create("parent");
    auto& child = tw.create("child", &parent);
    // Inactive before the recorder is added, so awake has not run; in the other two cases it runs
    // inside add_component.
    if (before == NeverWoken) parent.set_active(false);
    auto& r = child.add_component<Recorder>(j, "c");
    if (before == Started) tw.step();
    r.set_enabled(false);
    parent.set_active(false);
    // Discards the hooks of the setup, so what follows shows just the effect of switching on.
    j.lines.clear();

    r.set_enabled(true);
    // enabled() reports the component's own switch, while is_active_and_enabled() also needs the
    // object to be active in the hierarchy.
    EXPECT_TRUE(r.enabled());
    EXPECT_FALSE(r.is_active_and_enabled());
    tw.step(3);
    // The message is built only when the check fails, so front() is not called on an empty
    // journal.
    EXPECT_TRUE(j.lines.empty()) << j.lines.front();

    parent.set_active(true);
    tw.step();
    // Hooks that ran before the switch-off must not come again: awake is due just for the case
    // never woken, start for the two not yet started, and enable for all three.
    std::vector<std::string> expected;
    if (before == NeverWoken) expected.push_back("c.awake");
    expected.push_back("c.enable");
    if (before != Started) expected.push_back("c.start");
    expected.insert(expected.end(), {"c.update", "c.late"});
    EXPECT_EQ(without(j.lines, ".fixed"), expected);
  }
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
  Journal j;
  TestWorld tw(0.05f);  // 2.5 fixed steps of 0.02 per frame
  tw.create("o").add_component<Recorder>(j, "o");
  // Frame 1 leaves 0.01 s over. With the 0.05 s of frame 2 that makes 0.06 s, hence three steps.
  tw.step(2);  // 0.1 s -> 5 steps (the first runs before start, so it is skipped)
  EXPECT_EQ(j.count("o.fixed"), 3);  // frame 1: 2 steps before start; frame 2: 3 steps
  // Scaled time stands still, so no fixed step becomes due, while update still runs once per
  // frame.
  tw->set_time_scale(0.0f);
  j.lines.clear();
  tw.step(10);
  EXPECT_EQ(j.count("o.fixed"), 0);
  EXPECT_EQ(j.count("o.update"), 10);
}

TEST(Lifecycle, DestroyWithDelayRunsHooksAndEmptiesHandles) {
  Journal j;  // outlives the world, whose teardown still calls hooks
  TestWorld tw;
  auto& parent = tw.create("parent");
  auto& child = tw.create("child", &parent);
  Recorder& rc = child.add_component<Recorder>(j, "child");
  parent.add_component<Recorder>(j, "parent");
  Ref<GameObject> hp(parent), hc(child);
  Ref<Recorder> hr(rc);
  tw.step();
  tw->destroy(parent, 0.5f);
  // 0.45 s is short of the 0.5 s delay; the next 0.1 s passes it.
  tw.advance(0.45);
  EXPECT_TRUE(hp && hc && hr);
  EXPECT_EQ(j.count("parent.destroy"), 0);
  tw.advance(0.1);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hr);
  // The child goes with its parent, and its hooks run once although only the parent was destroyed
  // by name.
  EXPECT_EQ(j.count("child.disable"), 1);
  EXPECT_EQ(j.count("child.destroy"), 1);
  EXPECT_EQ(j.count("parent.destroy"), 1);
  EXPECT_EQ(tw->find("child"), nullptr);
  EXPECT_EQ(tw->object_count(), 0u);
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  TestWorld tw;
  struct Killer : Behaviour {
    int updates = 0;
    void update() override {
      ++updates;
      // Only requests the removal. The object can still be found in this frame, and the handle is
      // empty once the step is over.
      destroy(game_object());
      // Still here for the rest of this frame.
      EXPECT_NE(World::get().find("victim"), nullptr);
    }
  };
  auto& o = tw.create("victim");
  auto& k = o.add_component<Killer>();
  Ref<Killer> h(k);
  tw.step();
  EXPECT_FALSE(h);
}

TEST(Lifecycle, DestroyingAComponentLeavesTheObject) {
  Journal j;  // outlives the world, whose teardown still calls hooks
  TestWorld tw;
  auto& o = tw.create("o");
  auto& r = o.add_component<Recorder>(j, "r");
  Ref<Recorder> h(r);
  tw.step();
  destroy(r);
  tw.step();
  EXPECT_FALSE(h);
  EXPECT_EQ(o.get_component<Recorder>(), nullptr);
  EXPECT_EQ(tw->find("o"), &o);
  EXPECT_EQ(j.count("r.destroy"), 1);
}

TEST(Lifecycle, DontDestroyOnLoadSurvivesSceneLoad) {
  Journal j;  // outlives the world, whose teardown still calls hooks
  TestWorld tw;
  // The registry is static and this builder refers to the local journal, so the test clears the
  // registry before it returns.
  World::register_scene("One", 0, [&](World& w) {
    w.create("scene-object").add_component<Recorder>(j, "s1");
  });
  World::register_scene("Two", 1, [&](World& w) { w.create("second").add_component<Recorder>(j, "s2"); });
  ASSERT_TRUE(tw->load_scene_now("One"));
  auto& keeper = tw.create("keeper");
  keeper.dont_destroy_on_load();
  // Not marked itself; it survives the load because its parent does.
  tw.create("kept-child", &keeper);
  tw.step();
  // By index, and deferred, unlike load_scene_now above.
  tw->load_scene(1);
  EXPECT_NE(tw->find("scene-object"), nullptr) << "the load waits for the end of the frame";
  tw.step();
  EXPECT_EQ(tw->find("scene-object"), nullptr);
  EXPECT_NE(tw->find("keeper"), nullptr);
  EXPECT_NE(tw->find("kept-child"), nullptr);
  EXPECT_NE(tw->find("second"), nullptr);
  EXPECT_EQ(tw->scene_name(), "Two");
  EXPECT_EQ(tw->scene_index(), 1);
  EXPECT_EQ(j.count("s1.destroy"), 1);
  EXPECT_EQ(j.count("s2.awake"), 1);
  tw->load_scene("Nowhere");
  EXPECT_EQ(tw.log().count("Scene 'Nowhere' couldn't be loaded because it is not in the build list"), 1);
  World::clear_scene_registry();
}

namespace {
int g_counter = 0;
// Registers a block that puts the counter back. It runs when a world ends and also on a restart,
// as the test below shows.
HE_STATICS_RESET({ g_counter = 0; });
}  // namespace

TEST(Lifecycle, StaticsResetBetweenWorlds) {
  g_counter = 0;
  {
    TestWorld tw;
    g_counter = 5;
  }
  EXPECT_EQ(g_counter, 0);
  TestWorld tw;
  g_counter = 3;
  tw.restart();
  EXPECT_EQ(g_counter, 0);
}
