#include <gtest/gtest.h>

#include "game/villain/Injection.h"
#include "game/villain/InjectionRespawn.h"
#include "state/Preferences.h"
#include "support/TestWorld.h"
#include "VillainScene.h"

using namespace engine;
using namespace villain_test;
using testing_support::TestWorld;

namespace {

constexpr float kDt = 0.02f;  // one physics step per frame
const Vec3 kAway(0.0f, 0.0f, 9.0f);

// Villains of the five tags standing apart on the floor, each with a solid capsule; an
// injection dart (a trigger ball) kept away from them until a test moves it onto one.
class InjectionTest : public ::testing::Test {
 protected:
  TestWorld tw{kDt};
  std::array<Villain, Injection::kVillains> v;
  Ref<GameObject> dart;
  Ref<Injection> inj;

  void SetUp() override {
    BuildHouse(tw.world());
    for (int i = 0; i < Injection::kVillains; ++i) {
      VillainOptions o;
      o.name = std::string("Villain ") + Injection::VillainTags()[i];
      o.position = Vec3(-8.0f + 3.0f * i, 0.0f, -8.0f);
      v[i] = BuildVillain(tw.world(), o);
      v[i].object->set_tag(Injection::VillainTags()[i]);
      v[i].object->transform().set_rotation(quat_from_euler(Vec3(0.0f, 30.0f * i, 0.0f)));
      auto& capsule = v[i].object->add_component<CapsuleCollider>();
      capsule.set_center(Vec3(0.0f, 0.9f, 0.0f));
      capsule.set_height(1.8f);
    }
  }

  // A dart at `at` carrying an Injection with respawn time `t`; `ragdolls`: one template per
  // villain, named after its tag.
  Injection& Dart(float t, Vec3 at = kAway, bool ragdolls = true) {
    GameObject& o = tw.create("Dart");
    o.transform().set_position(at + Vec3(0.0f, 1.0f, 0.0f));
    auto& ball = o.add_component<SphereCollider>();
    ball.set_is_trigger(true);
    ball.set_radius(0.2f);
    Injection& i = o.add_component<Injection>();
    i.orvellaRespawnTime = t;
    if (ragdolls) {
      Template* slots[] = {&i.OrvellaRagdoll, &i.ThadRekRagdoll, &i.NunRagdoll, &i.ZombieRagdoll, &i.ClownRagdoll};
      for (int k = 0; k < Injection::kVillains; ++k)
        *slots[k] = Template{std::string("Ragdoll ") + Injection::VillainTags()[k], [](GameObject&) {}};
    }
    dart = o;
    inj = i;
    return i;
  }
  // Moves the dart onto villain `i`; the hit comes in the next physics step.
  void Hit(int i) { dart->transform().set_position(v[i].position() + Vec3(0.0f, 1.0f, 0.0f)); }
  int Count(const std::string& name) {
    int n = 0;
    for (GameObject* o : tw->all_objects()) n += (o->name() == name && !o->pending_destroy()) ? 1 : 0;
    return n;
  }
  GameObject* Find(const std::string& name) {
    for (GameObject* o : tw->all_objects())
      if (o->name() == name && !o->pending_destroy()) return o;
    return nullptr;
  }
};

TEST_F(InjectionTest, StartRemembersTheActiveVillainOfEachTag) {
  v[3].object->set_active(false);
  Injection& i = Dart(5.0f);
  tw.step();
  for (int k = 0; k < Injection::kVillains; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(i.Villain(k).get(), k == 3 ? nullptr : v[k].object.get());
  }
  EXPECT_EQ(i.CurrentPlayerOrvella.get(), v[0].object.get());
  EXPECT_EQ(i.CurrentPlayerClown.get(), v[4].object.get());
}

TEST_F(InjectionTest, AHitHidesTheVillainARagdollTakesItsPlaceAndTheVillainComesBackAfterT) {
  Injection& i = Dart(5.0f);
  tw.step();
  const Vec3 where = v[0].position();
  const Quat turn = v[0].object->transform().rotation();
  Hit(0);
  tw.step();
  double hitAt = tw->time();
  EXPECT_FALSE(v[0].object->active_self()) << "hidden at once";
  EXPECT_FALSE(i.startReSpwan) << "taken by the frame step";
  GameObject* ragdoll = Find("Ragdoll Orvella");
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_TRUE(ragdoll->active_self());
  EXPECT_NEAR(distance(ragdoll->transform().position(), where), 0.0f, 1e-5f);
  EXPECT_GT(std::abs(glm::dot(ragdoll->transform().rotation(), turn)), 1.0f - 1e-5f);
  EXPECT_EQ(Count("Injection respawn"), 1);
  Ref<GameObject> ragdollRef = ragdoll;

  // Just before T both are as they were; at T the ragdoll is gone; one frame later the villain
  // is back where it was hidden, and its wait object is gone.
  tw.step_until([&] { return tw->time() - hitAt >= 5.0 - kDt - 1e-4; });
  EXPECT_TRUE(ragdollRef);
  EXPECT_FALSE(v[0].object->active_self());
  tw.step();
  EXPECT_FALSE(ragdollRef) << "removed at T";
  EXPECT_FALSE(v[0].object->active_self());
  tw.step();
  EXPECT_TRUE(v[0].object->active_self()) << "back at T plus one frame";
  EXPECT_NEAR(distance(v[0].position(), where), 0.0f, 0.05f);
  EXPECT_EQ(Count("Injection respawn"), 0);
  EXPECT_TRUE(dart) << "the dart itself stays";
}

TEST_F(InjectionTest, TheChosenCharacterComesBackWhicheverWasHit) {
  Preferences::Instance().Itemselected(4);
  Dart(2.0f);
  tw.step();
  v[4].object->set_active(false);  // the clown was found at start, then went away
  Hit(2);
  tw.step();
  EXPECT_FALSE(v[2].object->active_self());
  tw.advance(2.5);
  EXPECT_TRUE(v[4].object->active_self()) << "Nun brings Clown";
  EXPECT_FALSE(v[2].object->active_self()) << "the nun stays away";
}

TEST_F(InjectionTest, AnUnrememberedTagDoesNothingAndTwoHitsStartTwoWaits) {
  v[3].object->set_active(false);
  Dart(3.0f);
  tw.step();
  v[3].object->set_active(true);
  Hit(3);
  tw.step(2);
  EXPECT_TRUE(v[3].object->active_self());
  EXPECT_EQ(Find("Ragdoll Zombi"), nullptr);
  EXPECT_EQ(Count("Injection respawn"), 0);

  Hit(0);
  tw.step();
  tw.advance(1.0);
  Hit(1);
  tw.step();
  EXPECT_FALSE(v[0].object->active_self());
  EXPECT_FALSE(v[1].object->active_self());
  EXPECT_EQ(Count("Injection respawn"), 2);
  tw.advance(2.1);
  EXPECT_TRUE(v[0].object->active_self()) << "the first wait brought the chosen villain back";
  EXPECT_EQ(Count("Injection respawn"), 1);
  v[0].object->set_active(false);
  tw.advance(1.0);
  EXPECT_TRUE(v[0].object->active_self()) << "the second wait did too";
  EXPECT_EQ(Count("Injection respawn"), 0);
}

TEST_F(InjectionTest, ALongRespawnOutlivesTheDartAndAHitBeforeStartCounts) {
  // The dart is made inside the villain: the contact comes in its first physics step, before
  // its start; it is removed at 32 s as a fired projectile is.
  Injection& i = Dart(40.0f, v[0].position(), /*ragdolls=*/false);
  destroy(*dart, 32.0f);
  tw.step();
  EXPECT_FALSE(v[0].object->active_self());
  EXPECT_EQ(i.CurrentPlayerOrvella.get(), v[0].object.get());
  EXPECT_TRUE(tw.log().contains("Injection on 'Dart': no ragdoll template for 'Orvella'; the villain is hidden without one"));
  tw.advance(33.0);
  EXPECT_FALSE(dart);
  EXPECT_FALSE(v[0].object->active_self());
  tw.advance(7.1);
  EXPECT_TRUE(v[0].object->active_self());
}

TEST_F(InjectionTest, OnlyTheVillainsBodyStunsItNeverItsSensesVolume) {
  // The villain's senses: a 6 m trigger sphere on the same object, around its solid capsule.
  SphereCollider& senses = v[0].object->add_component<SphereCollider>();
  senses.set_is_trigger(true);
  senses.set_radius(6.0f);
  senses.set_center(Vec3(0.0f, 1.0f, 0.0f));
  struct Case {
    const char* what;
    Vec3 offset;  // from the villain's feet, at dart height
    bool stuns;
  };
  const Case cases[] = {
      {"crossing into the senses, about 6 m away", Vec3(0.0f, 0.0f, 5.9f), false},
      {"deep in the senses, 2 m away", Vec3(2.0f, 0.0f, 0.0f), false},
      {"on the body", Vec3(0.0f), true},
  };
  Dart(5.0f);
  tw.step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dart->transform().set_position(v[0].position() + Vec3(0.0f, 1.0f, 0.0f) + c.offset);
    tw.step(2);
    EXPECT_EQ(v[0].object->active_self(), !c.stuns);
    EXPECT_EQ(Find("Ragdoll Orvella") != nullptr, c.stuns);
    EXPECT_EQ(Count("Injection respawn"), c.stuns ? 1 : 0);
  }
}

