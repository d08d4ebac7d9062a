/*
 * Keeps the game screen's texts and controls in step with the play. The night and cost lines are
 * written once at start; after that each late_update() first settles touch or key mode from the
 * frame's input, then refreshes the item in hand, the aim line and the escape panel from the
 * current Detection. The held item and the escape panel remember what they last showed and act
 * only on a change. The static text builders take plain values and touch no object of the screen,
 * so they can be called without an instance.
 */
#include "scenes/GameHudStatus.h"

#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "game/interaction/Detection.h"
#include "game/interaction/ItemUseTable.h"
#include "scenes/GameHud.h"
#include "scenes/GameHudArt.h"
#include "state/Preferences.h"

namespace scenes {

using namespace engine;

bool GameHudStatus::start_in_touch_mode = false;

HE_STATICS_RESET({ GameHudStatus::start_in_touch_mode = false; });

namespace {

// Reach of each kind of aimed target, as the interaction acts on it; the item-use targets reach
// as far as the item-use table says (kUseReach).
constexpr float kItemReach = 2.0f;
// A mark and no distance: aim_text() swaps it for the range of the item-use rule with the same
// tag.
constexpr float kUseReach = -1.0f;

struct NamedTarget {
  const char* tag;
  const char* name;
  HudAction action;
  float reach;
  bool hold = false;
};
const NamedTarget kTargets[] = {
    {"Door", "Door", HudAction::Interact, 4.0f, true},
    {"MainDoor", "Main door", HudAction::Interact, 1.0f},
    {"Drawer", "Drawer", HudAction::Interact, 1.5f},
    {"Chest", "Chest", HudAction::Interact, 4.0f},
    {"Key", "Key", HudAction::PickUp, 4.0f},
    {"Lock", "Lock", HudAction::PickUp, 3.0f},
    {"InjectionGun", "Injection gun", HudAction::Interact, 4.0f},
    {"KantaDoorButton", "Pantry door button", HudAction::PickUp, 2.0f},
    {"StunGunBox", "Wooden box", HudAction::PickUp, kUseReach},
    {"padlock", "Padlock", HudAction::PickUp, kUseReach},
    {"BoatBreaker", "Boat ignition", HudAction::PickUp, kUseReach},
    {"BoatSteeringBar", "Boat steering mount", HudAction::PickUp, kUseReach},
    {"BoatSparkPlugBar", "Boat engine", HudAction::PickUp, kUseReach},
    {"OilBar", "Boat tank", HudAction::PickUp, kUseReach},
    {"ChainLock", "Chain lock", HudAction::PickUp, kUseReach},
    {"securitydoor", "Security door", HudAction::PickUp, kUseReach},
    {"MainDoorPadlock", "Main-door padlock", HudAction::PickUp, kUseReach},
    {"MainDoorChainLock", "Main-door chain", HudAction::PickUp, kUseReach},
    {"MainDoorPlanka", "Planks", HudAction::PickUp, kUseReach},
    {"DegitalLock", "Code lock", HudAction::PickUp, kUseReach},
    {"jalimaindoor", "Grille", HudAction::PickUp, kUseReach},
    {"MainDoorHandle", "Handle socket", HudAction::PickUp, kUseReach},
};

std::string with_key(const std::string& name, HudAction action, bool hold = false) {
  // The escaped bytes are a long dash in UTF-8, so a door reads "Door — hold E" and a drawer
  // "Drawer — E" with the default keys.
  return name + "  \xE2\x80\x94  " + (hold ? "hold " : "") + hud_key_name(action);
}

// The colour of each carried item's icon (its look in the house, brightened to read on the HUD).
Vec4 item_color(int item) {
  static const Vec4 kColors[] = {
      {0.75f, 0.2f, 0.15f, 1}, {0.55f, 0.75f, 0.9f, 1}, {0.85f, 0.2f, 0.1f, 1}, {0.8f, 0.8f, 0.85f, 1},
      {0.9f, 0.75f, 0.3f, 1},  {0.45f, 0.45f, 0.5f, 1}, {0.95f, 0.8f, 0.3f, 1}, {0.7f, 0.7f, 0.3f, 1},
      {0.3f, 0.7f, 1.0f, 1},   {0.4f, 0.9f, 0.5f, 1},   {0.9f, 0.5f, 0.2f, 1},  {0.5f, 0.35f, 0.2f, 1},
      {0.9f, 0.9f, 0.9f, 1},   {0.6f, 0.6f, 0.65f, 1},  {0.75f, 0.55f, 0.35f, 1}};
  // An index outside the table gives white instead of reading past its end.
  return item >= 0 && item < static_cast<int>(std::size(kColors)) ? kColors[item] : Vec4(1.0f);
}

void set_text(const Ref<Text>& t, const std::string& s) {
  // A missing text object is skipped, and equal text is not written again, which matters for the
  // calls made every frame.
  if (Text* text = t.get(); text && text->text != s) text->text = s;
}

}  // namespace

std::string GameHudStatus::night_text(int day, int days_left) {
  // Nights gone, spare nights and the last one: day 1 with 3 left gives 1 + 3 + 1 = 5, so "Night 2
  // of 5". A negative days_left counts as 0.
  const int total = day + std::max(days_left, 0) + 1;
  return "Night " + std::to_string(day + 1) + " of " + std::to_string(total);
}

std::string GameHudStatus::cost_text(int days_left) {
  if (days_left <= 0) return "Last night: a capture ends the game";
  return "A capture costs a night (" + std::to_string(days_left) + (days_left == 1 ? " spare)" : " spare)");
}

std::string GameHudStatus::aim_text(const std::string& tag, float distance) {
  if (tag.empty()) return "";
  // Carried items are matched before the named targets, so a tag found in both lists would read as
  // an item with its reach of 2.
  for (int i = 0; i < Detection::kItemCount; ++i)
    if (Detection::Items()[i].tag == tag)
      return distance <= kItemReach ? with_key(item_display_names()[i], HudAction::PickUp) : "";
  for (const NamedTarget& t : kTargets) {
    if (tag != t.tag) continue;
    float reach = t.reach;
    // If several rules share the tag, the last one's range holds. If none has it, reach stays -1
    // and no distance from 0 up passes the test below, so the line is empty.
    if (reach == kUseReach)
      for (const ItemUseTable::Rule& rule : ItemUseTable::Rules())
        if (rule.tag == tag) reach = rule.range;
    return distance <= reach ? with_key(t.name, t.action, t.hold) : "";
  }
  return "";
}

void GameHudStatus::start() {
  // FollowInput() calls this only when the mode changes, so the first call must come from here, or
  // the button labels and the help line would not be set for the starting mode.
  set_touch_mode(start_in_touch_mode);
  ShowNight();
}

void GameHudStatus::set_touch_mode(bool touch) {
  touch_ = touch;
  if (Canvas* c = touchCanvas.get()) c->set_enabled(touch);
  if (GameObject* h = helpLine.get()) h->set_active(!touch);
  for (const ActionButton& b : buttons) {
    GameObject* o = b.button.get();
    if (!o) continue;
    if (Image* face = o->get_component<Image>()) face->color.w = touch ? 0.82f : 0.55f;
    // Key names are read only during this call, so a binding changed in play reaches the button
    // faces at the next switch of mode. In key mode Drop reads "Drop  [X]".
    for (Text* t : o->get_components_in_children<Text>(true))
      t->text = touch ? std::string(b.label) : std::string(b.label) + "  [" + hud_key_name(b.action) + "]";
  }
}

void GameHudStatus::late_update() {
  FollowInput();
  ShowHeld();
  ShowAimed();
  ShowEscape();
}

// The boat counts only with steering, spark plug, oil and key all attached; three of the four, or
// no Detection at all, give the main door.
GameHudStatus::Escape GameHudStatus::escape_of(const Detection* d) {
  const bool boat = d && d->IsBoatSteeringAttached && d->IsBoatSparkPlugAttached && d->IsBoatOilFilledAttached &&
                    d->IsBoatKeyAttached;
  return boat ? Escape::Boat : Escape::MainDoor;
}

void GameHudStatus::ShowEscape() {
  const GameObject* panel = completePanel.get();
  if (!panel || !panel->active_self()) {
    // Cleared while the panel is hidden, so the escape is worked out once for each time it
    // appears, from the boat's state in that frame.
    escapeShown_ = false;
    return;
  }
  if (escapeShown_) return;
  escapeShown_ = true;
  const bool boat = escape_of(Detection::Instance.get()) == Escape::Boat;
  set_text(completeTitle, boat ? "Escaped by Boat" : "Escaped by the Main Door");
  set_text(completeLine, boat ? "The boat takes you across the lake, away from the house."
                              : "You are out of the house and into the night.");
  if (Image* picture = completePicture.get()) picture->sprite = boat ? boat_escape_sprite() : main_door_escape_sprite();
}

// A finger's touch turns the touch controls on; a key, the mouse or a click turns them off.
void GameHudStatus::FollowInput() {
  bool touched = false, typed = false;
  for (const Pointer& p : Input::pointers()) {
    if (p.phase != PointerPhase::Began) continue;
    if (p.is_mouse()) typed = true;
    else touched = true;
  }
  if (!touched && !typed) {
    // Keys are scanned only when no pointer went down this frame. Key::Back does not count as
    // typing, so pressing it leaves the touch controls up.
    for (int k = 0; k < kKeyCount && !typed; ++k)
      if (static_cast<Key>(k) != Key::Back && Input::get_key_down(static_cast<Key>(k))) typed = true;
    const Vec2 moved = Input::mouse_delta();
    if (moved.x != 0.0f || moved.y != 0.0f) typed = true;
  }
  // A touch wins over a key or click in the same frame. Nothing is called when the mode already
  // fits, which spares rewriting the labels each frame.
  if (touched && !touch_) set_touch_mode(true);
  // Asked for touch controls, the screen keeps them whatever else is used.
  else if (typed && !touched && touch_ && !start_in_touch_mode) set_touch_mode(false);
}

void GameHudStatus::ShowNight() {
  const Preferences& prefs = Preferences::Instance();
  set_text(night, night_text(prefs.CurrentDays(), prefs.Days()));
  set_text(cost, cost_text(prefs.Days()));
}

void GameHudStatus::ShowHeld() {
  const Detection* d = Detection::Instance.get();
  const int item = d ? d->CarriedItemIndex() : -1;
  // shownItem_ starts at -2, which is neither an item nor the -1 of empty hands, so the first
  // frame always gets past this test and sets the box's visibility.
  if (item == shownItem_) return;
  shownItem_ = item;
  if (GameObject* h = held.get()) h->set_active(item >= 0);
  if (item < 0) return;
  set_text(heldName, std::string("In hand: ") + item_display_names()[item]);
  if (Image* icon = heldIcon.get()) icon->color = item_color(item);
}

void GameHudStatus::ShowAimed() {
  std::string line;
  const GameObject* show = showButton.get();
  const GameObject* hide = hideButton.get();
  // The order sets what wins: coming out of hiding, then hiding, then the aimed target. While
  // either button is up, the target's name is not shown.
  if (show && show->active_self()) {
    line = with_key("Come out", HudAction::Hide);
  } else if (hide && hide->active_self()) {
    line = with_key("Hide", HudAction::Hide);
  } else if (const Detection* d = Detection::Instance.get(); d && d->is_active_and_enabled()) {
    // With no target hit, or one out of reach, the line stays empty and the text object is
    // switched off below.
    if (const GameObject* target = d->hit.gameObject.get()) line = aim_text(target->tag(), d->hit.distance);
  }
  set_text(aimed, line);
  if (Text* t = aimed.get()) t->game_object().set_active(!line.empty());
}

}  // namespace scenes
