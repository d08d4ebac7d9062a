/*
 * Ties scene names and build positions to the functions that build them, and picks the scene to
 * begin with. Both pickers query the engine's registry, so register_all() has to run first.
 */
#include "scenes/Scenes.h"

#include "scenes/AdsTestScene.h"
#include "scenes/DemoScene.h"
#include "scenes/FigureShowcase.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/PromoPreviewScene.h"
#include "scenes/SplashScene.h"

namespace scenes {

void register_all() {
  engine::World::register_scene(kDemoSceneName, kDemoBuildIndex, build_demo_scene);
  engine::World::register_scene(kPromoPreviewSceneName, kPromoPreviewBuildIndex, build_promo_preview_scene);
  engine::World::register_scene(kSplashSceneName, kSplashBuildIndex, build_splash_scene);
  engine::World::register_scene(kMainMenuSceneName, kMainMenuBuildIndex, build_main_menu_scene);
  engine::World::register_scene(kGamePlaySceneName, kGamePlayBuildIndex, build_gameplay_scene);
  engine::World::register_scene(kAdsTestSceneName, kAdsTestBuildIndex, build_ads_test_scene);
  register_showcase_scenes();
}

std::string start_scene() {
  // An empty name means that no scene holds position 0.
  std::string first = engine::World::scene_name_at(0);
  return first.empty() ? std::string(kDemoSceneName) : first;
}

std::string demo_start_scene() {
  // Only the menu is looked up; the game scene's name is returned without checking that it is
  // registered.
  return engine::World::has_scene(kMenuSceneName) ? std::string(kMenuSceneName) : std::string(kGamePlaySceneName);
}

}  // namespace scenes
