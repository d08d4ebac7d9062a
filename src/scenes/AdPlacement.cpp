/*
 * Turns a panel into an ad placement in two steps: the loading cover with its centred text first,
 * then the caller component, which is given the location and that finished cover. The caller is
 * returned so that the scene can set it up further.
 */
#include "scenes/AdPlacement.h"

#include "ads/AdsCaller_Zentor.h"
#include "ads/DestroyAdsLoadPannel.h"
#include "engine/ui/Ui.h"

namespace scenes {

using namespace engine;

AdsCaller_Zentor& add_ad_placement(GameObject& panel, AdLocation location) {
  UiRect& rect = ui_element(panel, "Ad Loading");
  rect.stretch();
  GameObject& loading = rect.game_object();
  Image& cover = loading.add_component<Image>();
  cover.color = Vec4(0.0f, 0.0f, 0.0f, 0.55f);
  cover.raycast_target = false;  // a dim cover only: presses still reach the panel
  UiRect& text_rect = ui_element(loading, "Text");
  text_rect.place({0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 60.0f});
  Text& text = text_rect.game_object().add_component<Text>();
  text.text = "Loading...";
  text.font_size = 30;
  text.color = Vec4(0.85f, 0.83f, 0.8f, 1.0f);
  text.alignment = TextAnchor::MiddleCenter;
  loading.add_component<DestroyAdsLoadPannel>();

  AdsCaller_Zentor& caller = panel.add_component<AdsCaller_Zentor>();
  caller.adLocation = location;
  // Filled before the function returns, so inside a build scope the caller does not wake with this
  // field empty.
  caller.AdloadP = loading;
  return caller;
}

}  // namespace scenes
