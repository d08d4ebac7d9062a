#include <set>

#include "engine/platform/App.h"
#include "FlowScene.h"
#include "sound/SoundManager.h"

using namespace flow_test;
using engine::AudioListener;
using engine::ProgressionStatus;
using engine::RenderSettings;

TEST_F(FlowFixture, StartShowsTheChosenVillainPlaysTheMusicAndReportsTheStart) {
  tw->set_time_scale(0.0f);  // as a pause or an end panel left it
  AudioListener::set_paused(true);
  GameManager::isGameOver = true;  // left over from the last run
  GameManager::isLevelComplete = true;
  Load(2, 1);

  EXPECT_EQ(GameManager::Instance.get(), gm.get());
  EXPECT_EQ(gm->CurrentMode, 2);
  EXPECT_EQ(gm->selectedPlayer, 1);
  EXPECT_FALSE(GameManager::isGameOver);
  EXPECT_FALSE(GameManager::isLevelComplete);
  EXPECT_EQ(tw->time_scale(), 1.0f);
  EXPECT_FALSE(AudioListener::paused());
  EXPECT_TRUE(on(players[1]));
  EXPECT_EQ(ActiveCount(players), 1);
  ASSERT_TRUE(SoundManager::Instance);
  ASSERT_NE(SoundManager::Instance->CurrentMusic(), nullptr);
  EXPECT_EQ(SoundManager::Instance->CurrentMusic()->clip, music);

  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].status, ProgressionStatus::Start);
  EXPECT_EQ(events()[0].text, "Started_Mode 2 Started_Character 1");

  // Nothing ends by itself: the flags were cleared, so no end event follows.
  tw.advance(6.0);
  EXPECT_EQ(events().size(), 1u);
  EXPECT_FALSE(on(gameOver));
  EXPECT_FALSE(on(levelComplete));
}

