// The scripted player's script text, and its steps on a small scene: a walk round a wall along
// the navmesh with the movement axes, a turn by view drags, a touch on an on-screen button, keys.
#include <gtest/gtest.h>

#include <vector>

#include "autoplay/ScriptedPlayer.h"
#include "engine/input/Input.h"
#include "engine/kits/FirstPersonCharacter.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using autoplay::parse_script;
using autoplay::ScriptedPlayer;
using autoplay::ScriptStep;

Vec3 flat_xz(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }

TEST(ScriptText, StepsAndTheirFields) {
  std::string error;
  auto steps = parse_script(R"(
# a comment line
walk tag:Key=0 2.5   # trailing comment
aim Mirror_cabinet_door
press PickUpButton
key E
hold E 0.25
wait 1.5
until LevelComplete 90
gone tag:CrowBar
head MainDoorEscape 4
log the end of it
goto MainDoorEscape
)", &error);
  ASSERT_TRUE(steps) << error;
  ASSERT_EQ(steps->size(), 11u);
  EXPECT_EQ((*steps)[10].op, ScriptStep::Op::Walk);
  EXPECT_TRUE((*steps)[10].to_mesh);
  EXPECT_FALSE((*steps)[0].to_mesh);
  EXPECT_EQ((*steps)[0].op, ScriptStep::Op::Walk);
  EXPECT_EQ((*steps)[0].target, "tag:Key=0");
  EXPECT_FLOAT_EQ((*steps)[0].range, 2.5f);
  EXPECT_EQ((*steps)[0].line, 3);
  EXPECT_EQ((*steps)[4].key, Key::E);
  EXPECT_FLOAT_EQ((*steps)[4].seconds, 0.25f);
  EXPECT_FLOAT_EQ((*steps)[6].seconds, 90.0f);
  EXPECT_FLOAT_EQ((*steps)[7].seconds, 60.0f);  // the default wait
  EXPECT_EQ((*steps)[9].target, "the end of it");
}

TEST(ScriptText, BadLinesAreNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"jump high", "line 1: unknown step \"jump\""},
      {"walk", "line 1: walk needs a target"},
      {"\nwalk X far", "line 2: walk: the range must be a number"},
      {"key NoSuchKey", "line 1: key needs a key name"},
      {"hold E", "line 1: hold needs a key name and seconds"},
      {"wait -1", "line 1: wait needs seconds"},
      {"wait nan", "line 1: wait needs seconds"},
      {"press A B", "line 1: unexpected \"B\""},
  };
  for (const auto& [text, expected] : cases) {
    std::string error;
    EXPECT_FALSE(parse_script(text, &error)) << text;
    EXPECT_EQ(error, expected) << text;
  }
}

// A floor with a wall across the straight line, a player with the kit's character, a target box
// behind the wall and a button on a canvas.
struct Scene {
  testing_support::TestWorld tw;
  Ref<GameObject> body, target;
  int clicks = 0;
  Ref<ScriptedPlayer> run(const std::string& script) {
    std::string error;
    auto steps = parse_script(script, &error);
    EXPECT_TRUE(steps) << error;
    GameObject& o = tw.create("Script");
    auto& sp = o.add_component<ScriptedPlayer>();
    sp.steps = *steps;
    Ref<ScriptedPlayer> r(sp);
    tw.step_until([&] { return r->finished() || r->failed(); }, 60 * 60);
    return r;
  }
  explicit Scene(float frame_dt = 1.0f / 60.0f) : tw(frame_dt) {
    auto scope = tw->build_scope();
    auto block = [&](Vec3 at, Vec3 size, bool walk) {
      GameObject& b = tw.create("Block");
      b.transform().set_position(at);
      b.add_component<BoxCollider>().set_size(size);
      b.add_component<NavMeshSource>().set_box(size).walkable = walk;
    };
    block(Vec3(0, -0.05f, 0), Vec3(20, 0.1f, 20), true);
    block(Vec3(0, 1.0f, 0), Vec3(8, 2.0f, 0.3f), false);
    GameObject& b = tw.create("Body");
    b.set_tag("Player");
    b.transform().set_position(Vec3(0, 0.9f, -3));
    auto& cc = b.add_component<CharacterController>();
    cc.set_height(1.7f);
    cc.set_radius(0.3f);
    GameObject& cam = tw.create("Camera", &b);
    cam.set_tag("MainCamera");
    cam.transform().set_local_position(Vec3(0, 0.7f, 0));
    cam.add_component<Camera>();
    b.add_component<FirstPersonCharacter>().camera = cam;
    body = b;
    GameObject& t = tw.create("Target box");
    t.transform().set_position(Vec3(0, 1.0f, 3.5f));
    t.add_component<BoxCollider>().set_size(Vec3(0.4f));
    target = t;
    GameObject& canvas = tw.create("Canvas");
    canvas.add_component<Canvas>();
    UiRect& r = ui_element(canvas, "Go");
    r.place({1, 1}, {-40, -40}, {160, 80});
    r.pivot = {1, 1};
    r.game_object().add_component<Image>();
    r.game_object().add_component<Button>().on_click.add_listener([this] { ++clicks; });
  }
};

