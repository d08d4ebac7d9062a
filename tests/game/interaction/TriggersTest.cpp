// Detection's trigger volumes (stairs, escape, level complete) and its two end-of-game hooks.
#include "engine/kits/FirstPersonCharacter.h"
#include "engine/ui/Image.h"
#include "game/flow/BlackScreen.h"
#include "game/flow/FlowScene.h"
#include "game/interaction/DetectionScene.h"
#include "sound/SoundManager.h"

using namespace detection_test;
using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

// The size is the full edge length, centred on the object: a 2-unit box at x = 20 spans 19 to 21.
// The tag picks which of Detection's reactions an entry sets off, so it has to match exactly. The
// world owns the object; callers get a reference.
GameObject& Volume(engine::World& w, const std::string& tag, Vec3 at, Vec3 size) {
  GameObject& v = w.create(tag + " volume");
  v.set_tag(tag);
  v.transform().set_position(at);
  auto& box = v.add_component<engine::BoxCollider>();
  box.set_size(size);
  box.set_is_trigger(true);
  return v;
}

// The game scene of FlowScene.h with the Detection scene, a BlackScreen and what the hooks
// hide: seven more children on the player (children 4 and 7 among them), PlayerParent, the
// blood overlay and the two cutscenes.
struct HookFixture : flow_test::FlowFixture {
  // Empty until `extra` runs: the constructor only stores that callback, so a test must call Load
  // before it touches these.
  DetectionScene s;
  Ref<BlackScreen> black;
  Ref<GameObject> playerParent, bloodScreen, escapeCut, gameOverCut, escapeVolume;
  engine::ClipRef runAway = engine::synth::silence("run away", 5.0f);
  engine::ClipRef nextMusic = engine::synth::tone("next music", {330.0f, 0.0f, 0.5f});

  HookFixture() {
    extra = [this](engine::World& w) {
      s = BuildDetectionScene(w);
      // The plain Detection scene has no child 4 on the player, which the missing-parts test below
      // relies on; these additions make indices 4 to 7 exist.
      for (int i = 1; i <= 7; ++i) tw.create("Body part " + std::to_string(i), s.player.get());
      Detection& d = *s.det;
      // What the hooks hide starts active and what they show starts inactive, so each later check
      // sees a real change.
      d.PlayerParent = playerParent = Make("PlayerParent", true);
      d.BloodScreen = bloodScreen = Make("BloodScreen", true);
      d.CutSceneMainDoorLevelComplete = escapeCut = Make("Escape cutscene", false);
      d.CutSceneGameOver = gameOverCut = Make("Game-over cutscene", false);
      d.RunAwaySound = runAway;
      GameObject& fade = tw.create("BlackScreen");
      BlackScreen& b = fade.add_component<BlackScreen>();
      b.whiteScreen = fade.add_component<engine::Image>();
      black = b;
      // Parked clear of the player at the origin. Tests cause an entry by moving the volume, not
      // the player.
      escapeVolume = Volume(w, "MainDoorEscape", Vec3(20.0f, 0.0f, 0.0f), Vec3(2.0f));
    };
  }

  bool childOn(int i) const { return s.player->transform().child(i).game_object().active_self(); }
  float FadeFactor() const { return black->whiteScreen->fade_alpha(); }
  bool ManagerSourceOn() { return gm->get_component<engine::AudioSource>()->enabled(); }
  // Take this Ref before a hook runs: ExpectMusicEnds follows that one track until the Ref goes
  // empty.
  Ref<engine::AudioSource> Music() { return SoundManager::Instance->CurrentMusic(); }

  // Both hooks take the same things away, in the frame they run.
  void ExpectControlsTakenAway() {
    EXPECT_FALSE(on(s.gpButtons));
    EXPECT_FALSE(on(s.stick));
    EXPECT_FALSE(on(s.pickUpButton));
    EXPECT_FALSE(on(playerParent));
    EXPECT_FALSE(childOn(4));
    EXPECT_FALSE(childOn(7));
    EXPECT_TRUE(childOn(5) && childOn(6)) << "only children 4 and 7";
    EXPECT_TRUE(on(s.player)) << "the hooks' routines run on the player";
    EXPECT_FALSE(ManagerSourceOn());
  }

