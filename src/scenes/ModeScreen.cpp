// The mode screen: free or challenge mode, the difficulty by number of days, and continue.
#include "menus/GameTypeMain.h"
#include "menus/MainMenuScript.h"
#include "scenes/ChosenMarks.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuWidgets.h"
#include "state/Preferences.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;

// Needs r.canvas, r.main_menu and r.script filled in, as all three are dereferenced. It leaves the
// panel in r.mode_screen and its component in r.mode; the tips panel binds a second handler to
// r.mode, and the ad placements use r.mode_screen.
void build_mode_screen(MainMenuRefs& r) {
  GameObject& panel = screen(*r.canvas, "Mode Panel", palette::kBackdrop, false);
  GameTypeMain& mode = panel.add_component<GameTypeMain>();
  r.mode_screen = &panel;
  r.mode = &mode;

  // A local copy, so that the fallback to "GamePlay" leaves the shared settings as they were.
  std::string scene = menu_settings().free_mode_scene;
  if (!World::has_scene(scene)) {
    log_error("Free mode scene '" + scene + "' is not a registered scene: \"GamePlay\" is used");
    scene = "GamePlay";
  }
  mode.FreeModeScene = scene;
  mode.GameTypePanel = panel;
  mode.MainMenu = *r.main_menu;

  label(panel, "Title", {0.0f, -290.0f}, {900.0f, 70.0f}, "Choose how to play", 48, palette::kTitle,
        TextAnchor::MiddleCenter, true);

  // Modes.
  GameObject& modes = box(panel, "Modes", {-300.0f, -60.0f}, {520.0f, 330.0f});
  label(modes, "Heading", {0.0f, -130.0f}, {480.0f, 40.0f}, "Mode", 30, palette::kAccent);
  Button& free = button(modes, "Free Mode", {0.0f, -50.0f}, {400.0f, 70.0f}, "Free mode");
  // Lies exactly over the plain free-mode button. One of the two is active at a time, so they
  // never compete for a click.
  Button& free_video = button(modes, "Free Mode Video", {0.0f, -50.0f}, {400.0f, 70.0f}, "Free mode  (watch a video)");
  label(modes, "Free Text", {0.0f, 10.0f}, {460.0f, 36.0f}, "Roam the house and play at once.", 20, palette::kTextDim);
  Button& challenge = button(modes, "Challenge Mode", {0.0f, 80.0f}, {400.0f, 70.0f}, "Challenge mode");
  label(modes, "Challenge Text", {0.0f, 140.0f}, {460.0f, 36.0f}, "Levels one after another.", 20, palette::kTextDim);
  // Once the video was watched the real button stays (the choice is saved).
  bool unlocked = Preferences::Instance().FreeModeVideo() == 1;
  // Read once, while the screen is built; only a saved value of 1 counts as unlocked.
  free.game_object().set_active(unlocked);
  free_video.game_object().set_active(!unlocked);
  mode.btnFreeMode = free.game_object();
  mode.btnFreeModeVideo = free_video.game_object();
  bind(free, mode, &GameTypeMain::BtnFreeMode);
  bind(free_video, mode, &GameTypeMain::BtnFreeModeVideo);
  bind(challenge, mode, &GameTypeMain::BtnChallengeMode);

  // Difficulty.
  GameObject& diff = box(panel, "Difficulty", {300.0f, -60.0f}, {520.0f, 330.0f});
  label(diff, "Heading", {0.0f, -130.0f}, {480.0f, 40.0f}, "Difficulty", 30, palette::kAccent);
  Button& hard = button(diff, "Hard", {-160.0f, -60.0f}, {150.0f, 60.0f}, "Hard", 24, palette::kButtonQuiet);
  Button& normal = button(diff, "Normal", {0.0f, -60.0f}, {150.0f, 60.0f}, "Normal", 24, palette::kButtonQuiet);
  Button& easy = button(diff, "Easy", {160.0f, -60.0f}, {150.0f, 60.0f}, "Easy", 24, palette::kButtonQuiet);
  bind(hard, mode, &GameTypeMain::BtnHard);
  bind(normal, mode, &GameTypeMain::BtnNormal);
  bind(easy, mode, &GameTypeMain::BtnEasy);
  // A difficulty is its number of nights: "days" spare nights plus the first.
  const char* descriptions[] = {
      "Hard: 3 nights.\nThe third capture ends the game.",
      "Normal: 4 nights.\nThe fourth capture ends the game.",
      "Easy: 5 nights.\nTime to learn every room.",
  };
  // Index i means hard, normal, easy here and in the two arrays below, so the three have to be
  // reordered together. The texts start hidden and the marks below decide which one shows.
  for (int i = 0; i < 3; ++i) {
    Text& t = label(diff, std::string("Description ") + std::to_string(i), {0.0f, 60.0f}, {460.0f, 120.0f},
                    descriptions[i], 24);
    t.game_object().set_active(false);
    mode.DiscPanel.push_back(t.game_object());
  }

  // The chosen mode and difficulty are marked, and the description shown is the chosen one's.
  ChosenMarks& marks = panel.add_component<ChosenMarks>();
  // Days holds the nights after the first: a saved 3 marks Normal and shows its text about 4
  // nights. A saved value outside 2 to 4 leaves every difficulty unmarked and every description
  // hidden.
  const int kDaysOf[] = {2, 3, 4};  // hard, normal, easy
  Button* by_difficulty[] = {&hard, &normal, &easy};
  for (int i = 0; i < 3; ++i) {
    const int days = kDaysOf[i];
    // Takes days by value, because the test is kept in the marks and outlives this pass of the
    // loop.
    auto chosen = [days] { return Preferences::Instance().Days() == days; };
    // The mark sits under the button: the narrow buttons have no room beside their word.
    GameObject& mark = tick(*by_difficulty[i]);
    // Inside this block r is the mark's rectangle and hides the function's parameter of the same
    // name.
    if (UiRect* r = mark.get_component<UiRect>()) {
      r->anchored_position = {0.0f, 40.0f};
      r->size_delta = {16.0f, 16.0f};
    }
    // The mark and the description share one test, so they cannot disagree about the chosen
    // difficulty.
    marks.marks.push_back({mark, chosen});
    marks.marks.push_back({mode.DiscPanel[static_cast<size_t>(i)], chosen});
  }
  // Mode 1 is free and 2 is challenge. Both free-mode buttons get a mark, since either may be the
  // one on show; with another saved value no mode is marked.
  marks.marks.push_back({tick(free), [] { return Preferences::Instance().GameMode() == 1; }});
  marks.marks.push_back({tick(free_video), [] { return Preferences::Instance().GameMode() == 1; }});
  marks.marks.push_back({tick(challenge), [] { return Preferences::Instance().GameMode() == 2; }});

  Button& back = button(panel, "Back", {-300.0f, 250.0f}, {260.0f, 66.0f}, "Back", 26, palette::kButtonQuiet);
  Button& go_on = button(panel, "Continue", {300.0f, 250.0f}, {260.0f, 66.0f}, "Continue", 28);
  // Back carries two listeners: this one on the mode component and the next on the menu script.
  // Both run on one click.
  bind(back, mode, &GameTypeMain::BtnBack);
  bind(back, *r.script, &MainMenuScript::PlaySound);
  bind(go_on, mode, &GameTypeMain::Btn_Conti_Mode);
  // Continue is the group's first element and Back its cancel button.
  group(panel, &go_on, &back);
}

}  // namespace scenes
