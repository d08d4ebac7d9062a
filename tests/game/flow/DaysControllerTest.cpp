#include "DaysScene.h"
#include "sound/SoundManager.h"

using namespace flow_test;

namespace {

// Runs to the reload that a capture with a day left asks for: not after 3.9 s, but by 4.0 s
// (plus the frame in which the new scene starts).
void ExpectReloadAtFourSeconds(DaysFixture& f) {
  Ref<DaysController> before = f.days;
  f.tw.advance(3.9);
  EXPECT_TRUE(before) << "reloaded before 4 s";
  f.tw.advance(0.1);
  f.tw.step(2);
  EXPECT_FALSE(before) << "not reloaded by 4 s";
  EXPECT_TRUE(f.days);
}

}  // namespace

TEST_F(DaysFixture, EachCaptureCostsADayUntilTheLastOneEndsTheGame) {
  StartGame(2, 0);
  EXPECT_TRUE(tw.log().contains("Current Day Num=0"));
  EXPECT_TRUE(tw.log().contains("Total Given Days=2"));
  EXPECT_TRUE(on(panels[0]));
  tw.advance(3.0);
  EXPECT_FALSE(on(panels[0]));
  EXPECT_TRUE(on(animCam));
  opening->startGame();
  ASSERT_TRUE(on(player));

  // Two captures with days left: each saves the lost day before its wait, then reloads.
  const int expected[][2] = {{1, 1}, {0, 2}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e[1]);
    Capture();
    tw.step();
    EXPECT_FALSE(OrvellaDetection::playerDead);
    EXPECT_EQ(SavedDays(), e[0]);
    EXPECT_EQ(SavedDayIndex(), e[1]);
    ExpectReloadAtFourSeconds(*this);
    EXPECT_TRUE(tw.log().contains("Current Day Num=" + std::to_string(e[1])));
    EXPECT_TRUE(tw.log().contains("Total Given Days=" + std::to_string(e[0])));
    EXPECT_TRUE(on(panels[e[1]]));
    tw.advance(3.0);
    EXPECT_TRUE(on(player)) << "a later day plays straight after its panel";
  }

  // The third capture: no day left, nothing saved; the cutscene call comes 2.5 s later.
  ASSERT_TRUE(detection);
  Capture();
  tw.step();
  EXPECT_EQ(SavedDays(), 0);
  EXPECT_EQ(SavedDayIndex(), 2);
  tw.advance(2.4);
  EXPECT_FALSE(on(player));
  EXPECT_TRUE(on(gpPanel));
  tw.advance(0.1);
  tw.step();
  EXPECT_TRUE(on(player));
  EXPECT_TRUE(on(mainCamera));
  EXPECT_FALSE(on(gpPanel)) << "the capture hook ran";
  EXPECT_FALSE(on(bloodScreen));
  EXPECT_FALSE(engine::RenderSettings::fog());

  // The controller goes 1 s after the call; the game-over cutscene shows 4 s after it.
  Ref<DaysController> controller = days;
  tw.advance(0.9);
  EXPECT_TRUE(controller);
  tw.advance(0.15);
  EXPECT_FALSE(controller);
  tw.advance(2.8);
  EXPECT_FALSE(on(gameOverCut));
  tw.advance(0.2);
  EXPECT_TRUE(on(gameOverCut));
  EXPECT_FALSE(OrvellaDetection::playerDead);

  // A new game chosen in the menus starts on its day 0 and loses no day.
  tw.log().clear();
  StartGame(2, 0);
  tw.advance(5.0);
  EXPECT_TRUE(tw.log().contains("Current Day Num=0"));
  EXPECT_EQ(SavedDays(), 2);
  EXPECT_EQ(SavedDayIndex(), 0);
  EXPECT_TRUE(on(animCam));
}

TEST_F(DaysFixture, LeavingForTheMenuDuringTheWaitKeepsTheLostDay) {
  StartGame(2, 0);
  tw.advance(3.5);
  Capture();
  tw.step();
  tw.advance(1.0);
  tw->load_scene("MainMenu");
  tw.advance(5.0);
  EXPECT_EQ(tw->scene_name(), "MainMenu");
  EXPECT_EQ(SavedDays(), 1);
  EXPECT_EQ(SavedDayIndex(), 1);
  EXPECT_FALSE(tw.log().contains("Current Day Num=1"));
}

