/*
 * Runs small scenes through whole frames and checks what the villain props do to the world: doors
 * opened in the villain's way, the noise of a dropped object, sparks and bursts. The door and
 * noise tests share scene structs whose constructors build everything before the first step, so a
 * test can still alter objects ahead of their start. The spark and burst tests build their worlds
 * in place with small lambdas. Results are read from public state such as pending flags, routine
 * counts, agent destinations, log lines and velocities, and times are measured from the frame in
 * which an effect is first seen.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSynth.h"
#include "game/avatar/Door.h"
#include "game/villain/ExploreBody.h"
#include "game/villain/HandObjectFalls.h"
#include "game/villain/OrvellaDoorController.h"
#include "game/villain/collisionWithEnemyDetection.h"
#include "support/TestWorld.h"
#include "VillainScene.h"

using namespace engine;
using namespace villain_test;
using testing_support::TestWorld;

namespace {

constexpr float kDt = 0.02f;  // one physics step per frame

// ---- Villain doors

// A villain at the origin looking along +z with a door tagged "Door" across its way, the door's
// near face `distance` ahead. The door turns about its left edge and swings out of the ray.
struct DoorScene {
  TestWorld tw{kDt};
  Ref<GameObject> villain;
  Ref<OrvellaDoorController> ctrl;
  Ref<Door> door;

  explicit DoorScene(float distance) {
    GameObject& d = tw.create("door");
    d.set_tag("Door");
    // The door is 0.1 thick, so its centre lies 0.05 beyond the near face: a distance of 2 puts
    // the centre at 2.05 and the face at 2.0, the value the ray's hit distance is compared with.
    d.transform().set_position(Vec3(0.0f, 0.0f, distance + 0.05f));
    d.transform().set_local_scale(Vec3(1.0f, 2.0f, 0.1f));
    d.add_component<BoxCollider>();
    door = d.add_component<Door>();
    GameObject& v = tw.create("Orvella");
    ctrl = v.add_component<OrvellaDoorController>();
    villain = v;
  }
  // Reads the turn from the door's parent when it has one, otherwise from the door itself, and
  // maps it to the range -180 to 180, so a reading of 270 becomes -90 and a swing either way can
  // be compared by its absolute value.
  float Yaw() const {
    GameObject& turned = door->transform().parent() ? door->transform().parent()->game_object() : door->game_object();
    float y = euler_from_quat(turned.transform().rotation()).y;
    return y > 180.0f ? y - 360.0f : y;
  }
};

TEST(OrvellaDoorControllerTest, OpensADoorWithinThreeOnly) {
  struct Case {
    float distance;
    bool moves;
  };
  // The limit is inclusive: 3.0 opens and 3.05 does not. At 5.9 the ray still reports the door, so
  // a hit alone must not start a move.
  for (Case c : {Case{2.0f, true}, Case{3.0f, true}, Case{3.05f, false}, Case{5.9f, false}}) {
    SCOPED_TRACE(c.distance);
    DoorScene s(c.distance);
    s.tw.step();
    EXPECT_NEAR(s.ctrl->hit.distance, c.distance, 1e-3f);
    EXPECT_EQ(s.ctrl->hit.gameObject.get(), &s.door->game_object());
    EXPECT_EQ(s.door->RotationPending, c.moves);
    s.tw.step(30);
    // After 0.6 s a moving door must be more than halfway through its 90 degree turn; the absolute
    // value leaves the side it swings to open.
    EXPECT_EQ(std::abs(s.Yaw()) > 45.0f, c.moves);
  }
}

TEST(OrvellaDoorControllerTest, APendingDoorGetsNoSecondCloseBehindAndTheDoorTurnsBack3sLater) {
  DoorScene s(2.0f);
  s.tw.step();
  const double openedAt = s.tw->time();
  ASSERT_TRUE(s.door->RotationPending);
  // The move and its close-behind, nothing more while the door turns.
  EXPECT_EQ(s.ctrl->running_routines(), 2);
  // Five more frames with the door still in its move: a controller that did not skip a pending
  // door would add routines here and raise the count above 2.
  s.tw.step(5);
  EXPECT_EQ(s.ctrl->running_routines(), 2);
  s.tw.step_until([&] { return !s.door->RotationPending; });
  EXPECT_NEAR(std::abs(s.Yaw()), 90.0f, 1.0f);
  EXPECT_EQ(s.ctrl->running_routines(), 1) << "only the close-behind waits";
  // The open door is out of the ray: nothing starts it again until the close-behind.
  s.tw.advance(2.5);
  EXPECT_NEAR(std::abs(s.Yaw()), 90.0f, 1.0f);
  // The wait starts about 2.5 s after the opening and allows 60 frames, 1.2 s, for the turn back
  // to begin.
  s.tw.step_until([&] { return s.door->RotationPending; }, 60);
  // A change is only noticed at the end of a frame, hence a tolerance of one frame plus rounding.
  // The 3 s count from the start of the opening, not from the end of the turn.
  EXPECT_NEAR(s.tw->time() - openedAt, 3.0, kDt + 1e-4) << "turning back 3 s after the opening";
  s.tw.step_until([&] { return !s.door->RotationPending; }, 60);
  EXPECT_NEAR(s.Yaw(), 0.0f, 1.0f);
  // Closed again in the villain's way: the next frame opens it again.
  s.tw.step();
  EXPECT_TRUE(s.door->RotationPending);
}

TEST(OrvellaDoorControllerTest, AStunMidMoveLeavesTheDoorPendingAndSkipped) {
  DoorScene s(2.0f);
  s.tw.step(3);
  // Deactivating the villain ends its running routines, the door's move among them. Nothing is
  // left to clear the pending flag, so the door stays skipped after the villain returns.
  s.villain->set_active(false);
  s.tw.step(30);
  EXPECT_TRUE(s.door->RotationPending) << "its move stopped with the villain";
  s.villain->set_active(true);
  s.tw.step(5);
  EXPECT_EQ(s.ctrl->running_routines(), 0) << "a pending door is skipped";
}

// ---- Fall noise

struct NoiseScene {
  TestWorld tw{kDt};
  Player player;
  Villain orvella, thadrek;
  Ref<GameObject> item;
  Ref<AudioSource> source;
  ClipRef thud = synth::silence("thud", 0.5f);

  explicit NoiseScene(bool withThadrek = true, bool withBox = true) {
    BuildHouse(tw.world());
    auto* floor = tw->find("Floor");
    floor->set_tag("Floor");
    floor->add_component<BoxCollider>();
    player = BuildPlayer(tw.world(), Vec3(8.0f, 0.0f, 8.0f));
    VillainOptions o;
    o.senses = Senses::Main;
    // The small senses radius and the player's far corner keep a sighting from setting RunAnim,
    // which the tests read as the sign of a noise alert.
    o.senseRadius = 1.0f;
    orvella = BuildVillain(tw.world(), o, &player);
    if (withThadrek) {
      o.name = "Thadrek";
      o.position = Vec3(-5.0f, 0.0f, 5.0f);
      thadrek = BuildVillain(tw.world(), o, &player);
    }
    // A dropped vase: a solid ball that bounces, and a slightly larger trigger box.
    GameObject& vase = tw.create("Vase");
    vase.transform().set_position(Vec3(4.0f, 1.5f, -4.0f));
    vase.add_component<SphereCollider>().set_radius(0.15f);
    if (withBox) {
      auto& box = vase.add_component<BoxCollider>();
      // Half of 0.4 reaches 0.2 below the centre, the ball only 0.15, so the trigger box meets the
      // floor before the solid ball does.
      box.set_size(Vec3(0.4f));
      box.set_is_trigger(true);
    }
    vase.add_component<RigidBody>();
    source = vase.add_component<AudioSource>();
    vase.add_component<HandObjectFalls>().FallSound = thud;
    item = vase;
  }
};

TEST(HandObjectFallsTest, TheFirstFloorContactMakesOneSoundAndSendsBothVillainsRunning) {
  NoiseScene s;
  auto* falls = s.item->get_component<HandObjectFalls>();
  s.tw.step_until([&] { return s.source->is_playing(); }, 120);
  ASSERT_TRUE(s.source->is_playing());
  EXPECT_EQ(falls->Orvella.get(), s.orvella.object.get());
  EXPECT_EQ(falls->ThadREK.get(), s.thadrek.object.get());
  EXPECT_EQ(s.source->voice_count(), 1);
  EXPECT_EQ(s.source->clip, nullptr) << "a one-shot, not the main clip";
  // One more frame is run before looking for the box, so that its removal has taken effect.
  s.tw.step();
  EXPECT_EQ(s.item->get_component<BoxCollider>(), nullptr) << "box removed";
  // The spot is read a frame after the contact while the vase is still moving, so the destinations
  // are compared within 0.3, and only in x and z because the vase's centre is above the floor.
  const Vec3 spot = s.item->transform().position();
  for (Villain* v : {&s.orvella, &s.thadrek}) {
    EXPECT_NEAR(v->agent->destination().x, spot.x, 0.3f);
    EXPECT_NEAR(v->agent->destination().z, spot.z, 0.3f);
    EXPECT_FLOAT_EQ(v->agent->speed, 3.0f);
    EXPECT_TRUE(v->control->RunAnim);
  }
  // Dropped again from higher up: no sound, no alert.
  s.tw.advance(0.6);
  ASSERT_FALSE(s.source->is_playing());
  // Destination and RunAnim are set to values the noise would overwrite, so a second alert could
  // not go unnoticed.
  s.orvella.agent->set_destination(Vec3(-8.0f, 0.0f, -8.0f));
  s.orvella.control->RunAnim = false;
  s.item->transform().set_position(Vec3(4.0f, 2.0f, -4.0f));
  s.tw.advance(1.5);
  EXPECT_FALSE(s.source->is_playing());
  EXPECT_FALSE(s.orvella.control->RunAnim);
  EXPECT_NEAR(s.orvella.agent->destination().x, -8.0f, 1e-4f);
}

TEST(HandObjectFallsTest, ALandingInTheFirstPhysicsStepBeforeStartStillAlerts) {
  NoiseScene s(/*withThadrek=*/false);
  s.tw.step();
  // Dropped already touching the floor: the contact comes before its start.
  GameObject& cup = s.tw.create("Cup");
  // With its centre at 0.1 and a half size of 0.2 the box reaches down to -0.1. The cup has no
  // rigid body, so the contact comes from its placement and not from a fall.
  cup.transform().set_position(Vec3(-2.0f, 0.1f, 2.0f));
  auto& box = cup.add_component<BoxCollider>();
  box.set_size(Vec3(0.4f));
  box.set_is_trigger(true);
  cup.add_component<AudioSource>();
  auto& falls = cup.add_component<HandObjectFalls>();
  falls.FallSound = s.thud;
  s.tw.step();
  EXPECT_TRUE(s.orvella.control->RunAnim);
  EXPECT_NEAR(s.orvella.agent->destination().x, -2.0f, 0.3f);
  EXPECT_EQ(falls.Orvella.get(), s.orvella.object.get());
}

