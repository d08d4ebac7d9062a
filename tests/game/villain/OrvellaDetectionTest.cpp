#include <gtest/gtest.h>

#include <string>

#include "game/flow/GameManager.h"
#include "game/villain/OrvellaControl.h"
#include "game/villain/OrvellaDetection.h"
#include "game/villain/OrvellaDetection2.h"
#include "support/TestWorld.h"
#include "VillainScene.h"

using namespace engine;
using namespace villain_test;
using testing_support::TestWorld;

namespace {

// One physics step per frame, so "the next physics step" is "the next frame".
constexpr float kDt = 0.02f;
const Vec3 kFar(8.0f, 0.0f, 8.0f);  // outside every senses trigger of these scenes

// Senses of either variant, read alike.
struct SensesView {
  Villain& v;
  float distance() const { return v.det ? v.det->distance : v.det2->distance; }
  bool attacking() const { return v.param("attack"); }
};

float Yaw(Vec3 v) { return std::atan2(v.x, v.z); }
// How far (radians, about the vertical) `who` turns away from looking at `target`.
float FacingError(const Transform& who, Vec3 target) {
  Vec3 to = target - who.position();
  float e = std::abs(Yaw(who.forward()) - Yaw(to));
  return std::min(e, 6.2831853f - e);
}

}  // namespace

// The player entering farther than the attack distance alerts the villain, which walks at it;
// the attack starts in the first physics step after the villain's frame has seen it closer than
// the attack distance.
TEST(OrvellaDetectionTest, EntryAlertsFromAfarAndTheAttackStartsOnceClose) {
  struct Row {
    const char* name;
    Senses senses;
    float entry;          // distance at which the player steps into the trigger
    float attackDistance;
    bool source2Playing;
    bool controllOff;
  };
  const Row rows[] = {
      {"main", Senses::Main, 3.0f, 2.0f, false, true},
      {"second", Senses::Second, 3.5f, 3.0f, false, true},
      {"second, second source playing", Senses::Second, 3.5f, 3.0f, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TestWorld w(kDt);
    BuildHouse(w.world());
    Player p = BuildPlayer(w.world(), kFar);
    VillainOptions o;
    o.senses = r.senses;
    o.control = false;
    Villain v = BuildVillain(w.world(), o, &p);
    v.agent->speed = 2.0f;  // the main sighting sets 1; the second keeps it
    w.step(2);
    if (r.source2Playing) v.source2->play_one_shot(Laugh("voice", 10.0f));
    const Quat playerTurn = p.body->transform().rotation();

    const Vec3 entry = v.position() + Vec3(r.entry, 0.0f, 0.0f);
    p.body->transform().set_position(entry);
    w.step();
    EXPECT_EQ(v.agent->destination(), entry);
    EXPECT_FLOAT_EQ(v.agent->speed, r.senses == Senses::Main ? 1.0f : 2.0f);
    EXPECT_TRUE(v.source->is_playing());  // the laugh

    SensesView s{v};
    bool attacked = false;
    for (int i = 0; i < 300 && !attacked; ++i) {
      const bool close = s.distance() < r.attackDistance;
      ASSERT_FALSE(s.attacking());
      ASSERT_TRUE(p.controll->active_self());
      ASSERT_FALSE(v.agent->is_stopped);
      w.step();
      attacked = s.attacking();
      ASSERT_EQ(attacked, close) << "frame " << i << ", distance " << s.distance();
    }
    ASSERT_TRUE(attacked);
    EXPECT_EQ(!p.controll->active_self(), r.controllOff);
    EXPECT_TRUE(v.agent->is_stopped);
    if (r.senses == Senses::Main) {
      EXPECT_LT(FacingError(v.object->transform(), entry), 1e-3f);
      EXPECT_LT(FacingError(p.body->transform(), v.position()), 1e-3f);
    } else {
      EXPECT_LT(FacingError(v.object->transform(), p.fpsPlayer->transform().position()), 1e-3f);
      EXPECT_EQ(p.body->transform().rotation(), playerTurn);  // the player is not turned
      EXPECT_FALSE(v.source->is_playing());
      EXPECT_FLOAT_EQ(v.source->volume, 0.0f);
    }
  }
}

// The attack distance is a strict bound: a player held inside the trigger at exactly the attack
// distance is never attacked, one just inside it is in the next physics step.
TEST(OrvellaDetectionTest, AttackOnlyBelowTheAttackDistance) {
  struct Row {
    Senses senses;
    float distance;  // the player held still there, inside the trigger
    bool attacks;
  };
  const Row rows[] = {
      {Senses::Main, 2.5f, false},   {Senses::Main, 2.001f, false},   {Senses::Main, 2.0f, false},
      {Senses::Main, 1.999f, true},  {Senses::Second, 3.0f, false},   {Senses::Second, 2.999f, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.senses == Senses::Main ? "main" : "second") + " at " + std::to_string(r.distance));
    TestWorld w(kDt);
    BuildHouse(w.world());
    Player p = BuildPlayer(w.world(), kFar);
    VillainOptions o;
    o.senses = r.senses;
    o.control = false;
    Villain v = BuildVillain(w.world(), o, &p);
    v.agent->set_enabled(false);  // the villain holds still, so the distance stays put
    w.step(2);
    p.body->transform().set_position(v.position() + Vec3(0.0f, 0.0f, r.distance));
    w.step(10);
    SensesView s{v};
    EXPECT_FLOAT_EQ(s.distance(), r.distance);
    EXPECT_EQ(s.attacking(), r.attacks);
    EXPECT_EQ(p.controll->active_self(), !r.attacks);
    EXPECT_EQ(v.agent->is_stopped, r.attacks);
    w.step(60);  // past the capture delay
    EXPECT_EQ(p.bloodScreen->active_self(), r.attacks);
  }
}

