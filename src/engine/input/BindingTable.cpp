/*
 * Keeps a list of named actions with three input slots apiece and answers whether an action is
 * held or went down by asking Input about its bindings. Changes go through one check, fits, which
 * ties pad bindings to the pad slot and keys and mouse buttons to the other two; add, rebind and
 * load all apply it before storing. save and load turn the table into text and back through
 * Binding::to_text and from_text. Actions must be added before load runs, because load skips ids
 * it cannot find.
 */
#include "engine/input/BindingTable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "engine/input/Input.h"

namespace engine {

namespace {

// Indexed by GamepadButton value, so the order must follow that enum. The same words are written
// after "P:" by to_text and matched by from_text, so changing one makes older saved text
// unreadable for that button.
constexpr std::array<const char*, kGamepadButtonCount> kPadNames = {
    "A", "B", "X", "Y", "Back", "Start", "LB", "RB", "LS", "RS", "Up", "Down", "Left", "Right"};
constexpr std::array<const char*, 3> kMouseNames = {"Mouse Left", "Mouse Right", "Mouse Middle"};

// Range check that must come before a code is used as an index into the name arrays. None is valid
// whatever its code.
bool valid(const Binding& b) {
  switch (b.kind) {
    case Binding::Kind::None: return true;
    case Binding::Kind::Key: return b.code >= 0 && b.code < kKeyCount;
    case Binding::Kind::Mouse: return b.code >= 0 && b.code < 3;
    case Binding::Kind::Pad: return b.code >= 0 && b.code < kGamepadButtonCount;
  }
  return false;
}

bool fits(int slot, const Binding& b) {
  if (slot < 0 || slot >= BindingTable::kSlots || !valid(b)) return false;
  if (b.empty()) return true;
  // Both sides must agree: pad slot with pad binding, or other slot with key or mouse. A key in
  // slot 2 gives true == false and is refused.
  return (slot == BindingTable::kPadSlot) == (b.kind == Binding::Kind::Pad);
}

bool is_held(const Binding& b) {
  switch (b.kind) {
    case Binding::Kind::Key: return Input::get_key(static_cast<Key>(b.code));
    case Binding::Kind::Mouse: return Input::get_mouse_button(b.code);
    case Binding::Kind::Pad: return Input::get_gamepad_button(static_cast<GamepadButton>(b.code));
    case Binding::Kind::None: return false;
  }
  return false;
}

bool went_down(const Binding& b) {
  switch (b.kind) {
    case Binding::Kind::Key: return Input::get_key_down(static_cast<Key>(b.code));
    case Binding::Kind::Mouse: return Input::get_mouse_button_down(b.code);
    case Binding::Kind::Pad: return Input::get_gamepad_button_down(static_cast<GamepadButton>(b.code));
    case Binding::Kind::None: return false;
  }
  return false;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  // Runs one step past the last character so that the final piece is pushed too. Empty pieces are
  // kept: "K:Q,,P:X" gives three pieces with an empty middle one, and an empty string gives one
  // empty piece. load relies on this to keep slots in position.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == sep) {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

}  // namespace

std::string Binding::display_name() const {
  if (!valid(*this)) return {};
  switch (kind) {
    case Kind::Key: return std::string(key_name(static_cast<Key>(code)));
    case Kind::Mouse: return kMouseNames[static_cast<size_t>(code)];
    case Kind::Pad: return std::string("Pad ") + kPadNames[static_cast<size_t>(code)];
    case Kind::None: return {};
  }
  return {};
}

std::string Binding::to_text() const {
  if (!valid(*this)) return {};
  switch (kind) {
    case Kind::Key: return "K:" + std::string(key_name(static_cast<Key>(code)));
    case Kind::Mouse: return "M:" + std::to_string(code);
    case Kind::Pad: return std::string("P:") + kPadNames[static_cast<size_t>(code)];
    case Kind::None: return {};
  }
  return {};
}

std::optional<Binding> Binding::from_text(std::string_view text) {
  // Empty text is a valid "no binding", distinct from nullopt, which means the text could not be
  // read.
  if (text.empty()) return Binding{};
  if (text.size() < 3 || text[1] != ':') return std::nullopt;
  const std::string_view rest = text.substr(2);
  switch (text[0]) {
    case 'K':
      if (auto k = key_from_name(rest)) return Binding::key(*k);
      return std::nullopt;
    case 'M': {
      int code = -1;
      auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), code);
      // The end check demands that the whole rest is a number, so "M:1x" is refused although
      // from_chars reads the 1.
      if (ec != std::errc() || end != rest.data() + rest.size() || code < 0 || code > 2) return std::nullopt;
      return Binding::mouse(code);
    }
    case 'P':
      for (size_t i = 0; i < kPadNames.size(); ++i)
        if (rest == kPadNames[i]) return Binding::pad(static_cast<GamepadButton>(i));
      return std::nullopt;
    default: return std::nullopt;
  }
}

