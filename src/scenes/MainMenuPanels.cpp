// The main-menu panel, the help and how-to-play panels, and the prompts over the menu.
#include "menus/MainMenuScript.h"
#include "scenes/MainMenuScene.h"
#include "scenes/GameHudKeys.h"
#include "scenes/HowToPlayText.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuWidgets.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;

namespace {

// Plain text with no link to the game's rules: a change to the number of nights, the item limit or
// the ways out must be repeated here by hand, and in the menu's subtitle too. The blank lines
// split it into three paragraphs; other line breaks come from wrapping.
constexpr const char* kHelpText =
    "You wake up locked in a house at night. Orvella lives here (or the villain you chose), and does not "
    "want you to leave.\n\n"
    "Search the rooms for keys and tools. Carry one item at a time: picking up another drops the first. "
    "Open the padlock, planks, handle and grille of the main door, or repair the boat at the dock: "
    "steering, spark plug, fuel and key.\n\n"
    "Each capture costs a night: a game has 3 to 5 nights (the difficulty), and the capture on the last "
    "night ends it.";

// A panel with a title, a long text and a Back button; returns the Back button. `body_out`
// [opt] receives the long text.
Button& text_panel(GameObject& panel, const std::string& title, const std::string& text, Text** body_out = nullptr) {
  GameObject& b = box(panel, "Box", {0.0f, 0.0f}, {900.0f, 560.0f});
  label(b, "Title", {0.0f, -230.0f}, {800.0f, 60.0f}, title, 44, palette::kTitle, TextAnchor::MiddleCenter, true);
  Text& body = label(b, "Text", {0.0f, -10.0f}, {800.0f, 340.0f}, text, 24, palette::kText, TextAnchor::UpperLeft);
  // The texts passed in break only between paragraphs, so a long paragraph needs wrapping to stay
  // inside the 800-wide label.
  body.wrap = true;
  // Hands out the address of the label's own Text, not a copy, so what the caller writes through
  // it shows on the panel.
  if (body_out) *body_out = &body;
  return button(b, "Back", {0.0f, 220.0f}, {240.0f, 64.0f}, "Back");
}

}  // namespace

