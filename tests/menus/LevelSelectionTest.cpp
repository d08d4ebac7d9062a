// The level screen on a small panel: the row layout, the video unlock, the loading bar and the
// locked message.
#include "SelectionFixture.h"
#include "engine/ui/Image.h"
#include "menus/LevelSelection.h"
#include "state/SavedKeys.h"

namespace selection_test {
namespace {

using namespace engine;

// Puts a LevelSelection on a panel whose size and stored progress each test chooses. Level numbers
// passed to the screen start at 1, while the button lists and the video position start at 0.
struct LevelScreen : SelectionFixture {
  // A panel of `count` levels with "levelUnlock" = `open` (none stored when open is 1).
  LevelSelection& build(int count, int open = 1) {
    // Has to be stored before the component starts, because the layout is made from it. Leaving
    // the key out for 1 also lets tests check that nothing was written.
    if (open != 1) Preferences::Instance().LevelUnlock(open);
    GameObject& panel = object("Levels");
    LevelSelection& l = panel.add_component<LevelSelection>();
    l.levelSelectionPannel = panel;
    l.GameTypePannel = object("Mode", false);
    // Starts active, so finding it inactive later shows that the screen hid it.
    l.pleaseWaitPannel = object("Please Wait", true, &panel);
    l.MessagePannel = object("Message", false, &panel);
    l.Loadingbar = object("Bar", true, &panel).add_component<Image>();
    for (int k = 0; k < count; ++k) {
      std::string n = std::to_string(k + 1);
      // All three buttons of a position start active, so one that the layout missed shows as '?'
      // in row().
      l.BtnLevels.push_back(object("Level " + n, true, &panel));
      l.BtnLocked.push_back(object("Locked " + n, true, &panel));
      l.BtnVideo.push_back(object("Video " + n, true, &panel));
    }
    tw.step();
    return l;
  }
  // One letter per position: O open, V video, X lock; '?' unless exactly one shows.
  static std::string row(const LevelSelection& l) {
    std::string out;
    for (size_t k = 0; k < l.BtnLevels.size(); ++k) {
      bool o = l.BtnLevels[k]->active_self(), x = l.BtnLocked[k]->active_self(), v = l.BtnVideo[k]->active_self();
      out += (o + x + v != 1) ? '?' : o ? 'O' : x ? 'X' : 'V';
    }
    return out;
  }
};

// The stored count is limited to the range 0 to 5 and is also the index of the video button: 3
// opens levels 1 to 3 and puts the video on level 4. At 5 or more no position is left for it, and
// negative counts act like 0.
TEST_F(LevelScreen, LayoutShowsOneButtonPerPositionFromTheStoredCount) {
  struct Case {
    int open;
    const char* row;
    int video_position;
  };
  for (const Case& c : {Case{1, "OVXXX", 1}, Case{3, "OOOVX", 3}, Case{5, "OOOOO", 5}, Case{0, "VXXXX", 0},
                        Case{9, "OOOOO", 5}, Case{-4, "VXXXX", 0}}) {
    SCOPED_TRACE(c.open);
    tw->load_scene_now("MainMenu");
    LevelSelection& l = build(5, c.open);
    EXPECT_EQ(row(l), c.row);
    EXPECT_EQ(l.VideoPositionNow(), c.video_position);
    EXPECT_FALSE(l.pleaseWaitPannel->active_self());
  }
}

// Level 2 opens, the video moves on to level 3, and the stored count of 2 gives the same row after
// a restart.
TEST_F(LevelScreen, FinishedVideoOpensItsLevelAndMovesTheVideoOnAcrossAReload) {
  vendor_video();
  LevelSelection& l = build(5);
  l.VideoWatched(2);
  EXPECT_EQ(row(l), "OVXXX");  // the result arrives in a later frame
  tw.step();
  EXPECT_EQ(row(l), "OOVXX");
  EXPECT_EQ(l.NumToUnlock(), 2);
  EXPECT_EQ(store().get_int(saved_keys::kLevelUnlock), 2);
  EXPECT_EQ(tw.log().count("Watching Video"), 1);

  tw.restart();
  tw->load_scene_now("MainMenu");
  EXPECT_EQ(row(build(5)), "OOVXX");
}

// In each case the level to unlock ends at 0 and the key stays absent, so no default was written
// either. In the last case the result would be Finished, but the video is not ready and never
// runs.
TEST_F(LevelScreen, SkippedFailedOrUnavailableVideoOpensNothing) {
  struct Case {
    const char* name;
    bool ready;
    AdShowResult result;
  };
  for (const Case& c : {Case{"skipped", true, AdShowResult::Skipped}, Case{"failed", true, AdShowResult::Failed},
                        Case{"not ready", false, AdShowResult::Finished}}) {
    SCOPED_TRACE(c.name);
    tw->load_scene_now("MainMenu");
    vendor_video(c.result).video_ready = c.ready;
    LevelSelection& l = build(5);
    l.VideoWatched(2);
    tw.step(3);
    EXPECT_EQ(row(l), "OVXXX");
    EXPECT_EQ(l.NumToUnlock(), 0);
    EXPECT_FALSE(store().has(saved_keys::kLevelUnlock));
  }
}

// With all three levels open the video position is past the end of the lists, and no button is
// drawn for it.
TEST_F(LevelScreen, LastLevelByVideoOpensOnlyThatLevel) {
  vendor_video();
  LevelSelection& l = build(3, 2);
  l.VideoWatched(3);
  tw.step();
  EXPECT_EQ(row(l), "OOO");
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), 3);
}

