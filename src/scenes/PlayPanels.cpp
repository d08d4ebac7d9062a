// The options panel before a play, the settings panel, and the tips and loading panels.
#include "menus/GameTypeMain.h"
#include "menus/Game_Setting.h"
#include "menus/MainMenuScript.h"
#include "menus/OptionPanelManager.h"
#include "menus/Tips_Panel.h"
#include "menus/pleaseWait.h"
#include "scenes/ControlsPanel.h"
#include "sound/SoundManager.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/QualitySettings.h"
#include "scenes/ChosenMarks.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuWidgets.h"
#include "scenes/PolicyText.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;

namespace {

// The difficulty list's first entry, shown while the saved values match no difficulty; choosing
// it changes nothing. The difficulties follow it, in the order OptionPanelManager numbers them.
constexpr const char* kNoDifficulty = "Choose a difficulty";

// Needs r.canvas, r.main_menu and r.script, and has to run before the controls panel, which is
// given r.options. Choices go from the widgets to OptionPanelManager through listeners; saved
// values come back to the widgets through the refreshes in ChosenMarks, which set them without
// notifying, so the two directions do not feed each other.
void build_options(MainMenuRefs& r) {
  GameObject& panel = screen(*r.canvas, "Options Panel", palette::kBackdrop, false);
  OptionPanelManager& o = panel.add_component<OptionPanelManager>();
  o.ButtonClickSound = menu_ui_clip();
  // The menu settings have to be filled in before this point: whether the address is empty is
  // tested once, below, to pick what the privacy button does.
  o.PrivacyPolicyUrl = menu_settings().privacy_policy_url;
  r.options = &panel;
  r.options_manager = &o;

  label(panel, "Title", {0.0f, -300.0f}, {900.0f, 64.0f}, "Options", 48, palette::kTitle, TextAnchor::MiddleCenter,
        true);
  GameObject& b = box(panel, "Box", {0.0f, -20.0f}, {1000.0f, 440.0f});
  const float lx = -300.0f, dx = 60.0f;
  const Vec2 drop_size{420.0f, 54.0f};

  label(b, "Difficulty Label", {lx, -170.0f}, {300.0f, 50.0f}, "Difficulty", 26, palette::kText, TextAnchor::MiddleLeft);
  Dropdown& difficulty = dropdown(b, "Difficulty", {dx, -170.0f}, drop_size,
                                  {kNoDifficulty, "Nightmare (3 nights, extra locks)", "Hard (3 nights)",
                                   "Normal (4 nights)", "Easy (5 nights)", "Practice (no villain)"},
                                  0);
  // Not in the order of the drop-down: Nightmare is its first difficulty but text 3 here. The text
  // column of kRows further down joins the two orders, so a change here has to be made there as
  // well.
  const char* difficulty_texts[] = {
      "Hard: thick fog, the villain hunts, 3 nights.",
      "Normal: 4 nights to get out.",
      "Easy: 5 nights and a clearer sky.",
      "Nightmare: extra locks on the main door, fog up close, 3 nights.",
      "Practice: an empty house to learn the ways out.",
  };
  for (int i = 0; i < 5; ++i) {
    Text& t = label(b, std::string("Difficulty Text ") + std::to_string(i), {dx, -125.0f}, {600.0f, 34.0f},
                    difficulty_texts[i], 20, palette::kTextDim);
    t.game_object().set_active(i == 3);  // the list starts on its first entry (mode 0)
    o.DifficultyPanels.push_back(t.game_object());
  }

  label(b, "Villain Label", {lx, -70.0f}, {300.0f, 50.0f}, "Villain", 26, palette::kText, TextAnchor::MiddleLeft);
  Dropdown& villain = dropdown(b, "Villain", {dx, -70.0f}, drop_size, {"Both", "Orvella", "Thadrek"}, 0);

  label(b, "Quality Label", {lx, 10.0f}, {300.0f, 50.0f}, "Graphics", 26, palette::kText, TextAnchor::MiddleLeft);
  Dropdown& quality = dropdown(b, "Quality", {dx, 10.0f}, drop_size, {"Medium", "Low", "Very low"}, 0);
  // Also ordered differently from its list, which starts with Medium. Text 1 is the one shown at
  // first because it describes the list's entry 0.
  const char* quality_texts[] = {"Low: three quarters of the resolution, two lights.",
                                 "Medium: full resolution, four lights.",
                                 "Very low: half resolution, one light."};
  for (int i = 0; i < 3; ++i) {
    Text& t = label(b, std::string("Quality Text ") + std::to_string(i), {dx, 55.0f}, {600.0f, 34.0f},
                    quality_texts[i], 20, palette::kTextDim);
    t.game_object().set_active(i == 1);
    o.QualityTexts.push_back(t.game_object());
  }

  label(b, "Music Label", {lx, 120.0f}, {300.0f, 50.0f}, "Music", 26, palette::kText, TextAnchor::MiddleLeft);
  Button& music_on = button(b, "Music On", {-50.0f, 120.0f}, {190.0f, 56.0f}, "On", 24, palette::kButtonQuiet);
  Button& music_off = button(b, "Music Off", {160.0f, 120.0f}, {190.0f, 56.0f}, "Off", 24, palette::kButtonQuiet);
  Button& privacy = button(b, "Privacy", {0.0f, 185.0f}, {300.0f, 50.0f}, "Privacy policy", 22, palette::kButtonQuiet);

  // The listeners outlive this function, so they hold a Ref and do nothing once the component is
  // gone. They pass an argument, which menu_ui::bind cannot do.
  Ref<OptionPanelManager> ref(o);
  // Entry 0 is the "choose" line and is ignored; the others move down by one, so "Easy" at entry 4
  // is passed on as difficulty 3.
  difficulty.on_value_changed.add_listener([ref](int i) {
    if (ref && i > 0) ref->Difficulty_IndexChange(i - 1);
  });
  villain.on_value_changed.add_listener([ref](int i) {
    if (ref) ref->Selection_IndexChange(i);
  });
  quality.on_value_changed.add_listener([ref](int i) {
    if (ref) ref->Quality_IndexChange(i);
  });
  // The argument is 0 for music on and 1 for off.
  music_on.on_click.add_listener([ref] {
    if (ref) ref->SoundSettings(0);
  });
  music_off.on_click.add_listener([ref] {
    if (ref) ref->SoundSettings(1);
  });
  bind(privacy, o, &OptionPanelManager::PrivacyBtnClick);
  // Without a policy page the policy shipped with the game shows here.
  GameObject& policy = build_policy_text_panel(*r.canvas);
  // This listener is added to the one bound above, and both run. The null last argument means that
  // nothing is hidden, so the options panel stays active while the policy is shown.
  if (o.PrivacyPolicyUrl.empty()) switch_on_click(privacy, &policy, nullptr);

  // The entries that match the saved values are the ones shown: the difficulty entry whose days
  // and mode are saved (none when no entry gives them), the music choice, the quality.
  ChosenMarks& marks = panel.add_component<ChosenMarks>();
  // The two tests are opposites, so On and Off are not marked together; a volume of exactly 0
  // counts as off.
  marks.marks.push_back({tick(music_on), [] { return SoundManager::globalMusicVolume > 0.0f; }});
  marks.marks.push_back({tick(music_off), [] { return SoundManager::globalMusicVolume <= 0.0f; }});
  // References and a copied list, because the refreshes run after this function has returned and
  // its local references are gone.
  Ref<Dropdown> difficulty_ref(difficulty), quality_ref(quality);
  std::vector<Ref<GameObject>> texts = o.DifficultyPanels;
  marks.refreshes.push_back([difficulty_ref, texts] {
    Dropdown* d = difficulty_ref.get();
    // An open list is left alone, so its value does not change while the player is choosing.
    if (!d || d->is_expanded()) return;
    struct Row {
      int days, mode, text;
    };
    // The row number is the difficulty number, and text is an index into the description texts.
    // Days alone cannot tell the rows apart: 2 days fits Nightmare, Hard and Practice, and only
    // the mode separates them.
    static constexpr Row kRows[] = {{2, 0, 3}, {2, 1, 0}, {3, 2, 1}, {4, 3, 2}, {2, 4, 4}};
    const int days = Preferences::Instance().Days();
    // With no mode saved this is 0, which together with 2 days reads as Nightmare.
    const int mode = World::get().service<SettingsStore>().get_int(saved_keys::kCurrentMode, 0);
    // Days 4 with mode 3 matches row 3, so the list shows entry 4 and text 2 is on. Days 3 with
    // mode 3 matches no row: -1 gives entry 0 and hides every text.
    int match = -1;
    for (int i = 0; i < 5; ++i)
      if (kRows[i].days == days && kRows[i].mode == mode) match = i;
    // Entry 0 is "no difficulty"; difficulty i is entry i + 1.
    if (d->value() != match + 1) d->set_value_without_notify(match + 1);
    for (size_t i = 0; i < texts.size(); ++i)
      if (GameObject* t = texts[i].get()) {
        // The test for match >= 0 has to come first, as it keeps kRows from being indexed with -1.
        const bool on = match >= 0 && static_cast<int>(i) == kRows[match].text;
        // Switches a text only when its state differs, so repeated refreshes leave the objects
        // untouched.
        if (t->active_self() != on) t->set_active(on);
      }
  });
  marks.refreshes.push_back([quality_ref] {
    Dropdown* d = quality_ref.get();
    if (!d || d->is_expanded()) return;
    const int level = QualitySettings::quality_level();
    // Level 3 and above shows as Medium, 2 as Low and anything lower as Very low. The list has no
    // entry above Medium, so a level of 5 also shows as Medium.
    const int index = level >= 3 ? 0 : level == 2 ? 1 : 2;  // Medium, Low, Very low
    // Setting it with a notification would call Quality_IndexChange, and merely showing a level
    // would then count as choosing one.
    if (d->value() != index) d->set_value_without_notify(index);
  });

  Button& back = button(panel, "Back", {-300.0f, 280.0f}, {260.0f, 64.0f}, "Back", 26, palette::kButtonQuiet);
  Button& next = button(panel, "Next", {300.0f, 280.0f}, {260.0f, 64.0f}, "Next", 28);
  // The sound is asked of the script on the always-active object, not of this panel, which the
  // next listener hides on the same click.
  bind(back, *r.script, &MainMenuScript::PlaySound);
  switch_on_click(back, r.main_menu, &panel);
  bind(next, o, &OptionPanelManager::Btn_Options_Next);
  group(panel, &next, &back);
}

// The quality and music buttons share one handler, Game_Setting::btnclick, and tell it which was
// pressed by passing their own name. Needs r.canvas, r.main_menu and r.script.
void build_settings(MainMenuRefs& r) {
  GameObject& panel = screen(*r.canvas, "Settings Panel", palette::kBackdrop, false);
  Game_Setting& g = panel.add_component<Game_Setting>();
  r.settings = &panel;
  label(panel, "Title", {0.0f, -260.0f}, {900.0f, 64.0f}, "Settings", 48, palette::kTitle, TextAnchor::MiddleCenter,
        true);
  GameObject& b = box(panel, "Box", {0.0f, -10.0f}, {820.0f, 360.0f});
  label(b, "Quality Label", {-280.0f, -120.0f}, {220.0f, 50.0f}, "Quality", 26, palette::kText,
        TextAnchor::MiddleLeft);
  // These are the strings passed to btnclick, so renaming one changes what the handler receives;
  // the texts below are only what the player reads.
  const char* names[] = {"btnLow", "btnMid", "btnHigh"};
  const char* texts[] = {"Low", "Mid", "High"};
  Selectable* first = nullptr;
  Ref<Game_Setting> ref(g);
  for (int i = 0; i < 3; ++i) {
    Button& q = button(b, names[i], {-60.0f + 150.0f * static_cast<float>(i), -120.0f}, {140.0f, 56.0f}, texts[i], 24,
                       palette::kButtonQuiet);
    // Filled in the order low, mid, high, so a tick's index is that of its button.
    g.Defaultcheck.push_back(tick(q));
    std::string name = names[i];
    q.on_click.add_listener([ref, name] {
      if (ref) ref->btnclick(name);
    });
    // Mid becomes the first element of the navigation group.
    if (i == 1) first = &q;
  }
  label(b, "Music Label", {-280.0f, -20.0f}, {220.0f, 50.0f}, "Music", 26, palette::kText, TextAnchor::MiddleLeft);
  for (int i = 0; i < 2; ++i) {
    const char* name = i == 0 ? "OnMusic" : "OffMusic";
    Button& m = button(b, name, {0.0f + 190.0f * static_cast<float>(i), -20.0f}, {170.0f, 56.0f}, i == 0 ? "On" : "Off",
                       24, palette::kButtonQuiet);
    // Captures a bare pointer, which stays valid because it points to a string literal.
    m.on_click.add_listener([ref, name] {
      if (ref) ref->btnclick(name);
    });
  }
  label(b, "Volume Label", {-280.0f, 80.0f}, {220.0f, 50.0f}, "Volume", 26, palette::kText, TextAnchor::MiddleLeft);
  // Gets no listener here; the component reaches the slider through soundBar.
  g.soundBar = slider(b, "Volume", {90.0f, 80.0f}, {400.0f, 18.0f}, 1.0f);

  Button& back = button(panel, "Back", {0.0f, 240.0f}, {260.0f, 64.0f}, "Back", 26, palette::kButtonQuiet);
  bind(back, *r.script, &MainMenuScript::PlaySound);
  switch_on_click(back, r.main_menu, &panel);
  group(panel, first, &back);
}

// The loading panel is made first because the tips component is given it as its Loading_Panel.
// Both start hidden.
void build_tips_and_loading(MainMenuRefs& r) {
  GameObject& loading = screen(*r.canvas, "Loading Panel", palette::kBackdrop, false);
  label(loading, "Title", {0.0f, -40.0f}, {900.0f, 70.0f}, "Entering the house...", 44, palette::kText);
  Image& fill = bar(loading, "Loading Bar", {0.0f, 60.0f}, {700.0f, 30.0f}, 0.0f);
  loading.add_component<pleaseWait>().LoadingBar = fill;
  r.loading = &loading;

  GameObject& tips = screen(*r.canvas, "Tips Panel", palette::kBackdrop, false);
  Tips_Panel& t = tips.add_component<Tips_Panel>();
  t.Loading_Panel = loading;
  label(tips, "Title", {0.0f, -230.0f}, {900.0f, 64.0f}, "Before you go in", 44, palette::kTitle,
        TextAnchor::MiddleCenter, true);
  Text& text = label(tips, "Tips", {0.0f, -20.0f}, {820.0f, 300.0f},
                     "- The villain hears what you drop: put things down where it cannot reach you.\n"
                     "- Hide in wardrobes and under beds, and wait until the steps fade.\n"
                     "- Keys lie somewhere new every night.\n"
                     "- Two ways out: the main door, or the boat (it needs its steering, spark plug, fuel and key).",
                     26, palette::kText, TextAnchor::UpperLeft);
  text.wrap = true;
  Button& next = button(tips, "Next", {0.0f, 240.0f}, {280.0f, 66.0f}, "I am ready", 28);
  bind(next, t, &Tips_Panel::Btn_Tips_Next);
  // Also the mode screen's second continue (it shows the loading panel too).
  if (r.mode) bind(next, *r.mode, &GameTypeMain::Btn_Conti_Tips);
  group(tips, &next, nullptr);
  r.tips = &tips;
}

}  // namespace

// Options come first because the controls panel dereferences r.options. The mode screen has to be
// built before this call: with r.mode still null, the tips button is left without its second
// handler.
void build_play_panels(MainMenuRefs& r) {
  build_options(r);
  build_controls_panel(r, *r.options);
  build_settings(r);
  build_tips_and_loading(r);
}

}  // namespace scenes
