// The hint button of the game screen: where it shows (on by default, off by default in challenge
// mode, as the comfort options set it), the line a press shows for a few seconds in the built
// house, and the comfort page's switch that saves the choice.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Ui.h"
#include "game/interaction/Detection.h"
#include "game/interaction/ItemUseTable.h"
#include "game/interaction/NextStepHint.h"
#include "scenes/GameHud.h"
#include "scenes/GameHudStatus.h"
#include "scenes/GameHudHint.h"
#include "scenes/Scenes.h"
#include "state/ControlSettings.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"
#include "support/SceneLookup.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

constexpr int kFree = 1, kChallenge = 2;
constexpr int kUnset = -100;  // no "opt.hints" saved

struct HintScreen : ::testing::Test {
  HintScreen() {
    scenes::register_all();
    tw->service<Network>().set_override(Reachability::NotReachable);
  }
  ~HintScreen() override { World::clear_scene_registry(); }

  GameObject* named(const std::string& name, const std::string& under = {}) {
    return testing_support::find_named(tw.world(), name, under);
  }
  bool shown(const std::string& name) {
    GameObject* o = named(name);
    return o && o->active_in_hierarchy();
  }
  bool click(const std::string& name, const std::string& under = {}) {
    GameObject* o = named(name, under);
    Button* b = o ? o->get_component<Button>() : nullptr;
    if (!b || !b->click()) return false;
    tw.step();
    return true;
  }
  std::string hint_line() {
    GameObject* box = named("HintBox");
    Text* t = box ? box->get_component_in_children<Text>(true) : nullptr;
    return t && box->active_in_hierarchy() ? t->text : std::string();
  }
  // A play of game type `gamemode` in mode 1, past its first night's panel and opening cutscene.
  void play(int gamemode, int saved_hints = kUnset) {
    Preferences::Instance().GameMode(gamemode);
    store().set_int(saved_keys::kCurrentMode, 1);
    if (saved_hints != kUnset) store().set_int(ControlSettings::kHints, saved_hints);
    ASSERT_TRUE(tw->load_scene_now("GamePlay"));
    tw.advance(11.0);
    ASSERT_NE(Detection::Instance.get(), nullptr);
  }
  SettingsStore& store() { return tw->service<SettingsStore>(); }
  testing_support::TestWorld tw;
};