// Needs r.script and r.canvas set beforehand. Run it before build_info_panels, which reads
// r.main_menu to know where its Back button leads.
void build_main_menu_panel(MainMenuRefs& r) {
  MainMenuScript& s = *r.script;
  GameObject& panel = screen(*r.canvas, "Main Menu Panel", Vec4(0.0f), true);
  // The panel's backdrop has zero alpha, so it should not take the pointer either; the buttons on
  // it have images of their own.
  panel.get_component<Image>()->raycast_target = false;
  r.main_menu = &panel;

  label(panel, "Title", {-300.0f, -270.0f}, {620.0f, 90.0f}, "HOUSE ESCAPE", 76, palette::kTitle,
        TextAnchor::MiddleLeft, true);
  label(panel, "Subtitle", {-300.0f, -205.0f}, {620.0f, 40.0f}, "Up to five nights. Two ways out.", 26, palette::kTextDim,
        TextAnchor::MiddleLeft);

  UiRect& art = ui_element(panel, "House");
  art.place({0.5f, 0.5f}, {330.0f, -245.0f}, {288.0f, 180.0f});
  Image& picture = art.game_object().add_component<Image>();
  picture.sprite = house_at_night_sprite();
  // The picture is decoration, so it stays out of pointer hits.
  picture.raycast_target = false;

  // Left column: the way into a play and the screens around it.
  const Vec2 big{340.0f, 66.0f};
  // Shared by the whole left column. Play to Videos step down by 80, which leaves 14 between
  // buttons 66 high; Exit sits 110 below Videos to stand apart.
  const float x = -440.0f;
  Button& play = button(panel, "Play", {x, -110.0f}, big, "Play", 32);
  bind(play, s, &MainMenuScript::btn_Play);
  r.play_button = &play;
  // This button and the next two get no click handler here; they are only stored in r, so that
  // whoever holds the refs can bind them.
  r.characters_button = &button(panel, "Characters", {x, -30.0f}, big, "Characters");
  r.coin_store_button = &button(panel, "Coin Store", {x, 50.0f}, big, "Coin store");
  r.videos_button = &button(panel, "Videos", {x, 130.0f}, big, "Free coins (videos)");
  Button& exit = button(panel, "Exit", {x, 240.0f}, big, "Exit", 26, palette::kButtonQuiet);
  bind(exit, s, &MainMenuScript::btn_Exit);

  // Right: two columns of smaller buttons.
  const Vec2 small{235.0f, 58.0f};  // the bottom-right corner stays free for the sponsored card
  // One row of the table below. A null handler means that the button is not bound in the loop and
  // is reached through its pointer in r instead.
  struct Item {
    const char* name;
    const char* text;
    void (MainMenuScript::*handler)();
  };
  const Item items[] = {
      {"Options", "Options", nullptr},        {"Settings", "Settings", nullptr},
      {"Help", "Help", &MainMenuScript::btn_help}, {"How To Play", "How to play", &MainMenuScript::HowTo},
      {"Rate Us", "Rate us", &MainMenuScript::btn_Rate_Us}, {"More Games", "More games", &MainMenuScript::btn_More_Fun},
      {"Free Games", "Free games", &MainMenuScript::get_Free_Games}, {"Privacy", "Privacy", nullptr},
  };
  // Fills the grid row by row: i % 2 picks the column and i / 2 the row. For i = 5 that is column
  // 1, row 2, so x = -95 + 255 = 160 and y = -110 + 168 = 58. The bound of 8 must match the length
  // of items.
  for (int i = 0; i < 8; ++i) {
    Vec2 at{-95.0f + static_cast<float>(i % 2) * 255.0f, -110.0f + static_cast<float>(i / 2) * 84.0f};
    Button& b = button(panel, items[i].name, at, small, items[i].text, 24, palette::kButtonQuiet);
    if (items[i].handler) bind(b, s, items[i].handler);
    // These indexes are positions in items, so reordering the table means changing them too. Free
    // Games is both bound above and stored; the other three stored here have no handler yet.
    if (i == 0) r.options_button = &b;
    if (i == 1) r.settings_button = &b;
    if (i == 6) r.free_games_button = &b;
    if (i == 7) r.privacy_button = &b;
  }
  label(panel, "Keys", {32.0f, 250.0f}, {520.0f, 30.0f},
        "Arrows / Tab: move    Enter: choose    Esc: back", 20, palette::kTextDim);
  group(panel, &play, nullptr);  // no cancel: the back key here is the main menu script's
}

void build_info_panels(MainMenuRefs& r) {
  MainMenuScript& s = *r.script;
  GameObject& help = screen(*r.canvas, "Help Panel", palette::kBackdrop, false);
  Button& help_back = text_panel(help, "Help", kHelpText);
  bind(help_back, s, &MainMenuScript::help_Back);
  // Back is both the first selected button and the cancel button, so Enter and the back key do the
  // same thing.
  group(help, &help_back, &help_back);
  r.help = &help;

  GameObject& how = screen(*r.canvas, "How To Play Panel", palette::kBackdrop, false);
  Text* how_body = nullptr;
  Button& how_back = text_panel(how, "How to play", how_to_play_text(), &how_body);
  // The keys are named afresh each time the panel shows (a rebinding in Options changes them).
  how.add_component<HowToPlayText>().text = *how_body;
  // Two actions share this click: the script plays the sound, and the switch below shows the main
  // menu and hides this panel. On the help panel a single script method takes the click.
  bind(how_back, s, &MainMenuScript::PlaySound);
  switch_on_click(how_back, r.main_menu, &how);
  group(how, &how_back, &how_back);
  r.how_to_play = &how;
}

