// The real "Splash", "MainMenu" and "GamePlay" scenes, driven as a player would:
// the back key, pointer clicks on every button, and keyboard-only from the splash to a play.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Ui.h"
#include "menus/MainMenuScript.h"
#include "scenes/MenuContent.h"
#include "scenes/Scenes.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"
#include "support/SceneLookup.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

// Plays the real menu and game scenes without a window: a test loads a scene by name, presses
// keys, clicks buttons or taps screen positions, runs frames, and then looks at which panels are
// active, what was stored and what was logged. The helpers find objects by name, so renaming a
// panel or button in a scene breaks the tests that use it. Every test starts offline with the
// scenes registered. After tw.restart() the tests register the scenes again before loading one,
// and references to services must be fetched anew.
struct MenuScenes : ::testing::Test {
  MenuScenes() {
    scenes::register_all();
    set_online(false);
  }
  // The registry belongs to World as a whole and not to this test's world, so it is emptied here
  // to keep one test's scenes from reaching the next.
  ~MenuScenes() override { World::clear_scene_registry(); }

  // The added step gives the new scene a frame before the test looks at it.
  void load(const char* scene) {
    tw->load_scene_now(scene);
    tw.step();
  }
  void set_online(bool online) {
    tw->service<Network>().set_override(online ? Reachability::ReachableViaLocalArea : Reachability::NotReachable);
  }
  // An object by name (active or not), optionally below a named ancestor.
  GameObject* named(const std::string& name, const std::string& under = {}) {
    return testing_support::find_named(tw.world(), name, under);
  }
  // False for a name that does not exist as well as for a hidden object, so a misspelt name passes
  // an EXPECT_FALSE unnoticed. Check the same name as shown somewhere too.
  bool shown(const std::string& name) {
    GameObject* o = named(name);
    return o && o->active_in_hierarchy();
  }
  // Calls the button directly, with no pointer position involved. A failed ASSERT here leaves only
  // this helper, so the test itself runs on.
  void click(const std::string& name, const std::string& under = {}) {
    GameObject* o = named(name, under);
    ASSERT_NE(o, nullptr) << name;
    Button* b = o->get_component<Button>();
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->click()) << name << " is not clickable now";
    tw.step();
  }
  void key(Key k) {
    input().press_key(k);
    tw.step(2);
  }
  SettingsStore& store() { return tw->service<SettingsStore>(); }
  // Errors other than the promotion pages' own (with no descriptor address set they report a
  // failed download at every start).
  int unexpected_errors() {
    // Counts over the whole log since it was last cleared, including earlier loads. An entry is
    // skipped when its text begins with one of the three names, which is when rfind from position
    // 0 returns 0.
    int n = 0;
    for (const LogEntry& e : tw.log().entries())
      if (e.level == LogLevel::Error && e.text.rfind("MoreAppsPage", 0) != 0 && e.text.rfind("NativeAds", 0) != 0 &&
          e.text.rfind("SelfCrossPromo", 0) != 0)
        ++n;
    return n;
  }

  Input& input() { return tw->service<Input>(); }  // the current world's (restart makes a new one)
  testing_support::TestWorld tw;
};

TEST_F(MenuScenes, BackKeyAsksToRateUntilRatedThenToExitAcrossRestarts) {
  load("MainMenu");
  key(Key::Escape);
  EXPECT_TRUE(shown("Rate Us Prompt"));
  EXPECT_FALSE(shown("Exit Prompt"));
  click("No", "Rate Us Prompt");
  EXPECT_FALSE(shown("Rate Us Prompt"));
  EXPECT_FALSE(store().has(saved_keys::kRateUs)) << "no stores nothing";
  key(Key::Back);  // the device back key too
  EXPECT_TRUE(shown("Rate Us Prompt"));
  click("Yes", "Rate Us Prompt");
  // Compares the whole list, so it also shows that answering No earlier opened nothing.
  EXPECT_EQ(tw->service<App>().opened_urls(),
            std::vector<std::string>{"market://details?id=" + tw->service<App>().package_identifier()});

  // Stored settings outlive the restart and the world does not, so the Exit Prompt below shows
  // that the rating was saved and not just remembered.
  tw.restart();
  scenes::register_all();
  load("MainMenu");
  key(Key::Escape);
  EXPECT_TRUE(shown("Exit Prompt"));
  EXPECT_FALSE(shown("Rate Us Prompt"));
  key(Key::Escape);  // on the prompt Esc is its No
  EXPECT_FALSE(shown("Exit Prompt"));
  EXPECT_FALSE(tw->quit_requested());
}