  // The music fades out over 1 s and its track goes away.
  void ExpectMusicEnds(Ref<engine::AudioSource> music) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(music);
    // Halfway through the fade the track must still exist but be quieter. The second advance
    // brings the total to 1.05 s, just past the end. Callers count these 1.05 s in their own
    // timings.
    tw.advance(0.5);
    ASSERT_TRUE(music);
    EXPECT_LT(music->volume, 0.3f);
    tw.advance(0.55);
    EXPECT_FALSE(music);
    EXPECT_EQ(SoundManager::Instance->MusicTrackCount(), 0);
    // This value is static and outlives a scene, so the fade must lower the track's volume and
    // leave this one at 1.
    EXPECT_EQ(SoundManager::globalMusicVolume, 1.0f);
  }
};

}  // namespace

TEST_F(HookFixture, EscapeVolumeTakesTheControlsAndEndsWithTheLevelCompletePanel) {
  Load(1, 0);
  tw.advance(1.5);
  Ref<engine::AudioSource> music = Music();
  ASSERT_TRUE(music);
  ASSERT_TRUE(on(s.gpButtons));

  escapeVolume->transform().set_position(Vec3(0.0f));
  // The entry arrives through physics, hence a few frames of allowance. The wait ends on the frame
  // the controls go, which is time zero for the checks below.
  ASSERT_TRUE(tw.step_until([&] { return !on(s.gpButtons); }, 3));
  ExpectControlsTakenAway();
  EXPECT_TRUE(s.speaker->is_playing()) << "the escape sound";
  EXPECT_TRUE(black->whiteScreen->fading());
  EXPECT_TRUE(on(bloodScreen)) << "only the capture hook hides the blood";

  ExpectMusicEnds(music);
  EXPECT_TRUE(s.speaker->is_playing()) << "other sources play on";
  EXPECT_FALSE(engine::AudioListener::paused());

  // 1.05 s went by in ExpectMusicEnds. The checks at 3.85 s and 4.05 s bracket the cutscene at 4
  // s; those at 11.95 s and 12.15 s bracket the panel, 8 s later.
  tw.advance(2.8);  // 3.85 s after the entry
  EXPECT_FALSE(on(escapeCut));
  tw.advance(0.2);
  EXPECT_TRUE(on(escapeCut));
  tw.advance(7.9);
  EXPECT_FALSE(on(levelComplete));
  tw.advance(0.2);
  EXPECT_TRUE(on(levelComplete));
  EXPECT_EQ(tw->time_scale(), 0.0f);
  EXPECT_FALSE(GameManager::isLevelComplete) << "the escape ends through levelComplete, not the flag";

  // The next scene's music plays as usual.
  tw->set_time_scale(1.0f);
  // The level-complete panel left time stopped, so the scale had to be restored before this track
  // could be timed.
  SoundManager::PlayMusic(nextMusic);
  tw.advance(1.1);
  ASSERT_TRUE(Music());
  EXPECT_FLOAT_EQ(Music()->volume, SoundManager::kMusicVolume);
}

TEST_F(HookFixture, EveryEntryOfTheEscapeVolumeRunsItAgainAndComOnlySetsTheFlag) {
  Load(1, 0);
  tw.step();
  escapeVolume->transform().set_position(Vec3(0.0f));
  tw.advance(0.5);
  EXPECT_EQ(s.det->running_routines(), 1);
  // Moving the volume off the player ends the contact, so its return counts as a new entry. The
  // first routine is still in its 4 s wait then, and both are counted: a second entry neither
  // cancels nor replaces it.
  escapeVolume->transform().set_position(Vec3(20.0f, 0.0f, 0.0f));
  tw.advance(0.5);
  escapeVolume->transform().set_position(Vec3(0.0f));
  tw.advance(0.5);
  EXPECT_EQ(s.det->running_routines(), 2);

  // "Com" shows nothing by itself; the GameManager's end check takes the flag.
  Load(1, 0);
  // Created around the player, so the entry needs no move.
  GameObject& com = Volume(tw.world(), "Com", Vec3(0.0f), Vec3(2.0f));
  tw.advance(0.1);
  EXPECT_TRUE(GameManager::isLevelComplete);
  EXPECT_TRUE(on(s.gpButtons));
  EXPECT_TRUE(on(playerParent));
  EXPECT_EQ(s.det->running_routines(), 0);
  EXPECT_TRUE(ManagerSourceOn());
  (void)com;
}

