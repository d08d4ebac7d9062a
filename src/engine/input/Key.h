#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Keyboard keys by their meaning on the active layout ("E" is the key that types e).
// Shift, Ctrl and Alt stand for either side. Back is the device back key (Android); Escape also
// counts as back in Input::back_pressed().
enum class Key : uint8_t {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Escape, Enter, Backspace, Tab, Shift, Ctrl, Alt,
  Up, Down, Left, Right,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Back,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "A".."Z", "0".."9", "Space", "Escape", "Enter", "Backspace", "Tab", "Shift", "Ctrl", "Alt",
// "Up", "Down", "Left", "Right", "F1".."F12", "Back".
std::string_view key_name(Key key);
// Inverse of key_name (case-insensitive); nullopt for an unknown name.
std::optional<Key> key_from_name(std::string_view name);

enum class GamepadButton : uint8_t {
  A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

// Stick axes in -1..1 with Y positive up; triggers in 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);

}  // namespace engine