TEST(HandObjectFallsTest, AbsentInactiveOrIncompleteVillainsAndAMissingBoxAreSkipped) {
  {
    SCOPED_TRACE("no Thadrek");
    NoiseScene s(/*withThadrek=*/false);
    s.tw.step_until([&] { return s.orvella.control->RunAnim; }, 120);
    EXPECT_TRUE(s.orvella.control->RunAnim);
    EXPECT_EQ(s.tw.log().errors(), 0);
  }
  {
    SCOPED_TRACE("Thadrek without its senses, Orvella hidden, no box");
    NoiseScene s(/*withThadrek=*/true, /*withBox=*/false);
    s.tw.step();
    // Only the senses go; the control stays, so the later RunAnim check shows that a villain
    // lacking one of the two parts is not half alerted.
    destroy(*s.thadrek.det);
    s.orvella.object->set_active(false);
    // Without a box of its own the solid ball is what meets the floor: the landing still counts once.
    auto& trigger = s.item->add_component<SphereCollider>();
    trigger.set_is_trigger(true);
    trigger.set_radius(0.2f);
    s.tw.step_until([&] { return s.source->is_playing(); }, 120);
    EXPECT_EQ(s.source->voice_count(), 1);
    EXPECT_TRUE(s.tw.log().contains("HandObjectFalls on 'Vase': no box collider"));
    EXPECT_TRUE(s.tw.log().contains("HandObjectFalls: 'Thadrek' has no OrvellaDetection or OrvellaControl; no alert"));
    EXPECT_FALSE(s.thadrek.control->RunAnim);
    EXPECT_FALSE(s.orvella.control->RunAnim);
    // Leaves time for further contacts by the ball or the trigger sphere; the log count of 1 shows
    // that they do not count as new landings.
    s.tw.advance(2.0);
    EXPECT_EQ(s.tw.log().count_containing("'Thadrek' has no OrvellaDetection"), 1) << "one landing";
  }
  {
    SCOPED_TRACE("no audio source");
    NoiseScene s(/*withThadrek=*/false);
    destroy(*s.source);
    // With no source there is no sound to wait for, so the alert itself marks the landing.
    s.tw.step_until([&] { return s.orvella.control->RunAnim; }, 120);
    EXPECT_TRUE(s.orvella.control->RunAnim) << "lands silently, the alert still goes";
    EXPECT_TRUE(s.tw.log().contains("HandObjectFalls on 'Vase': no audio source; it lands without a sound"));
  }
}