// Three bad numbers, each given to two methods, log six errors, and no video is asked for. The
// direct success call adds the seventh because no level is waiting to be unlocked.
TEST_F(LevelScreen, NumbersOutsideTheLevelsAreLoggedAndChangeNothing) {
  vendor_video();
  LevelSelection& l = build(5);
  for (int n : {0, 6, -1}) {
    l.SelectLevelPress(n);
    l.VideoWatched(n);
  }
  tw.step(2);
  EXPECT_EQ(tw.log().errors(), 6);
  EXPECT_FALSE(l.Loading());
  EXPECT_EQ(Ads::get().call_log().size(), 0u);
  l.OnSuccessWatchVideo();  // nothing asked for yet: numToUnlock 0
  EXPECT_EQ(tw.log().errors(), 7);
  EXPECT_EQ(row(l), "OVXXX");
  EXPECT_FALSE(store().has(saved_keys::kLevel));
}

// A frame of 0.25 s adds 0.225 to the bar. After 44 frames it holds 9.9 of 10, a fill of 0.99; the
// 45th brings 10.125 and loads the scene.
TEST_F(LevelScreen, BarFillsAtNineTenthsPerSecondAndLoadsTheLevelSceneAtTen) {
  tw.set_frame_dt(0.25f);
  LevelSelection& l = build(5);
  l.SelectLevelPress(1);
  EXPECT_EQ(store().get_int(saved_keys::kLevel), 1);
  tw.step(44);
  EXPECT_NEAR(LevelSelection::LoadingHealth, 9.9f, 1e-4f);
  EXPECT_NEAR(l.Loadingbar->fill_amount(), 0.99f, 1e-5f);
  EXPECT_TRUE(l.pleaseWaitPannel->active_self());
  EXPECT_EQ(tw->scene_name(), "MainMenu");
  tw.step();
  EXPECT_EQ(tw->scene_name(), "GamePlay");
  EXPECT_GE(LevelSelection::LoadingHealth, 10.0f);  // kept across the load
}

// The first press has filled the bar to 4.5 when the second sets it to 0. From there 11 s give
// 9.9, still short of 10, and 11.2 s give 10.08. Had the first fill gone on, the scene would have
// loaded about 6 s after the second press.
TEST_F(LevelScreen, SecondPressRestartsTheBarAndStoresItsLevel) {
  tw.set_frame_dt(0.1f);
  LevelSelection& l = build(5, 3);
  l.SelectLevelPress(1);
  tw.advance(5.0);
  l.SelectLevelPress(3);
  EXPECT_EQ(store().get_int(saved_keys::kLevel), 3);
  EXPECT_FLOAT_EQ(LevelSelection::LoadingHealth, 0.0f);
  tw.advance(11.0);
  EXPECT_EQ(tw->scene_name(), "MainMenu");
  tw.advance(0.2);
  EXPECT_EQ(tw->scene_name(), "GamePlay");
}

// Presses at 0 s and 1 s each start a wait of 2 s, and neither cancels the other. The message is
// up at 1.9 s and gone at 2.1 s, hidden by the first wait.
TEST_F(LevelScreen, LockedMessageHidesTwoSecondsAfterEachPress) {
  LevelSelection& l = build(5);
  GameObject& message = *l.MessagePannel;
  l.btnLocked();
  tw.advance(1.0);
  l.btnLocked();  // its own wait; the first one still hides at 2 s
  tw.advance(0.9);
  EXPECT_TRUE(message.active_self());
  tw.advance(0.2);
  EXPECT_FALSE(message.active_self());
  l.btnLocked();
  EXPECT_TRUE(message.active_self());
  // The second press's wait ends within this time too, so only the end state is checked, not that
  // the message stays up for the full 2 s.
  tw.advance(2.1);
  EXPECT_FALSE(message.active_self());
}

// The message is a child of the level panel, but active_self reads its own flag, so it has to be
// switched off itself. Otherwise it would show again when the panel is reopened.
TEST_F(LevelScreen, BackShowsTheModePanelAndTakesTheMessageAlong) {
  LevelSelection& l = build(5);
  l.btnLocked();
  l.btn_back();
  EXPECT_TRUE(l.GameTypePannel->active_self());
  EXPECT_FALSE(l.levelSelectionPannel->active_self());
  EXPECT_FALSE(l.MessagePannel->active_self());
}

// The result comes two frames after the request, when the panel has already been destroyed. It
// must not reach the dead component or store a level, and one log line records it.
TEST_F(LevelScreen, ResultForAPanelGoneIsDroppedAndLogged) {
  vendor_video().result_delay_frames = 2;
  LevelSelection& l = build(5);
  l.VideoWatched(2);
  destroy(l.game_object());
  tw.step(4);
  EXPECT_FALSE(store().has(saved_keys::kLevelUnlock));
  EXPECT_EQ(tw.log().count_containing("dropped"), 1);
}

}  // namespace
}  // namespace selection_test