TEST_F(FlowFixture, ModeTableSetsPropsLocksVillainAndFog) {
  struct Case {
    int mode;
    bool explore, extraLocks, practice, villain, boatAndWheel, fog;
    float fogStart, fogEnd;
  } cases[] = {
      {0, true, true, false, true, true, true, 3.0f, 4.5f},
      {1, true, false, false, true, true, true, 3.0f, 6.0f},
      {2, true, false, false, true, true, true, 3.0f, 8.0f},
      {3, true, false, false, true, true, true, 3.0f, 10.0f},
      {4, false, false, true, false, false, false, 6.0f, 15.0f},
      {7, false, false, false, true, true, true, 1.0f, 50.0f},  // not a mode: nothing changes
      {-1, false, false, false, true, true, true, 1.0f, 50.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    Load(c.mode, 3);
    ASSERT_TRUE(on(players[3]));  // shown at start in every mode
    const int chosen = gm->RandomLandProps_Explore;
    ASSERT_GE(chosen, 0);
    ASSERT_LT(chosen, layout.exploreSets);

    gm->FogActivator();
    EXPECT_EQ(on(explore[chosen]), c.explore);
    EXPECT_EQ(ActiveCount(explore), c.explore ? 1 : 0);
    EXPECT_EQ(on(extraLocks), c.extraLocks);
    EXPECT_EQ(on(practice), c.practice);
    EXPECT_EQ(on(players[3]), c.villain);
    EXPECT_EQ(on(boat), c.boatAndWheel);
    EXPECT_EQ(on(wheelBar), c.boatAndWheel);
    EXPECT_EQ(RenderSettings::fog(), c.fog);
    EXPECT_FLOAT_EQ(RenderSettings::fog_start(), c.fogStart);
    EXPECT_FLOAT_EQ(RenderSettings::fog_end(), c.fogEnd);
  }
}

TEST_F(FlowFixture, ExplorePropSetIsDrawnFromTheWholeList) {
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    engine::Random::seed(seed);
    Load(1, 0);
    seen.insert(gm->RandomLandProps_Explore);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(FlowFixture, EachEndShowsItsPanelAfterItsWaitOnceAndFreezesTheGame) {
  static bool* const kGameOver = &GameManager::isGameOver;
  static bool* const kLevelComplete = &GameManager::isLevelComplete;
  struct Case {
    bool* flag;
    float wait;
    Ref<GameObject> FlowFixture::*panel;
    Ref<GameObject> FlowFixture::*otherPanel;
    bool audioPaused;
    ProgressionStatus status;
    const char* text;
  } cases[] = {
      {kGameOver, 5.0f, &FlowFixture::gameOver, &FlowFixture::levelComplete, true, ProgressionStatus::Fail,
       "Failed_Mode 3 Failed_Character 4"},
      {kLevelComplete, 2.0f, &FlowFixture::levelComplete, &FlowFixture::gameOver, false,
       ProgressionStatus::Complete, "Completed_Mode 3 Completed_Character 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Load(3, 4);
    tw->service<engine::Analytics>().clear_events();
    *c.flag = true;
    tw.step();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].status, c.status);
    EXPECT_EQ(events()[0].text, c.text);

    tw.advance(c.wait - 0.1f);
    EXPECT_FALSE(on(this->*c.panel));
    EXPECT_TRUE(on(gamePlayPanel));
    tw.advance(0.2f);
    EXPECT_TRUE(on(this->*c.panel));
    EXPECT_FALSE(on(this->*c.otherPanel));
    EXPECT_FALSE(on(injection));
    EXPECT_FALSE(on(gamePlayPanel));
    EXPECT_FALSE(on(touch));
    EXPECT_FALSE(on(blood));
    EXPECT_EQ(tw->time_scale(), 0.0f);
    EXPECT_EQ(AudioListener::paused(), c.audioPaused);

    // The flag stays set for the rest of the run, yet the end is reported once.
    tw.advance(3.0);
    EXPECT_TRUE(*c.flag);
    EXPECT_EQ(events().size(), 1u);
    EXPECT_EQ(gm->running_routines(), 0);
  }
}

TEST_F(FlowFixture, GameOverFlagBlocksTheLevelCompleteEnd) {
  Load(1, 0);
  GameManager::isGameOver = true;
  tw.step();
  GameManager::isLevelComplete = true;  // the player reaches the finish after being killed
  tw.advance(8.0);
  EXPECT_TRUE(on(gameOver));
  EXPECT_FALSE(on(levelComplete));
  ASSERT_EQ(events().size(), 2u);  // Start, Fail
  EXPECT_EQ(events()[1].status, ProgressionStatus::Fail);
  EXPECT_EQ(tw.log().count("Level Complete"), 0);
}

TEST_F(FlowFixture, OnceOneEndHasStartedTheOtherNeitherStartsNorReports) {
  // How an end is started: a flag through the end check, or a direct call (the boat and the
  // escape cutscene complete the level, the final cutscene ends the game).
  enum How { None, LevelFlag, LevelCall, GameOverFlag, GameOverCall };
  struct Case {
    const char* name;
    How first;   // at once
    How second;  // 1 s later (the second villain's capture, or the player reaching the finish)
    bool levelCompleteWins;
    float panelAt;  // seconds after the first end
    std::vector<ProgressionStatus> ends;  // progression events after the start
  } cases[] = {
      {"capture during the level-complete wait", LevelFlag, GameOverFlag, true, 2.0f,
       {ProgressionStatus::Complete}},
      {"capture during the escape cutscene's wait", LevelCall, GameOverFlag, true, 8.0f, {}},
      {"final cutscene during the level-complete wait", LevelFlag, GameOverCall, true, 2.0f,
       {ProgressionStatus::Complete}},
      {"finish reached during the game-over wait", GameOverFlag, LevelFlag, false, 5.0f, {ProgressionStatus::Fail}},
      {"boat finish during the final cutscene's wait", GameOverCall, LevelCall, false, 2.5f, {}},
      {"capture before any end", None, GameOverFlag, false, 6.0f, {ProgressionStatus::Fail}},
  };
  auto begin = [&](How how, float levelWait) {
    switch (how) {
      case None: break;
      case LevelFlag: GameManager::isLevelComplete = true; break;
      case LevelCall: gm->levelComplete(levelWait); break;
      case GameOverFlag: GameManager::isGameOver = true; break;
      case GameOverCall: gm->GameOverFunc(2.5f); break;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(1, 0);
    tw->service<engine::Analytics>().clear_events();
    tw.log().clear();
    begin(c.first, 8.0f);  // the escape cutscene's wait
    tw.advance(1.0);
    begin(c.second, 10.0f);  // the boat's wait
    const Ref<GameObject>& winner = c.levelCompleteWins ? levelComplete : gameOver;
    const Ref<GameObject>& loser = c.levelCompleteWins ? gameOver : levelComplete;
    tw.advance(c.panelAt - 1.0f - 0.1f);
    EXPECT_FALSE(on(winner));
    tw.advance(0.2);
    EXPECT_TRUE(on(winner));
    EXPECT_EQ(tw->time_scale(), 0.0f);

    // Even with the game running again nothing of the other end follows.
    tw->set_time_scale(1.0f);
    tw.advance(12.0);
    EXPECT_FALSE(on(loser));
    EXPECT_EQ(gm->running_routines(), 0);
    std::vector<ProgressionStatus> ends;
    for (const auto& e : events()) ends.push_back(e.status);
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(tw.log().count("Level Complete"), c.levelCompleteWins ? 1 : 0);
    // The flags read as they were set.
    EXPECT_EQ(GameManager::isGameOver, c.first == GameOverFlag || c.second == GameOverFlag);
    EXPECT_EQ(GameManager::isLevelComplete, c.first == LevelFlag || c.second == LevelFlag);
  }
}

TEST_F(FlowFixture, EndsStartAgainInTheNextSceneRun) {
  Load(1, 0);
  GameManager::isLevelComplete = true;
  tw.step();
  // A new run of the scene (the flags outlive the load; the start step clears them).
  GameManager::isLevelComplete = true;
  Load(1, 0);
  EXPECT_FALSE(GameManager::isLevelComplete);
  GameManager::isLevelComplete = true;
  tw.step();
  int completes = 0;
  for (const auto& e : events()) completes += e.status == ProgressionStatus::Complete ? 1 : 0;
  EXPECT_EQ(completes, 2);
}

TEST_F(FlowFixture, WaitsHoldWhileTheGameIsPaused) {
  Load(1, 0);
  gm->levelComplete(2.0f);
  EXPECT_EQ(tw.log().count("Level Complete"), 1);  // logged when the end starts
  tw.advance(1.0);
  gm->btn_pause();
  tw.advance(10.0);
  EXPECT_FALSE(on(levelComplete));
  gm->btn_resume();
  tw.advance(0.9);
  EXPECT_FALSE(on(levelComplete));
  tw.advance(0.2);
  EXPECT_TRUE(on(levelComplete));
  EXPECT_EQ(events().size(), 1u);  // levelComplete() itself reports nothing
}

TEST_F(FlowFixture, PauseAndResumeSwitchPanelsTimeAndAudioWithoutEvents) {
  Load(0, 0);
  gm->btn_pause();
  EXPECT_EQ(tw->time_scale(), 0.0f);
  EXPECT_TRUE(on(pausePanel));
  EXPECT_FALSE(on(gamePlayPanel));
  EXPECT_FALSE(on(touch));
  EXPECT_TRUE(AudioListener::paused());
  tw.step(3);
  gm->btn_resume();
  EXPECT_EQ(tw->time_scale(), 1.0f);
  EXPECT_FALSE(on(pausePanel));
  EXPECT_TRUE(on(gamePlayPanel));
  EXPECT_TRUE(on(touch));
  EXPECT_FALSE(AudioListener::paused());
  tw.step(3);
  // A pause is not a completed level: only the start was reported.
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].status, ProgressionStatus::Start);
}

