// The frame's phases walk only the components that implement their hook: the walk must stay in
// creation order and skip no one while hooks enable, disable, create and destroy others.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

using Journal = std::vector<std::string>;

// Logs its updates; runs `action` once, in the update of the frame it is armed for.
struct Ticker : Behaviour {
  // The journal is held by reference, so several tickers write to one list and their order can be
  // compared.
  Ticker(Journal& j, std::string id) : j(j), id(std::move(id)) {}
  void update() override {
    // Logged before the action runs, so a ticker that disables itself still appears in this
    // frame's list.
    j.push_back(id);
    // The action is emptied before it is called, so it cannot run again in the next frame.
    if (action) std::exchange(action, nullptr)();
  }
  Journal& j;
  std::string id;
  std::function<void()> action;
};

// Implements no hook. It stands among the tickers as a component the phases have nothing to call
// on, and serves the lookup test as a plain type.
struct Quiet : Behaviour {};

// Hooks declared in ways a simple name test could miss.
class PrivateHooks : public Behaviour {
 public:
  explicit PrivateHooks(Journal& j) : j_(j) {}

 private:
  // Private here but still reached through the base's virtual functions. Code that named these
  // members from outside the class would be denied access.
  void fixed_update() override { j_.push_back("private.fixed"); }
  void update() override { j_.push_back("private.update"); }
  void late_update() override { j_.push_back("private.late"); }
  void on_gui() override { j_.push_back("private.gui"); }
  Journal& j_;
};
struct BaseWithUpdate : Behaviour {
  explicit BaseWithUpdate(Journal& j) : j(j) {}
  void update() override { j.push_back(name_of() + ".update"); }
  virtual std::string name_of() const { return "base"; }
  Journal& j;
};
// Declares no update of its own, so the hook must be found in the base; the overridden name shows
// that the call reached the derived object.
struct InheritsUpdate : BaseWithUpdate {
  using BaseWithUpdate::BaseWithUpdate;
  std::string name_of() const override { return "derived"; }
};
struct OverloadedUpdate : Behaviour {
  explicit OverloadedUpdate(Journal& j) : j(j) {}
  void update() override { j.push_back("overloaded.update"); }
  // A second function of the same name makes the bare name `update` ambiguous to code that looks
  // for the hook by name.
  void update(int) {}
  Journal& j;
};

// The ids expected in the frame in which B's action runs, and in the one after it.
struct Row {
  const char* what;
  Journal this_frame;
  Journal next_frame;
};

}  // namespace

TEST(FrameLoop, HookChangesDuringAPhaseKeepOrderAndSkipNoOne) {
  // Four tickers A B C D in creation order (D starts disabled after its first frame where asked);
  // B's update runs the case's action.
  enum Case { DisableEarlier, DisableSelf, DisableLater, DisableAndEnableEarlier, EnableLater,
              DeactivateTwo, CreateOne, DestroyEarlier };
  // Creation order decides what a change can still affect. A has already run when B acts, so
  // disabling or destroying it shows in the next frame, while disabling C drops it from this one.
  // E, created in mid-phase, joins in the next frame at the end of the order.
  const std::vector<std::pair<Case, Row>> rows = {
      {DisableEarlier, {"an earlier one disabled", {"A", "B", "C", "D"}, {"B", "C", "D"}}},
      {DisableSelf, {"itself disabled", {"A", "B", "C", "D"}, {"A", "C", "D"}}},
      {DisableLater, {"a later one disabled", {"A", "B", "D"}, {"A", "B", "D"}}},
      {DisableAndEnableEarlier, {"an earlier one off and on", {"A", "B", "C", "D"}, {"A", "B", "C", "D"}}},
      {EnableLater, {"a later started one enabled", {"A", "B", "C", "D"}, {"A", "B", "C", "D"}}},
      {DeactivateTwo, {"the objects of A and C deactivated", {"A", "B", "D"}, {"B", "D"}}},
      {CreateOne, {"a new one created", {"A", "B", "C", "D"}, {"A", "B", "C", "D", "E"}}},
      {DestroyEarlier, {"an earlier one destroyed", {"A", "B", "C", "D"}, {"B", "C", "D"}}},
  };
  for (const auto& [kind, row] : rows) {
    SCOPED_TRACE(row.what);
    // A new world for each row, since the actions disable and destroy its tickers.
    TestWorld tw;
    Journal j;
    std::vector<Ticker*> t;
    for (const char* id : {"A", "B", "C", "D"}) t.push_back(&tw.create(id).add_component<Ticker>(j, id));
    tw.create("Quiet").add_component<Quiet>();
    // Starts all four. D is disabled after this and not before, so that B's action enables a
    // component that has already started and can update in the same frame.
    tw.step();
    if (kind == EnableLater) t[3]->set_enabled(false);
    tw.step();
    j.clear();
    Ticker& a = *t[0];
    Ticker& c = *t[2];
    Ticker& d = *t[3];
    // `kind` is copied by name because C++17 does not let a lambda capture a structured binding
    // directly.
    t[1]->action = [&, kind = kind] {
      switch (kind) {
        case DisableEarlier: a.set_enabled(false); break;
        case DisableSelf: t[1]->set_enabled(false); break;
        case DisableLater: c.set_enabled(false); break;
        case DisableAndEnableEarlier:
          // Off and on again within one update must neither run A a second time in this frame nor
          // move it behind the others in the next.
          a.set_enabled(false);
          a.set_enabled(true);
          break;
        case EnableLater: d.set_enabled(true); break;
        case DeactivateTwo:
          a.game_object().set_active(false);
          c.game_object().set_active(false);
          break;
        case CreateOne: tw.create("E").add_component<Ticker>(j, "E"); break;
        // Removal waits for the end of the frame, so the walk that is under way keeps its objects.
        case DestroyEarlier: tw->destroy(a.game_object()); break;
      }
    };
    tw.step();
    EXPECT_EQ(j, row.this_frame);
    j.clear();
    tw.step();
    EXPECT_EQ(j, row.next_frame);
  }
}

