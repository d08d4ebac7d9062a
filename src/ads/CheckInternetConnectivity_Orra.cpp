/*
 * Runs one ping at a time as a frame-by-frame routine, with busy and tempTime as the state of the
 * current probe, and reports the result through the callback.
 */
#include "ads/CheckInternetConnectivity_Orra.h"

#include "engine/core/Statics.h"
#include "engine/core/World.h"

engine::Ref<CheckInternetConnectivity_Orra> CheckInternetConnectivity_Orra::_instance;

HE_STATICS_RESET({ CheckInternetConnectivity_Orra::_instance.reset(); });

void CheckInternetConnectivity_Orra::awake() {
  if (_instance) return;
  _instance = *this;
  game_object().dont_destroy_on_load();
}

void CheckInternetConnectivity_Orra::CheckInternetConnection(Callback callback) {
  if (busy) return;
  busy = true;
  start_routine(StartPing(pingTarget, std::move(callback)));
}

engine::Routine CheckInternetConnectivity_Orra::StartPing(std::string address, Callback callback) {
  auto ping = std::make_shared<engine::Ping>(address);
  for (;;) {
    if (ping->is_done()) break;
    if (tempTime >= timeOut) break;
    // Real frame time: placements run on paused screens (time scale 0).
    tempTime += world().unscaled_dt();
    co_await engine::end_of_frame();
  }
  PingFinished(*ping, callback);
}

void CheckInternetConnectivity_Orra::PingFinished(const engine::Ping& ping, const Callback& callback) {
  // The state is copied and cleared before the callback runs, so the callback can start a new
  // probe. A ping of 119 ms can count as online, one of 120 ms cannot.
  float waited = tempTime;
  busy = false;
  tempTime = 0.0f;
  bool online = waited < timeOut && ping.time() < kRoundTripLimitMs;
  if (callback) callback(online, ping);
}
