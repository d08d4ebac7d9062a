/*
 * Converts between Key values and their names through one table indexed by the enum's value; the
 * reverse lookup scans the same table without regard to letter case.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace engine {

namespace {
// Entry i names the Key whose value is i, so the order must follow the enum: Digit0 comes after
// the 26 letters, has value 26 and reads "0".
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Escape", "Enter", "Backspace", "Tab", "Shift", "Ctrl", "Alt",
    "Up", "Down", "Left", "Right",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Back",
};

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}
}  // namespace

// Key::Count and values beyond it give an empty view instead of reading past the table.
std::string_view key_name(Key key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < kKeyCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<Key> key_from_name(std::string_view name) {
  for (int i = 0; i < kKeyCount; ++i)
    if (same_ignoring_case(kNames[static_cast<size_t>(i)], name)) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace engine