TEST_F(InjectionTest, AFiredDartFliesThroughTheSensesAndStunsOnTheBody) {
  SphereCollider& senses = v[0].object->add_component<SphereCollider>();
  senses.set_is_trigger(true);
  senses.set_radius(6.0f);
  senses.set_center(Vec3(0.0f, 1.0f, 0.0f));
  // Fired as the guns fire: 10 units per second at the villain from 9 m away, along the floor.
  Dart(5.0f, v[0].position() + Vec3(9.0f, 0.0f, 0.0f));
  RigidBody& body = dart->add_component<RigidBody>();
  body.set_mass(0.05f);
  body.set_use_gravity(false);
  tw.step();
  body.add_force(Vec3(-10.0f, 0.0f, 0.0f), ForceMode::VelocityChange);
  float nearest_while_up = 1e9f;
  ASSERT_TRUE(tw.step_until(
      [&] {
        if (!v[0].object->active_self()) return true;
        nearest_while_up = std::min(nearest_while_up, distance(dart->transform().position(), v[0].position() + Vec3(0, 1, 0)));
        return false;
      },
      100));
  EXPECT_LT(nearest_while_up, 1.0f) << "still standing until the dart was at its body";
  EXPECT_NE(Find("Ragdoll Orvella"), nullptr);
}

TEST_F(InjectionTest, ACharacterIndexOutOfRangeBringsNobodyBack) {
  Preferences::Instance().Itemselected(7);
  Dart(1.0f);
  tw.step();
  Hit(0);
  tw.step();
  tw.advance(1.5);
  EXPECT_FALSE(v[0].object->active_self());
  EXPECT_TRUE(tw.log().contains("Injection: character index 7 has no villain; nobody comes back"));
  EXPECT_EQ(Count("Injection respawn"), 0);
}

}  // namespace
