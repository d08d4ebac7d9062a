#pragma once
// A headless world for the menu components: a stub scene per scene name the menus load (so a
// load is seen as the scene's name), panels made of bare objects, and fixed frame times.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "state/Preferences.h"
#include "support/TestWorld.h"

namespace menu_test {

struct MenuFixture : ::testing::Test {
  MenuFixture() {
    for (auto [name, index] : {std::pair{"Splash", 0}, std::pair{"MainMenu", 1}, std::pair{"GamePlay", 2}})
      engine::World::register_scene(name, index, [](engine::World&) {});
    tw->load_scene_now("Splash");
  }
  ~MenuFixture() override { engine::World::clear_scene_registry(); }

  engine::GameObject& panel(const std::string& name, bool active = false) {
    engine::GameObject& o = tw.create(name);
    o.set_active(active);
    return o;
  }
  engine::SettingsStore& store() { return tw->service<engine::SettingsStore>(); }
  void set_online(bool online) {
    tw->service<engine::Network>().set_override(online ? engine::Reachability::ReachableViaLocalArea
                                                       : engine::Reachability::NotReachable);
  }

  testing_support::TestWorld tw;
};

}  // namespace menu_test