TEST(FrameLoop, HooksAreFoundThroughPrivateOverridesBasesAndOverloads) {
  TestWorld tw;
  Journal j;
  tw.create("p").add_component<PrivateHooks>(j);
  tw.create("d").add_component<InheritsUpdate>(j);
  tw.create("o").add_component<OverloadedUpdate>(j);
  // One fixed step per frame, so fixed_update appears exactly once in the expected list.
  tw.set_frame_dt(0.02f);
  // Gets the starts out of the way; a fixed step that comes before start is skipped.
  tw.step(2);
  j.clear();
  tw.step();
  // The order goes by phase first and by creation within a phase, so the late update of "p" comes
  // after the update of "o".
  EXPECT_EQ(j, (Journal{"private.fixed", "private.update", "derived.update", "overloaded.update", "private.late",
                        "private.gui"}));
}

TEST(FrameLoop, TypeLookupsKeepCreationOrderAcrossSpawnsAndRemovals) {
  TestWorld tw;
  auto& a = tw.create("a");
  Quiet* qa = &a.add_component<Quiet>();
  Quiet* qb = &tw.create("b").add_component<Quiet>();
  Quiet* qc = &tw.create("c").add_component<Quiet>();
  EXPECT_EQ(tw->find_objects_of_type<Quiet>(), (std::vector<Quiet*>{qa, qb, qc}));
  tw->destroy(*qb);
  tw.step();
  Quiet* qd = &tw.create("d").add_component<Quiet>();
  // Added to the oldest object but created last, so it comes last: the order follows the
  // components and not their objects.
  Quiet* qa2 = &a.add_component<Quiet>();
  EXPECT_EQ(tw->find_objects_of_type<Quiet>(), (std::vector<Quiet*>{qa, qc, qd, qa2}));
  tw.step(3);
  EXPECT_EQ(tw->find_objects_of_type<Quiet>(), (std::vector<Quiet*>{qa, qc, qd, qa2})) << "kept over quiet frames";
  // Hides both components of `a`. Passing true below counts the inactive ones too and brings the
  // number back to 4.
  a.set_active(false);
  EXPECT_EQ(tw->find_objects_of_type<Quiet>(), (std::vector<Quiet*>{qc, qd}));
  EXPECT_EQ(tw->find_objects_of_type<Quiet>(true).size(), 4u);
}

TEST(Transform, MovedListHoldsEachChangedTransformAndItsSubtreeOnce) {
  TestWorld tw;
  std::vector<Transform*> moved;
  // Which transforms are listed matters here, not their order, so both sides are sorted before
  // they are compared.
  auto sorted = [](std::vector<Transform*> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  tw.create("unwatched").transform().set_position({1, 2, 3});
  // The first call starts the watching, so the move made just before it is not reported.
  tw->take_moved_transforms(moved);
  EXPECT_TRUE(moved.empty()) << "nothing is listed before anyone watches";
  auto& root = tw.create("root");
  auto& child = tw.create("child", &root);
  auto& grandchild = tw.create("grandchild", &child);
  auto& still = tw.create("still");
  auto& doomed = tw.create("doomed");
  // Takes away whatever creating the five objects has listed, so that the next call reports just
  // the frame in between.
  tw->take_moved_transforms(moved);
  tw.step();
  tw->take_moved_transforms(moved);
  EXPECT_TRUE(moved.empty()) << "a frame that moves nothing lists nothing";

  doomed.transform().set_position({0, 1, 0});  // listed first, then deleted from the middle
  root.transform().set_position({1, 0, 0});
  // A second move of `root`, and then a change of `child`, which is already covered as part of its
  // subtree: neither may be listed twice.
  root.transform().set_position({2, 0, 0});
  child.transform().set_local_scale(Vec3(2.0f));
  tw->destroy(doomed);
  tw.step();
  tw->take_moved_transforms(moved);
  EXPECT_EQ(sorted(moved), sorted({&root.transform(), &child.transform(), &grandchild.transform()}))
      << "once each, subtree included, the destroyed one left out";

  still.transform().set_parent(&grandchild);
  tw->take_moved_transforms(moved);
  EXPECT_EQ(moved, std::vector<Transform*>{&still.transform()}) << "reparenting counts as a move";
}