// Which game shows the button, by game type and the saved choice (a damaged value reads as the
// nearest valid one).
TEST_F(HintScreen, TheButtonShowsByGameTypeUntilThePlayerChooses) {
  struct Case {
    int gamemode, saved;
    bool shown;
  };
  const Case cases[] = {
      {0, kUnset, true},        {kFree, kUnset, true},     {kChallenge, kUnset, false},
      {kChallenge, 0, false},   {kChallenge, 1, true},     {kFree, 2, false},
      {kChallenge, 9, false},   {kFree, -4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("gamemode " + std::to_string(c.gamemode) + ", saved " + std::to_string(c.saved));
    store().remove(ControlSettings::kHints);
    if (c.saved != kUnset) store().set_int(ControlSettings::kHints, c.saved);
    EXPECT_EQ(ControlSettings::hints_shown(c.gamemode), c.shown);
  }
  // The game screen follows it.
  play(kChallenge);
  EXPECT_FALSE(shown("HintButton"));
  play(kChallenge, static_cast<int>(ControlSettings::Hints::On));
  EXPECT_TRUE(shown("HintButton"));
  store().remove(ControlSettings::kHints);
  play(kFree);
  EXPECT_TRUE(shown("HintButton"));
}

TEST_F(HintScreen, APressShowsTheNextStepForAFewSecondsOfGameTime) {
  play(kFree);
  // The house as it starts: every item lies about but the handle, which the shut safe keeps.
  const NextStepHint::State start = NextStepHint::StateOf(*Detection::Instance);
  for (int i = 0; i < Detection::kItemCount; ++i)
    EXPECT_EQ(start.inHouse[i], i != Detection::Handle) << Detection::Items()[i].tag;
  ASSERT_TRUE(shown("HintButton"));
  EXPECT_FALSE(shown("HintBox")) << "nothing shows before a press";
  ASSERT_TRUE(click("HintButton"));
  EXPECT_EQ(hint_line(), "Find the padlock key");
  tw.advance(scenes::GameHudHint::kShowSeconds - 1.0);
  EXPECT_EQ(hint_line(), "Find the padlock key");
  tw.advance(1.5);
  EXPECT_EQ(hint_line(), "") << "gone after its seconds";

  // A press reads the play as it stands then.
  Detection::Instance->IsMainDoorPadLockUnlocked = true;
  ASSERT_TRUE(click("HintButton"));
  EXPECT_EQ(hint_line(), "Find the crowbar");
  // A pause holds the line's time.
  tw->set_time_scale(0.0f);
  tw.advance(scenes::GameHudHint::kShowSeconds + 1.0);
  EXPECT_EQ(hint_line(), "Find the crowbar");
  tw->set_time_scale(1.0f);
  tw.advance(scenes::GameHudHint::kShowSeconds + 0.5);
  EXPECT_EQ(hint_line(), "");
}

// The hint has a key of its own (T by default), named on the button; where hints are off the key
// shows nothing either.
TEST_F(HintScreen, ItsKeyShowsTheLineWhereTheButtonShows) {
  struct Case {
    int gamemode;
    const char* line;
  };
  for (const Case& c : {Case{kFree, "Find the padlock key"}, Case{kChallenge, ""}}) {
    SCOPED_TRACE("gamemode " + std::to_string(c.gamemode));
    play(c.gamemode);
    GameObject* b = named("HintButton");
    Text* label = b ? b->get_component_in_children<Text>(true) : nullptr;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Hint [T]");
    tw->service<Input>().press_key(Key::T);
    tw.step(2);
    EXPECT_EQ(hint_line(), c.line);
  }
}

TEST_F(HintScreen, TheComfortSwitchTurnsThroughItsChoicesAndSavesThem) {
  tw->load_scene_now("MainMenu");
  tw.step();
  ASSERT_TRUE(click("Options", "Main Menu Panel"));
  ASSERT_TRUE(click("Controls", "Options Panel"));
  ASSERT_TRUE(click("Comfort", "Controls Panel"));
  GameObject* button = named("Hints", "Comfort Panel");
  ASSERT_NE(button, nullptr);
  auto label = [&] { return button->get_component_in_children<Text>(true)->text; };
  EXPECT_EQ(label(), "Default");
  EXPECT_FALSE(store().has(ControlSettings::kHints)) << "nothing saved until the player chooses";
  struct Step {
    const char* label;
    int saved;
  };
  for (const Step& s : {Step{"On", 1}, Step{"Off", 2}, Step{"Default", 0}, Step{"On", 1}}) {
    SCOPED_TRACE(s.label);
    ASSERT_TRUE(click("Hints", "Comfort Panel"));
    EXPECT_EQ(label(), s.label);
    EXPECT_EQ(store().get_int(ControlSettings::kHints, -1), s.saved);
  }
  // Saved for good: a restarted app's page shows it, and a challenge game has the button.
  tw.restart();
  scenes::register_all();
  tw->service<Network>().set_override(Reachability::NotReachable);
  EXPECT_EQ(ControlSettings::hints(), ControlSettings::Hints::On);
  play(kChallenge);
  EXPECT_TRUE(shown("HintButton"));
}

// The prompt that tells what a target needs names the item the table gives that target, so that
// the prompts, the interaction and the hint never disagree about what opens what.
TEST(HintWords, EachNeedPromptNamesTheItemItsTargetTakes) {
  testing_support::TestWorld tw;
  const scenes::GameHud hud = scenes::build_hud(tw.world());
  const Transform& prompts = hud.requiredItems->transform();
  ASSERT_EQ(prompts.child_count(), 2 * Detection::kUseTargetCount);
  for (int t = 0; t < Detection::kUseTargetCount; ++t) {
    const ItemUseTable::Rule& rule = ItemUseTable::Rules()[t];
    const std::string need = prompts.child(2 * t).game_object().name();
    SCOPED_TRACE(std::string(rule.tag));
    EXPECT_NE(need.find(scenes::item_display_names()[rule.item]), std::string::npos) << need;
  }
  // The screen's names are the table's, as a label writes them.
  const std::pair<int, const char*> shown[] = {
      {Detection::CrowBar, "Crowbar"}, {Detection::GasCan, "Gas Can"}, {Detection::PadlockKey, "Padlock Key"},
      {Detection::ShotGun, "Shotgun"}, {Detection::Handle, "Handle"}};
  for (const auto& [item, name] : shown) EXPECT_STREQ(scenes::item_display_names()[item], name);
}

// The aim line offers an item use exactly as far as the interaction acts on it: the table's range.
TEST(HintWords, TheAimLineOffersAUseAsFarAsTheTableReaches) {
  testing_support::TestWorld tw;  // the key names come from the saved bindings
  for (int t = 0; t < Detection::kUseTargetCount; ++t) {
    const ItemUseTable::Rule& rule = ItemUseTable::Rules()[t];
    SCOPED_TRACE(std::string(rule.tag));
    const std::string tag(rule.tag);
    EXPECT_NE(scenes::GameHudStatus::aim_text(tag, rule.range), "");
    EXPECT_EQ(scenes::GameHudStatus::aim_text(tag, rule.range + 0.05f), "");
  }
}

}  // namespace
