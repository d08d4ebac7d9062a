// The menu components on small scenes: bars, the mode screen, options, settings, consent and
// the permission request.
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "MenuFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/audio/AudioListener.h"
#include "engine/kits/Permissions.h"
#include "engine/platform/App.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "menus/CallPrivacy.h"
#include "menus/GameTypeMain.h"
#include "menus/Game_Setting.h"
#include "menus/OptionPanelManager.h"
#include "menus/Permission_Call.h"
#include "menus/PrivacyUpdate.h"
#include "menus/SceneSwitch.h"
#include "menus/SplashScreen.h"
#include "menus/pleaseWait.h"
#include "sound/SoundManager.h"
#include "state/SavedKeys.h"
#include "support/ScriptedAdsNetwork.h"

namespace menu_test {
namespace {

using namespace engine;

TEST_F(MenuFixture, BarsFillAtTheirRateAndLoadTheirSceneOnTheFrameAfterFull) {
  struct Case {
    const char* scene;
    int full_at;    // update at which the bar is full
    int loaded_at;  // update in which the scene is requested
  };
  // With quarter-second frames the first bar reaches 1 at update 14, after 3.5 seconds of game
  // time, and its scene is there in update 15. The second is due at update 12, after 3 seconds,
  // and its scene has already changed when that step returns.
  tw.set_frame_dt(0.25f);
  for (const Case& c : {Case{"MainMenu", 14, 15}, Case{"GamePlay", 12, 12}}) {
    SCOPED_TRACE(c.scene);
    tw->load_scene_now("Splash");
    GameObject& o = tw.create("Bar");
    Image& bar = o.add_component<Image>();
    bar.set_fill_amount(0.0f);
    if (std::string(c.scene) == "MainMenu") {
      o.add_component<SplashScreen>().fillBar = bar;
    } else {
      o.add_component<pleaseWait>().LoadingBar = bar;
    }
    int update = 0;
    // The cap of 30 ends the loop when no load ever comes; update then stands at 30 and the check
    // against loaded_at fails instead of the test hanging.
    while (tw->scene_name() == "Splash" && update < 30) {
      ++update;
      tw.step();
      if (update == c.full_at - 1) {
        EXPECT_LT(bar.fill_amount(), 1.0f);
      }
      // The bar was created in Splash, so it is read only while that scene is still current. For
      // GamePlay the load happens in the same update, and this check is passed over.
      if (update == c.full_at && tw->scene_name() == "Splash") {
        EXPECT_FLOAT_EQ(bar.fill_amount(), 1.0f);
      }
    }
    EXPECT_EQ(update, c.loaded_at);
    EXPECT_EQ(tw->scene_name(), c.scene);
  }
}

TEST_F(MenuFixture, SceneSwitchLoadsBuildPositionOneAfterItsTime) {
  // At 9.9 seconds the switch must still wait, and at 10.1 it must have loaded. MainMenu is the
  // expected name because the fixture registers it with build index 1.
  tw.create("Switch").add_component<SceneSwitch>().time = 10;
  tw.advance(9.9);
  EXPECT_EQ(tw->scene_name(), "Splash");
  tw.advance(0.2);
  EXPECT_EQ(tw->scene_name(), "MainMenu");
}

struct ModeScreen : MenuFixture {
  ModeScreen() {
    // Created inactive so that the component can be wired first; open() then activates the panel
    // and runs one frame of it.
    GameObject& p = panel("Mode", false);
    mode = &p.add_component<GameTypeMain>();
    mode->GameTypePanel = p;
    // The tests address these panels by position, so the order is fixed: 0 level selection, 1
    // loading, 2 main menu, 3 tips, 4 the video button, 5 the free mode button. They all start
    // hidden.
    for (auto* name : {"Levels", "Loading", "Main", "Tips", "Video", "Free"}) objects.push_back(&panel(name));
    mode->LeveSelectionPanel = *objects[0];
    mode->LoadingPanel = *objects[1];
    mode->MainMenu = *objects[2];
    mode->tipsPanel = *objects[3];
    mode->btnFreeModeVideo = *objects[4];
    mode->btnFreeMode = *objects[5];
    // The locked state shows the video button, and the cases without an unlock expect to find it
    // still active.
    objects[4]->set_active(true);
    for (int i = 0; i < 3; ++i) mode->DiscPanel.push_back(panel("Disc" + std::to_string(i)));
  }
  void open() {
    mode->game_object().set_active(true);
    tw.step();
  }
  bool shown(int disc) { return mode->DiscPanel[static_cast<size_t>(disc)]->active_self(); }
  GameTypeMain* mode = nullptr;
  std::vector<GameObject*> objects;
};

TEST_F(ModeScreen, FirstShowingResetsTheDaysAndShowsTheHardDescription) {
  // Both values differ from the 3 and 0 expected after opening, so the checks can pass only if the
  // first showing overwrote them.
  Preferences::Instance().Days(4);
  Preferences::Instance().CurrentDays(2);  // left over from a play
  open();
  EXPECT_EQ(store().get_int(saved_keys::kDays), 3);
  EXPECT_EQ(store().get_int(saved_keys::kLeftdays), 0);
  EXPECT_TRUE(shown(0));
  mode->BtnHard();
  // The second press must undo the first: only description 2 stays visible, and the day count is
  // 4.
  mode->BtnEasy();
  EXPECT_EQ(Preferences::Instance().Days(), 4);
  EXPECT_FALSE(shown(0));
  EXPECT_FALSE(shown(1));
  EXPECT_TRUE(shown(2));
  // Showing the panel again in the same scene changes nothing.
  mode->game_object().set_active(false);
  open();
  // Had the first-time setup run again on this showing, the day count would be back at 3.
  EXPECT_EQ(Preferences::Instance().Days(), 4);
}

TEST_F(ModeScreen, FreeModeWritesTheGameTypeBeforeItsLoadAndChallengeLoadsNothing) {
  open();
  mode->BtnChallengeMode();
  EXPECT_EQ(Preferences::Instance().GameMode(), 2);
  EXPECT_TRUE(objects[0]->active_self());
  EXPECT_FALSE(mode->game_object().active_self());
  // A scene load takes effect in a later step, so one frame has to pass before an unchanged scene
  // name proves that none was requested.
  tw.step();
  EXPECT_EQ(tw->scene_name(), "Splash");

  // The challenge button hid this panel, so it is shown again before the next press.
  mode->game_object().set_active(true);
  mode->BtnFreeMode();
  // Read before the step that changes the scene: the game type has to be stored by the time
  // GamePlay starts.
  EXPECT_EQ(store().get_int(saved_keys::kGamemode), 1);
  EXPECT_TRUE(tw->scene_load_pending());
  EXPECT_TRUE(objects[1]->active_self());
  tw.step();
  EXPECT_EQ(tw->scene_name(), "GamePlay");
}

TEST_F(ModeScreen, FreeModeVideoUnlocksOnlyWhenFinished) {
  struct Case {
    bool ready;
    AdShowResult result;
    bool unlocked;
  };
  // The world, the stored flag and the log carry over between cases, so the unlocking case must
  // come last; placed earlier, it would leave the later ones unlocked. The third case shows that a
  // Finished result counts for nothing when no video was ready.
  for (const Case& c : {Case{true, AdShowResult::Skipped, false}, Case{true, AdShowResult::Failed, false},
                        Case{false, AdShowResult::Finished, false}, Case{true, AdShowResult::Finished, true}}) {
    SCOPED_TRACE(std::string(ad_show_result_name(c.result)) + (c.ready ? " ready" : " not ready"));
    auto& vendor = testing_support::scripted_ads(AdNetworkId::Vendor);
    vendor.video_ready = c.ready;
    vendor.next_result = c.result;
    open();
    mode->BtnFreeModeVideo();
    tw.step();
    EXPECT_EQ(Preferences::Instance().FreeModeVideo(), c.unlocked ? 1 : 0);
    EXPECT_EQ(objects[5]->active_self(), c.unlocked);
    EXPECT_EQ(objects[4]->active_self(), !c.unlocked);
    EXPECT_EQ(tw.log().count("Video Watched"), c.unlocked ? 1 : 0);
  }
  // Calls the success handler directly, after the last case has already unlocked the mode.
  mode->FreeModeVideoSuccess();  // twice: the same state
  EXPECT_EQ(Preferences::Instance().FreeModeVideo(), 1);
  EXPECT_TRUE(objects[5]->active_self());
}

struct Options : MenuFixture {
  Options() {
    GameObject& p = panel("Options");
    o = &p.add_component<OptionPanelManager>();
    for (int i = 0; i < 5; ++i) o->DifficultyPanels.push_back(panel("Difficulty" + std::to_string(i)));
    for (int i = 0; i < 3; ++i) o->QualityTexts.push_back(panel("Quality" + std::to_string(i)));
    o->ButtonClickSound = synth::tone("click", {.seconds = 0.5f});
    o->Tips_Panel = panel("Tips");
    // Activated only after every list and reference is filled; the frame that follows lets the
    // component apply its starting values, which the first checks of the table test read.
    p.set_active(true);
    tw.step();
  }
  // Gives the index of the active panel when exactly one is active. With several active it gives
  // their negated count, so two visible panels return -2, which matches no expected index.
  int shown(const std::vector<Ref<GameObject>>& list) {
    int at = -1, count = 0;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->active_self()) at = static_cast<int>(i), ++count;
    return count == 1 ? at : -count;
  }
  // The UI source may not exist before the first sound, which counts as 0 clicks. Callers compare
  // two readings without a step between them, so a click of half a second has no game time to run
  // out.
  int clicks() { return SoundManager::Get().UISource() ? SoundManager::Get().UISource()->voice_count() : 0; }
  OptionPanelManager* o = nullptr;
};

TEST_F(Options, StartAndEveryRowOfTheTables) {
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store().get_int(saved_keys::kCurrentMode, -1), 0);
  EXPECT_EQ(Preferences::Instance().Days(), 3);
  EXPECT_EQ(QualitySettings::quality_level(), 3);

