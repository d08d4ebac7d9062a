/*
 * Copies the player's saved settings into the components of a game screen and its first-person
 * character. The three wiring functions are setup steps: each reads the saved choices when it is
 * called, and none of them watches for later changes. Shortcuts and button labels are filled from
 * one and the same binding table, so the key a button names is the key that was bound. Repeating a
 * step is not neutral, because some add components and others multiply values already in place.
 */
#include "scenes/PlayerControls.h"

#include "scenes/GameHudKeys.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/kits/FirstPersonCharacter.h"
#include "engine/render/Camera.h"
#include "game/interaction/Detection.h"
#include "engine/ui/Ui.h"
#include "scenes/CaptureRumble.h"
#include "scenes/GameBindings.h"
#include "scenes/HudShortcuts.h"
#include "state/ControlSettings.h"

namespace scenes {

using namespace engine;
namespace gb = game_bindings;

namespace {

// A missing object or one without a Button gives an empty Ref, so the shortcut list can name
// buttons without checking them first.
Ref<Button> button_of(const Ref<GameObject>& o) { return Ref<Button>(o ? o->get_component<Button>() : nullptr); }

// "Crouch  [C]" -> "Crouch  [K]": the bracket names the action's first key or mouse button.
void relabel(const Ref<GameObject>& button, const BindingTable& t, const char* action) {
  GameObject* o = button.get();
  Text* text = o ? o->get_component_in_children<Text>(true) : nullptr;
  if (!text) return;
  // The last bracket is taken, so an earlier one in the caption survives, and a caption without
  // any is left alone. With a hint of "K / M", "Crouch  [C]" keeps "Crouch  " and gains "[K]". An
  // action with no hint loses its bracket altogether, and a later call then finds nothing to
  // replace.
  const size_t open = text->text.rfind('[');
  if (open == std::string::npos) return;
  const std::string hint = t.hint(action);
  const std::string first = hint.substr(0, hint.find(" / "));
  text->text = text->text.substr(0, open) + (first.empty() ? std::string() : "[" + first + "]");
}

}  // namespace

void wire_player_controls(const GameHud& hud, FirstPersonCharacter& fpc) {
  fpc.capture_pointer = true;
  // Panels that want the cursor; the pause and end panels also stop time, which frees it too.
  fpc.release_for = {hud.pausePanel, hud.levelComplete, hud.gameOver, hud.rateUsPanel};
  fpc.mouse_sensitivity = ControlSettings::mouse_sensitivity();
  fpc.invert_y = ControlSettings::invert_y();
  fpc.pad_look_speed = 140.0f;  // the right stick turns the view
  fpc.game_object().add_component<CaptureRumble>().gameOver = hud.gameOver;
}

// The table is read once and handed to movement, named buttons, shortcuts and labels alike. The
// canvas must exist, since it is used unchecked; the game-play panel may be null.
void wire_shortcuts(const GameHud& hud) {
  const BindingTable table = gb::saved();
  gb::apply_movement(table, World::get().service<Input>());
  gb::apply_buttons(table, World::get().service<Input>());
  use_hud_bindings(table);

  HudShortcuts& keys = hud.canvas->add_component<HudShortcuts>();
  keys.table = table;
  keys.back_key_too = true;
  // Each entry holds a fixed key, the buttons it can click, the action looked up in the table and,
  // for two of them, a trigger axis. Hide and show share one action. Enter and M carry no action,
  // so they have no entry of their own in the table.
  keys.bindings = {
      {Key::Escape, {button_of(hud.pause), hud.resume}, gb::kPause},
      {Key::Q, {button_of(hud.pickUp)}, gb::kPickUp, static_cast<int>(GamepadAxis::LeftTrigger)},
      {Key::X, {button_of(hud.drop)}, gb::kDrop},
      {Key::R, {button_of(hud.stairs)}, gb::kStairs},
      {Key::C, {button_of(hud.crouch)}, gb::kCrouch},
      {Key::H, {button_of(hud.hide), button_of(hud.show)}, gb::kHide},
      {Key::Space, {button_of(hud.shot)}, gb::kShoot, static_cast<int>(GamepadAxis::RightTrigger)},
      {Key::V, {button_of(hud.injection)}, gb::kInject},
      {Key::T, {button_of(hud.hintButton)}, gb::kHint},
      {Key::Enter, {hud.next, hud.overMenu}, {}},
      {Key::M, {hud.pauseMenu, hud.completeMenu, hud.overMenu}, {}},
  };

  // Hide and show are both listed under the same action, so both captions follow one binding.
  const std::pair<const Ref<GameObject>*, const char*> labelled[] = {
      {&hud.pickUp, gb::kPickUp}, {&hud.drop, gb::kDrop},   {&hud.stairs, gb::kStairs},
      {&hud.crouch, gb::kCrouch}, {&hud.hide, gb::kHide},   {&hud.show, gb::kHide},
      {&hud.shot, gb::kShoot},    {&hud.injection, gb::kInject}, {&hud.hintButton, gb::kHint}};
  for (const auto& [button, action] : labelled) relabel(*button, table, action);

  if (GameObject* panel = hud.gamePlayPanel.get())
    for (Text* t : panel->get_components_in_children<Text>(true))
      if (t->game_object().name() == "Help") t->text = gb::hint_line(table, Input::pointer_capture_available());
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The names must match the scene's object names exactly.
const std::vector<std::pair<std::string, std::string>>& hud_button_actions() {
  static const std::vector<std::pair<std::string, std::string>> named{
      {"PickUpButton", gb::kPickUp}, {"DropButton", gb::kDrop},      {"BtnShotPlayer", gb::kShoot},
      {"StairsButton", gb::kStairs}, {"CrouchButton", gb::kCrouch},  {"HideButton", gb::kHide},
      {"ShowButton", gb::kHide},     {"ThrowInjection", gb::kInject}, {"PauseButton", gb::kPause}};
  return named;
}

void wire_comfort(const GameHud& hud, GameObject& eye, Detection& detection) {
  // At the default setting the camera keeps whatever field of view the scene gave it.
  if (Camera* camera = eye.get_component<Camera>();
      camera && ControlSettings::field_of_view() != ControlSettings::kDefaultFov)
    camera->field_of_view = static_cast<float>(ControlSettings::field_of_view());
  if (Canvas* canvas = hud.canvas ? hud.canvas->get_component<Canvas>() : nullptr) {
    // A smaller reference area makes every element bigger on the same screen.
    const float scale = static_cast<float>(ControlSettings::hud_scale_percent()) / 100.0f;
    // At 125 percent a reference width of 1920 becomes 1536. The division works on the current
    // value, so a second call on the same canvas would shrink it again; the percentage must not be
    // zero.
    canvas->reference_resolution /= scale;
  }
  if (ControlSettings::contrast_crosshair()) {
    // Thick, bright and unlike each other even without colour vision: yellow and cyan.
    detection.redAim = Sprite::crosshair(32, 5.0f, 4.0f, Vec4(1.0f, 0.85f, 0.0f, 1.0f), true);
    detection.greenAim = Sprite::crosshair(32, 5.0f, 4.0f, Vec4(0.0f, 1.0f, 1.0f, 1.0f), false);
  }
  // This also scales the current value: an alpha of 1.0 becomes 0.35.
  if (ControlSettings::scare_low())
    if (GameObject* blood = hud.bloodScreen.get())
      if (Image* image = blood->get_component<Image>()) image->color.a *= 0.35f;
}

}  // namespace scenes
