// The menu screens agree with each other and with the saved values they write: a difficulty has
// the same name and number of nights on the mode screen and in Options, what is chosen is marked,
// a list shows no entry when the saved values match none, the policy shows without a policy page,
// and the exit prompt shows no empty promotion window.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Ui.h"
#include "scenes/Scenes.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"
#include "support/SceneLookup.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

struct MenuScreens : ::testing::Test {
  MenuScreens() {
    scenes::register_all();
    tw->service<Network>().set_override(Reachability::NotReachable);
  }
  ~MenuScreens() override { World::clear_scene_registry(); }
  void load(const char* scene) {
    tw->load_scene_now(scene);
    tw.step();
  }
  GameObject* named(const std::string& name, const std::string& under = {}) {
    return testing_support::find_named(tw.world(), name, under);
  }
  bool shown(const std::string& name, const std::string& under = {}) {
    GameObject* o = named(name, under);
    return o && o->active_in_hierarchy();
  }
  void click(const std::string& name, const std::string& under = {}) {
    GameObject* o = named(name, under);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->get_component<Button>()->click()) << name;
    tw.step(2);
  }
  std::string text(const std::string& name, const std::string& under) {
    GameObject* o = named(name, under);
    return o ? o->get_component<Text>()->text : "";
  }
  int mode() { return tw->service<SettingsStore>().get_int(saved_keys::kCurrentMode, 0); }
  Dropdown& difficulty() { return *named("Difficulty", "Options Panel")->get_component<Dropdown>(); }
  testing_support::TestWorld tw;
};

// The first word of a difficulty's name and its "N nights" on each screen.
std::string nights_in(const std::string& s) {
  const size_t at = s.find(" nights");
  return at == std::string::npos || at < 1 ? "" : s.substr(at - 1, 8);
}

TEST_F(MenuScreens, ADifficultyHasOneNameAndOneNumberOfNightsOnBothScreens) {
  load("MainMenu");
  click("Play", "Main Menu Panel");
  struct Case {
    const char* button;  // on the mode screen
    int description;     // its description on the mode screen
    int entry;           // the Options entry of the same name
  };
  const Case cases[] = {{"Hard", 0, 2}, {"Normal", 1, 3}, {"Easy", 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    click(c.button, "Mode Panel");
    const int days = Preferences::Instance().Days();
    const std::string mode_text = text("Description " + std::to_string(c.description), "Mode Panel");
    EXPECT_TRUE(shown("Description " + std::to_string(c.description), "Mode Panel"));
    EXPECT_TRUE(shown("Tick", c.button)) << "the chosen difficulty is marked";
    for (const char* other : {"Hard", "Normal", "Easy"})
      if (std::string(other) != c.button) {
        EXPECT_FALSE(shown("Tick", other));
      }
    const std::string entry = difficulty().options[static_cast<size_t>(c.entry)];
    EXPECT_EQ(entry.rfind(c.button, 0), 0u) << entry;
    EXPECT_EQ(mode_text.rfind(c.button, 0), 0u) << mode_text;
    EXPECT_EQ(nights_in(mode_text), std::to_string(days + 1) + " nights");
    EXPECT_EQ(nights_in(entry), nights_in(mode_text));
  }
}

TEST_F(MenuScreens, OptionsShowsTheEntryOfTheSavedValuesOrNone) {
  load("MainMenu");
  click("Options", "Main Menu Panel");
  ASSERT_TRUE(shown("Options Panel"));
  // Options starts a play of 3 spare nights in mode 0, which no entry gives.
  ASSERT_EQ(Preferences::Instance().Days(), 3);
  ASSERT_EQ(mode(), 0);
  Dropdown& d = difficulty();
  ASSERT_NE(d.caption_text.get(), nullptr);
  EXPECT_EQ(d.caption_text->text, "Choose a difficulty");
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(shown("Difficulty Text " + std::to_string(i), "Options Panel")) << i;
  EXPECT_EQ(d.value(), 0);
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    d.set_value(i);
    tw.step(2);
    EXPECT_EQ(d.caption_text->text, d.options[static_cast<size_t>(i)]);
    int descriptions = 0;
    for (int t = 0; t < 5; ++t) descriptions += shown("Difficulty Text " + std::to_string(t), "Options Panel");
    EXPECT_EQ(descriptions, 1);
  }
  // Music: the chosen one is marked.
  click("Music Off", "Options Panel");
  EXPECT_TRUE(shown("Tick", "Music Off"));
  EXPECT_FALSE(shown("Tick", "Music On"));
  click("Music On", "Options Panel");
  EXPECT_TRUE(shown("Tick", "Music On"));
}

TEST_F(MenuScreens, ReadPolicyShowsTheShippedPolicyWithoutAPolicyPage) {
  load("Splash");
  ASSERT_TRUE(shown("Privacy Panel"));
  click("Read Policy", "Privacy Panel");
  ASSERT_TRUE(shown("Policy Text Panel"));
  EXPECT_NE(text("Text", "Policy Text Panel").find("settings.db"), std::string::npos);
  click("Back", "Policy Text Panel");
  EXPECT_FALSE(shown("Policy Text Panel"));
  EXPECT_TRUE(shown("Privacy Panel"));
}