TEST_F(DaysFixture, DayPanelThenOpeningCutsceneOnDayZeroOrPlayAtOnceLater) {
  struct Case {
    int daysLeft, dayIndex;
    int panel;       // the panel shown
    bool opening;    // the opening cutscene plays
    bool badIndex;   // the saved index is logged as damaged
  };
  const Case cases[] = {
      {2, 0, 0, true, false},
      {1, 2, 2, false, false},
      {0, 7, 4, false, true},   // beyond the panels: the last one
      {3, -1, 0, false, true},  // below 0: the first one, but not the first day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dayIndex);
    StartGame(c.daysLeft, c.dayIndex);
    for (int i = 0; i < kPanels; ++i) EXPECT_EQ(on(panels[i]), i == c.panel) << i;
    EXPECT_EQ(tw.log().count_containing("no day panel for day " + std::to_string(c.dayIndex)), c.badIndex ? 1 : 0);
    tw.advance(2.9);
    EXPECT_TRUE(on(panels[c.panel]));
    EXPECT_FALSE(on(animCam));
    EXPECT_FALSE(on(player));
    tw.advance(0.1);
    tw.step();
    EXPECT_FALSE(on(panels[c.panel]));
    EXPECT_EQ(on(animCam), c.opening);
    EXPECT_EQ(on(startText), c.opening);
    for (const Ref<GameObject>& o : {player, mainCamera, gpPanel, stick, evilHome})
      EXPECT_EQ(on(o), !c.opening) << o->name();
    // Mode 1's fog is applied when play begins: now on a later day, at the cutscene's end on day 0.
    EXPECT_EQ(engine::RenderSettings::fog_end(), c.opening ? 50.0f : 6.0f);
    EXPECT_EQ(ActiveCount(explore), c.opening ? 0 : 1);
    if (c.opening) {
      opening->startGame();
      EXPECT_FALSE(on(animCam));
      EXPECT_FALSE(on(startText));
      for (const Ref<GameObject>& o : {player, mainCamera, gpPanel, stick, evilHome, hand})
        EXPECT_TRUE(on(o)) << o->name();
      EXPECT_EQ(engine::RenderSettings::fog_end(), 6.0f);
      EXPECT_EQ(ActiveCount(explore), 1);
    }
    tw.log().clear();
  }
}

TEST_F(DaysFixture, SavedDaysBelowZeroCountAsNoneLeftAndMissingPartsAreNamed) {
  options.detection = false;
  StartGame(-3, 1);
  tw.advance(3.5);
  Capture();
  tw.step();
  EXPECT_EQ(tw.log().count(engine::LogLevel::Error, "DaysController: saved days -3 is below 0, no day is left"), 1);
  EXPECT_EQ(SavedDays(), -3);
  EXPECT_EQ(SavedDayIndex(), 1);
  Ref<DaysController> controller = days;
  tw.advance(2.6);
  EXPECT_EQ(tw.log().count(engine::LogLevel::Error,
                           "DaysController: no Detection.Instance in the scene, no game-over cutscene"),
            1);
  EXPECT_TRUE(on(player)) << "the rest of the step runs";
  tw.advance(1.1);
  EXPECT_FALSE(controller);
  tw.advance(5.0);
  EXPECT_EQ(tw->scene_name(), "GamePlay") << "no reload";
}

TEST_F(DaysFixture, AVoiceEveryThirtySecondsWhenTheSourceIsSilent) {
  StartGame(2, 1);
  engine::AudioSource& source = *days->get_component<engine::AudioSource>();
  EXPECT_EQ(days->SoundPlayer.get(), &source);
  // Busy at the first try (30 s): that voice is skipped and the next try is 30 s later.
  source.play_one_shot(engine::synth::silence("long breath", 35.0f));
  tw.advance(31.0);
  EXPECT_EQ(source.voice_count(), 1);
  source.stop();
  tw.advance(28.5);
  EXPECT_EQ(source.voice_count(), 0);
  tw.advance(1.0);
  EXPECT_EQ(source.voice_count(), 1);
  EXPECT_EQ(days->RandomPlayerVoices, 0);
  tw.advance(3.0);  // the voice is over

  // A paused game holds the timer.
  const float left = days->Soundtimer;
  tw->set_time_scale(0.0f);
  tw.advance(40.0);
  EXPECT_EQ(days->Soundtimer, left);
  EXPECT_EQ(source.voice_count(), 0);
}

TEST_F(DaysFixture, NoVoicesLogsOnceAndNeverPicks) {
  options.voices = false;
  StartGame(2, 1);
  tw.advance(95.0);
  EXPECT_EQ(tw.log().count(engine::LogLevel::Error, "DaysController: GameSounds is empty, no player voice will play"),
            1);
  EXPECT_EQ(days->get_component<engine::AudioSource>()->voice_count(), 0);
}