void BindingTable::add(std::string id, std::string label, Binding first, Binding second, Binding pad) {
  Action a;
  a.id = std::move(id);
  a.label = std::move(label);
  const Binding given[kSlots] = {first, second, pad};
  for (int s = 0; s < kSlots; ++s) {
    // A default that does not fit is dropped and leaves its slot empty; the action itself is still
    // added.
    if (!fits(s, given[s])) continue;
    a.defaults[s] = given[s];
    a.bound[s] = given[s];
  }
  actions_.push_back(std::move(a));
}

const BindingTable::Action* BindingTable::find(std::string_view id) const {
  for (const Action& a : actions_)
    if (a.id == id) return &a;
  return nullptr;
}

BindingTable::Action* BindingTable::find_mutable(std::string_view id) {
  return const_cast<Action*>(std::as_const(*this).find(id));
}

std::optional<BindingTable::Swap> BindingTable::rebind(std::string_view id, int slot, Binding b, bool* ok) {
  Action* action = find_mutable(id);
  const bool fine = action && fits(slot, b);
  if (ok) *ok = fine;
  if (!fine) return std::nullopt;
  const Binding old = action->bound[slot];
  // Binding what is already there counts as success: ok is true, and no swap is reported.
  if (old == b) return std::nullopt;
  std::optional<Swap> swap;
  if (!b.empty()) {
    // Looks for the current holder of b and hands it the old binding. If Jump has Space, Use has
    // E, and Use is rebound to Space, Jump ends with E. Clearing a slot skips this search, since
    // empty slots are not shared inputs.
    for (Action& other : actions_)
      for (int s = 0; s < kSlots; ++s) {
        if (&other == action && s == slot) continue;
        if (other.bound[s] != b) continue;
        if (&other == action) {
          // The action's other slot had it: the two slots trade places.
          other.bound[s] = old;
        } else {
          // An empty old binding fits any slot, so the other action can end up with nothing here.
          other.bound[s] = fits(s, old) ? old : Binding{};
        }
        // Also filled when the holder was the action's own other slot; other_id is then the id
        // passed in.
        swap = Swap{other.id, s, b, other.bound[s]};
      }
  }
  action->bound[slot] = b;
  return swap;
}

void BindingTable::reset() {
  for (Action& a : actions_)
    for (int s = 0; s < kSlots; ++s) a.bound[s] = a.defaults[s];
}

bool BindingTable::held(std::string_view id) const {
  const Action* a = find(id);
  if (!a) return false;
  for (const Binding& b : a->bound)
    if (is_held(b)) return true;
  return false;
}

bool BindingTable::down(std::string_view id) const {
  const Action* a = find(id);
  if (!a) return false;
  for (const Binding& b : a->bound)
    if (went_down(b)) return true;
  return false;
}

std::string BindingTable::hint(std::string_view id, bool with_pad) const {
  const Action* a = find(id);
  if (!a) return {};
  std::string out;
  for (int s = 0; s < kSlots; ++s) {
    if (a->bound[s].empty() || (s == kPadSlot && !with_pad)) continue;
    if (!out.empty()) out += " / ";
    out += a->bound[s].display_name();
  }
  return out;
}

std::string BindingTable::save() const {
  std::string out;
  for (const Action& a : actions_) {
    if (!out.empty()) out += ';';
    out += a.id + '=';
    for (int s = 0; s < kSlots; ++s) {
      if (s > 0) out += ',';
      out += a.bound[s].to_text();
    }
  }
  return out;
}

bool BindingTable::load(std::string_view text) {
  bool understood = true;
  // Empty text leaves the current bindings as they are; it does not reset them.
  if (text.empty()) return true;
  for (std::string_view entry : split(text, ';')) {
    const size_t eq = entry.find('=');
    Action* a = eq == std::string_view::npos ? nullptr : find_mutable(entry.substr(0, eq));
    if (!a) {
      understood = false;
      continue;
    }
    const std::vector<std::string_view> slots = split(entry.substr(eq + 1), ',');
    // A wrong slot count is reported, yet the slots that are there still get applied by position.
    if (slots.size() != kSlots) understood = false;
    for (int s = 0; s < kSlots && s < static_cast<int>(slots.size()); ++s) {
      auto b = Binding::from_text(slots[static_cast<size_t>(s)]);
      // An unreadable or unfitting slot keeps the binding it had before the load.
      if (!b || !fits(s, *b)) {
        understood = false;
        continue;
      }
      a->bound[s] = *b;
    }
  }
  // One input, one action: a later holder of a binding already taken loses it.
  std::vector<Binding> seen;
  // Goes through the whole table, including actions the text did not name. Priority follows the
  // order of add and then the slot, not the order in the text: if the first and third actions both
  // hold Q, the third loses it.
  for (Action& a : actions_)
    for (Binding& b : a.bound) {
      if (b.empty()) continue;
      if (std::find(seen.begin(), seen.end(), b) != seen.end()) {
        b = Binding{};
        understood = false;
      } else {
        seen.push_back(b);
      }
    }
  return understood;
}

}  // namespace engine