// ---- Spark and burst

TEST(SparkTest, OneSparkOnThePlayerGoneAt5sItsObjectGoneAt3s) {
  TestWorld tw(kDt);
  GameObject& player = tw.create("Player");
  player.set_tag("Player");
  // The top is at 0.5 and the box spans 2 to each side, wide enough for the bouncing dart to come
  // down on the player again, yet short of the ledge, which starts at x = 4.5.
  player.add_component<BoxCollider>().set_size(Vec3(4.0f, 1.0f, 4.0f));
  GameObject& other = tw.create("Crate");
  other.transform().set_position(Vec3(0.0f, 0.0f, 0.0f));
  // Two darts fall on the player side by side; one lands on another, untagged box first.
  GameObject& ledge = tw.create("Ledge");
  ledge.transform().set_position(Vec3(5.0f, 0.0f, 0.0f));
  ledge.add_component<BoxCollider>().set_size(Vec3(1.0f));
  auto dart = [&](const char* name, Vec3 at) -> GameObject& {
    GameObject& o = tw.create(name);
    o.transform().set_position(at);
    o.add_component<SphereCollider>().set_radius(0.1f);
    o.add_component<RigidBody>();
    o.add_component<collisionWithEnemyDetection>().Spark = Template{"Spark", [](GameObject&) {}};
    return o;
  };
  Ref<GameObject> a = dart("Dart A", Vec3(0.0f, 1.0f, 0.0f));
  Ref<GameObject> b = dart("Dart B", Vec3(5.0f, 1.0f, 0.0f));
  // Objects already marked for destruction are left out, so the count covers live sparks only.
  auto sparks = [&] {
    std::vector<Ref<GameObject>> out;
    for (GameObject* o : tw->all_objects())
      if (o->name() == "Spark" && !o->pending_destroy()) out.push_back(o);
    return out;
  };
  tw.step_until([&] { return !sparks().empty(); }, 100);
  double at = tw->time();
  // Both boxes have their top at 0.5 and both darts start at height 1, so they land together; a
  // single spark means the ledge gave none.
  ASSERT_EQ(sparks().size(), 1u);
  Ref<GameObject> spark = sparks()[0];
  tw.advance(1.0);  // it bounces and touches the player again
  EXPECT_EQ(sparks().size(), 1u);
  tw.step_until([&] { return !a; }, 400);
  // The tolerance of 0.03 is a little over one 0.02 s frame. The spark must outlive the dart that
  // made it.
  EXPECT_NEAR(tw->time() - at, 3.0, 0.03);
  EXPECT_TRUE(spark);
  tw.step_until([&] { return !spark; }, 400);
  EXPECT_NEAR(tw->time() - at, 5.0, 0.03);
  EXPECT_TRUE(b) << "the ledge is not the player";
}