TEST_F(MenuScenes, OnlyARateUsOfOneCountsAsRated) {
  // Stored before the load, so the value is there however early the menu reads it.
  store().set_int(saved_keys::kRateUs, 2);
  load("MainMenu");
  key(Key::Escape);
  EXPECT_TRUE(shown("Rate Us Prompt"));
}

TEST_F(MenuScenes, EscapeOnAPanelIsItsBackAndShowsNoPrompt) {
  load("MainMenu");
  // The menu is loaded once for all the openers, so each Escape has to restore it fully or the
  // next click fails.
  for (const char* opener : {"Help", "How To Play", "Options", "Settings", "Characters", "Coin Store", "Play"}) {
    SCOPED_TRACE(opener);
    click(opener, "Main Menu Panel");
    EXPECT_FALSE(shown("Main Menu Panel"));
    key(Key::Escape);
    EXPECT_TRUE(shown("Main Menu Panel"));
    EXPECT_FALSE(shown("Rate Us Prompt"));
    EXPECT_FALSE(shown("Exit Prompt"));
  }
}

TEST_F(MenuScenes, EachButtonLeadsToItsPanel) {
  // One click on `button` below `under`, after which `shows` must be visible.
  struct Step {
    const char* button;
    const char* under;
    const char* shows;
  };
  const std::vector<std::vector<Step>> paths = {
      {{"Options", "Main Menu Panel", "Options Panel"}, {"Next", "Options Panel", "Tips Panel"},
       {"Next", "Tips Panel", "Loading Panel"}},
      {{"Play", "Main Menu Panel", "Mode Panel"}, {"Challenge Mode", "Mode Panel", "Level Selection Panel"},
       {"Back", "Level Selection Panel", "Mode Panel"}, {"Back", "Mode Panel", "Main Menu Panel"}},
      {{"Settings", "Main Menu Panel", "Settings Panel"}, {"Back", "Settings Panel", "Main Menu Panel"}},
      {{"Help", "Main Menu Panel", "Help Panel"}, {"Back", "Help Panel", "Main Menu Panel"}},
      {{"How To Play", "Main Menu Panel", "How To Play Panel"}, {"Back", "How To Play Panel", "Main Menu Panel"}},
      {{"Characters", "Main Menu Panel", "Character Selection Panel"},
       {"Back", "Character Selection Panel", "Main Menu Panel"}},
      {{"Coin Store", "Main Menu Panel", "Coin Store Panel"}, {"Back", "Coin Store Panel", "Main Menu Panel"}},
      {{"Videos", "Main Menu Panel", "Video Store Panel"}, {"Back", "Video Store Panel", "Main Menu Panel"}},
      {{"Exit", "Main Menu Panel", "Exit Prompt"}, {"No", "Exit Prompt", "Main Menu Panel"}},
      {{"Privacy", "Main Menu Panel", "Privacy Prompt"}, {"Back", "Privacy Prompt", "Main Menu Panel"}},
  };
  for (const auto& path : paths) {
    // Each path starts on a freshly loaded menu, so a panel left open by one path cannot affect
    // the next.
    load("MainMenu");
    for (const Step& s : path) {
      SCOPED_TRACE(std::string(s.under) + " / " + s.button);
      click(s.button, s.under);
      EXPECT_TRUE(shown(s.shows));
      // The panel that was left must be hidden, except where the step starts on the main menu,
      // which a prompt can cover without closing, or on a prompt. For example, Next on the Options
      // Panel shows the Tips Panel, so the Options Panel must be gone.
      if (std::string(s.under) != "Main Menu Panel" && std::string(s.shows) != s.under &&
          std::string(s.under).find("Prompt") == std::string::npos) {
        EXPECT_FALSE(shown(s.under));
      }
    }
  }
}

TEST_F(MenuScenes, PointerPressesReachTheTopmostPanelOnly) {
  load("MainMenu");
  // Sends a real press to the centre of the object's rectangle, so whatever lies on top at that
  // point receives it. Down and up get a frame each, so they are seen as two events.
  auto tap = [&](const std::string& name, const std::string& under) {
    GameObject* o = named(name, under);
    ASSERT_NE(o, nullptr);
    Vec2 at = ui_screen_rect(*o).center();
    input().pointer_down(0, at);
    tw.step();
    input().pointer_up(0);
    tw.step();
  };
  tap("Exit", "Main Menu Panel");
  // Without the prompt the next tap would open the Mode Panel and fail for a misleading reason.
  ASSERT_TRUE(shown("Exit Prompt"));
  tap("Play", "Main Menu Panel");  // behind the prompt: nothing
  EXPECT_FALSE(shown("Mode Panel"));
  tap("No", "Exit Prompt");
  EXPECT_FALSE(shown("Exit Prompt"));
  tap("Play", "Main Menu Panel");
  EXPECT_TRUE(shown("Mode Panel"));
}