TEST_F(FlowFixture, NextAddsALevelAndLoadsNothing) {
  Load(1, 0);
  Preferences::Instance().Level(4);
  gm->btn_Next();
  EXPECT_EQ(Preferences::Instance().Level(), 5);
  EXPECT_EQ(store().get_int("level", 0), 5);
  EXPECT_FALSE(store().dirty());  // saved and flushed
  EXPECT_FALSE(tw->scene_load_pending());
  tw.step();
  EXPECT_TRUE(gm);  // the same run goes on
}

TEST_F(FlowFixture, MainMenuButtonLoadsTheMenuScene) {
  Load(1, 0);
  gm->btn_pause();
  gm->btn_MainMenu();
  tw.step();
  EXPECT_EQ(tw->scene_name(), "MainMenu");
  EXPECT_FALSE(gm);
  EXPECT_FALSE(GameManager::Instance);
}

TEST_F(FlowFixture, SkipVideoAddsALevelAndReloadsTheScene) {
  Load(1, 0);
  Ref<GameManager> first = gm;
  Preferences::Instance().Level(2);
  gm->SuccessSkipVideo();
  tw.step();  // load at the end of this frame
  tw.step();  // start of the new run
  EXPECT_EQ(store().get_int("level", 0), 3);
  EXPECT_EQ(tw->scene_name(), "GamePlay");
  EXPECT_FALSE(first);
  ASSERT_TRUE(gm);
  EXPECT_EQ(GameManager::Instance.get(), gm.get());
}

