// The level screen: ten levels in two rows of five. Each position holds a level button, a lock
// button and a video button in the same place (LevelSelection shows one of them), with the
// locked message and a please-wait strip below the rows; the strip leaves the rows usable, so a
// second level pressed while it runs restarts the bar.
#include "menus/LevelSelection.h"
#include "menus/MainMenuScript.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuWidgets.h"
#include "scenes/SelectionArt.h"
#include "scenes/SelectionScreens.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;
using namespace selection_ui;

namespace {
constexpr int kLevels = 10;
constexpr int kPerRow = 5;
const Vec2 kCell{150.0f, 120.0f};
}  // namespace

void build_level_screen(MainMenuRefs& r) {
  GameObject& panel = *r.level_selection;
  LevelSelection& l = panel.add_component<LevelSelection>();
  l.BtnClickClip = menu_click_clip();
  l.GameTypePannel = *r.mode_screen;
  l.levelSelectionPannel = panel;
  l.LevelBasedScene = "GamePlay";

  label(panel, "Hint", {0.0f, -240.0f}, {900.0f, 36.0f}, "Watch a video to open the next level.", 22,
        palette::kTextDim);
  Button* first = nullptr;
  for (int k = 0; k < kLevels; ++k) {
    const std::string n = std::to_string(k + 1);
    const Vec2 at{(k % kPerRow - 2) * 170.0f, -140.0f + (k / kPerRow) * 140.0f};

    Button& level = button(panel, "Level " + n, at, kCell, n, 44);
    level.get_component<Image>()->color = palette::kButton;
    bind_arg(level, l, &LevelSelection::SelectLevelPress, k + 1);
    if (!first) first = &level;

    Button& locked = button(panel, "Locked " + n, at, kCell, "", 20, palette::kButtonQuiet);
    icon(locked.game_object(), "Lock", {0.0f, -12.0f}, {52.0f, 52.0f}, selection_art::lock_icon(), palette::kTextDim);
    label(locked.game_object(), "Number", {0.0f, 38.0f}, {kCell.x, 30.0f}, "Level " + n, 20, palette::kTextDim);
    bind(locked, l, &LevelSelection::btnLocked);

    Button& video = button(panel, "Video " + n, at, kCell, "", 20, Vec4(0.16f, 0.24f, 0.3f, 1.0f));
    icon(video.game_object(), "Video", {0.0f, -14.0f}, {54.0f, 54.0f}, selection_art::video_icon(), palette::kAccent);
    label(video.game_object(), "Caption", {0.0f, 38.0f}, {kCell.x, 30.0f}, "Unlock " + n, 20, palette::kText);
    bind(video, l, &LevelSelection::PlaySound);
    bind_arg(video, l, &LevelSelection::VideoWatched, k + 1);

    l.BtnLevels.push_back(level.game_object());
    l.BtnLocked.push_back(locked.game_object());
    l.BtnVideo.push_back(video.game_object());
  }

  GameObject& message = box(panel, "Locked Message", {0.0f, 95.0f}, {820.0f, 56.0f}, Vec4(0.3f, 0.06f, 0.05f, 0.95f));
  label(message, "Text", {0.0f, 0.0f}, {800.0f, 50.0f}, "This level is locked: open the levels before it first.", 24);
  message.get_component<Image>()->raycast_target = false;
  message.set_active(false);
  l.MessagePannel = message;

  GameObject& wait = box(panel, "Please Wait", {0.0f, 190.0f}, {820.0f, 90.0f});
  wait.get_component<Image>()->raycast_target = false;
  label(wait, "Text", {0.0f, -20.0f}, {800.0f, 36.0f}, "Please wait, the house is getting ready...", 24);
  l.Loadingbar = bar(wait, "Bar", {0.0f, 22.0f}, {760.0f, 22.0f});
  wait.set_active(false);
  l.pleaseWaitPannel = wait;

  rebind_back(panel, [ref = Ref<LevelSelection>(l)] {
    if (ref) ref->btn_back();
  });
  if (auto* g = panel.get_component<NavigationGroup>()) g->first_selected = *first;
}

}  // namespace scenes