  struct Row {
    int index, days, mode, panel;
  };
  // The panel does not follow the index: choice 3 stores 4 days and mode 3 but shows panel 2,
  // while choice 0 stores 2 days and shows panel 3. Row 4 has to stay last, because the final
  // check of this test expects mode 4.
  for (const Row& r : {Row{3, 4, 3, 2}, Row{0, 2, 0, 3}, Row{1, 2, 1, 0}, Row{2, 3, 2, 1}, Row{4, 2, 4, 4}}) {
    SCOPED_TRACE(r.index);
    int before = clicks();
    o->Difficulty_IndexChange(r.index);
    EXPECT_EQ(store().get_int(saved_keys::kDays), r.days);
    EXPECT_EQ(store().get_int(saved_keys::kCurrentMode), r.mode);
    EXPECT_EQ(shown(o->DifficultyPanels), r.panel);
    EXPECT_EQ(clicks(), before + 1);
  }
  const char* lines[] = {"Both Selected", "Orvella Selected", "ThadRek Selected"};
  for (int i = 0; i < 3; ++i) {
    o->Selection_IndexChange(i);
    EXPECT_EQ(store().get_int(saved_keys::kCharacterSelected, -1), i);
    EXPECT_EQ(tw.log().count(lines[i]), 1);
  }
  struct Quality {
    int index, preset, label;
  };
  // The preset and the label each have their own mapping: index 1 sets preset 2 and shows label 0.
  // Index 0 comes last because its preset, 3, is also the starting one, and an ignored call would
  // go unnoticed if it were first.
  for (const Quality& q : {Quality{1, 2, 0}, Quality{2, 1, 2}, Quality{0, 3, 1}}) {
    o->Quality_IndexChange(q.index);
    EXPECT_EQ(QualitySettings::quality_level(), q.preset);
    EXPECT_EQ(shown(o->QualityTexts), q.label);
  }

