#pragma once
// A headless world for the level, character and store components: stub scenes for the names
// they load, panels made of bare objects, texts and a fixed frame time.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/kits/Ads.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "state/Preferences.h"
#include "support/ScriptedAdsNetwork.h"
#include "support/TestWorld.h"

namespace selection_test {

struct SelectionFixture : ::testing::Test {
  SelectionFixture() {
    for (auto [name, index] : {std::pair{"Splash", 0}, std::pair{"MainMenu", 1}, std::pair{"GamePlay", 2}})
      engine::World::register_scene(name, index, [](engine::World&) {});
    tw->load_scene_now("MainMenu");
  }
  ~SelectionFixture() override { engine::World::clear_scene_registry(); }

  engine::GameObject& object(const std::string& name, bool active = true, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = tw.create(name, parent);
    o.set_active(active);
    return o;
  }
  engine::Text& text(const std::string& name) { return object(name).add_component<engine::Text>(); }
  engine::SettingsStore& store() { return tw->service<engine::SettingsStore>(); }
  void set_online(bool online) {
    tw->service<engine::Network>().set_override(online ? engine::Reachability::ReachableViaLocalArea
                                                       : engine::Reachability::NotReachable);
  }
  // The vendor network with a video ready that ends with `result`.
  testing_support::ScriptedAdsNetwork& vendor_video(engine::AdShowResult result = engine::AdShowResult::Finished) {
    auto& v = testing_support::scripted_ads(engine::AdNetworkId::Vendor);
    v.video_ready = true;
    v.next_result = result;
    return v;
  }

  testing_support::TestWorld tw;
};

}  // namespace selection_test
