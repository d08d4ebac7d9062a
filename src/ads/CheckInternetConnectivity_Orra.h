#pragma once
// The connectivity probe shared by every ad placement: one ping at a time to the ping target,
// waited for frame by frame (at the end of each frame, in real time, so that it also runs
// while the game is paused at time scale 0) for at most timeOut.
//
// - The first checker created becomes the shared one (_instance) and survives scene loads;
//   later ones are not used.
// - CheckInternetConnection(callback): while a probe runs the request is dropped and its
//   callback never called. Otherwise the callback gets (online, the ping) exactly once when
//   the probe ends: online when the ping was done within timeOut with a round trip under
//   120 ms.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Ping.h"

class CheckInternetConnectivity_Orra : public engine::Behaviour {
 public:
  using Callback = std::function<void(bool online, const engine::Ping& ping)>;
  static constexpr int kRoundTripLimitMs = 120;

  static engine::Ref<CheckInternetConnectivity_Orra> _instance;

  float timeOut = 1.0f;    // seconds a probe waits for the ping
  std::string pingTarget;  // IPv4 address (a setting; empty: every probe answers offline)

  void awake() override;

  void CheckInternetConnection(Callback callback);
  engine::Routine StartPing(std::string address, Callback callback);
  void PingFinished(const engine::Ping& ping, const Callback& callback);

  bool Busy() const { return busy; }
  float TempTime() const { return tempTime; }

 private:
  float tempTime = 0.0f;
  bool busy = false;
};