// One capture, 1 s (scaled) after the first close step, however long the player stays close; the
// main variant raises the capture flag, the second ends the game.
TEST(OrvellaDetectionTest, CaptureRunsOnceOneSecondAfterTheFirstCloseStep) {
  for (Senses senses : {Senses::Main, Senses::Second}) {
    const bool main = senses == Senses::Main;
    SCOPED_TRACE(main ? "main" : "second");
    TestWorld w(kDt);
    BuildHouse(w.world());
    Player p = BuildPlayer(w.world(), kFar);
    VillainOptions o;
    o.senses = senses;
    o.control = false;
    Villain v = BuildVillain(w.world(), o, &p);
    w.step(2);
    const Vec3 spot = v.position() + Vec3(1.0f, 0.0f, 0.0f);
    p.body->transform().set_position(spot);
    ASSERT_TRUE(w.step_until([&] { return v.param("attack"); }, 10));
    const double firstClose = w->time();

    w.step(49);
    EXPECT_FALSE(p.bloodScreen->active_self());
    EXPECT_FALSE(OrvellaDetection::playerDead);
    EXPECT_FALSE(GameManager::isGameOver);
    w.step();
    EXPECT_NEAR(w->time() - firstClose, 1.0, 1e-4);
    EXPECT_TRUE(p.bloodScreen->active_self());
    EXPECT_FALSE(p.mainCam->active_self());
    EXPECT_EQ(OrvellaDetection::playerDead, main);
    EXPECT_EQ(GameManager::isGameOver, !main);
    // The capture laugh; the main sighting's laugh still sounds, the second's was stopped at the attack.
    EXPECT_EQ(v.source->voice_count(), main ? 2 : 1);
    GameObject* ragdoll = w->find("Player ragdoll");
    if (main) {
      EXPECT_FALSE(p.body->active_self());
      EXPECT_TRUE(p.frontCam->active_self());
      EXPECT_EQ(ragdoll, nullptr);
      p.body->set_active(true);  // keep the player there: no second capture may follow
    } else {
      EXPECT_TRUE(p.body->active_self());
      EXPECT_FALSE(p.fpsPlayer->active_self());
      EXPECT_FALSE(p.frontCam->active_self());
      ASSERT_NE(ragdoll, nullptr);
      EXPECT_EQ(ragdoll->transform().position(), spot);
    }

    p.bloodScreen->set_active(false);
    w.step(150);
    EXPECT_TRUE(v.param("attack"));
    EXPECT_FALSE(p.bloodScreen->active_self());
    int ragdolls = 0;
    for (GameObject* g : w->all_objects()) ragdolls += g->name() == "Player ragdoll" ? 1 : 0;
    EXPECT_EQ(ragdolls, main ? 0 : 1);
  }
}

