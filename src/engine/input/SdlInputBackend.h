#pragma once
#include <functional>
#include <memory>

#include "engine/input/Input.h"

namespace engine {

// Input from SDL: keyboard (by key meaning), mouse, touch fingers (SDL's mouse events made
// from touches are ignored, so a finger is one pointer), game controllers (opened when they
// are plugged in), the Android back key and the window's close request. Mouse and touch
// positions are scaled from window coordinates to Screen pixels; keeping Screen's size current
// is the window owner's job (it sees the window events through `other_events`).
// Initialises SDL's events and game-controller subsystems while it lives.
class SdlInputBackend : public InputBackend {
 public:
  // `other_events` receives every event this backend does not consume (window events other
  // than size, and anything else), as a pointer to an SDL_Event, valid during the call.
  using EventHook = std::function<void(const void* sdl_event)>;
  explicit SdlInputBackend(EventHook other_events = {});
  ~SdlInputBackend() override;
  SdlInputBackend(const SdlInputBackend&) = delete;
  SdlInputBackend& operator=(const SdlInputBackend&) = delete;

  // Pumps SDL's event queue and handles every event.
  void poll(Input& input) override;
  // Handles one event (an SDL_Event*) for apps that pump SDL themselves. Returns true when
  // it was consumed as input. Quit requests the world's quit and is still passed on.
  bool handle_event(Input& input, const void* sdl_event);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
