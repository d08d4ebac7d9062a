/*
 * Checks the two ways a scene event ends the game: the boat reaching its finish, which leads to
 * the level-complete panel, and the game-over cutscene's door step, which leads to the game-over
 * panel. Each test first calls Load, which builds a fresh GamePlay scene and its GameManager, and
 * only then adds its own objects. Both ends are delayed, so the checks sit just before and just
 * after the delay; once a panel is up, the time scale is 0.
 */
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "FlowScene.h"
#include "game/flow/BoatRun.h"
#include "game/flow/CutSceneGameOver.h"

using namespace flow_test;
using engine::Vec3;

namespace {

struct BoatFixture : FlowFixture {
  Ref<BoatRun> run;
  Ref<GameObject> finish;

  // A boat facing +X (turned from +Z) with a trigger box, and a solid box tagged "Com" 5 ahead.
  void MakeBoat(float speed, bool runs) {
    // The boat and the finish are built in one scope, so speed, BoatRuns and the trigger flag are
    // set before it closes.
    auto scope = tw->build_scope();
    GameObject& b = tw.create("EscapeBoat");
    b.transform().set_euler_angles({0.0f, 90.0f, 0.0f});
    auto& trigger = b.add_component<engine::BoxCollider>();
    trigger.set_is_trigger(true);
    BoatRun& r = b.add_component<BoatRun>();
    r.speed = speed;
    r.BoatRuns = runs;
    run = r;
    GameObject& f = tw.create("Finish");
    f.set_tag("Com");
    f.transform().set_position({5.0f, 0.0f, 0.0f});
    f.add_component<engine::BoxCollider>();
    finish = f;
  }
};

}  // namespace

TEST_F(BoatFixture, BoatDrivesForwardIntoTheFinishAndCompletesTheLevelTenSecondsLater) {
  Load(1, 0);
  MakeBoat(4.0f, true);
  Vec3 forward = run->transform().forward();
  ASSERT_NEAR(forward.x, 1.0f, 1e-4f);

  tw.advance(0.5);
  Vec3 p = run->transform().position();
  EXPECT_NEAR(p.x, 2.0f, 0.1f);  // speed × time along its own forward axis
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);

  // The boat is at about x = 2 and the finish at 5. The 120 frames are 2 s, in which the boat
  // could cover 8 units, so running out of frames means the hit was missed.
  ASSERT_TRUE(tw.step_until([&] { return tw.log().contains("Boat Hit Com Trigger"); }, 120));
  EXPECT_EQ(BoatRun::Instance.get(), run.get());
  // Stopping the boat after the hit must not cancel the 10 s wait: the panel is still hidden after
  // 9.8 s and shown by 10.2 s.
  run->BoatRuns = false;
  tw.advance(9.8);
  EXPECT_FALSE(on(levelComplete));
  tw.advance(0.4);
  EXPECT_TRUE(on(levelComplete));
  EXPECT_EQ(tw->time_scale(), 0.0f);
  EXPECT_EQ(tw.log().count("Boat Hit Com Trigger"), 1);
  EXPECT_EQ(events().size(), 1u);  // only the start: the boat's end sends no event
}

TEST_F(BoatFixture, BoatStandsStillUntilItRunsAndEveryComEntryCounts) {
  Load(1, 0);
  MakeBoat(4.0f, false);
  tw.advance(1.0);
  EXPECT_NEAR(run->transform().position().x, 0.0f, 1e-5f);
  // BoatRuns alone is not enough to move the boat: a disabled component stands still even with the
  // flag set.
  run->set_enabled(false);
  run->BoatRuns = true;
  tw.advance(1.0);
  EXPECT_NEAR(run->transform().position().x, 0.0f, 1e-5f);

  // Entries of other colliders are ignored; each "Com" entry starts its own wait.
  GameObject& other = tw.create("Dock");
  auto& dock = other.add_component<engine::BoxCollider>();
  // The entry is called directly, so no movement or overlap is needed, and it takes effect
  // although the component is still disabled.
  run->on_trigger_enter(dock);
  EXPECT_EQ(gm->running_routines(), 0);
  auto* com = finish->get_component<engine::BoxCollider>();
  run->on_trigger_enter(*com);
  run->on_trigger_enter(*com);
  EXPECT_EQ(tw.log().count("Boat Hit Com Trigger"), 2);
  EXPECT_EQ(tw.log().count("Level Complete"), 2);
  // The waits run as routines on the GameManager and not on the boat, so the boat's own state
  // cannot end them. Two entries give two routines, since nothing filters out repeats.
  EXPECT_EQ(gm->running_routines(), 2);
}