TEST_F(FlowFixture, RateButtonsLeadOnToTheLevelCompletePanel) {
  Load(1, 0);
  engine::App& app = tw->service<engine::App>();

  // Later: no store page, no rating saved, all audio paused.
  rateUs->set_active(true);
  gm->btnRateLatter();
  EXPECT_FALSE(on(rateUs));
  EXPECT_TRUE(on(levelComplete));
  EXPECT_TRUE(AudioListener::paused());
  EXPECT_TRUE(app.opened_urls().empty());
  EXPECT_EQ(store().get_int("rateUs", 0), 0);

  // Rate: the game's store page, "rateUs" = 1, audio as it was.
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    app.clear_opened_urls();
    AudioListener::set_paused(paused);
    rateUs->set_active(true);
    levelComplete->set_active(false);
    gm->btn_Rate();
    EXPECT_FALSE(on(rateUs));
    EXPECT_TRUE(on(levelComplete));
    EXPECT_EQ(AudioListener::paused(), paused);
    EXPECT_EQ(app.opened_urls(), std::vector<std::string>{"market://details?id=" + app.package_identifier()});
    EXPECT_EQ(store().get_int("rateUs", 0), 1);
    EXPECT_FALSE(store().dirty());
  }
}

TEST_F(FlowFixture, BrontalShowsTheVillainBeforeTheSelectedOne) {
  struct Case {
    int character;
    int shown;  // villain index shown by Brontal, -1 none
    bool error;
  } cases[] = {
      {2, 1, false},
      {4, 3, false},
      {0, -1, true},  // nothing before the first
      {9, 0, true},   // stored index past the list: the first villain
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << c.character);
    Load(1, c.character);
    for (auto& p : players) p->set_active(false);
    touch->set_active(false);
    tw.log().clear();
    gm->Brontal();
    EXPECT_EQ(tw.log().errors(), c.error ? 1 : 0);
    EXPECT_EQ(ActiveCount(players), c.shown >= 0 ? 1 : 0);
    if (c.shown >= 0) {
      EXPECT_TRUE(on(players[c.shown]));
    }
    EXPECT_EQ(on(touch), c.shown >= 0);
  }
}

TEST_F(FlowFixture, StoredIndexesOutsideTheListsLogAndUseTheFirstEntry) {
  Load(4, 7);  // only five villains
  EXPECT_EQ(tw.log().count_containing("Players has no entry for index 7"), 1);
  EXPECT_TRUE(on(players[0]));
  EXPECT_EQ(gm->selectedPlayer, 7);  // reported as stored
  EXPECT_EQ(events()[0].text, "Started_Mode 4 Started_Character 7");
  gm->FogActivator();  // practice hides the villain it showed
  EXPECT_FALSE(on(players[0]));

  Load(1, 0);
  gm->RandomLandProps_Explore = 9;
  tw.log().clear();
  gm->FogActivator();
  EXPECT_EQ(tw.log().errors(), 1);
  EXPECT_TRUE(on(explore[0]));
  EXPECT_FLOAT_EQ(RenderSettings::fog_end(), 6.0f);
}

namespace {
struct EmptyListsFixture : FlowFixture {
  EmptyListsFixture() { layout = {0, 0}; }
};
}  // namespace

TEST_F(EmptyListsFixture, EmptyListsLogInsteadOfCrashing) {
  Load(1, 0);
  EXPECT_EQ(tw.log().count_containing("Players is empty"), 1);
  gm->FogActivator();
  EXPECT_EQ(tw.log().count_containing("LandObjectExplore is empty"), 1);
  EXPECT_FLOAT_EQ(RenderSettings::fog_end(), 6.0f);
}

TEST_F(FlowFixture, OffGameSoundDisablesTheManagersAudioSource) {
  Load(1, 0);
  auto* source = gm->get_component<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->enabled());
  gm->Off_GP_BGSound();
  EXPECT_FALSE(source->enabled());
}
