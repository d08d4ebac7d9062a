#pragma once
// A game controller made by SDL itself (a virtual joystick of the game-controller type), so that
// tests drive the real path: SDL's events, the SDL input backend, Input. Buttons and axes use
// SDL's game-controller numbering. Needs an SdlInputBackend installed in the world's Input (it
// initialises SDL's game-controller subsystem); frames of the world pump SDL's events.
#include <SDL.h>

#include <algorithm>
#include <string>

namespace testing_support {

class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    desc.userdata = this;
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      auto* pad = static_cast<VirtualPad*>(self);
      pad->rumble_low = low;
      pad->rumble_high = high;
      ++pad->rumbles;
      return 0;
    };
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    if (device_ >= 0) joystick_ = SDL_JoystickOpen(device_);
    if (!joystick_) error_ = SDL_GetError();
  }
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // What the game asked the pad to shake with (the last request), and how often.
  Uint16 rumble_low = 0, rumble_high = 0;
  int rumbles = 0;

  bool ok() const { return joystick_ != nullptr; }
  const std::string& error() const { return error_; }

  void set_button(SDL_GameControllerButton b, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  // -1..1 for sticks (y down, as SDL reports it), 0..1 for triggers.
  void set_axis(SDL_GameControllerAxis a, float v) {
    if (!joystick_) return;
    const float c = std::clamp(v, -1.0f, 1.0f);
    SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(c * 32767.0f));
  }
  void unplug() {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (device_ >= 0) {
      // The device index may have moved; detach by instance id's current index.
      for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickIsVirtual(i)) {
          SDL_JoystickDetachVirtual(i);
          break;
        }
    }
    device_ = -1;
  }

 private:
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
  std::string error_;
};

}  // namespace testing_support