TEST_F(HookFixture, CaptureHookAlsoHidesTheBloodAndFogAndShowsTheGameOverCutscene) {
  Load(1, 0);
  tw.advance(1.5);
  Ref<engine::AudioSource> music = Music();
  ASSERT_TRUE(engine::RenderSettings::fog());
  // Called directly, so the hook's time starts here: 1.05 + 2.85 = 3.9 s is before the cutscene at
  // 4 s, and 0.15 s more is past it.
  s.det->GameOverCutSceneFun();
  ExpectControlsTakenAway();
  EXPECT_FALSE(on(bloodScreen));
  EXPECT_FALSE(engine::RenderSettings::fog());
  EXPECT_TRUE(black->whiteScreen->fading());
  EXPECT_FALSE(s.speaker->is_playing()) << "no escape sound";
  ExpectMusicEnds(music);
  tw.advance(2.85);  // 3.9 s after the hook
  EXPECT_FALSE(on(gameOverCut));
  tw.advance(0.15);
  EXPECT_TRUE(on(gameOverCut));
  EXPECT_FALSE(on(escapeCut));
}

TEST(DetectionHooks, MissingPartsAreNamedAndTheRestOfTheStepRuns) {
  TestWorld tw;
  DetectionScene s = BuildDetectionScene(tw.world());
  Ref<GameObject> cut = tw.create("Game-over cutscene");
  cut->set_active(false);
  // The one optional part supplied, so the routine's last step can be seen to run after all the
  // reported gaps.
  s.det->CutSceneGameOver = cut;
  tw.step();
  s.det->GameOverCutSceneFun();
  for (const char* line : {"Detection: no BlackScreen.Instance in the scene, the screen does not fade",
                           "Detection: PlayerParent is not set", "Detection: BloodScreen is not set",
                           "Detection: the player object has no child 4", "Detection: the player object has no child 7",
                           "Detection: no GameManager.Instance in the scene, its background sound stays"})
    EXPECT_EQ(tw.log().count(engine::LogLevel::Error, line), 1) << line;
  EXPECT_FALSE(s.active(s.gpButtons));
  EXPECT_FALSE(s.active(s.stick));
  tw.advance(4.05);
  EXPECT_TRUE(s.active(cut));

  // The escape without its sound, cutscene or GameManager.
  tw.log().clear();
  Volume(tw.world(), "MainDoorEscape", Vec3(0.0f), Vec3(2.0f));
  // Long enough to pass the 4 s cutscene step. The missing GameManager is reported by then too,
  // without the further 8 s wait for the panel.
  tw.advance(4.1);
  for (const char* line : {"Detection: RunAwaySound is not set", "Detection: CutSceneMainDoorLevelComplete is not set",
                           "Detection: no GameManager.Instance in the scene, the level does not complete"})
    EXPECT_EQ(tw.log().count(engine::LogLevel::Error, line), 1) << line;
}

TEST(DetectionHooks, HorrorManOffHidesTheFourAfterTwoSecondsOfGameTime) {
  TestWorld tw;
  DetectionScene s = BuildDetectionScene(tw.world());
  Detection& d = *s.det;
  std::vector<Ref<GameObject>> men;
  for (auto field : {&Detection::HorrorMan, &Detection::HorrorMan1, &Detection::HorrorMan2, &Detection::HorrorMan3}) {
    men.push_back(tw.create("Horror man"));
    d.*field = men.back();
  }
  tw.step();
  d.start_routine(d.HorrorManOff());
  tw.advance(1.0);
  // Five seconds pass with game time stopped. The game clock reads 1.0 + 0.9 = 1.9 s at the first
  // check and 2.05 s at the second; a wait in real time would have ended before the first.
  tw->set_time_scale(0.0f);
  tw.advance(5.0);
  tw->set_time_scale(1.0f);
  tw.advance(0.9);
  for (const auto& m : men) EXPECT_TRUE(m->active_self());
  tw.advance(0.15);
  for (const auto& m : men) EXPECT_FALSE(m->active_self());
}

namespace {

// The Detection scene with a stairs button, a climbing sound and a 3-unit stairs volume around
// the player, one fixed step per frame.
struct StairsFixture : ::testing::Test {
  TestWorld tw{0.02f};
  DetectionScene s;
  Ref<GameObject> button, stairs;