  // Indices outside the tables change nothing and play no click.
  tw.log().clear();
  int before = clicks();
  // These are the values just past both ends of the five-row table and one far beyond it; the two
  // tables below have three rows, so 3 is already outside.
  for (int bad : {-1, 5, 99}) o->Difficulty_IndexChange(bad);
  for (int bad : {-1, 3}) {
    o->Selection_IndexChange(bad);
    o->Quality_IndexChange(bad);
  }
  o->SoundSettings(2);
  EXPECT_EQ(clicks(), before);
  EXPECT_EQ(store().get_int(saved_keys::kCurrentMode), 4);  // as the last row left it
}

TEST_F(Options, MusicOffMutesTheRunningMusicButNotUiSounds) {
  // The tone lasts 3 seconds and only about half of it is played before the switch, so it is still
  // running when is_playing is checked.
  SoundManager::PlayMusic(synth::tone("music", {.frequency = 110.0f, .seconds = 3.0f}));
  tw.advance(1.5);
  o->SoundSettings(1);
  tw.step();
  AudioSource* music = SoundManager::Get().CurrentMusic();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->is_playing());
  // Option 1 silences the music through its volume and does not stop it, which is why option 0 can
  // bring the same source back further down.
  EXPECT_FLOAT_EQ(music->volume, 0.0f);
  EXPECT_TRUE(SoundManager::Get().UISource()->is_playing()) << "the option's own click sounds";
  EXPECT_GT(SoundManager::Get().UISource()->volume, 0.0f);
  o->SoundSettings(0);
  tw.step();
  EXPECT_GT(music->volume, 0.0f);
}