TEST(ScriptedPlayer, WalksRoundAWallAimsAndPresses) {
  Scene s;
  auto r = s.run("walk Target_box 1.6\naim Target_box\npress Go\nwait 0.2\n");
  ASSERT_TRUE(r->finished()) << r->error();
  Vec3 at = s.body->transform().position();
  EXPECT_GT(at.z, 0.3f) << "went round the wall";
  EXPECT_LT(glm::length(at + Vec3(0, 0.7f, 0) - Vec3(0, 1.0f, 3.5f)), 1.7f);
  // The centre of the view is on the target.
  Ray centre = Camera::main()->viewport_point_to_ray(Vec3(0.5f, 0.5f, 0.0f));
  auto hit = Physics::raycast(centre, 5.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->game_object(), s.target.get());
  EXPECT_EQ(s.clicks, 1);
}

// The same script at fast, slow and uneven frame times: the walk, the turn and the press come out
// the same, and a hold lasts its seconds of game time (to within a frame), however many frames
// that is.
TEST(ScriptedPlayer, SkillsTakeSecondsNotFrames) {
  const struct {
    const char* name;
    std::vector<float> frame_times;  // taken in turn
  } cases[] = {
      {"90 fps", {1.0f / 90.0f}},
      {"25 fps", {1.0f / 25.0f}},
      {"10 fps", {0.1f}},
      {"90 and 25 fps in turn", {1.0f / 90.0f, 1.0f / 25.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s(c.frame_times.front());
    std::string error;
    auto steps = parse_script("walk Target_box 1.6\naim Target_box\npress Go\nhold E 0.5\nwait 0.2\n", &error);
    ASSERT_TRUE(steps) << error;
    auto& sp = s.tw.create("Script").add_component<ScriptedPlayer>();
    sp.steps = *steps;
    Ref<ScriptedPlayer> r(sp);
    double held = 0.0, seconds = 0.0;
    for (size_t i = 0; seconds < 60.0 && !r->finished() && !r->failed(); ++i) {
      s.tw.set_frame_dt(c.frame_times[i % c.frame_times.size()]);
      s.tw.step();
      seconds += s.tw.frame_dt();
      if (Input::get_key(Key::E)) held += s.tw.frame_dt();
    }
    ASSERT_TRUE(r->finished()) << r->error();
    EXPECT_GT(s.body->transform().position().z, 0.3f) << "went round the wall";
    Ray centre = Camera::main()->viewport_point_to_ray(Vec3(0.5f, 0.5f, 0.0f));
    auto hit = Physics::raycast(centre, 5.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->game_object(), s.target.get());
    EXPECT_EQ(s.clicks, 1);
    EXPECT_NEAR(held, 0.5, 0.1 + 1e-3);
  }
}

// A threat walking at the player while the script waits: the player keeps out of its way, and
// the script goes on once it has passed (the walk afterwards is one it would be met on).
TEST(ScriptedPlayer, KeepsAwayFromAThreatAndGoesOnAfterwards) {
  Scene s;
  GameObject* threat = nullptr;
  {
    auto scope = s.tw->build_scope();
    GameObject& t = s.tw.create("Threat");
    t.set_tag("Threat");
    t.transform().set_position(Vec3(-8, 0, -3));
    NavAgent& a = t.add_component<NavAgent>();
    a.speed = 1.0f;
    threat = &t;
  }
  s.tw.step();
  ASSERT_TRUE(threat->get_component<NavAgent>()->set_destination(Vec3(2, 0, -3)));
  std::string error;
  auto steps = parse_script("wait 8\nwalk Target_box 1.6\n", &error);
  ASSERT_TRUE(steps) << error;
  auto& sp = s.tw.create("Script").add_component<ScriptedPlayer>();
  sp.steps = *steps;
  sp.evasion.avoid_tags = {"Threat"};
  sp.evasion.threat_pause_seconds = 3.0f;
  Ref<ScriptedPlayer> r(sp);
  float nearest = 1e9f;
  bool moved_off = false;
  NavAgent& legs = *threat->get_component<NavAgent>();
  float idle = 0.0f;
  int leg = 0;
  for (int i = 0; i < 60 * 90 && !r->finished() && !r->failed(); ++i) {
    s.tw.step();
    // Like a patrol: a while at the end of each way, then on to the next corner of the south side.
    idle = legs.remaining_distance() < 0.1f ? idle + s.tw.frame_dt() : 0.0f;
    if (idle > 3.0f) legs.set_destination(++leg % 2 ? Vec3(8, 0, -9) : Vec3(-8, 0, -9));
    Vec3 p = s.body->transform().position();
    nearest = std::min(nearest, glm::length(flat_xz(p - threat->transform().position())));
    moved_off = moved_off || glm::length(flat_xz(p - Vec3(0, 0, -3))) > 2.0f;
  }
  ASSERT_TRUE(r->finished()) << r->error();
  EXPECT_TRUE(moved_off) << "stood its ground while the threat came";
  EXPECT_GT(nearest, 3.5f);
  EXPECT_GT(s.tw.log().count_containing("Scripted player: keeping away from Threat"), 0);
}

// Threats that stand stuck by both ends of the wall, where every way to the target passes: the
// player keeps away while it waits its time, then goes past them instead of keeping away for
// ever; one that was on the move it would still keep away from.
TEST(ScriptedPlayer, AWalkThatWaitedItsTimeGoesPastThreatsStuckOnOneSpot) {
  Scene s;
  {
    auto scope = s.tw->build_scope();
    for (float x : {-4.6f, 4.6f}) {
      GameObject& t = s.tw.create("Stuck threat");
      t.set_tag("Threat");
      t.transform().set_position(Vec3(x, 0, 0));
      t.add_component<NavAgent>().speed = 1.0f;
    }
  }
  std::string error;
  auto steps = parse_script("walk Target_box 1.6\n", &error);
  ASSERT_TRUE(steps) << error;
  auto& sp = s.tw.create("Script").add_component<ScriptedPlayer>();
  sp.steps = *steps;
  sp.evasion.avoid_tags = {"Threat"};
  sp.evasion.step_wait_limit = 8.0f;
  sp.evasion.held_seconds = 4.0f;
  Ref<ScriptedPlayer> r(sp);
  ASSERT_TRUE(s.tw.step_until([&] { return r->finished() || r->failed(); }, 60 * 120)) << "still keeping away";
  ASSERT_TRUE(r->finished()) << r->error();
  EXPECT_GT(s.tw.log().count_containing("Scripted player: keeping away from Stuck threat"), 0) << "went at once";
  EXPECT_EQ(s.tw.log().count_containing("going all the same"), 1);
  EXPECT_GT(s.body->transform().position().z, 0.3f) << "went round the wall";
}

TEST(ScriptedPlayer, FailsWithTheLineThatCouldNotBeDone) {
  Scene s;
  auto r = s.run("wait 0.1\nwalk Nowhere\n");
  EXPECT_TRUE(r->failed());
  EXPECT_EQ(r->error(), "script line 2: nothing to walk to: Nowhere");
  Scene s2;
  auto r2 = s2.run("until Never 0.5\n");
  EXPECT_EQ(r2->error(), "script line 1: Never did not show");
}

}  // namespace
