/*
 * Builds the game screen's whole widget tree under one canvas and hands back a GameHud whose
 * fields refer to the parts that change during play. Each step adds its widgets to the canvas or
 * to the game play panel, and stores what it made in the same GameHud. Later steps read those
 * fields, and some find earlier widgets by name, so the order of the steps matters for wiring as
 * well as for stacking. Prompts, panels and most action buttons start inactive and wait for game
 * code to show them.
 */
#include "scenes/GameHud.h"

#include <cctype>
#include <string>
#include <string_view>

#include "engine/input/Key.h"
#include "engine/kits/TouchControls.h"
#include "engine/kits/TouchStick.h"
#include "engine/kits/TouchZone.h"
#include "engine/ui/Ui.h"
#include "figures/ItemModels.h"
#include "game/interaction/ItemUseTable.h"
#include "scenes/GameHudArt.h"
#include "scenes/GameHudKeys.h"
#include "scenes/SaveProblemStrip.h"

namespace scenes {

using namespace engine;

namespace {

const Vec4 kButtonFace(0.32f, 0.06f, 0.05f, 0.82f);
const Vec4 kPanelFace(0.02f, 0.02f, 0.03f, 0.88f);
// The end, pause and rating panels: a face lighter than the night around them, with a red edge,
// so that the box reads over the darkest scene.
const Vec4 kBoxFace(0.11f, 0.1f, 0.11f, 0.97f);
const Vec4 kBoxEdge(0.72f, 0.18f, 0.12f, 1.0f);

// A rounded face drawn at the size it is shown, so that its corners stay round.
SpritePtr face_of(Vec2 size, float radius) {
  // The radius stays under half the height: a face 30 high asked for 16 gets 14, while one 84 high
  // keeps its 16.
  return Sprite::rounded_rect(static_cast<int>(size.x), static_cast<int>(size.y),
                              std::min(radius, size.y * 0.5f - 1.0f));
}
const Vec4 kText(0.93f, 0.9f, 0.84f, 1.0f);

// The label fills its parent, so the alignment alone decides where the words sit. Callers use the
// returned Text to change the colour or wrapping afterwards.
Text& text_in(GameObject& parent, const std::string& s, int size, TextAnchor align = TextAnchor::MiddleCenter,
              bool bold = false) {
  UiRect& r = ui_element(parent, "Text");
  r.stretch();
  Text& t = r.game_object().add_component<Text>();
  t.text = s;
  t.font_size = size;
  t.alignment = align;
  t.bold = bold;
  t.color = kText;
  return t;
}

// A round-cornered button at `anchor` + `position` with a label.
Button& button(GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 position, Vec2 size,
               int font = 22) {
  UiRect& r = ui_element(parent, name);
  r.place(anchor, position, size);
  // With the pivot equal to the anchor, the position is the inset from that corner or edge. Anchor
  // (1, 1) with (-40, -190) puts the button's bottom right corner 40 left of and 190 above the
  // parent's.
  r.pivot = anchor;
  Image& face = r.game_object().add_component<Image>();
  face.sprite = face_of(size, 16.0f);
  face.color = kButtonFace;
  Button& b = r.game_object().add_component<Button>();
  text_in(r.game_object(), label, font, TextAnchor::MiddleCenter, true);
  return b;
}

// Makes a full-screen shade with the edge and the box centred on it, in that order so that the box
// covers all but the rim. The whole panel is returned switched off. The child names "Box" and
// "Title" are looked up by later code, so they must not change.
GameObject& panel(GameObject& parent, const std::string& name, Vec2 size, const std::string& title) {
  UiRect& shade = ui_element(parent, name);
  shade.stretch();
  Image& dim = shade.game_object().add_component<Image>();
  dim.color = Vec4(0.0f, 0.0f, 0.0f, 0.55f);
  UiRect& edge = ui_element(shade.game_object(), "Edge");
  edge.place({0.5f, 0.5f}, {0.0f, 0.0f}, size + Vec2(6.0f));
  Image& edge_face = edge.game_object().add_component<Image>();
  // The edge is 6 larger than the box in both directions, which leaves a rim of 3 on every side.
  // Its radius of 21 is the box's 18 plus that 3, so the rim keeps its width around the corners.
  edge_face.sprite = face_of(size + Vec2(6.0f), 21.0f);
  edge_face.color = kBoxEdge;
  edge_face.raycast_target = false;
  UiRect& box = ui_element(shade.game_object(), "Box");
  box.place({0.5f, 0.5f}, {0.0f, 0.0f}, size);
  Image& face = box.game_object().add_component<Image>();
  face.sprite = face_of(size, 18.0f);
  face.color = kBoxFace;
  UiRect& t = ui_element(box.game_object(), "Title");
  t.place({0.5f, 0.0f}, {0.0f, 26.0f}, {size.x - 40.0f, 60.0f});
  t.pivot = {0.5f, 0.0f};
  Text& title_text = t.game_object().add_component<Text>();
  title_text.text = title;
  title_text.font_size = 44;
  title_text.bold = true;
  title_text.alignment = TextAnchor::MiddleCenter;
  title_text.color = Vec4(0.92f, 0.22f, 0.14f, 1.0f);
  shade.game_object().set_active(false);
  return shade.game_object();
}

// Works only on what panel() returned: the result of the search is used without a check, and
// another object may have no "Box" child.
GameObject& box_of(GameObject& panel) { return *panel.transform().find_child("Box"); }

// A prompt line near the bottom centre (hidden until the interaction shows it).
GameObject& prompt(GameObject& parent, const std::string& name, const std::string& s) {
  // Prompts in one list fill the same rectangle, so two shown together would print over each
  // other.
  UiRect& r = ui_element(parent, name);
  r.stretch();
  Text& t = r.game_object().add_component<Text>();
  t.text = s;
  t.font_size = 26;
  t.bold = true;
  t.alignment = TextAnchor::MiddleCenter;
  t.color = Vec4(0.95f, 0.88f, 0.6f, 1.0f);
  r.game_object().set_active(false);
  return r.game_object();
}

}  // namespace

// The list is built on the first call and then shared. Its order is that of the item-use table,
// and build_prompts relies on it to pair each name with an icon index.
const std::vector<const char*>& item_display_names() {
  // The item-use table's names without the article, each word capitalised: "the padlock key"
  // is "Padlock Key".
  static const std::vector<std::string> words = [] {
    std::vector<std::string> out;
    for (const ItemUseTable::ItemWords& item : ItemUseTable::Items()) {
      std::string_view name = item.name;
      if (name.starts_with("the ")) name.remove_prefix(4);
      std::string word(name);
      // The unsigned char cast is needed because toupper is undefined for negative values, which a
      // plain char can hold.
      for (size_t i = 0; i < word.size(); ++i)
        if (i == 0 || word[i - 1] == ' ') word[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[i])));
      out.push_back(std::move(word));
    }
    return out;
  }();
  // These pointers lead into the strings of the list above. They stay valid because that list is
  // static, is complete before this one starts, and is not changed afterwards.
  static const std::vector<const char*> names = [] {
    std::vector<const char*> out;
    for (const std::string& w : words) out.push_back(w.c_str());
    return out;
  }();
  return names;
}