// Child 1 of the second villain warns while the player is inside and nearer than 4: on below,
// off above, left as it is at exactly 4, and off when the player leaves.
TEST(OrvellaDetection2Test, WarningObjectFollowsDistanceAndLeaving) {
  TestWorld w(kDt);
  BuildHouse(w.world());
  Player p = BuildPlayer(w.world(), kFar);
  VillainOptions o;
  o.senses = Senses::Second;
  o.control = false;
  Villain v = BuildVillain(w.world(), o, &p);
  v.agent->speed = 0.0f;  // the sighting keeps the speed: the villain holds still
  w.step(2);

  struct Row {
    float distance;  // 0: out of the trigger
    bool warning;
  };
  const Row rows[] = {{3.5f, true}, {4.0f, true}, {4.5f, false}, {4.0f, false},
                      {3.5f, true}, {0.0f, false}, {4.0f, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE("distance " + std::to_string(r.distance));
    p.body->transform().set_position(r.distance > 0.0f ? v.position() + Vec3(0.0f, 0.0f, r.distance) : kFar);
    w.step(3);
    if (r.distance > 0.0f) {
      EXPECT_FLOAT_EQ(v.det2->distance, r.distance);
    }
    EXPECT_EQ(v.warning->active_self(), r.warning);
    EXPECT_FALSE(v.param("attack"));
  }
}

// A sighting by the main senses tells every enabled OrvellaControl to run, through the static
// event; disabled ones and those on deactivated villains keep their value, and hear it again once
// back. A sighting while the laugh still sounds adds no laugh but still alerts.
TEST(OrvellaDetectionTest, SightingRaisesRunAnimOnEveryEnabledControl) {
  TestWorld w(kDt);
  BuildHouse(w.world());
  Player p = BuildPlayer(w.world(), kFar);
  VillainOptions seer;
  seer.senses = Senses::Main;
  seer.senseRadius = 4.0f;
  Villain a = BuildVillain(w.world(), seer, &p);
  VillainOptions other;
  other.name = "Thadrek";
  other.position = Vec3(-5.0f, 0.0f, -8.0f);
  Villain b = BuildVillain(w.world(), other);
  other.name = "Disabled";
  Villain c = BuildVillain(w.world(), other);
  other.name = "Hidden";
  Villain d = BuildVillain(w.world(), other);
  w.step();
  c.control->set_enabled(false);
  d.object->set_active(false);
  EXPECT_EQ(OrvellaDetection::OnPlayerTriggerRunAnim.size(), 2u);
  EXPECT_EQ(OrvellaDetection::Instance.get(), a.det.get());

  const Vec3 entry = a.position() + Vec3(0.0f, 0.0f, 3.0f);
  p.body->transform().set_position(entry);
  w.step();
  EXPECT_TRUE(a.control->RunAnim);
  EXPECT_TRUE(b.control->RunAnim);
  EXPECT_FALSE(c.control->RunAnim);
  EXPECT_FALSE(d.control->RunAnim);
  EXPECT_EQ(a.agent->destination(), entry);
  EXPECT_FLOAT_EQ(a.agent->speed, 1.0f);
  EXPECT_EQ(b.agent->destination(), b.wayPoints[0]->transform().position());  // only the seer goes
  EXPECT_EQ(a.source->voice_count(), 1);

  c.control->set_enabled(true);
  d.object->set_active(true);
  p.body->transform().set_position(kFar);
  w.step(2);
  const Vec3 second = a.position() + Vec3(0.0f, 0.0f, -3.0f);
  p.body->transform().set_position(second);
  w.step();
  ASSERT_TRUE(a.source->is_playing());
  EXPECT_EQ(a.source->voice_count(), 1);  // no second laugh over the first
  EXPECT_EQ(a.agent->destination(), second);
  EXPECT_TRUE(c.control->RunAnim);
  EXPECT_TRUE(d.control->RunAnim);
}

// A player object that is inactive (hidden away) is not sensed; once active it is.
TEST(OrvellaDetectionTest, InactivePlayerIsNotSensed) {
  TestWorld w(kDt);
  BuildHouse(w.world());
  Player p = BuildPlayer(w.world(), kFar);
  VillainOptions o;
  o.senses = Senses::Main;
  Villain v = BuildVillain(w.world(), o, &p);
  w.step();
  const Vec3 wayPoint = v.agent->destination();
  p.body->set_active(false);
  p.body->transform().set_position(v.position() + Vec3(0.0f, 0.0f, 1.0f));
  w.step(20);
  EXPECT_EQ(v.agent->destination(), wayPoint);
  EXPECT_FALSE(v.control->RunAnim);
  EXPECT_FALSE(v.source->is_playing());
  EXPECT_FALSE(v.param("attack"));

  const Vec3 there = p.body->transform().position();
  p.body->set_active(true);
  w.step();
  EXPECT_EQ(v.agent->destination(), there);
  EXPECT_TRUE(v.control->RunAnim);
}

TEST(OrvellaDetectionTest, EmptyLaughListIsReportedAndTheAlertStillHappens) {
  TestWorld w(kDt);
  BuildHouse(w.world());
  Player p = BuildPlayer(w.world(), kFar);
  VillainOptions o;
  o.senses = Senses::Main;
  o.control = false;
  Villain v = BuildVillain(w.world(), o, &p);
  v.det->orvellaLough.clear();
  w.step();
  const Vec3 entry = v.position() + Vec3(0.0f, 0.0f, 3.0f);
  p.body->transform().set_position(entry);
  w.step();
  EXPECT_EQ(w.log().count("OrvellaDetection has no laugh clip"), 1);
  EXPECT_EQ(v.agent->destination(), entry);
}

// Each sighting picks its laugh uniformly from the whole list, and the laugh heard is the one
// picked (the laughs differ in length, so the time the source sounds tells which it was).
TEST(OrvellaDetectionTest, SightingLaughIsPickedFromTheWholeList) {
  const float lengths[] = {0.3f, 0.6f, 0.9f};
  std::vector<int> picked(3, 0);
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    TestWorld w(kDt, seed);
    BuildHouse(w.world());
    Player p = BuildPlayer(w.world(), kFar);
    VillainOptions o;
    o.senses = Senses::Main;
    o.control = false;
    Villain v = BuildVillain(w.world(), o, &p);
    v.det->orvellaLough = {Laugh("short", lengths[0]), Laugh("middle", lengths[1]), Laugh("long", lengths[2])};
    w.step();
    p.body->transform().set_position(v.position() + Vec3(3.0f, 0.0f, 0.0f));
    w.step();
    const int i = v.det->RandomLaugh;
    ASSERT_GE(i, 0);
    ASSERT_LT(i, 3);
    ++picked[i];
    w.advance(lengths[i] - 0.1f);
    EXPECT_TRUE(v.source->is_playing());
    w.advance(0.15);
    EXPECT_FALSE(v.source->is_playing());
  }
  for (int i = 0; i < 3; ++i) EXPECT_GT(picked[i], 0) << "laugh " << i << " never picked";
}
