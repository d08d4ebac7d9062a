#include <gtest/gtest.h>

#include "DetectionScene.h"
#include "engine/audio/AudioSynth.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

using namespace engine;
using detection_test::BuildDetectionScene;
using detection_test::DetectionScene;
using detection_test::ItemRows;
using testing_support::TestWorld;

namespace {

// The weapon settings on top of the Detection scene: a muzzle turned 90° to the right of the
// aim line, projectile templates with a rigid body (kinematic in the template, as a projectile
// waits in the scene), shot sounds, the injection gun in hand and a real shot button.
class WeaponsTest : public ::testing::Test {
 protected:
  TestWorld tw;
  DetectionScene s = BuildDetectionScene(tw.world());
  Ref<GameObject> muzzle, injectionGun;
  Ref<Button> shotButton;
  ClipRef shotSound = synth::silence("shot", 0.2f), taserSound = synth::silence("taser", 0.2f);
  Detection& d() { return *s.det; }

  static Template Projectile(const std::string& name, float mass) {
    return Template{name, [mass](GameObject& o) {
                      o.add_component<SphereCollider>().set_radius(0.05f);
                      auto& rb = o.add_component<RigidBody>();
                      rb.set_mass(mass);
                      rb.set_is_kinematic(true);
                    }};
  }

  void SetUp() override {
    GameObject& m = tw.create("Muzzle");
    m.transform().set_position(Vec3(10.0f, 5.0f, 0.0f));
    m.transform().set_rotation(quat_from_euler(Vec3(0.0f, 90.0f, 0.0f)));  // forward is +x
    muzzle = m;
    d().ShotGun_BulletPoint = m;
    d().Bullet = Projectile("Shell", 0.2f);
    d().TaserBullet = Projectile("Dart", 5.0f);
    d().ShotGunSound = shotSound;
    d().TaserBulletSound = taserSound;
    GameObject& gun = tw.create("Injection gun in hand", &*s.camera);
    gun.set_active(false);
    injectionGun = gun;
    d().injectionGun = gun;
    // The scene binds the shot button to the handler; an inactive button does not click.
    Button& b = s.shotButton->add_component<Button>();
    Ref<Detection> det = s.det;
    b.on_click.add_listener([det] { det->ShotPlayer(nullptr); });
    shotButton = b;
  }