namespace {

// ---- The steps of the game screen, in the order they stack on the canvas.

// The blood overlays under the buttons.
void build_overlays(GameObject& root, GameHud& h) {
  // Each overlay covers the screen but ignores the pointer, so presses still reach the buttons
  // while it is shown.
  auto overlay = [&](const char* name, Vec4 color) -> GameObject& {
    UiRect& r = ui_element(root, name);
    r.stretch();
    Image& i = r.game_object().add_component<Image>();
    i.color = color;
    i.raycast_target = false;
    r.game_object().set_active(false);
    return r.game_object();
  };
  h.bloodFactor = overlay("BloodFactor", Vec4(0.45f, 0.0f, 0.0f, 0.35f));
  h.bloodScreen = overlay("BloodScreen", Vec4(0.55f, 0.0f, 0.0f, 0.7f));
}

// The crosshair: its own small canvas, child 0 the aim image (red or green).
Template crosshair_template() {
  // Only a recipe is stored here; the crosshair object does not exist until the template is
  // instantiated. Its canvas has order 5 against the game canvas's 10, which keeps it beneath the
  // buttons and panels.
  return Template{"Crosshair", [](GameObject& c) {
                    c.add_component<Canvas>().sort_order = 5;
                    UiRect& aim = ui_element(c, "Aim");
                    aim.place({0.5f, 0.5f}, {0.0f, 0.0f}, {28.0f, 28.0f});
                    Image& i = aim.game_object().add_component<Image>();
                    // The sprite is plain white, so the image's colour alone can turn it red or
                    // green.
                    i.sprite = Sprite::crosshair(32, 2.5f, 6.0f, Vec4(1.0f), true);
                    i.raycast_target = false;
                  }};
}

// The touch controls: the stick bottom left, the interact zone (E) right of centre.
void build_touch_controls(GameObject& root, GameHud& h) {
  UiRect& touch_rect = ui_element(root, "TouchControls");
  touch_rect.stretch();
  GameObject& touch = touch_rect.game_object();
  // Its own canvas, so that the keyboard hints can switch all of it off at once.
  touch.add_component<Canvas>().sort_order = 11;
  h.controls = touch.add_component<TouchControls>();
  h.touchControls = touch;
  UiRect& stick_rect = ui_element(touch, "PlayerStick");
  stick_rect.place({0.0f, 1.0f}, {40.0f, -40.0f}, {230.0f, 230.0f});
  stick_rect.pivot = {0.0f, 1.0f};
  Image& ring = stick_rect.game_object().add_component<Image>();
  ring.sprite = Sprite::ring(128, 6.0f);
  ring.color = Vec4(1.0f, 1.0f, 1.0f, 0.35f);
  TouchStick& stick = stick_rect.game_object().add_component<TouchStick>();
  UiRect& knob = ui_element(stick_rect.game_object(), "Knob");
  knob.place({0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f});
  Image& knob_image = knob.game_object().add_component<Image>();
  knob_image.sprite = Sprite::circle(64);
  knob_image.color = Vec4(1.0f, 1.0f, 1.0f, 0.45f);
  // The knob lies over the ring that carries the TouchStick, so it must not take the touches meant
  // for the ring.
  knob_image.raycast_target = false;
  stick.knob = knob;
  h.stick = stick_rect.game_object();
  UiRect& zone_rect = ui_element(touch, "Interact");
  zone_rect.place({1.0f, 0.5f}, {-300.0f, 40.0f}, {150.0f, 150.0f});
  Image& zone_face = zone_rect.game_object().add_component<Image>();
  zone_face.sprite = Sprite::circle(96);
  zone_face.color = Vec4(0.85f, 0.75f, 0.2f, 0.55f);
  text_in(zone_rect.game_object(), hud_key_name(HudAction::Interact), 44, TextAnchor::MiddleCenter, true);
  TouchZone& zone = zone_rect.game_object().add_component<TouchZone>();
  zone.index = 5;
  zone.key = hud_key_code(HudAction::Interact);
  zone.button = "Interact";  // what Detection reads, whatever key interact is bound to
  // The zone starts both invisible and disabled, so it neither draws nor reacts until something in
  // reach turns it on.
  zone.set_shown(false);
  zone.set_enabled(false);
}

// The in-game buttons, right side within thumb reach, and the key help line. Returns the panel.
GameObject& build_game_buttons(GameObject& root, GameHud& h) {
  UiRect& gp_rect = ui_element(root, "GamePlayPanel");
  gp_rect.stretch();
  GameObject& gp = gp_rect.game_object();
  h.gamePlayPanel = gp;
  // Switches a new button off and passes on its object, so that creating, hiding and storing it
  // fit on one line.
  auto hidden = [](Button& b) -> GameObject& {
    b.game_object().set_active(false);
    return b.game_object();
  };
  // The buttons form columns inset 40, 260 and 480 from the right; at 200 wide they leave gaps of
  // 20. The bottom row ends 160 above the edge, the next runs from 190 to 274 and the top one from
  // 290 to 360, so a change of size has to be checked against its neighbours.
  h.pickUp = hidden(button(gp, "PickUpButton", "Pick up", {1.0f, 1.0f}, {-40.0f, -190.0f}, {200.0f, 84.0f}));
  h.drop = hidden(button(gp, "DropButton", "Drop", {1.0f, 1.0f}, {-40.0f, -290.0f}, {200.0f, 70.0f}));
  h.shot = hidden(button(gp, "BtnShotPlayer", "Shoot", {1.0f, 1.0f}, {-260.0f, -190.0f}, {200.0f, 84.0f}));
  h.stairs = hidden(button(gp, "StairsButton", "Stairs", {1.0f, 1.0f}, {-260.0f, -290.0f}, {200.0f, 70.0f}));
  h.crouch = button(gp, "CrouchButton", "Crouch", {1.0f, 1.0f}, {-40.0f, -40.0f}, {200.0f, 120.0f}).game_object();
  // Keeps the face that button() made, so that the crouch button can get it back after showing the
  // rounder crouching one.
  h.standSprite = h.crouch->get_component<Image>()->sprite;
  h.crouchSprite = Sprite::rounded_rect(64, 64, 30.0f);
  // Hide and Come out occupy the same spot, so they are meant to take turns and should not be
  // active together.
  h.hide = hidden(button(gp, "HideButton", "Hide", {1.0f, 1.0f}, {-260.0f, -40.0f}, {200.0f, 120.0f}));
  h.show = hidden(button(gp, "ShowButton", "Come out", {1.0f, 1.0f}, {-260.0f, -40.0f}, {200.0f, 120.0f}));
  h.injection = hidden(button(gp, "ThrowInjection", "Inject", {1.0f, 1.0f}, {-480.0f, -40.0f}, {200.0f, 120.0f}));
  h.pause = button(gp, "PauseButton", "II", {1.0f, 0.0f}, {-30.0f, 30.0f}, {84.0f, 84.0f}, 34).game_object();
  // The build_status step finds this line by its name "Help".
  UiRect& help = ui_element(gp, "Help");
  help.place({0.0f, 1.0f}, {24.0f, -8.0f}, {1000.0f, 30.0f});
  help.pivot = {0.0f, 1.0f};
  Text& help_text = help.game_object().add_component<Text>();
  help_text.text = hud_help_line();
  help_text.font_size = 18;
  help_text.color = Vec4(0.75f, 0.72f, 0.66f, 0.75f);
  return gp;
}

// The prompts (part of the game screen, hidden with it in cutscenes): the carried item aimed at,
// the item a target needs or takes, the key names.
void build_prompts(GameObject& gp, GameHud& h) {
  UiRect& prompts = ui_element(gp, "Prompts");
  prompts.place({0.5f, 1.0f}, {0.0f, -170.0f}, {760.0f, 44.0f});
  prompts.pivot = {0.5f, 1.0f};
  GameObject& names = ui_element(prompts.game_object(), "PlayerPickItemNamePanel").stretch().game_object();
  // Each item's name with its icon above it, drawn from the item's model.
  int item = 0;
  // Child n of this panel belongs to item n, and the counter picks the icon by the same number. An
  // entry inserted in only one of the two orders would put the wrong picture over a name.
  for (const char* n : item_display_names()) {
    GameObject& name = prompt(names, n, n);
    UiRect& icon = ui_element(name, "Icon");
    // The icon's centre is 78 above the text's centre. With half its height at 48 it ends 30
    // above, which clears the 44 high prompt strip by 8.
    icon.place({0.5f, 0.5f}, {0.0f, -78.0f}, {96.0f, 96.0f});
    icon.game_object().add_component<Image>().sprite = figures::item_icon(item++);
  }
  h.itemNames = names;
  GameObject& required = ui_element(prompts.game_object(), "ItemTellAboutRequiredKey").stretch().game_object();
  // Two prompts per item-use target, in the interaction's target order.
  static const char* const kTargets[][2] = {
      {"Needs a Crowbar", "Open the Box"},            {"Needs a Padlock Key", "Unlock the Padlock"},
      {"Needs the Boat Key", "Start the Boat"},       {"Needs the Boat Steering", "Fit the Steering"},
      {"Needs a Spark Plug", "Fit the Spark Plug"},   {"Needs the Gas Can", "Fill the Tank"},
      {"Needs a Cutting Key", "Open the Chain Lock"}, {"Needs the Security Key", "Open the Security Door"},
      {"Needs a Padlock Key", "Unlock the Padlock"},  {"Needs a Cutting Key", "Cut the Chain"},
      {"Needs a Crowbar", "Pull off the Planks"},     {"Needs the Security Code", "Enter the Code"},
      {"Needs the Door Wheel", "Fit the Wheel"},      {"Needs the Handle", "Fit the Handle"}};
  // Target n gets child 2n for what it needs and child 2n + 1 for what can be done: the boat key's
  // target is number 2 and has children 4 and 5. Some texts occur twice, such as "Needs a
  // Crowbar", so a prompt has to be picked by index and not by name.
  for (const auto& pair : kTargets) {
    prompt(required, pair[0], pair[0]);
    prompt(required, pair[1], pair[1]);
  }
  h.requiredItems = required;
  GameObject& keys = ui_element(prompts.game_object(), "KeyNames").stretch().game_object();
  for (const char* n : {"Key of the back door", "Key of the study door", "Key of the study safe"}) prompt(keys, n, n);
  h.keyNames = keys;
}

// The status lines: the night and its cost at the top centre, the item in hand top left (below
// the frame-time overlay's corner), the aimed target's name and key under the crosshair.
void build_status(GameObject& root, GameObject& gp, GameHud& h) {
  // The component sits on the canvas root while its lines sit in the game play panel, so hiding
  // that panel does not deactivate the object that carries it.
  GameHudStatus& status = root.add_component<GameHudStatus>();
  h.status = status;
  // As with the buttons, the pivot follows the anchor, so positions are insets. Wrapping is off to
  // keep a long name on its one line.
  auto line = [&](GameObject& parent, const char* name, Vec2 anchor, Vec2 at, Vec2 size, int font, Vec4 color,
                  TextAnchor align) -> Text& {
    UiRect& r = ui_element(parent, name);
    r.place(anchor, at, size);
    r.pivot = anchor;
    Text& t = r.game_object().add_component<Text>();
    t.font_size = font;
    t.bold = true;
    t.alignment = align;
    t.color = color;
    t.wrap = false;
    return t;
  };
  UiRect& night_box = ui_element(gp, "NightBox");
  night_box.place({0.5f, 0.0f}, {0.0f, 12.0f}, {440.0f, 66.0f});
  night_box.pivot = {0.5f, 0.0f};
  Image& night_face = night_box.game_object().add_component<Image>();
  night_face.sprite = Sprite::rounded_rect(64, 32, 12.0f);
  night_face.color = Vec4(0.0f, 0.0f, 0.0f, 0.45f);
  night_face.raycast_target = false;
  // The night's line runs from 4 to 38 and the cost from 36 to 62, which together fit the box's
  // height of 66.
  status.night = line(night_box.game_object(), "Night", {0.5f, 0.0f}, {0.0f, 4.0f}, {420.0f, 34.0f}, 28, kText,
                      TextAnchor::MiddleCenter);
  status.cost = line(night_box.game_object(), "Cost", {0.5f, 0.0f}, {0.0f, 36.0f}, {420.0f, 26.0f}, 18,
                     Vec4(0.9f, 0.55f, 0.45f, 1.0f), TextAnchor::MiddleCenter);
  UiRect& held = ui_element(gp, "InHand");
  held.place({0.0f, 0.0f}, {16.0f, 44.0f}, {330.0f, 64.0f});
  held.pivot = {0.0f, 0.0f};
  Image& held_face = held.game_object().add_component<Image>();
  held_face.sprite = Sprite::rounded_rect(64, 32, 12.0f);
  held_face.color = Vec4(0.0f, 0.0f, 0.0f, 0.45f);
  held_face.raycast_target = false;
  UiRect& icon = ui_element(held.game_object(), "Icon");
  icon.place({0.0f, 0.5f}, {8.0f, 0.0f}, {48.0f, 48.0f});
  icon.pivot = {0.0f, 0.5f};
  Image& icon_image = icon.game_object().add_component<Image>();
  icon_image.sprite = Sprite::rounded_rect(48, 48, 10.0f);
  icon_image.raycast_target = false;
  status.heldIcon = icon_image;
  // The icon ends at 8 + 48 = 56 and the name starts at 66. Its width of 256 takes it to 322,
  // which leaves 8 free at the right of the 330 wide box.
  status.heldName = line(held.game_object(), "Name", {0.0f, 0.5f}, {66.0f, 0.0f}, {256.0f, 40.0f}, 22, kText,
                         TextAnchor::MiddleLeft);
  held.game_object().set_active(false);
  status.held = held.game_object();
  Text& aimed = line(gp, "Aimed", {0.5f, 0.5f}, {0.0f, 44.0f}, {700.0f, 36.0f}, 26, Vec4(1.0f, 0.95f, 0.75f, 1.0f),
                     TextAnchor::MiddleCenter);
  aimed.game_object().set_active(false);
  status.aimed = aimed;
  // From here on, fields filled by earlier steps are copied. The end panels, touch controls and
  // game buttons must already exist, or the status would keep empty references, and the touch
  // canvas line would follow one.
  status.completePanel = h.levelComplete;
  status.completePicture = h.completePicture;
  status.completeTitle = h.completeTitle;
  status.completeLine = h.completeLine;
  status.hideButton = h.hide;
  status.showButton = h.show;
  status.touchCanvas = h.touchControls->get_component<Canvas>();
  status.helpLine = gp.transform().find_child("Help");
  // Each entry ties a button to its action and its plain label. Hide and Come out share one
  // action, because the same key does both. The pause and hint buttons are not in this list.
  status.buttons = {{h.pickUp, HudAction::PickUp, "Pick up"}, {h.drop, HudAction::Drop, "Drop"},
                    {h.shot, HudAction::Shoot, "Shoot"},      {h.stairs, HudAction::Stairs, "Stairs"},
                    {h.crouch, HudAction::Crouch, "Crouch"},  {h.hide, HudAction::Hide, "Hide"},
                    {h.show, HudAction::Hide, "Come out"},    {h.injection, HudAction::Inject, "Inject"}};
}

// The hint button beside the pause button, and the line it shows under the night's box and clear
// of both buttons, on a dark band so that it reads over the lit hall as over the night outside.
void build_hint(GameObject& root, GameObject& gp, GameHud& h) {
  GameHudHint& hint = root.add_component<GameHudHint>();
  h.hint = hint;
  // The pause button covers 30 to 114 from the right edge, so an inset of 130 leaves 16 between
  // the two.
  Button& b = button(gp, "HintButton", "Hint [T]", {1.0f, 0.0f}, {-130.0f, 30.0f}, {130.0f, 84.0f}, 24);
  // The listener holds a Ref instead of a plain reference and looks it up at each click, so a
  // click after the component is gone does nothing.
  Ref<GameHudHint> hint_ref(hint);
  b.on_click.add_listener([hint_ref] {
    if (GameHudHint* g = hint_ref.get()) g->ShowHint();
  });
  h.hintButton = b.game_object();
  hint.button = b.game_object();
  UiRect& box = ui_element(gp, "HintBox");
  const Vec2 size{920.0f, 52.0f};
  // The night box ends at 12 + 66 = 78 and the two buttons at 30 + 84 = 114, so a top of 126
  // clears both, the buttons by 12.
  box.place({0.5f, 0.0f}, {0.0f, 126.0f}, size);
  box.pivot = {0.5f, 0.0f};
  Image& face = box.game_object().add_component<Image>();
  face.sprite = face_of(size, 14.0f);
  face.color = Vec4(0.0f, 0.0f, 0.0f, 0.72f);
  face.raycast_target = false;
  Text& t = text_in(box.game_object(), "", 24, TextAnchor::MiddleCenter, true);
  t.color = Vec4(0.98f, 0.86f, 0.5f, 1.0f);
  t.wrap = false;
  hint.line = t;
  hint.box = box.game_object();
  box.game_object().set_active(false);
}

// The fuel gauge: shown while the boat's tank fills.
void build_fuel_gauge(GameObject& root, GameHud& h) {
  UiRect& gauge = ui_element(root, "Boat_OilFill_Panel");
  // The gauge hangs on the canvas root, so it can stay visible while the game play panel is
  // hidden.
  gauge.place({0.5f, 0.0f}, {0.0f, 60.0f}, {420.0f, 90.0f});
  gauge.pivot = {0.5f, 0.0f};
  Image& gauge_face = gauge.game_object().add_component<Image>();
  gauge_face.sprite = Sprite::rounded_rect(64, 32, 10.0f);
  gauge_face.color = kPanelFace;
  text_in(gauge.game_object(), "Fuel", 22, TextAnchor::UpperCenter, true);
  UiRect& fill = ui_element(gauge.game_object(), "Fill");
  fill.place({0.5f, 1.0f}, {0.0f, -14.0f}, {380.0f, 26.0f});
  fill.pivot = {0.5f, 1.0f};
  Image& fill_image = fill.game_object().add_component<Image>();
  fill_image.color = Vec4(0.85f, 0.55f, 0.1f, 1.0f);
  // The bar keeps its full width of 380 and shows only a share of it from 0 to 1. Filling the tank
  // therefore means setting the fill amount, not resizing.
  fill_image.fill_method = FillMethod::Horizontal;
  fill_image.set_fill_amount(0.0f);
  h.fuelFill = fill_image;
  gauge.game_object().set_active(false);
  h.fuelGauge = gauge.game_object();
}

// The day panels, one full-screen picture per day shown alone at the start of that day, and the
// line shown with the opening cutscene.
void build_day_panels(GameObject& root, GameHud& h) {
  // The parent stays active and only its pictures are switched off, so showing a day means
  // activating one child.
  UiRect& days = ui_element(root, "DayPanel");
  days.stretch();
  for (int d = 0; d < 5; ++d) {
    static const char* const kDays[] = {"Day 1", "Day 2", "Day 3", "Day 4", "Day 5"};
    UiRect& r = ui_element(days.game_object(), kDays[d]);
    r.stretch();
    Image& shade = r.game_object().add_component<Image>();
    shade.color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    Text& t = text_in(r.game_object(), kDays[d], 72, TextAnchor::MiddleCenter, true);
    t.color = Vec4(0.8f, 0.1f, 0.08f, 1.0f);
    r.game_object().set_active(false);
    // Entries go in by day, so index 0 is day 1 and index 4 is day 5.
    h.days.push_back(shade);
  }
  h.dayPanel = days.game_object();
  UiRect& start = ui_element(root, "StartText");
  start.place({0.5f, 1.0f}, {0.0f, -60.0f}, {1000.0f, 60.0f});
  start.pivot = {0.5f, 1.0f};
  Text& start_text = start.game_object().add_component<Text>();
  start_text.text = "You wake up locked in. Find a way out before Orvella finds you.";
  start_text.font_size = 28;
  start_text.alignment = TextAnchor::MiddleCenter;
  start_text.color = kText;
  start.game_object().set_active(false);
  h.startText = start.game_object();
}

// The capture's announcement: a dark band across the middle with one large line.
void build_caught_panel(GameObject& root, GameHud& h) {
  UiRect& band = ui_element(root, "CaughtPanel");
  band.place({0.5f, 0.5f}, {0.0f, 0.0f}, {1280.0f, 150.0f});
  // These anchors replace the fixed width set by place(), so they have to come after it. The band
  // now spans its parent from left to right, a size_delta of 0 across adds nothing to that, and
  // 150 remains as its height.
  band.anchor_min = {0.0f, 0.5f};
  band.anchor_max = {1.0f, 0.5f};
  band.size_delta = {0.0f, 150.0f};
  Image& shade = band.game_object().add_component<Image>();
  shade.color = Vec4(0.0f, 0.0f, 0.0f, 0.8f);
  shade.raycast_target = false;
  Text& t = text_in(band.game_object(), "Caught", 56, TextAnchor::MiddleCenter, true);
  t.color = Vec4(0.9f, 0.15f, 0.1f, 1.0f);
  h.caughtText = t;
  band.game_object().set_active(false);
  h.caughtPanel = band.game_object();
}

// The full-screen fade (transparent until a fade drives it).
void build_fade(GameObject& root, GameHud& h) {
  UiRect& fade = ui_element(root, "BlackScreen");
  fade.stretch();
  Image& fade_image = fade.game_object().add_component<Image>();
  // The colour itself is opaque black and the separate fade alpha hides it, so a fade only has to
  // move that one value. The object stays active throughout and therefore must ignore the pointer,
  // or it would block the buttons while invisible.
  fade_image.color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  fade_image.raycast_target = false;
  fade_image.set_fade_alpha(0.0f);
  h.blackScreen = fade.game_object();
}

// The level-complete and game-over panels: a picture, the title and a line over two buttons. The
// level-complete panel's picture, title and line are the escape's (the status sets them).
void build_end_panels(GameObject& root, GameHud& h) {
  // Down the 520 high box, the title ends at 86, the picture runs from 96 to 276 and the line from
  // 292 to 362. The buttons start at 520 - 36 - 80 = 404, so a second row of text still fits above
  // them.
  const Vec2 size{700.0f, 520.0f};
  auto picture = [](GameObject& box, SpritePtr sprite) -> Image& {
    UiRect& r = ui_element(box, "Picture");
    r.place({0.5f, 0.0f}, {0.0f, 96.0f}, {360.0f, 180.0f});
    r.pivot = {0.5f, 0.0f};
    Image& i = r.game_object().add_component<Image>();
    i.sprite = std::move(sprite);
    i.raycast_target = false;
    return i;
  };
  auto line = [](GameObject& box, const char* s) -> Text& {
    UiRect& r = ui_element(box, "Line");
    r.place({0.5f, 0.0f}, {0.0f, 292.0f}, {640.0f, 70.0f});
    r.pivot = {0.5f, 0.0f};
    Text& t = r.game_object().add_component<Text>();
    t.text = s;
    t.font_size = 24;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = kText;
    return t;
  };
  GameObject& complete = panel(root, "LevelComplete", size, "Escaped by the Main Door");
  h.completePicture = picture(box_of(complete), main_door_escape_sprite());
  // The panel's own title is fetched by name, because the status replaces its text to suit the
  // escape.
  h.completeTitle = box_of(complete).transform().find_child("Title")->get_component<Text>();
  h.completeLine = line(box_of(complete), "You are out of the house and into the night.");
  // Centred at 150 to either side and 240 wide, the buttons reach from 30 to 270 each way, with 60
  // between them.
  h.next = button(box_of(complete), "Next", "Next", {0.5f, 1.0f}, {-150.0f, -36.0f}, {240.0f, 80.0f}, 28);
  h.completeMenu = button(box_of(complete), "MainMenu", "Main Menu", {0.5f, 1.0f}, {150.0f, -36.0f}, {240.0f, 80.0f}, 28);
  h.levelComplete = complete;
  GameObject& over = panel(root, "GameOver", size, "Game Over");
  // The returned picture is not kept, since this panel shows the same one each time; only its line
  // is stored for later changes.
  picture(box_of(over), game_over_sprite());
  h.overLine = line(box_of(over), "Caught on your last night.");
  h.overReplay = button(box_of(over), "Replay", "Replay", {0.5f, 1.0f}, {-150.0f, -36.0f}, {240.0f, 80.0f}, 28);
  h.overMenu = button(box_of(over), "MainMenu", "Main Menu", {0.5f, 1.0f}, {150.0f, -36.0f}, {240.0f, 80.0f}, 28);
  h.gameOver = over;
}

// The look-speed slider of the pause panel, with its label.
Slider& build_look_speed_slider(GameObject& box) {
  UiRect& sens_label = ui_element(box, "Look speed");
  sens_label.place({0.5f, 0.0f}, {-120.0f, 96.0f}, {160.0f, 40.0f});
  Text& sens_text = sens_label.game_object().add_component<Text>();
  sens_text.text = "Look speed";
  sens_text.font_size = 22;
  sens_text.alignment = TextAnchor::MiddleLeft;
  sens_text.color = kText;
  UiRect& track = ui_element(box, "AimSensitivity");
  track.place({0.5f, 0.0f}, {80.0f, 110.0f}, {220.0f, 14.0f});
  Image& track_image = track.game_object().add_component<Image>();
  track_image.sprite = Sprite::rounded_rect(40, 12, 6.0f);
  track_image.color = Vec4(0.25f, 0.22f, 0.22f, 1.0f);
  UiRect& fill_rect = ui_element(track.game_object(), "Fill");
  fill_rect.fill_fraction({0.0f, 0.0f}, {1.0f, 1.0f});
  Image& fill_face = fill_rect.game_object().add_component<Image>();
  fill_face.color = Vec4(0.62f, 0.12f, 0.09f, 1.0f);
  fill_face.raycast_target = false;
  UiRect& handle = ui_element(track.game_object(), "Handle");
  // The handle is anchored to the track's left end and stretched over its height. The size_delta
  // makes it 26 wide and 14 + 16 = 30 high, so it stands out above and below the track.
  handle.anchor_min = {0.0f, 0.0f};
  handle.anchor_max = {0.0f, 1.0f};
  handle.size_delta = {26.0f, 16.0f};
  handle.game_object().add_component<Image>().sprite = Sprite::circle(32);
  Slider& slider = track.game_object().add_component<Slider>();
  slider.fill_rect = fill_rect;
  slider.handle_rect = handle;
  // The range goes in before the value, so that 1.0 is placed within 0.2 to 3.0, a little over a
  // quarter of the way along. Setting it without notifying keeps the construction from counting as
  // a change by the player.
  slider.set_range(0.2f, 3.0f);
  slider.set_value_without_notify(1.0f);
  return slider;
}

// The pause panel: resume, main menu, look speed, and the notice while progress cannot be saved
// (read-only folder, full disk).
void build_pause_panel(GameObject& root, GameHud& h) {
  GameObject& paused = panel(root, "PausePanel", {560.0f, 380.0f}, "Paused");
  h.resume = button(box_of(paused), "Resume", "Resume", {0.5f, 0.5f}, {0.0f, 10.0f}, {300.0f, 80.0f}, 28);
  h.pauseMenu = button(box_of(paused), "MainMenu", "Main Menu", {0.5f, 1.0f}, {0.0f, -40.0f}, {300.0f, 80.0f}, 28);
  h.aimSensitivity = build_look_speed_slider(box_of(paused));
  // The notice receives the whole panel, not its box as the buttons do.
  add_save_problem_notice(paused);
  h.pausePanel = paused;
}

// The rating prompt.
void build_rate_panel(GameObject& root, GameHud& h) {
  GameObject& rate = panel(root, "RateUsPanel", {620.0f, 380.0f}, "Enjoying the Game?");
  // This text fills the whole box and so appears at its middle, between the title and the buttons.
  text_in(box_of(rate), "Tell us with a rating.", 26);
  h.rate = button(box_of(rate), "Rate", "Rate", {0.5f, 1.0f}, {-150.0f, -40.0f}, {240.0f, 80.0f}, 28);
  h.rateLater = button(box_of(rate), "Later", "Later", {0.5f, 1.0f}, {150.0f, -40.0f}, {240.0f, 80.0f}, 28);
  h.rateUsPanel = rate;
}

}  // namespace

// Call once per scene world: every call creates a new "GameCanvas" object with everything below
// it. The returned GameHud refers to objects that the world owns.
GameHud build_hud(World& w) {
  GameHud h;
  GameObject& root = w.create("GameCanvas");
  Canvas& canvas = root.add_component<Canvas>();
  canvas.sort_order = 10;
  h.canvas = root;
  build_overlays(root, h);
  h.crosshair = crosshair_template();
  build_touch_controls(root, h);
  GameObject& gp = build_game_buttons(root, h);
  build_prompts(gp, h);
  build_fuel_gauge(root, h);
  build_day_panels(root, h);
  build_caught_panel(root, h);
  build_fade(root, h);
  build_end_panels(root, h);
  build_pause_panel(root, h);
  build_rate_panel(root, h);
  // These last two steps add to the game play panel made earlier, so their widgets still stack
  // below the fade and the end panels. The status step runs this late because it copies references
  // from nearly all the groups before it.
  build_status(root, gp, h);
  build_hint(root, gp, h);
  return h;
}

}  // namespace scenes