// Each prompt() call points inner at the new prompt's box, so a prompt's contents must be added
// before the next call.
void build_menu_prompts(MainMenuRefs& r) {
  MainMenuScript& s = *r.script;
  GameObject* inner = nullptr;

  GameObject& rate = prompt(*r.canvas, "Rate Us Prompt", {640.0f, 300.0f}, &inner);
  label(*inner, "Question", {0.0f, -60.0f}, {580.0f, 110.0f},
        "Enjoying House Escape?\nRate it in the store, it helps a lot.", 28);
  Button& rate_yes = button(*inner, "Yes", {-140.0f, 80.0f}, {220.0f, 64.0f}, "Rate now");
  Button& rate_no = button(*inner, "No", {140.0f, 80.0f}, {220.0f, 64.0f}, "Not now", 26, palette::kButtonQuiet);
  bind(rate_yes, s, &MainMenuScript::btn_rate_yes);
  bind(rate_no, s, &MainMenuScript::btn_rate_no);
  group(rate, &rate_yes, &rate_no, true);
  r.rate_prompt = &rate;

  // The box sits low so that a promotion window fits above it.
  GameObject& exit = prompt(*r.canvas, "Exit Prompt", {640.0f, 230.0f}, &inner);
  // Moves the 230-high box down by 110, so it spans about -5 to 225 and leaves the upper half of
  // the screen free.
  inner->get_component<UiRect>()->anchored_position = {0.0f, 110.0f};
  // Saved now because the privacy prompt below overwrites inner.
  r.exit_prompt_box = inner;
  label(*inner, "Question", {0.0f, -55.0f}, {600.0f, 60.0f}, "Leave the house for now?", 32);
  Button& exit_yes = button(*inner, "Yes", {-140.0f, 50.0f}, {230.0f, 64.0f}, "Quit");
  Button& exit_no = button(*inner, "No", {140.0f, 50.0f}, {230.0f, 64.0f}, "Stay", 26, palette::kButtonQuiet);
  bind(exit_yes, s, &MainMenuScript::btn_Exit_Yes);
  bind(exit_no, s, &MainMenuScript::btn_Exit_No);
  // Stay is both the first selection and the cancel button, so neither Enter on opening nor the
  // back key quits the game.
  group(exit, &exit_no, &exit_no, true);
  r.exit_prompt = &exit;

  GameObject& privacy = prompt(*r.canvas, "Privacy Prompt", {760.0f, 380.0f}, &inner);
  label(*inner, "Title", {0.0f, -130.0f}, {700.0f, 50.0f}, "Privacy policy", 36, palette::kTitle,
        TextAnchor::MiddleCenter, true);
  Text& text = label(*inner, "Text", {0.0f, -30.0f}, {680.0f, 130.0f},
                     "The game keeps your progress on this device and shows ads from ad networks. "
                     "Accept the privacy policy to go on playing; declining closes the game.",
                     24);
  text.wrap = true;
  Button& accept = button(*inner, "Accept", {-240.0f, 120.0f}, {210.0f, 64.0f}, "Accept");
  Button& decline = button(*inner, "Decline", {0.0f, 120.0f}, {210.0f, 64.0f}, "Decline", 26, palette::kButtonQuiet);
  Button& back = button(*inner, "Back", {240.0f, 120.0f}, {210.0f, 64.0f}, "Back", 26, palette::kButtonQuiet);
  bind(accept, s, &MainMenuScript::Accept_PP);
  // The null means no panel has to be shown: the click only hides the prompt, next to the script's
  // Accept_PP. Decline has no such switch and relies on its script method alone.
  switch_on_click(accept, nullptr, &privacy);
  bind(decline, s, &MainMenuScript::PP_Decline);
  switch_on_click(back, nullptr, &privacy);
  // The back key acts as Back, which closes the prompt without calling Accept_PP or PP_Decline.
  group(privacy, &accept, &back, true);
  r.privacy_prompt = &privacy;

  // The notice takes no pointer: it only tells.
  GameObject& notice = box(*r.canvas, "No Internet Notice", {0.0f, 300.0f}, {560.0f, 70.0f},
                           Vec4(0.35f, 0.06f, 0.05f, 0.96f));
  notice.get_component<Image>()->raycast_target = false;
  label(notice, "Text", {0.0f, 0.0f}, {540.0f, 60.0f}, "No internet connection", 28);
  // Starts hidden; the pointer in r is the way to show it.
  notice.set_active(false);
  r.no_internet = &notice;
}

}  // namespace scenes
