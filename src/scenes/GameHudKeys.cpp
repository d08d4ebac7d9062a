/*
 * Turns game-screen actions into the words shown to the player, from two sources: a fixed table
 * with each action's default key text, verb and touch wording, and a cached binding table with the
 * inputs in force. A name is looked up in the bindings first and falls back to the fixed text when
 * the action has no binding id or no input. The help line and the how-to-play text are built from
 * these lookups on each call, so they follow whatever table was last handed to use_hud_bindings().
 */
#include "scenes/GameHudKeys.h"

#include "engine/core/Statics.h"
#include "scenes/GameBindings.h"

namespace scenes {

using engine::Key;

namespace {

std::optional<engine::BindingTable> g_bindings;
HE_STATICS_RESET({ g_bindings.reset(); });

const engine::BindingTable& bindings() {
  // Loaded on the first name asked for and then kept, so bindings saved later show only once
  // use_hud_bindings() replaces the table or the statics are reset.
  if (!g_bindings) g_bindings = game_bindings::saved();
  return *g_bindings;
}

// The binding table's action for a game-screen action; nullptr for the ones outside it.
const char* binding_id(HudAction a) {
  namespace gb = game_bindings;
  switch (a) {
    case HudAction::Interact: return gb::kInteract;
    case HudAction::PickUp: return gb::kPickUp;
    case HudAction::Drop: return gb::kDrop;
    case HudAction::Stairs: return gb::kStairs;
    case HudAction::Crouch: return gb::kCrouch;
    case HudAction::Hide: return gb::kHide;
    case HudAction::Shoot: return gb::kShoot;
    case HudAction::Inject: return gb::kInject;
    case HudAction::Flashlight: return gb::kFlashlight;
    case HudAction::Pause: return gb::kPause;
    default: return nullptr;
  }
}

// The first input of a binding action ("Q"), or "" when it has none.
std::string first_input(const char* id) {
  const std::string hint = bindings().hint(id);
  // A hint lists its inputs with " / " between them and only the first is kept: "Q / P" gives "Q".
  // Without a separator find() returns npos, and substr() then takes the whole hint.
  return hint.substr(0, hint.find(" / "));
}

}  // namespace

void use_hud_bindings(const engine::BindingTable& table) { g_bindings = table; }

const std::vector<HudKey>& hud_keys() {
  static const std::vector<HudKey> keys{
      {HudAction::Move, std::nullopt, "W A S D", "move", "the stick, bottom left"},
      {HudAction::Look, std::nullopt, "mouse", "look", "drag on the screen"},
      {HudAction::Interact, Key::E, "E", "open doors and drawers (hold for a door)", "the yellow E circle"},
      {HudAction::PickUp, Key::Q, "Q", "pick up / use the item in hand", "the Pick up button"},
      {HudAction::Drop, Key::X, "X", "drop", "the Drop button"},
      {HudAction::Stairs, Key::R, "R", "take the stairs", "the Stairs button"},
      {HudAction::Crouch, Key::C, "C", "crouch", "the Crouch button"},
      {HudAction::Hide, Key::H, "H", "hide / come out", "the Hide button"},
      {HudAction::Shoot, Key::Space, "Space", "shoot", "the Shoot button"},
      {HudAction::Inject, Key::V, "V", "throw the injection", "the Inject button"},
      {HudAction::Flashlight, Key::F, "F", "flashlight", ""},
      {HudAction::Pause, Key::Escape, "Esc", "pause", "the II button"},
      {HudAction::NextNight, Key::Enter, "Enter", "next (end panels)", ""},
      {HudAction::MainMenu, Key::M, "M", "main menu (pause and end panels)", ""},
      {HudAction::FrameTime, Key::F3, "F3", "frame time", ""},
      {HudAction::Fullscreen, Key::F11, "F11", "full screen", ""},
  };
  return keys;
}

const HudKey& hud_key(HudAction action) {
  for (const HudKey& k : hud_keys())
    if (k.action == action) return k;
  return hud_keys().front();  // every action is in the table
}

// Gives the fixed table's key and does not consult the bindings. Move and Look hold no key there
// and give Key::Count.
Key hud_key_code(HudAction action) { return hud_key(action).key.value_or(Key::Count); }

std::string hud_key_name(HudAction action) {
  namespace gb = game_bindings;
  if (action == HudAction::Move) {
    std::string keys;
    for (const char* id : {gb::kForward, gb::kLeft, gb::kBack, gb::kRight}) {
      const std::string k = first_input(id);
      // One direction without an input drops the whole list for the fixed "W A S D", so a name
      // with fewer than four keys is never shown.
      if (k.empty()) return hud_key(action).key_text;
      keys += (keys.empty() ? "" : " ") + k;
    }
    return keys;
  }
  if (const char* id = binding_id(action))
    if (std::string k = first_input(id); !k.empty()) return k;
  return hud_key(action).key_text;
}

std::string hud_help_line() {
  std::string line;
  for (HudAction a : {HudAction::Move, HudAction::Look, HudAction::Interact, HudAction::PickUp, HudAction::Drop,
                      HudAction::Crouch, HudAction::Hide, HudAction::Flashlight, HudAction::Pause}) {
    const HudKey& k = hud_key(a);
    if (!line.empty()) line += "   ";
    // The table's verbs for these two actions are longer; here they read "Q pick up / use" and "E
    // open" under the default keys.
    line += hud_key_name(a) + " " + (a == HudAction::PickUp ? "pick up / use" : a == HudAction::Interact ? "open" : k.verb);
  }
  return line;
}

std::string how_to_play_text() {
  std::string text;
  auto row = [&](HudAction a) {
    const HudKey& k = hud_key(a);
    std::string verb = k.verb;
    // Only a lower-case ASCII letter is raised: 'd' (100) less 32 gives 'D' (68), and any other
    // character loses 0.
    if (!verb.empty()) verb[0] = static_cast<char>(verb[0] - ('a' <= verb[0] && verb[0] <= 'z' ? 'a' - 'A' : 0));
    text += verb + ": " + hud_key_name(a);
    // An empty touch text leaves the brackets out: Drop gives "Drop: X (touch: the Drop button)",
    // Flashlight just "Flashlight: F".
    if (k.touch[0] != '\0') text += std::string(" (touch: ") + k.touch + ")";
    text += "\n";
  };
  for (HudAction a : {HudAction::Move, HudAction::Look, HudAction::Interact, HudAction::PickUp, HudAction::Drop,
                      HudAction::Crouch, HudAction::Hide, HudAction::Stairs, HudAction::Flashlight, HudAction::Pause})
    row(a);
  text += "\nThe name of what you aim at shows under the crosshair with its key. Carry one item at a time. "
          "A capture costs a night; the last capture ends the game.\n"
          "Menus: arrows or Tab move, Enter chooses, Esc goes back.";
  return text;
}

}  // namespace scenes