  void PickUp(int item) {
    s.Box(ItemRows()[item].tag, 1.0f);  // taken (and removed) by the pick-up
    d().pickUp = true;
    tw.step();
    ASSERT_TRUE(d().IsCarried(item));
  }
  std::vector<GameObject*> Shots(const char* name) {
    std::vector<GameObject*> out;
    for (GameObject* o : tw.world().all_objects())
      if (o->name() == name && !o->pending_destroy()) out.push_back(o);
    return out;
  }
  bool Fire() {
    bool clicked = shotButton->click();
    tw.step();
    return clicked;
  }
};

TEST_F(WeaponsTest, EachGunFiresOneProjectileFromTheMuzzleAtTenWhateverItsMass) {
  struct Case {
    int item;
    const char* shot;
    float mass;
  };
  for (Case c : {Case{Detection::ShotGun, "Shell", 0.2f}, Case{Detection::TaserGun, "Dart", 5.0f}}) {
    SCOPED_TRACE(c.shot);
    ASSERT_FALSE(s.active(s.shotButton));
    PickUp(c.item);
    EXPECT_TRUE(s.active(s.shotButton)) << "a pick-up arms the gun";
    s.speaker->stop();

    ASSERT_TRUE(shotButton->click());
    auto shots = Shots(c.shot);
    ASSERT_EQ(shots.size(), 1u);
    GameObject& shot = *shots[0];
    auto* body = shot.get_component<RigidBody>();
    EXPECT_FALSE(body->is_kinematic());
    EXPECT_FLOAT_EQ(body->mass(), c.mass);
    EXPECT_NEAR(distance(shot.transform().position(), muzzle->transform().position()), 0.0f, 1e-5f);
    EXPECT_NEAR(distance(body->velocity(), Vec3(10.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    // The velocity change takes in the shot's first step: it flies off along the muzzle's forward.
    tw.step(6);
    EXPECT_NEAR(body->velocity().x, 10.0f, 1e-3f);
    EXPECT_NEAR(shot.transform().position().x, 10.0f + 10.0f * 0.1f, 0.05f);

    EXPECT_TRUE(s.speaker->is_playing());
    EXPECT_FALSE(s.active(s.shotButton));
    EXPECT_FALSE(s.active(s.taserDart));
    EXPECT_TRUE(d().IsCarried(c.item)) << "the gun stays in hand";
    EXPECT_TRUE(s.active(s.inHand[c.item]));

    // Spent: the hidden button does not fire again.
    EXPECT_FALSE(Fire());
    EXPECT_EQ(Shots(c.shot).size(), 1u);
    // Dropped, it is left for the next case.
    d().dropObject = true;
    tw.step();
  }
}

TEST_F(WeaponsTest, ShotSoundIsSkippedWhileTheSpeakerPlays) {
  PickUp(Detection::ShotGun);  // the pick sound is still playing
  ClipRef before = s.speaker->clip;
  ASSERT_TRUE(s.speaker->is_playing());
  ASSERT_TRUE(Fire());
  EXPECT_EQ(Shots("Shell").size(), 1u) << "fired all the same";
  EXPECT_EQ(s.speaker->clip, before);
}

TEST_F(WeaponsTest, APickUpOrTheInjectionGunReArmsTheTaserSwapRulesHold) {
  PickUp(Detection::TaserGun);
  ASSERT_TRUE(Fire());
  EXPECT_FALSE(s.active(s.taserDart));
  // Picked up again: armed, dart shown.
  d().dropObject = true;
  tw.step();
  PickUp(Detection::TaserGun);
  EXPECT_TRUE(s.active(s.shotButton));
  EXPECT_TRUE(s.active(s.taserDart));
  ASSERT_TRUE(Fire());
  EXPECT_EQ(Shots("Dart").size(), 2u);

  // Taking the injection gun shows the button again and the carried taser fires once more.
  GameObject& gun = s.Box("InjectionGun", 3.5f);
  tw->service<Input>().hold_key(Key::E);
  tw.step(2);
  tw->service<Input>().release_key(Key::E);
  EXPECT_FALSE(gun.active_self());
  EXPECT_TRUE(d().injectionPick);
  EXPECT_TRUE(s.active(injectionGun));
  EXPECT_TRUE(s.active(s.shotButton));
  ASSERT_TRUE(Fire());
  EXPECT_EQ(Shots("Dart").size(), 3u);

  // The taser picked up over the shotgun: the shotgun's drop hides the button.
  PickUp(Detection::ShotGun);
  EXPECT_TRUE(s.active(s.shotButton));
  PickUp(Detection::TaserGun);
  EXPECT_FALSE(s.active(s.shotButton));
  EXPECT_TRUE(s.active(s.taserDart));
  // Swaps and drops never take the injection gun away.
  d().dropObject = true;
  tw.step();
  EXPECT_TRUE(d().injectionPick);
  EXPECT_TRUE(s.active(injectionGun));
}

TEST_F(WeaponsTest, InjectionGunNeedsTheInteractKeyWithinReach) {
  GameObject& far = s.Box("InjectionGun", 4.1f);
  tw->service<Input>().hold_key(Key::E);
  tw.step(2);
  EXPECT_TRUE(far.active_self()) << "beyond Reach";
  DetectionScene::Away(far);
  tw->service<Input>().release_key(Key::E);
  GameObject& gun = s.Box("InjectionGun", 3.9f);
  tw.step(2);
  EXPECT_TRUE(d().objectHit);
  EXPECT_TRUE(s.interactZone->shown());
  EXPECT_TRUE(gun.active_self()) << "aimed at, not taken without E";
  EXPECT_FALSE(d().injectionPick);
  // With only the injection gun the shot button fires nothing.
  tw->service<Input>().hold_key(Key::E);
  tw.step();
  ASSERT_TRUE(d().injectionPick);
  EXPECT_TRUE(Fire());
  EXPECT_TRUE(Shots("Shell").empty());
  EXPECT_TRUE(Shots("Dart").empty());
  EXPECT_TRUE(s.active(s.shotButton)) << "keeps its state";
}

TEST_F(WeaponsTest, OffFullInjectionCancelsAPendingDrop) {
  PickUp(Detection::Vas);
  d().dropObject = true;
  d().offFullInjection();
  tw.step();
  EXPECT_TRUE(d().Havevas);
  EXPECT_FALSE(d().dropObject);
}

TEST_F(WeaponsTest, AProjectileIsRemovedAtThirtyTwoSecondsWithOrWithoutABody) {
  for (bool body : {true, false}) {
    SCOPED_TRACE(body ? "body" : "no body");
    if (!body) d().Bullet = Template{"Shell", [](GameObject&) {}};
    PickUp(Detection::ShotGun);
    double shotAt = tw->time();
    ASSERT_TRUE(shotButton->click());
    if (!body) {
      EXPECT_TRUE(tw.log().contains("Detection: the projectile 'Shell' has no rigid body; it does not fly"));
    }
    ASSERT_EQ(Shots("Shell").size(), 1u);
    Ref<GameObject> shell = Shots("Shell")[0];
    tw.step_until([&] { return tw->time() - shotAt >= 31.9; });
    tw.step();
    EXPECT_TRUE(shell) << "still there at 31.9 s";
    tw.step_until([&] { return !shell; }, 60);
    EXPECT_FALSE(shell);
    EXPECT_GE(tw->time() - shotAt, 32.0 - 1e-4);
    EXPECT_LT(tw->time() - shotAt, 32.0 + 1.0 / 60.0 + 1e-4);
    d().dropObject = true;
    tw.step();
  }
}

}  // namespace