TEST_F(MenuScenes, OfflineNoticeHidesTwoSecondsAfterTheFirstPress) {
  load("MainMenu");
  click("More Games", "Main Menu Panel");
  EXPECT_TRUE(shown("No Internet Notice"));
  tw.advance(1.0);
  // A second press about one second in. If it restarted the wait, the notice would stay until
  // about three seconds and the last check of this part would fail.
  click("More Games", "Main Menu Panel");
  // About 1.95 seconds since the first press, plus the frames run by the clicks: just short of
  // two. The 0.1 that follows carries it past.
  tw.advance(0.95);
  EXPECT_TRUE(shown("No Internet Notice"));
  tw.advance(0.1);
  EXPECT_FALSE(shown("No Internet Notice")) << "the first press's wait ended";
  EXPECT_TRUE(tw->service<App>().opened_urls().empty());

  set_online(true);
  click("More Games", "Main Menu Panel");  // no developer page configured
  EXPECT_FALSE(shown("No Internet Notice"));
  // The log line shows that the online branch was reached, since with no page set nothing else is
  // visible.
  EXPECT_EQ(tw.log().count("The developer page is not set: nothing opened"), 1);

  // Free games (shown once the promotion list has entries): offline, the same notice.
  set_online(false);
  tw->find_object_of_type<MainMenuScript>()->get_Free_Games();
  EXPECT_TRUE(shown("No Internet Notice"));
  tw.advance(2.1);
  EXPECT_FALSE(shown("No Internet Notice"));
}

TEST_F(MenuScenes, MenuConsentIsFlushedAndDeclineQuits) {
  load("MainMenu");
  click("Privacy", "Main Menu Panel");
  // The click runs in a child process that is then killed, so the test can tell what was written
  // during the click from what would be written later.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (Button* b = named("Accept", "Privacy Prompt")->get_component<Button>()) b->click();
    // SIGKILL cannot be caught, so no destructor, exit handler or later save runs in the child. It
    // also keeps the child from going on with the rest of the tests.
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  // The fork gave the child its own copy of memory, so this process never saw the click. Only
  // after the restart can the value come from the stored settings.
  tw.restart();
  EXPECT_EQ(tw->service<SettingsStore>().get_int(saved_keys::kPP_Panel), 1);
  // Consent given in the menu and on the splash is kept under two keys, and accepting one must not
  // set the other.
  EXPECT_NE(tw->service<SettingsStore>().get_int(saved_keys::kPrivacyPanel), 1) << "the splash still asks";

  scenes::register_all();
  load("MainMenu");
  click("Privacy", "Main Menu Panel");
  click("Decline", "Privacy Prompt");
  EXPECT_TRUE(tw->quit_requested());
}

TEST_F(MenuScenes, UnregisteredFreeModeSceneFallsBackToGamePlay) {
  // Set before the load, because the scene name is checked, and the error logged, while the menu
  // loads.
  scenes::menu_settings().free_mode_scene = "NoSuchScene";
  load("MainMenu");
  // Counted before the second load below, which could log the same error again.
  EXPECT_EQ(tw.log().count(LogLevel::Error,
                           "Free mode scene 'NoSuchScene' is not a registered scene: \"GamePlay\" is used"),
            1);
  Preferences::Instance().FreeModeVideo(1);
  load("MainMenu");
  click("Play", "Main Menu Panel");
  click("Free Mode", "Mode Panel");
  EXPECT_EQ(tw->scene_name(), "GamePlay");
}

