/*
 * Starts a real-time wait whenever the panel is enabled, then destroys the panel's object.
 */
#include "ads/DestroyAdsLoadPannel.h"

#include "engine/core/World.h"

void DestroyAdsLoadPannel::on_enable() { start_routine(RemoveLater()); }

engine::Routine DestroyAdsLoadPannel::RemoveLater() {
  co_await engine::wait_realtime(kSeconds);
  world().destroy(game_object());
}