TEST(ExploreBodyTest, BodiesInsideTheRadiusGoUpAndOutAt10msOutsideOnesStay) {
  TestWorld tw(0.005f);  // frames short enough to see the 0.01 s delay
  // Without gravity a body moves only through the burst, which allows the exact zero checks and
  // makes an upward velocity proof of the upward push.
  tw->service<PhysicsWorld>().set_gravity(Vec3(0.0f));
  auto body = [&](const char* name, Vec3 at, int colliders) -> RigidBody& {
    GameObject& o = tw.create(name);
    o.transform().set_position(at);
    // Several colliders on one object share one rigid body, which sets up the check that the push
    // is applied per collider.
    for (int i = 0; i < colliders; ++i) o.add_component<SphereCollider>().set_radius(0.25f);
    return o.add_component<RigidBody>();
  };
  RigidBody& near = body("Near", Vec3(2.0f, 0.0f, 0.0f), 1);
  RigidBody& twice = body("Twice", Vec3(-2.0f, 0.0f, 0.0f), 2);
  RigidBody& far = body("Far", Vec3(0.0f, 0.0f, 6.0f), 1);
  GameObject& burst = tw.create("Burst");
  auto& e = burst.add_component<ExploreBody>();
  // The far body's centre is 6 away and its sphere 0.25 in radius, so its nearest point, at 5.75,
  // is still outside.
  e.radius = 5.0f;
  e.power = 2.0f;
  e.upforce = 1.0f;
  tw.step(2);  // start, then 0.005 s
  EXPECT_EQ(glm::length(near.velocity()), 0.0f);
  tw.step(2);
  EXPECT_GT(near.velocity().x, 0.1f) << "out";
  EXPECT_GT(near.velocity().y, 0.01f) << "and up";
  EXPECT_LT(twice.velocity().x, -0.1f);
  // The two bodies mirror each other at distance 2, so the pushes differ only in sign and collider
  // count: if near moves at 1, twice must move at -2, give or take 0.05.
  EXPECT_NEAR(twice.velocity().x, -2.0f * near.velocity().x, 0.05f * std::abs(near.velocity().x))
      << "once per collider";
  EXPECT_EQ(glm::length(far.velocity()), 0.0f);
  // Once: later frames add nothing.
  Vec3 after = near.velocity();
  tw.advance(0.5);
  EXPECT_NEAR(distance(near.velocity(), after), 0.0f, 1e-4f);
}

}  // namespace