TEST_F(MenuScenes, KeyboardOnlyFromTheSplashToAPlayAndBack) {
  load("Splash");
  EXPECT_TRUE(shown("Privacy Panel"));
  EXPECT_FALSE(shown("Loading Screen"));
  key(Key::Enter);  // Accept has the focus
  EXPECT_EQ(store().get_int(saved_keys::kPrivacyPanel), 1);
  EXPECT_TRUE(shown("Loading Screen"));
  // Waits for the scene change for at most 300 frames and not a fixed time, so a quicker change
  // also passes. The ASSERT stops the walk, since the keys below would otherwise go to the wrong
  // scene.
  ASSERT_TRUE(tw.step_until([&] { return tw->scene_name() == "MainMenu"; }, 60 * 5));

  tw.step();
  // A panel opened by key hands the focus back to its button when it closes.
  // The focus stays shown across the scene load (keys were used on the splash).
  ASSERT_TRUE(tw->service<UiNavigation>().focus_visible());
  key(Key::Right);  // Play -> Options
  key(Key::Enter);
  EXPECT_TRUE(shown("Options Panel"));
  key(Key::Escape);
  // Guards the dereference on the next line, as nothing may have the focus.
  ASSERT_NE(tw->service<UiNavigation>().focused(), nullptr);
  EXPECT_EQ(tw->service<UiNavigation>().focused()->game_object().name(), "Options");
  key(Key::Left);  // back to Play
  key(Key::Enter);  // Play
  EXPECT_TRUE(shown("Mode Panel"));
  key(Key::Enter);  // Continue
  EXPECT_TRUE(shown("Tips Panel"));
  key(Key::Enter);  // I am ready
  EXPECT_TRUE(shown("Loading Panel"));
  ASSERT_TRUE(tw.step_until([&] { return tw->scene_name() == "GamePlay"; }, 60 * 4));
  // Going straight through with Enter, without changing any choice, must give a play of three
  // days.
  EXPECT_EQ(Preferences::Instance().Days(), 3);
  tw.step(2);
  EXPECT_TRUE(shown("Day 1"));

  // The day's panel, the opening cutscene, then play: Esc pauses, M leaves for the menu.
  tw.advance(11.0);
  key(Key::Escape);
  EXPECT_TRUE(shown("PausePanel"));
  key(Key::M);
  tw.step();
  EXPECT_EQ(tw->scene_name(), "MainMenu");
  // Covers the walk from the splash onwards, as the log is not cleared on the way.
  EXPECT_EQ(unexpected_errors(), 0);
}

TEST_F(MenuScenes, TheHouseGoesBackToTheMenuFromItsPausePanel) {
  load("GamePlay");
  EXPECT_TRUE(shown("Day 1"));
  // Pausing is tried only after this wait, once the day panel has gone.
  tw.advance(11.0);  // the day panel and the opening cutscene
  EXPECT_FALSE(shown("Day 1"));
  click("PauseButton");
  EXPECT_TRUE(shown("PausePanel"));
  click("MainMenu", "PausePanel");
  tw.step();
  EXPECT_EQ(tw->scene_name(), "MainMenu");
}

TEST_F(MenuScenes, EveryButtonOfEveryMenuSceneClicksWithoutAnError) {
  for (const char* scene : {"Splash", "MainMenu", "GamePlay"}) {
    load(scene);
    // The `true` includes inactive buttons, so those on closed panels are counted too.
    size_t count = tw->find_objects_of_type<Button>(true).size();
    ASSERT_GT(count, 0u);
    for (size_t i = 0; i < count; ++i) {
      // Reloaded for each button because a click may change panels or leave the scene. The index
      // picks the right button only as long as every load lists the buttons in the same order, and
      // the pointer must be fetched after the load.
      load(scene);
      Button* b = tw->find_objects_of_type<Button>(true)[i];
      std::string name = b->game_object().name();
      SCOPED_TRACE(std::string(scene) + ": " + name);
      // Starts at the button itself and goes up to the root, since one inactive ancestor is enough
      // to keep it inactive.
      for (Transform* t = &b->transform(); t; t = t->parent()) t->game_object().set_active(true);
      tw.step();
      b->game_object().set_active(true);  // a screen that lays itself out at start may have hidden it
      // Drops what loading and forcing the panels open has logged, so that only the click is
      // judged.
      tw.log().clear();
      EXPECT_TRUE(b->click());
      // Runs a few frames so that errors raised shortly after the click are caught as well.
      tw.step(3);
      EXPECT_EQ(unexpected_errors(), 0);
    }
  }
}

TEST_F(MenuScenes, MenusFitFrom1280x720DownTo800x480) {
  for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 480}, std::pair{1024, 768}}) {
    // Set before the load, so each scene is laid out for this size from its first frame.
    input().set_screen_size(w, h);
    for (const char* scene : {"Splash", "MainMenu", "GamePlay"}) {
      load(scene);
      // Inactive controls are included, so panels that are closed at start must fit as well.
      for (Selectable* s : tw->find_objects_of_type<Selectable>(true)) {
        if (s->game_object().name() == "Ad Button") continue;
        ScreenRect r = ui_screen_rect(s->game_object());
        std::string what = std::string(scene) + " " + s->game_object().name() + " at " + std::to_string(w);
        EXPECT_GE(r.x, 0.0f) << what;
        EXPECT_GE(r.y, 0.0f) << what;
        // Half a pixel is allowed for rounding on the right and bottom edges, so at a width of 800
        // a control may end at 800.5. The left and top edges get no such allowance.
        EXPECT_LE(r.x + r.width, static_cast<float>(w) + 0.5f) << what;
        EXPECT_LE(r.y + r.height, static_cast<float>(h) + 0.5f) << what;
      }
    }
  }
}

}  // namespace
