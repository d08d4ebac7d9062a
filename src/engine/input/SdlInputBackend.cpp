/*
 * Feeds Input from SDL: keyboard, mouse, touch, game controllers and window focus. Each poll()
 * first applies what Input asks for (mouse capture, rumble), then drains SDL's event queue through
 * handle_event(), which returns true for events it has used up; the rest go to the hook given to
 * the constructor. Impl holds what a single SDL event does not tell: which side of a modifier is
 * down, which controllers are open and which pointer id belongs to each finger. Positions are
 * converted to Screen pixels on the way.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {

// The three ranges rely on Key listing its letters, digits and function keys in the same unbroken
// order as SDL: SDLK_c is 2 past SDLK_a, giving Key::A + 2, Key::C. Shift, Ctrl and Alt are absent
// because handle_event() deals with them by side before it comes here.
std::optional<Key> map_key(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
  switch (sym) {
    // Listed singly, as SDL puts keypad 0 after keypad 9 and a range would not line up with Digit0
    // to Digit9.
    case SDLK_KP_0: return Key::Digit0;
    case SDLK_KP_1: return Key::Digit1;
    case SDLK_KP_2: return Key::Digit2;
    case SDLK_KP_3: return Key::Digit3;
    case SDLK_KP_4: return Key::Digit4;
    case SDLK_KP_5: return Key::Digit5;
    case SDLK_KP_6: return Key::Digit6;
    case SDLK_KP_7: return Key::Digit7;
    case SDLK_KP_8: return Key::Digit8;
    case SDLK_KP_9: return Key::Digit9;
    case SDLK_SPACE: return Key::Space;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_AC_BACK: return Key::Back;
    default: return std::nullopt;
  }
}

std::optional<GamepadButton> map_pad_button(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DpadRight;
    default: return std::nullopt;
  }
}

}  // namespace

struct SdlInputBackend::Impl {
  EventHook other;
  bool subsystems = false;
  // Either side of a modifier holds the combined key.
  bool left_shift = false, right_shift = false, left_ctrl = false, right_ctrl = false, left_alt = false,
       right_alt = false;
  // Open controllers, first opened first; the first one is the gamepad Input sees.
  std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> pads;
  bool capture_checked = false;  // the first poll told Input that capture is available
  bool relative = false;         // SDL's relative mouse mode is on
  // SDL finger ids (per touch device) -> our pointer ids, lowest free first.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;

  // Only a finger-down event passes create; for other events an unknown finger gives -1. An id
  // stays with its finger until the finger is lifted.
  int finger_pointer(SDL_TouchID device, SDL_FingerID finger, bool create) {
    auto it = fingers.find({device, finger});
    if (it != fingers.end()) return it->second;
    if (!create) return -1;
    // Tries 0, 1, 2 and so on until no finger has the id: with 0 and 2 taken, the new finger gets
    // 1.
    int id = 0;
    while (std::any_of(fingers.begin(), fingers.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers[{device, finger}] = id;
    return id;
  }

  // Window coordinates -> Screen pixels (they differ on high-density displays).
  static Vec2 to_screen(Uint32 window_id, float x, float y) {
    SDL_Window* window = SDL_GetWindowFromID(window_id);
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    // With no window or an empty one there is no scale to divide by, so the values pass unchanged.
    // Otherwise an 800-wide window on a 1600-wide Screen turns x 100 into 200. As no offset is
    // added, the same scaling serves relative motion.
    if (w <= 0 || h <= 0) return Vec2{x, y};
    return Vec2{x * static_cast<float>(Screen::width()) / static_cast<float>(w),
                y * static_cast<float>(Screen::height()) / static_cast<float>(h)};
  }

  // side is the flag of the key that changed, other_side that of its twin, and Input hears only of
  // changes in the two combined. With left Shift held, pressing right Shift sends nothing; letting
  // go of the left one sends nothing either, and the release goes out with the right one.
  void modifier(Input& input, Key key, bool& side, bool& other_side, bool down) {
    const bool before = side || other_side;
    side = down;
    const bool after = side || other_side;
    if (before == after) return;
    if (after) {
      input.hold_key(key);
    } else {
      input.release_key(key);
    }
  }

  // device_index is a position in SDL's current device list, whereas close_pad() and the button
  // and axis events use the instance id, so the id is looked up once the pad is open.
  void open_pad(Input& input, int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (!pad) {
      log_warning(std::string("Input: cannot open game controller (") + SDL_GetError() + ")");
      return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (auto& [known, p] : pads)
      if (known == id) {
        // SDL counts opens of the same controller, so this close gives back only the extra one and
        // the stored handle stays usable.
        SDL_GameControllerClose(pad);
        return;
      }
    pads.emplace_back(id, pad);
    if (pads.size() == 1) input.set_gamepad_connected(true);
  }

  void close_pad(Input& input, SDL_JoystickID id) {
    auto it = std::find_if(pads.begin(), pads.end(), [&](auto& p) { return p.first == id; });
    if (it == pads.end()) return;
    const bool was_active = it == pads.begin();
    SDL_GameControllerClose(it->second);
    pads.erase(it);
    if (!was_active) return;
    // Going false and then true tells Input of a change of controller. With ids 3 and 5 open,
    // removing 3 sends both calls and makes 5 active; removing 5 instead sends nothing.
    input.set_gamepad_connected(false);
    if (!pads.empty()) input.set_gamepad_connected(true);
  }

  bool active_pad(SDL_JoystickID id) const { return !pads.empty() && pads.front().first == id; }
};

SdlInputBackend::SdlInputBackend(EventHook other_events) : impl_(std::make_unique<Impl>()) {
  impl_->other = std::move(other_events);
  // On failure only a warning is logged and subsystems stays false, which also makes the first
  // poll() report mouse capture as unavailable.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0) {
    impl_->subsystems = true;
  } else {
    log_warning(std::string("Input: no game controller support (") + SDL_GetError() + ")");
  }
}

SdlInputBackend::~SdlInputBackend() {
  if (impl_->relative) SDL_SetRelativeMouseMode(SDL_FALSE);
  for (auto& [id, pad] : impl_->pads) SDL_GameControllerClose(pad);
  if (impl_->subsystems) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void SdlInputBackend::poll(Input& input) {
  Impl& m = *impl_;
  if (!m.capture_checked) {
    m.capture_checked = true;
    input.set_pointer_capture_available(m.subsystems);
  }
  // Relative mode follows what Input wants before this frame's events are read, so that the
  // movement of a captured mouse arrives as relative motion from the first captured frame.
  if (const bool want = input.pointer_capture_wanted(); want != m.relative) {
    // relative changes only when SDL accepts the switch. A failed release is therefore tried again
    // at the next poll() that still wants it, while a failed capture is reported to Input.
    if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) == 0) {
      m.relative = want;
    } else if (want) {
      log_warning(std::string("Input: cannot capture the mouse (") + SDL_GetError() + ")");
      input.set_pointer_capture_available(false);
    }
  }
  // take_rumble() runs before the pads test, so a request that comes with no controller open is
  // taken and dropped.
  if (auto r = input.take_rumble(); r && !m.pads.empty()) {
    // SDL takes motor strength as 0 to 65535 and time in milliseconds: 0.5 becomes 32767 and 0.25
    // s becomes 250. The strength must lie in 0..1 to fit a Uint16.
    const auto strength = [](float v) { return static_cast<Uint16>(v * 65535.0f); };
    SDL_GameControllerRumble(m.pads.front().second, strength(r->low), strength(r->high),
                             static_cast<Uint32>(r->seconds * 1000.0f));
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (!handle_event(input, &e) && impl_->other) impl_->other(&e);
  }
}

bool SdlInputBackend::handle_event(Input& input, const void* sdl_event) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
  Impl& m = *impl_;
  switch (e.type) {
    case SDL_QUIT:
      input.request_quit();
      return false;

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return true;
      const bool down = e.type == SDL_KEYDOWN;
      switch (e.key.keysym.sym) {
        case SDLK_LSHIFT: m.modifier(input, Key::Shift, m.left_shift, m.right_shift, down); return true;
        case SDLK_RSHIFT: m.modifier(input, Key::Shift, m.right_shift, m.left_shift, down); return true;
        case SDLK_LCTRL: m.modifier(input, Key::Ctrl, m.left_ctrl, m.right_ctrl, down); return true;
        case SDLK_RCTRL: m.modifier(input, Key::Ctrl, m.right_ctrl, m.left_ctrl, down); return true;
        case SDLK_LALT: m.modifier(input, Key::Alt, m.left_alt, m.right_alt, down); return true;
        case SDLK_RALT: m.modifier(input, Key::Alt, m.right_alt, m.left_alt, down); return true;
        default: break;
      }
      if (auto key = map_key(e.key.keysym.sym)) {
        if (down) {
          input.hold_key(*key);
        } else {
          input.release_key(*key);
        }
      }
      return true;
    }

    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;  // the finger is already a pointer
      if (m.relative) {
        input.add_mouse_motion(Impl::to_screen(e.motion.windowID, static_cast<float>(e.motion.xrel),
                                                     static_cast<float>(e.motion.yrel)));
        return true;
      }
      input.set_mouse_position(Impl::to_screen(e.motion.windowID, static_cast<float>(e.motion.x),
                                               static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      // The position goes first so that the press or release happens where the event says, even
      // with no motion event before it. Side buttons leave button at -1 and only move the mouse.
      input.set_mouse_position(Impl::to_screen(e.button.windowID, static_cast<float>(e.button.x),
                                               static_cast<float>(e.button.y)));
      if (button >= 0) input.set_mouse_button(button, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.add_mouse_wheel(Vec2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)} * flip);
      return true;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // made from the mouse, which is a pointer already
      // SDL gives finger positions as 0..1 fractions of the window, so they scale straight to
      // Screen: 0.5 on a height of 1080 is 540.
      const Vec2 position{e.tfinger.x * static_cast<float>(Screen::width()),
                          e.tfinger.y * static_cast<float>(Screen::height())};
      const int id = m.finger_pointer(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) return true;
      if (e.type == SDL_FINGERDOWN) {
        input.pointer_down(id, position);
      } else if (e.type == SDL_FINGERMOTION) {
        input.pointer_move(id, position);
      } else {
        // The lift can carry a newer position than the last motion, so it is sent before
        // pointer_up(). Erasing the entry then frees the id for the next finger.
        input.pointer_move(id, position);
        input.pointer_up(id);
        m.fingers.erase({e.tfinger.touchId, e.tfinger.fingerId});
      }
      return true;
    }

    case SDL_CONTROLLERDEVICEADDED:
      m.open_pad(input, e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      m.close_pad(input, e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Other open controllers stay silent until those ahead of them are removed.
      if (!m.active_pad(e.cbutton.which)) return true;
      if (auto b = map_pad_button(e.cbutton.button)) input.set_gamepad_button(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      if (!m.active_pad(e.caxis.which)) return true;
      // SDL axes run from -32768 to 32767, so full negative deflection gives slightly under -1 and
      // needs the clamp. Triggers start at 0 and end at 1.
      const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: input.set_gamepad_axis(GamepadAxis::LeftX, v); break;
        case SDL_CONTROLLER_AXIS_LEFTY: input.set_gamepad_axis(GamepadAxis::LeftY, -v); break;  // up is positive
        case SDL_CONTROLLER_AXIS_RIGHTX: input.set_gamepad_axis(GamepadAxis::RightX, v); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: input.set_gamepad_axis(GamepadAxis::RightY, -v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input.set_gamepad_axis(GamepadAxis::LeftTrigger, v); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input.set_gamepad_axis(GamepadAxis::RightTrigger, v); break;
        default: break;
      }
      return true;
    }

    case SDL_WINDOWEVENT:
      // Seen, and still passed on to the window's owner.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.set_window_focus(false);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.set_window_focus(true);
      return false;

    default:
      return false;
  }
}

}  // namespace engine