TEST_F(MenuScreens, TheExitPromptShowsNoEmptyPromotionWindow) {
  tw->service<SettingsStore>().set_int(saved_keys::kRateUs, 1);  // rated: the back key asks to exit
  load("MainMenu");
  tw->service<Input>().press_key(Key::Escape);
  tw.step(3);
  ASSERT_TRUE(shown("Exit Prompt"));
  GameObject* card = named("Self Cross Promotion");
  ASSERT_NE(card, nullptr);
  for (Graphic* g : card->get_components_in_children<Graphic>(true))
    EXPECT_FALSE(g->is_active_and_enabled() && g->drawn_alpha() > 0.0f)
        << g->game_object().name() << " shows with nothing to show";
  for (Button* b : card->get_components_in_children<Button>(true))
    EXPECT_FALSE(b->is_active_and_enabled()) << b->game_object().name();
  // A promoted app's picture arrives: the window shows, with its buttons.
  Image* picture = named("Promo Image", "Self Cross Promotion")->get_component<Image>();
  picture->sprite = Sprite::circle(32);
  picture->set_enabled(true);
  tw.step(2);
  EXPECT_GT(picture->drawn_alpha(), 0.0f);
  for (Button* b : card->get_components_in_children<Button>(true))
    EXPECT_TRUE(b->is_active_and_enabled()) << b->game_object().name();
}

// A new player's first run through the real input, keyboard and mouse, from a fresh data folder:
// consent, the menu, the mode screen (choices marked as made), a level, the night with its game
// screen, pause, and back to the menu.
TEST_F(MenuScreens, AFirstRunByKeyboardAndMouseFromConsentToPlayAndBack) {
  Input& input = tw->service<Input>();
  auto key = [&](Key k) {
    input.press_key(k);
    tw.step(2);
  };
  auto mouse_click = [&](const std::string& name, const std::string& under) {
    GameObject* o = named(name, under);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->active_in_hierarchy()) << name;
    const ScreenRect r = ui_screen_rect(*o);
    input.set_mouse_position({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    tw.step();
    input.set_mouse_button(0, true);
    tw.step();
    input.set_mouse_button(0, false);
    tw.step(2);
  };
  load("Splash");
  ASSERT_TRUE(shown("Privacy Panel"));
  mouse_click("Read Policy", "Privacy Panel");
  EXPECT_TRUE(shown("Policy Text Panel"));
  key(Key::Enter);  // its Back has the focus
  EXPECT_FALSE(shown("Policy Text Panel"));
  mouse_click("Accept", "Privacy Panel");
  ASSERT_TRUE(tw.step_until([&] { return tw->scene_name() == "MainMenu"; }, 60 * 5));
  tw.step();
  EXPECT_EQ(text("Subtitle", "Main Menu Panel"), "Up to five nights. Two ways out.");

  mouse_click("Play", "Main Menu Panel");
  ASSERT_TRUE(shown("Mode Panel"));
  EXPECT_TRUE(shown("Tick", "Normal")) << "the mode screen starts a normal game, and says so";
  EXPECT_TRUE(shown("Description 1", "Mode Panel"));
  mouse_click("Easy", "Mode Panel");
  EXPECT_TRUE(shown("Tick", "Easy"));
  EXPECT_FALSE(shown("Tick", "Normal"));
  EXPECT_TRUE(shown("Description 2", "Mode Panel"));
  mouse_click("Challenge Mode", "Mode Panel");
  EXPECT_EQ(Preferences::Instance().GameMode(), 2);
  mouse_click("Level 1", "");
  ASSERT_TRUE(tw.step_until([&] { return tw->scene_name() == "GamePlay"; }, 60 * 14));
  tw.advance(11.0);  // the night's panel and the opening cutscene

  auto hud = [&](const std::string& name) {
    GameObject* o = named(name);
    return o && o->active_in_hierarchy() ? o->get_component<Text>()->text : std::string();
  };
  EXPECT_EQ(hud("Night"), "Night 1 of 5");
  EXPECT_EQ(hud("Cost"), "A capture costs a night (4 spare)");
  EXPECT_NE(hud("Help").find("Q pick up"), std::string::npos) << "the key line of keyboard play";
  input.set_mouse_position({700.0f, 400.0f});  // looking about with the mouse keeps the key hints
  tw.step(2);
  EXPECT_NE(hud("Help").find("Q pick up"), std::string::npos);
  key(Key::Escape);
  EXPECT_TRUE(shown("PausePanel"));
  mouse_click("MainMenu", "PausePanel");
  tw.step();
  EXPECT_EQ(tw->scene_name(), "MainMenu");
}

}  // namespace