TEST_F(Options, NextGoesToTheTipsAndPrivacyNeedsANetworkAndAPage) {
  set_online(true);
  o->PrivacyBtnClick();  // no page set: one line, nothing opened
  EXPECT_EQ(tw.log().count("The privacy policy page is not set: nothing opened"), 1);
  o->PrivacyPolicyUrl = "https://127.0.0.1/privacy";
  set_online(false);
  o->PrivacyBtnClick();
  set_online(true);
  o->PrivacyBtnClick();
  // Of the three clicks only the last had both a page and a network, so the list must hold exactly
  // one entry; the offline click must not be kept and opened later.
  EXPECT_EQ(tw->service<App>().opened_urls(), std::vector<std::string>{"https://127.0.0.1/privacy"});
  o->Btn_Options_Next();
  EXPECT_FALSE(o->game_object().active_self());
  EXPECT_TRUE(o->Tips_Panel->active_self());
}

TEST_F(MenuFixture, GameSettingStartsAtPresetFourAndFollowsItsSlider) {
  GameObject& p = panel("Settings");
  Game_Setting& g = p.add_component<Game_Setting>();
  for (int i = 0; i < 3; ++i) g.Defaultcheck.push_back(panel("Tick" + std::to_string(i), true));
  GameObject& bar = tw.create("Bar");
  g.soundBar = bar.add_component<Slider>();
  g.soundBar->set_value(1.0f);
  p.set_active(true);
  tw.step();
  // The tick index is the preset minus 3 throughout this test: preset 4 ticks 1, preset 5 ticks 2
  // and preset 3 ticks 0.
  EXPECT_EQ(QualitySettings::quality_level(), 4);
  EXPECT_FALSE(g.Defaultcheck[0]->active_self());
  EXPECT_TRUE(g.Defaultcheck[1]->active_self());
  EXPECT_FALSE(g.Defaultcheck[2]->active_self());

  struct Case {
    const char* name;
    int preset, tick;
  };
  // After btnLow, the name in other case and the empty name must both leave preset 3 and tick 0 in
  // force.
  for (const Case& c : {Case{"btnHigh", 5, 2}, Case{"btnLow", 3, 0}, Case{"btnlow", 3, 0}, Case{"", 3, 0}}) {
    g.btnclick(c.name);
    EXPECT_EQ(QualitySettings::quality_level(), c.preset) << c.name;
    EXPECT_TRUE(g.Defaultcheck[static_cast<size_t>(c.tick)]->active_self()) << c.name;
  }
  g.btnclick("OffMusic");
  EXPECT_FLOAT_EQ(SoundManager::globalMusicVolume, 0.0f);
  g.btnclick("OnMusic");
  EXPECT_FLOAT_EQ(SoundManager::globalMusicVolume, 1.0f);
  g.soundBar->set_value(0.25f);
  // The listener volume is checked after a frame, so that the component can carry the slider's new
  // value over.
  tw.step();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
}