  StairsFixture() {
    s = BuildDetectionScene(tw.world());
    button = tw.create("Stairs button");
    button->set_active(false);
    s.det->UpStairButtons = button;
    s.det->UpStairsSound = engine::synth::silence("steps", 0.3f);
    stairs = Volume(tw.world(), "upstair", Vec3(0.0f), Vec3(3.0f));
  }
  float Y() const { return s.player->transform().position().y; }
};

}  // namespace

TEST_F(StairsFixture, ClimbsTwoUnitsASecondAfterAPressUntilThePlayerLeaves) {
  tw.step(10);
  EXPECT_TRUE(button->active_self()) << "shown while inside";
  EXPECT_EQ(Y(), 0.0f) << "no climb without a press";
  EXPECT_FALSE(s.speaker->is_playing());

  // Setting the flag stands in for the button press.
  s.det->upstairs = true;
  tw.step();
  // 2 units/s over a 0.02 s frame is 0.04; ten frames give 0.4.
  EXPECT_NEAR(Y(), 0.04f, 1e-5f);
  tw.step(9);
  EXPECT_NEAR(Y(), 0.4f, 1e-4f);
  EXPECT_FALSE(button->active_self()) << "hidden while climbing";
  EXPECT_TRUE(s.speaker->is_playing());
  EXPECT_TRUE(s.det->upstairs) << "the request stays set inside";
  EXPECT_EQ(s.det->moveDirection, Vec3(0.0f, 2.0f, 0.0f));

  // The capsule (2 high) leaves the volume's top (1.5) once its centre is above 2.5.
  ASSERT_TRUE(tw.step_until([&] { return !s.det->upstairs; }, 100));
  // Rising to 2.5 takes about 63 frames of 0.04, ten already done, so the limit of 100 leaves
  // room.
  const Vec3 out = s.player->transform().position();
  EXPECT_NEAR(out.x, 1.0f, 1e-5f) << "one unit along world x";
  EXPECT_NEAR(out.z, 0.0f, 1e-5f);
  EXPECT_GT(out.y, 2.5f);
  EXPECT_FALSE(button->active_self());
  tw.step(5);
  EXPECT_EQ(Y(), out.y) << "no climb outside";

  // The next stairs volume shows its button but does not climb by itself.
  Volume(tw.world(), "upstair", out, Vec3(3.0f));
  // Leaving cleared the request, so this volume waits for a new press.
  tw.step(10);
  EXPECT_TRUE(button->active_self());
  EXPECT_EQ(Y(), out.y);
}

TEST_F(StairsFixture, LeavingMovesAlongWorldXWhateverThePlayerFaces) {
  // With this turn the player's own right is +z, so a sideways push in local space would show up
  // in z instead of x.
  s.player->transform().set_euler_angles(Vec3(0.0f, -90.0f, 0.0f));  // facing -x
  // The entry has to register first, or moving the volume away would not count as leaving. No
  // press is made: the one-unit push comes without a climb too.
  tw.step(2);
  stairs->transform().set_position(Vec3(0.0f, 0.0f, 30.0f));
  tw.step(2);
  EXPECT_NEAR(s.player->transform().position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(s.player->transform().position().z, 0.0f, 1e-5f);
}

TEST_F(StairsFixture, TheKitsFirstPersonCharacterDoesNotCancelTheClimb) {
  // Frames no longer match the 0.02 s physics step, unlike in the other stairs tests.
  tw.set_frame_dt(1.0f / 60.0f);
  GameObject& floor = tw.create("Floor");
  floor.transform().set_position(Vec3(0.0f, -0.5f, 0.0f));
  floor.add_component<engine::BoxCollider>().set_size(Vec3(40.0f, 1.0f, 40.0f));
  // Reaches from -10 to 10, so a climb of about 2 units cannot leave it and end early.
  stairs->get_component<engine::BoxCollider>()->set_size(Vec3(3.0f, 20.0f, 3.0f));
  // The floor's top is at 0, so the 2-high capsule stands on it with its centre at 1.
  s.player->transform().set_position(Vec3(0.0f, 1.0f, 0.0f));
  s.player->add_component<engine::FirstPersonCharacter>();
  tw.advance(0.5);
  ASSERT_TRUE(s.controller->is_grounded());
  const float start = Y();

  s.det->upstairs = true;
  tw.advance(1.0);
  // One second at 2 units/s should gain 2. A character controller pulling the player back down
  // would leave the gain well short of 1.8.
  EXPECT_GE(Y() - start, 1.8f);
  EXPECT_LE(Y() - start, 2.05f);
}