TEST_F(BoatFixture, BoatStandsStillWhileTheGameIsPausedOrFrozenByAnEndPanel) {
  Load(1, 0);
  MakeBoat(1.0f, true);  // 5 s from the finish
  tw.advance(0.5);
  const float moving = run->transform().position().x;
  ASSERT_GT(moving, 0.4f);

  gm->btn_pause();
  tw.advance(2.0);
  EXPECT_FLOAT_EQ(run->transform().position().x, moving);
  gm->btn_resume();
  tw.advance(0.5);
  const float resumed = run->transform().position().x;
  EXPECT_NEAR(resumed, moving + 0.5f, 0.05f);

  // The level-complete panel freezes the game 2 s after the flag: the boat stops there.
  GameManager::isLevelComplete = true;
  tw.advance(2.1);
  ASSERT_TRUE(on(levelComplete));
  const float frozen = run->transform().position().x;
  // The panel comes 2 s after the flag, so at speed 1 the boat gains about 2 units and stops near
  // x = 3. It is still short of the finish, which is why no hit is logged.
  EXPECT_NEAR(frozen, resumed + 2.0f, 0.1f);
  tw.advance(3.0);
  EXPECT_FLOAT_EQ(run->transform().position().x, frozen);
  EXPECT_FALSE(tw.log().contains("Boat Hit Com Trigger"));
}

TEST_F(FlowFixture, DoorCloseStepOfTheGameOverCutsceneEndsTheGame) {
  Load(1, 0);
  auto makeDoor = [&](const char* name) {
    GameObject& d = tw.create(name);
    auto& a = d.add_component<engine::Animator>();
    a.add_state("Close", 1.0f);
    // The door animators start disabled, so finding them enabled later proves that KantaDoorClose
    // switched them on.
    a.set_enabled(false);
    return Ref<GameObject>(d);
  };
  GameObject& cut = tw.create("GameOverCutScene");
  auto& speaker = cut.add_component<engine::AudioSource>();
  auto& scene = cut.add_component<CutSceneGameOver>();
  scene.KantaDoorLeft = makeDoor("KantaDoorLeft");
  scene.KantaDoorRight = makeDoor("KantaDoorRight");
  scene.speaker = speaker;
  scene.HumanDeathSound = engine::synth::tone("death cry", {300.0f, 100.0f, 1.0f});

  // A busy speaker skips the cry.
  speaker.play_one_shot(engine::synth::tone("busy", {500.0f, 0.0f, 3.0f}));
  scene.KantaDoorClose();
  // The count stays at 1, the busy tone alone: the cry is dropped, not mixed in. The doors and the
  // game over do not depend on it and go ahead.
  EXPECT_EQ(speaker.voice_count(), 1);
  EXPECT_TRUE(scene.KantaDoorLeft->get_component<engine::Animator>()->enabled());
  EXPECT_TRUE(scene.KantaDoorRight->get_component<engine::Animator>()->enabled());

  // The game over follows the door step by about 2.5 s: not yet after 2.4 s, shown by 2.6 s.
  tw.advance(2.4);
  EXPECT_FALSE(on(gameOver));
  tw.advance(0.2);
  EXPECT_TRUE(on(gameOver));
  EXPECT_TRUE(engine::AudioListener::paused());
  EXPECT_EQ(tw->time_scale(), 0.0f);
  EXPECT_EQ(events().size(), 1u);  // GameOverFunc reports nothing

  // A silent speaker plays it once.
  speaker.stop();
  scene.KantaDoorClose();
  EXPECT_EQ(speaker.voice_count(), 1);
}