struct Consent : MenuFixture {
  // The privacy check and panel of the splash scene.
  void build() {
    privacy = &panel("Privacy");
    loading = &panel("Loading");
    update = &privacy->add_component<PrivacyUpdate>();
    // The same panel stands for the next screen of both components, so its being active means that
    // the flow went on, whether through a button or through the check at start.
    update->MainMenu = *loading;
    CallPrivacy& call = tw.create("Check").add_component<CallPrivacy>();
    call.Privacy_Panel = *privacy;
    call.LoadingScreen = *loading;
    tw.step();
  }
  GameObject* privacy = nullptr;
  GameObject* loading = nullptr;
  PrivacyUpdate* update = nullptr;
};

TEST_F(Consent, AcceptedConsentSurvivesAKillAndDeclineAsksAgain) {
  build();
  EXPECT_TRUE(privacy->active_self());
  EXPECT_FALSE(loading->active_self());
  update->DeclinePrivacy();
  EXPECT_TRUE(loading->active_self());
  EXPECT_FALSE(privacy->active_self());
  // A new run drops the objects of the old one, so build() has to make the panels and the pointers
  // to them again.
  tw.restart();
  tw->load_scene_now("Splash");
  build();
  EXPECT_TRUE(privacy->active_self()) << "declined: asked again";

  // Acceptance happens only in the child process. The parent's memory never sees it, so the 1 read
  // after the restart can only have come from what the child wrote to disk before it died.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    update->AcceptPrivacy();
    raise(SIGKILL);  // no quit, no flush but the panel's own
  }
  int status = 0;
  // Waits until the child is gone, so that its write is complete before the restart reads the
  // settings; the next check makes sure that it ended by the signal.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  tw.restart();
  tw->load_scene_now("Splash");
  build();
  EXPECT_EQ(store().get_int(saved_keys::kPrivacyPanel), 1);
  EXPECT_FALSE(privacy->active_self());
  EXPECT_TRUE(loading->active_self());
}

TEST_F(MenuFixture, OnlyOneMeansAccepted) {
  // Both values are non-zero, so a check for a merely non-zero flag would take them for consent
  // and keep the panel hidden.
  for (int value : {2, -1}) {
    store().set_int(saved_keys::kPrivacyPanel, value);
    GameObject& privacy = panel("Privacy");
    GameObject& loading = panel("Loading");
    CallPrivacy& call = tw.create("Check").add_component<CallPrivacy>();
    call.Privacy_Panel = privacy;
    call.LoadingScreen = loading;
    tw.step();
    EXPECT_TRUE(privacy.active_self()) << value;
  }
}

TEST_F(MenuFixture, PermissionAnswersAreLogged) {
  struct Case {
    PermissionState answer;
    const char* line;
  };
  for (const Case& c : {Case{PermissionState::Granted, "We have permission to access external storage!"},
                        Case{PermissionState::Denied, "Permission state: Denied"},
                        Case{PermissionState::ShouldAsk, "Permission state: ShouldAsk"},
                        Case{static_cast<PermissionState>(9), "Permission state: Unknown"}}) {
    tw->service<Permissions>().set_answer(Permission_Call::kPermission, c.answer);
    // No step follows, so the request has to be made and its answer logged while the component is
    // being added.
    tw.create("Permission").add_component<Permission_Call>();
    EXPECT_EQ(tw.log().count(c.line), 1) << c.line;
  }
  EXPECT_EQ(tw->service<Permissions>().requests().size(), 4u);
}

}  // namespace
}  // namespace menu_test
