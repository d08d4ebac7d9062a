#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"

namespace engine {

// One input that can do an action: a key, a mouse button (0 left, 1 right, 2 middle) or a
// gamepad button.
struct Binding {
  enum class Kind : uint8_t { None, Key, Mouse, Pad };
  Kind kind = Kind::None;
  int code = 0;  // Key, mouse button or GamepadButton, by kind

  static Binding key(Key k) { return {Kind::Key, static_cast<int>(k)}; }
  static Binding mouse(int button) { return {Kind::Mouse, button}; }
  static Binding pad(GamepadButton b) { return {Kind::Pad, static_cast<int>(b)}; }
  bool empty() const { return kind == Kind::None; }
  bool operator==(const Binding&) const = default;
  // "Q", "Mouse Left", "Pad A", "" for none. Text form for saving: "K:Q", "M:0", "P:A".
  std::string display_name() const;
  std::string to_text() const;
  static std::optional<Binding> from_text(std::string_view text);
};

// Named actions, each with up to one binding per slot (slot 0 and 1: keyboard or mouse; slot
// 2: gamepad), their defaults, and what the input layer reads for them this frame.
//
// Rebinding never loses an action's input silently: when the new binding already belongs to
// another action, that action gets the old binding of the slot (a swap), and the change is
// reported so the page can name it.
class BindingTable {
 public:
  static constexpr int kSlots = 3;  // two keyboard/mouse slots, one pad slot
  static constexpr int kPadSlot = 2;

  struct Action {
    std::string id;     // stable, saved ("pickup")
    std::string label;  // shown ("Pick up")
    Binding defaults[kSlots];
    Binding bound[kSlots];
  };
  // What a rebinding took from another action and gave it instead.
  struct Swap {
    std::string other_id;
    int other_slot = 0;
    Binding took;   // the new binding, which `other_id` held
    Binding gave;   // what `other_id` holds now (the old binding of the slot; may be none)
  };

  // Adds an action bound to its defaults. [slots: key/mouse, key/mouse, pad]
  void add(std::string id, std::string label, Binding first, Binding second = {}, Binding pad = {});
  const std::vector<Action>& actions() const { return actions_; }
  const Action* find(std::string_view id) const;

  // Binds `b` in `slot` of `id` (a pad binding only in the pad slot, keys and mouse only in the
  // others). Returns the swap when another action held `b`. False in `ok` when the action, slot
  // or binding does not fit (nothing changes then).
  std::optional<Swap> rebind(std::string_view id, int slot, Binding b, bool* ok = nullptr);
  void reset();  // every action to its defaults

  // Queries of this frame through Input: any binding held / went down.
  bool held(std::string_view id) const;
  bool down(std::string_view id) const;
  // The bindings of the action for hints, e.g. "Q" or "Q / Pad X" (pad omitted when `with_pad`
  // is false). Empty for an unknown action.
  std::string hint(std::string_view id, bool with_pad = false) const;

  // "id=K:Q,,P:X;id2=..." (slots in order, empty for none). Loading applies the actions and slots
  // it knows and whose bindings read back, then makes each binding unique (a later duplicate of
  // a binding is dropped), so a hand-edited or damaged text cannot leave two actions on one
  // input. Returns false when part of the text was not understood.
  std::string save() const;
  bool load(std::string_view text);

 private:
  Action* find_mutable(std::string_view id);
  std::vector<Action> actions_;
};

}  // namespace engine
