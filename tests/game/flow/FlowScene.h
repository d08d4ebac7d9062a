#pragma once
// A small "GamePlay" scene for GameManager: the manager (with its audio source and music), the
// four panels hidden, the game screen parts shown, five villains and three explore-prop sets
// hidden, the extra locks and practice props hidden, the boat and the wheel bar shown, and the
// scene's own fog (on, 1 to 50). Tests choose the saved mode and character, then load it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/kits/Analytics.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/GameManager.h"
#include "state/Preferences.h"
#include "support/TestWorld.h"

namespace flow_test {

using engine::GameObject;
using engine::Ref;

struct FlowLayout {
  int players = 5;
  int exploreSets = 3;
};

struct FlowFixture : ::testing::Test {
  testing_support::TestWorld tw;
  FlowLayout layout;
  Ref<GameManager> gm;
  Ref<GameObject> levelComplete, gameOver, pausePanel, rateUs, gamePlayPanel, touch, blood, injection,
      extraLocks, practice, boat, wheelBar;
  std::vector<Ref<GameObject>> players, explore;
  engine::ClipRef music = engine::synth::tone("game music", {220.0f, 0.0f, 0.5f});
  // [opt] more of the scene, built in the same build scope after the manager's part.
  std::function<void(engine::World&)> extra;

  void TearDown() override { engine::World::clear_scene_registry(); }

  engine::World& world() { return tw.world(); }
  engine::SettingsStore& store() { return tw->service<engine::SettingsStore>(); }
  const std::vector<engine::AnalyticsEvent>& events() { return tw->service<engine::Analytics>().events(); }
  static bool on(const Ref<GameObject>& o) { return o && o->active_self(); }

  Ref<GameObject> Make(const char* name, bool active, GameObject* parent = nullptr) {
    GameObject& o = tw.create(name, parent);
    o.set_active(active);
    return o;
  }

  void Build(engine::World& w) {
    auto scope = w.build_scope();
    GameObject& root = tw.create("GameManager");
    root.add_component<engine::AudioSource>();
    GameManager& m = root.add_component<GameManager>();
    gm = m;
    m.GP_BGSound = music;
    m.LevelComplete = levelComplete = Make("LevelComplete", false);
    m.GameOver = gameOver = Make("GameOver", false);
    m.pausePanel = pausePanel = Make("pausePanel", false);
    m.RateUsPanel = rateUs = Make("RateUsPanel", false);
    m.GamePlayPanel = gamePlayPanel = Make("GamePlayPanel", true);
    m.TouchControls = touch = Make("TouchControls", true);
    m.BloodFactor = blood = Make("BloodFactor", true);
    m.throwInjectioUI = injection = Make("throwInjectioUI", true);
    m.ExtraLocks = extraLocks = Make("ExtraLocks", false);
    m.LandObjectPracticeExplorer = practice = Make("LandObjectPracticeExplorer", false);
    m.Boat = boat = Make("Boat", true);
    m.MainDoorWheelBar = wheelBar = Make("MainDoorWheelBar", true);
    players.clear();
    explore.clear();
    for (int i = 0; i < layout.players; ++i)
      players.push_back(Make(("Villain " + std::to_string(i)).c_str(), false));
    for (int i = 0; i < layout.exploreSets; ++i)
      explore.push_back(Make(("Explore " + std::to_string(i)).c_str(), false));
    m.Players = players;
    m.LandObjectExplore = explore;
    engine::RenderSettings::set_fog(true);
    engine::RenderSettings::set_fog_start(1.0f);
    engine::RenderSettings::set_fog_end(50.0f);
    if (extra) extra(w);
  }

  // Saves the mode and the character as the menus would, loads the scene and runs its first
  // frame (the start step).
  void Load(int mode, int character) {
    store().set_int("CurrentMode", mode);
    Preferences::Instance().Itemselected(character);
    engine::World::register_scene("MainMenu", 1, [](engine::World&) {});
    engine::World::register_scene("GamePlay", 2, [this](engine::World& w) { Build(w); });
    ASSERT_TRUE(tw->load_scene_now("GamePlay"));
    tw.step();
  }

  int ActiveCount(const std::vector<Ref<GameObject>>& list) const {
    int n = 0;
    for (const auto& o : list) n += on(o) ? 1 : 0;
    return n;
  }
};

}  // namespace flow_test
