/*
 * Turns input events and software-set values into one state per frame that the rest of the program
 * queries. Feeds such as hold_key or pointer_down only queue events; begin_frame applies them,
 * keeps the previous frame's values for edge tests, and derives buttons, back and pointer phases.
 * Held keys and buttons therefore read the same until the next begin_frame. With recording on, the
 * finished state is also encoded to bytes; in playback such bytes, given through play_state,
 * replace the queue. end_frame makes sure that key smoothing has run for the frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/ByteStream.h"

namespace engine {

namespace {

constexpr int kMouseButtons = 3;
// At 3 units per second a held key brings its axis from 0 to 1 in a third of a second.
constexpr float kKeySensitivity = 3.0f;  // units per second toward a pressed direction
constexpr float kKeyGravity = 3.0f;      // units per second back to rest
constexpr float kStickDeadZone = 0.19f;
constexpr float kMouseAxisScale = 0.1f;

enum class MouseAxis { None, X, Y, Wheel };

// One named axis with its sources. scripted comes through the event queue, while virtual_pending
// is written directly and copied to virtual_value at the next begin_frame, so a value set
// mid-frame does not show until then. smoothed follows the keys and pad buttons and is changed by
// State::smooth.
struct AxisDef {
  std::vector<Key> negative, positive;
  std::vector<GamepadButton> pad_negative, pad_positive;
  int pad_axis = -1;  // GamepadAxis, or -1
  MouseAxis mouse = MouseAxis::None;
  float scripted = 0.0f;
  float virtual_pending = 0.0f;
  float virtual_value = 0.0f;
  float smoothed = 0.0f;
};

// now is rebuilt each frame from the bound inputs and the software sources together; comparing it
// with prev gives the down and up edges. Two keys bound to one button thus make a single press
// while they overlap.
struct ButtonDef {
  std::vector<Key> keys;
  std::vector<GamepadButton> pad;
  std::vector<int> mouse;  // mouse buttons, 0..2
  bool scripted = false;
  bool virtual_pending = false;
  bool virtual_value = false;
  bool now = false;
  bool prev = false;
};

// What a queued event acts on, for keeping a press and a release in separate frames.
enum class Target { Key, Button, Axis, Pointer, MousePosition, MouseMotion, MouseButton, Wheel, Pad, PadButton, PadAxis, Focus };

// The target decides which fields count: down for keys, buttons, pad connection and focus; value
// for axes and the pointer kind; position for pointers, mouse movement and wheel steps.
struct Event {
  Target target;
  int index = 0;  // key, pointer id, mouse/pad button or axis
  std::string name;
  bool down = false;
  float value = 0.0f;
  Vec2 position{0.0f};
  // A discrete change (down/up) is not merged with another of the same target in one frame.
  bool discrete() const {
    // Pointer downs and ups have a nonzero value and are discrete; a move has 0 and is not. Moves,
    // axis values and wheel steps can therefore be applied many times in one frame.
    return target == Target::Key || target == Target::Button || target == Target::MouseButton ||
           target == Target::PadButton || target == Target::Pad || (target == Target::Pointer && value != 0.0f);
  }
  // Down, move and up of one pointer id count as the same target, so a move queued behind a
  // waiting up waits with it.
  bool same_target(const Event& o) const {
    return target == o.target && index == o.index && name == o.name;
  }
};
// Pointer events use `value`: 1 down, 0 move, -1 up.
constexpr float kPointerDown = 1.0f;
constexpr float kPointerMove = 0.0f;
constexpr float kPointerUp = -1.0f;

// Picks by magnitude and keeps the sign: 0.5 and -0.8 give -0.8. On a tie the first argument wins.
float largest(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

float dead_zone(float v) {
  const float m = std::abs(v);
  if (m < kStickDeadZone) return 0.0f;
  return std::copysign(std::min(1.0f, (m - kStickDeadZone) / (1.0f - kStickDeadZone)), v);
}

}  // namespace

// Several inputs exist in layers: real is what the events have set so far, virtual is what
// software holds, now is the combined value for this frame and prev that of the frame before.
// Queries read now and prev, so events must not write to those directly.
struct Input::State {
  std::array<bool, kKeyCount> key_real{}, key_virtual_pending{}, key_virtual{}, key_now{}, key_prev{};
  std::array<bool, kMouseButtons> mouse_real{}, mouse_now{}, mouse_prev{};
  Vec2 mouse_position{0.0f}, mouse_delta{0.0f}, mouse_wheel{0.0f};
  bool pad_connected = false;
  std::optional<Input::Rumble> rumble;
  bool capture_available = false, capture_requested = false, captured = false, focused = true;
  std::array<bool, kGamepadButtonCount> pad_real{}, pad_now{}, pad_prev{};
  std::array<float, kGamepadAxisCount> pad_axis{};
  bool back_now = false, back_prev = false;
  bool back_consumed = false;  // taken by a handler this frame

  std::map<std::string, AxisDef, std::less<>> axes;
  std::map<std::string, ButtonDef, std::less<>> buttons;
  std::set<std::string, std::less<>> warned;
  uint64_t smoothed_frame = 0;

  // The next three vectors run parallel to this one. An entry must be added to or erased from all
  // four together, or the indices from pointer_index stop matching.
  std::vector<Pointer> pointers;
  std::vector<Vec2> frame_start;  // per pointer: its position when the frame began
  std::vector<bool> began, ended;
  std::vector<int> claimed;

  // deferred holds events put off to the next frame; they are older than anything in queue and
  // must be applied first.
  std::vector<Event> queue, deferred;
  std::unique_ptr<InputBackend> backend;

  // Recording and replay (see Input::set_recording, set_playback).
  struct Latched {
    int width = 0, height = 0;
    std::array<bool, kKeyCount> keys{};
    std::array<bool, kMouseButtons> mouse{};
    Vec2 mouse_position{0.0f}, mouse_delta{0.0f}, mouse_wheel{0.0f};
    bool mouse_captured = false;  // relative mouse look: the view turns by the mouse's motion
    bool pad_connected = false;
    std::array<bool, kGamepadButtonCount> pad{};
    std::array<float, kGamepadAxisCount> pad_axis{};
    std::vector<std::string> buttons;  // held by a script or a virtual source
    struct Axis {
      std::string name;
      float scripted = 0.0f, virtual_value = 0.0f;
    };
    std::vector<Axis> axes;  // with a scripted or virtual value
    std::vector<Pointer> pointers;
  };
  bool recording = false;
  bool playback = false;
  // Encoded state of the latest frame, rewritten by begin_frame while recording. played below is
  // the opposite direction: one decoded state waiting for the next begin_frame, which uses it up.
  std::string latched;
  std::optional<Latched> played;

  void encode_latched(std::string& out) const;
  static std::optional<Latched> decode_latched(std::string_view in);
  void restore(const Latched& l);

  int pointer_index(int id) const {
    for (size_t i = 0; i < pointers.size(); ++i)
      if (pointers[i].id == id) return static_cast<int>(i);
    return -1;
  }
  bool held(const std::vector<Key>& keys) const {
    for (Key k : keys)
      if (key_now[static_cast<size_t>(k)]) return true;
    return false;
  }
  bool held(const std::vector<GamepadButton>& bs) const {
    for (GamepadButton b : bs)
      if (pad_now[static_cast<size_t>(b)]) return true;
    return false;
  }
  // Opposite directions cancel: with both A and D held, "Horizontal" is 1 - 1 = 0.
  float digital(const AxisDef& a) const {
    const bool pos = held(a.positive) || held(a.pad_positive);
    const bool neg = held(a.negative) || held(a.pad_negative);
    return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
  }
  // The strongest source wins; sources are not added up. Mouse values are this frame's movement
  // times 0.1 and are not limited to 1: a delta of 25 gives 2.5.
  float analog(const AxisDef& a) const {
    float v = largest(a.scripted, a.virtual_value);
    if (a.pad_axis >= 0) v = largest(v, dead_zone(pad_axis[static_cast<size_t>(a.pad_axis)]));
    switch (a.mouse) {
      case MouseAxis::X: v = largest(v, mouse_delta.x * kMouseAxisScale); break;
      // Negated so that a falling y coordinate gives a positive axis value.
      case MouseAxis::Y: v = largest(v, -mouse_delta.y * kMouseAxisScale); break;
      case MouseAxis::Wheel: v = largest(v, mouse_wheel.y * kMouseAxisScale); break;
      case MouseAxis::None: break;
    }
    return v;
  }

  // Moves key-driven axes toward their keys, once per frame, by this frame's unscaled time:
  // on the first read of the frame (when the frame time is known) or at the frame's end.
  void smooth(uint64_t frame, float dt) {
    // Makes repeated reads within a frame harmless; without it each get_axis call would push the
    // axis further.
    if (smoothed_frame == frame) return;
    smoothed_frame = frame;
    for (auto& [name, a] : axes) {
      // Example with dt 0.1: an axis at 0.5 whose opposite key is now held is first set to 0 and
      // then moves by 0.3, ending the frame at -0.3.
      const float target = digital(a);
      if (target != 0.0f) {
        if (a.smoothed * target < 0.0f) a.smoothed = 0.0f;  // reversing snaps through rest
        a.smoothed = move_towards(a.smoothed, target, kKeySensitivity * dt);
      } else {
        a.smoothed = move_towards(a.smoothed, 0.0f, kKeyGravity * dt);
      }
    }
  }

  void add_pointer(int id, Vec2 position) {
    // A second down for an id that is still present is ignored, so its start position and phase
    // survive.
    if (pointer_index(id) >= 0) return;
    pointers.push_back(Pointer{id, position, Vec2{0.0f}, position, PointerPhase::Began});
    frame_start.push_back(position);
    began.push_back(true);
    ended.push_back(false);
  }
  void move_pointer(int id, Vec2 position) {
    const int i = pointer_index(id);
    // Once ended, a pointer keeps the position it was released at.
    if (i >= 0 && !ended[static_cast<size_t>(i)]) pointers[static_cast<size_t>(i)].position = position;
  }
  void end_pointer(int id) {
    const int i = pointer_index(id);
    // Only marks the pointer. It stays listed for this frame so that readers can see the Ended
    // phase, and the next begin_frame removes it.
    if (i >= 0) ended[static_cast<size_t>(i)] = true;
  }

  // Writes one event into the persistent state. Indices are used unchecked here, so the feed
  // methods must have refused out-of-range ones before queueing.
  void apply(const Event& e) {
    switch (e.target) {
      case Target::Key: key_real[static_cast<size_t>(e.index)] = e.down; break;
      case Target::Button: buttons[e.name].scripted = e.down; break;
      case Target::Axis: axes[e.name].scripted = std::clamp(e.value, -1.0f, 1.0f); break;
      case Target::Pointer:
        if (e.value == kPointerDown) {
          add_pointer(e.index, e.position);
        } else if (e.value == kPointerMove) {
          move_pointer(e.index, e.position);
        } else {
          end_pointer(e.index);
        }
        break;
      case Target::MousePosition:
        // Sums up over the frame: moves from x 10 to 14 and then to 20 give a delta of 4 + 6 = 10.
        mouse_delta += e.position - mouse_position;
        mouse_position = e.position;
        // The mouse acts as a pointer only while its left button is down; hovering changes just
        // the mouse position.
        if (mouse_real[0]) move_pointer(kMousePointerId, mouse_position);
        break;
      case Target::MouseMotion: mouse_delta += e.position; break;
      case Target::Focus: focused = e.down; break;
      case Target::MouseButton:
        // Repeats of the same state change nothing, so a doubled release cannot end a pointer
        // twice.
        if (mouse_real[static_cast<size_t>(e.index)] == e.down) break;
        mouse_real[static_cast<size_t>(e.index)] = e.down;
        if (e.index == 0) {
          // No pointer starts while the mouse is captured, though the button itself still counts
          // as pressed. captured is still last frame's value here, because begin_frame updates it
          // after the queue.
          if (e.down && !captured) {
            add_pointer(kMousePointerId, mouse_position);
          } else {
            end_pointer(kMousePointerId);
          }
        }
        break;
      case Target::Wheel: mouse_wheel += e.position; break;
      case Target::Pad:
        pad_connected = e.down;
        // A pad that goes away sends no releases, so its buttons and axes are cleared here;
        // otherwise they would stay held.
        if (!e.down) {
          pad_real.fill(false);
          pad_axis.fill(0.0f);
        }
        break;
      case Target::PadButton: pad_real[static_cast<size_t>(e.index)] = e.down; break;
      case Target::PadAxis: pad_axis[static_cast<size_t>(e.index)] = e.value; break;
    }
  }

  // Applies the queued events in order. A second discrete change of one target in this frame,
  // and everything after it for that target, waits for the next frame.
  void apply_queue() {
    std::vector<Event> events;
    // The swap empties deferred, which the loop below refills. Held-over events go in front of the
    // new ones to keep their original order.
    events.swap(deferred);
    events.insert(events.end(), std::make_move_iterator(queue.begin()), std::make_move_iterator(queue.end()));
    queue.clear();
    // Points into events, which is neither resized nor reordered during the loop, so the pointers
    // stay good.
    std::vector<const Event*> changed;  // discrete events applied this frame
    for (Event& e : events) {
      // Checks deferred first: once one event of a target waits, the later ones must wait as well
      // or they would overtake it. Down, up, down of one key queued together are thus spread over
      // three frames, and a quick tap is seen as held for one.
      auto waits = [&] {
        for (const Event& d : deferred)
          if (d.same_target(e)) return true;
        if (e.discrete())
          for (const Event* c : changed)
            if (c->same_target(e)) return true;
        return false;
      };
      if (waits()) {
        deferred.push_back(std::move(e));
        continue;
      }
      apply(e);
      if (e.discrete()) changed.push_back(&e);
    }
  }
};

// ---------------------------------------------------------------- service

Input::Input(World& world) : Service(world), s_(std::make_unique<State>()) {
  // Operator[] creates the entry on first use, so each call here defines one built-in axis.
  // set_axis_keys can later replace the keys and leaves the pad and mouse sources alone.
  auto axis = [&](const char* name, std::vector<Key> neg, std::vector<Key> pos, std::vector<GamepadButton> pneg,
                  std::vector<GamepadButton> ppos, int pad_axis, MouseAxis mouse) {
    AxisDef& a = s_->axes[name];
    a.negative = std::move(neg);
    a.positive = std::move(pos);
    a.pad_negative = std::move(pneg);
    a.pad_positive = std::move(ppos);
    a.pad_axis = pad_axis;
    a.mouse = mouse;
  };
  axis("Horizontal", {Key::A, Key::Left}, {Key::D, Key::Right}, {GamepadButton::DpadLeft}, {GamepadButton::DpadRight},
       static_cast<int>(GamepadAxis::LeftX), MouseAxis::None);
  axis("Vertical", {Key::S, Key::Down}, {Key::W, Key::Up}, {GamepadButton::DpadDown}, {GamepadButton::DpadUp},
       static_cast<int>(GamepadAxis::LeftY), MouseAxis::None);
  axis("Mouse X", {}, {}, {}, {}, -1, MouseAxis::X);
  axis("Mouse Y", {}, {}, {}, {}, -1, MouseAxis::Y);
  axis("Mouse ScrollWheel", {}, {}, {}, {}, -1, MouseAxis::Wheel);
  auto button = [&](const char* name, std::vector<Key> keys, std::vector<GamepadButton> pad, std::vector<int> mouse) {
    ButtonDef& b = s_->buttons[name];
    b.keys = std::move(keys);
    b.pad = std::move(pad);
    b.mouse = std::move(mouse);
  };
  // Inputs may serve several buttons: pad A drives both "Jump" and "Submit", and Escape drives
  // "Cancel" as well as the back press.
  button("Jump", {Key::Space}, {GamepadButton::A}, {});
  button("Submit", {Key::Enter}, {GamepadButton::A}, {});
  button("Cancel", {Key::Escape}, {GamepadButton::B}, {});
  button("Fire1", {Key::Ctrl}, {}, {0});
  button("Fire2", {Key::Alt}, {}, {1});
  button("Interact", {Key::E}, {}, {});
  button("Flashlight", {Key::F}, {}, {});
}

Input::~Input() = default;

void Input::begin_frame() {
  State& s = *s_;
  // Polled before the queue is applied, so what the backend feeds now counts in this frame.
  if (s.backend) s.backend->poll(*this);
  if (s.playback) {
    // A replay plays what was recorded: the player's own input goes nowhere.
    s.queue.clear();
    s.deferred.clear();
  }

  // Pointers that ended last frame leave, with their claims.
  for (size_t i = s.pointers.size(); i-- > 0;) {
    if (!s.ended[i]) continue;
    // Claims are kept by id, so one left behind would also block a new pointer that reuses the id.
    std::erase(s.claimed, s.pointers[i].id);
    s.pointers.erase(s.pointers.begin() + static_cast<std::ptrdiff_t>(i));
    s.frame_start.erase(s.frame_start.begin() + static_cast<std::ptrdiff_t>(i));
    s.began.erase(s.began.begin() + static_cast<std::ptrdiff_t>(i));
    s.ended.erase(s.ended.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (size_t i = 0; i < s.pointers.size(); ++i) {
    // Taken before the queue moves anything; the delta further down is measured from here.
    s.frame_start[i] = s.pointers[i].position;
    s.began[i] = false;
  }

  // The previous values must be saved before now is rebuilt. Done afterwards, both would be equal
  // and no down or up would ever be reported.
  s.key_prev = s.key_now;
  s.mouse_prev = s.mouse_now;
  s.pad_prev = s.pad_now;
  s.back_prev = s.back_now;
  s.back_consumed = false;
  for (auto& [name, b] : s.buttons) {
    b.prev = b.now;
    // Virtual values set during the last frame come into force here, and they stay until changed
    // or cleared.
    b.virtual_value = b.virtual_pending;
  }
  for (auto& [name, a] : s.axes) a.virtual_value = a.virtual_pending;
  s.key_virtual = s.key_virtual_pending;
  // Movement and wheel are totals for one frame and start at zero, while the mouse position
  // carries over.
  s.mouse_delta = Vec2{0.0f};
  s.mouse_wheel = Vec2{0.0f};

  // Playback with no state waiting takes the normal branch with an emptied queue, so the real keys
  // and buttons keep the values they had.
  const bool replaying = s.playback && s.played;
  if (replaying) {
    s.restore(*s.played);
    s.played.reset();
  } else {
    s.apply_queue();
    // Computed after the queue, so a focus loss applied this frame ends the capture in the same
    // frame.
    s.captured = s.capture_available && s.capture_requested && s.focused;
    for (int k = 0; k < kKeyCount; ++k) s.key_now[k] = s.key_real[k] || s.key_virtual[k];
    s.mouse_now = s.mouse_real;
    s.pad_now = s.pad_real;
  }
  // Runs for live and replayed frames alike. A recording therefore stores only buttons held by
  // software; those held through keys, pad or mouse follow from the restored inputs.
  for (auto& [name, b] : s.buttons) {
    b.now = b.scripted || b.virtual_value || s.held(b.keys) || s.held(b.pad);
    for (int m : b.mouse) b.now = b.now || s.mouse_now[static_cast<size_t>(m)];
  }
  s.back_now = s.key_now[static_cast<size_t>(Key::Escape)] || s.key_now[static_cast<size_t>(Key::Back)] ||
               s.pad_now[static_cast<size_t>(GamepadButton::B)] || s.pad_now[static_cast<size_t>(GamepadButton::Back)];

  // Skipped in a replay, where phase and delta come ready from the recorded state.
  for (size_t i = 0; i < s.pointers.size() && !replaying; ++i) {
    Pointer& p = s.pointers[i];
    // A new pointer reports no movement in its first frame: a down at x 10 followed by a move to
    // 14 gives position 14 and delta 0, and the next delta counts from 14.
    p.delta = s.began[i] ? Vec2{0.0f} : p.position - s.frame_start[i];
    if (s.began[i]) {
      p.phase = PointerPhase::Began;
    } else if (s.ended[i]) {
      p.phase = PointerPhase::Ended;
    } else {
      p.phase = p.delta != Vec2{0.0f} ? PointerPhase::Moved : PointerPhase::Stationary;
    }
  }
  // Must come last, since it stores the values worked out above.
  if (s.recording) s.encode_latched(s.latched);
}

// ---------------------------------------------------------------- recording and replay

namespace {
constexpr uint8_t kLatchedVersion = 2;  // 2: whether the mouse was captured
// Caps on counts read from encoded data, so a damaged count is refused before any entries are
// built from it.
constexpr uint32_t kMaxLatchedNames = 256;
constexpr uint32_t kMaxLatchedPointers = 64;

// Eight flags to a byte, the lowest index in the lowest bit, with the last byte partly filled.
// Three mouse buttons with left and middle held give 1 + 4 = 5.
template <size_t N>
void put_bits(ByteWriter& w, const std::array<bool, N>& bits) {
  for (size_t i = 0; i < N; i += 8) {
    uint8_t b = 0;
    for (size_t j = 0; j < 8 && i + j < N; ++j) b |= static_cast<uint8_t>(bits[i + j] ? 1u << j : 0u);
    w.u8(b);
  }
}
// Must mirror put_bits; both take the number of bytes from N, so a change in array size changes
// the format.
template <size_t N>
void get_bits(ByteReader& r, std::array<bool, N>& bits) {
  for (size_t i = 0; i < N; i += 8) {
    const uint8_t b = r.u8();
    for (size_t j = 0; j < 8 && i + j < N; ++j) bits[i + j] = (b >> j) & 1u;
  }
}
void put_vec(ByteWriter& w, Vec2 v) {
  w.f32(v.x);
  w.f32(v.y);
}
Vec2 get_vec(ByteReader& r) {
  const float x = r.f32();
  const float y = r.f32();
  return Vec2{x, y};
}
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// Writes fields in a fixed order that decode_latched must follow step by step. Any change to the
// order, a type or an array size needs a new kLatchedVersion, or older bytes would be misread.
void Input::State::encode_latched(std::string& out) const {
  out.clear();
  ByteWriter w(out);
  w.u8(kLatchedVersion);
  w.i32(Screen::width());
  w.i32(Screen::height());
  put_bits(w, key_now);
  put_bits(w, mouse_now);
  put_vec(w, mouse_position);
  put_vec(w, mouse_delta);
  put_vec(w, mouse_wheel);
  w.u8(captured ? 1 : 0);
  w.u8(pad_connected ? 1 : 0);
  put_bits(w, pad_now);
  for (float a : pad_axis) w.f32(a);
  uint32_t n = 0;
  // The count goes before the names, so entries are counted in a pass of their own. Its condition
  // must equal the one in the writing loop below.
  for (const auto& [name, b] : buttons) n += (b.scripted || b.virtual_value) ? 1 : 0;
  w.u32(n);
  for (const auto& [name, b] : buttons)
    if (b.scripted || b.virtual_value) w.str(name);
  n = 0;
  for (const auto& [name, a] : axes) n += (a.scripted != 0.0f || a.virtual_value != 0.0f) ? 1 : 0;
  w.u32(n);
  for (const auto& [name, a] : axes)
    if (a.scripted != 0.0f || a.virtual_value != 0.0f) {
      w.str(name);
      w.f32(a.scripted);
      w.f32(a.virtual_value);
    }
  w.u32(static_cast<uint32_t>(pointers.size()));
  for (const Pointer& p : pointers) {
    w.i32(p.id);
    put_vec(w, p.position);
    put_vec(w, p.delta);
    put_vec(w, p.start_position);
    w.u8(static_cast<uint8_t>(p.phase));
  }
}

// Builds a separate Latched and touches no live state, so a refused input has no effect. Values
// outside what the feeds can produce, such as NaN or an axis beyond 1, are refused as well.
std::optional<Input::State::Latched> Input::State::decode_latched(std::string_view in) {
  ByteReader r(in);
  Latched l;
  // Empty input fails here too, because a failed read gives 0.
  if (r.u8() != kLatchedVersion) return std::nullopt;
  l.width = r.i32();
  l.height = r.i32();
  if (l.width < 1 || l.height < 1 || l.width > 65536 || l.height > 65536) return std::nullopt;
  get_bits(r, l.keys);
  get_bits(r, l.mouse);
  l.mouse_position = get_vec(r);
  l.mouse_delta = get_vec(r);
  l.mouse_wheel = get_vec(r);
  if (!finite(l.mouse_position) || !finite(l.mouse_delta) || !finite(l.mouse_wheel)) return std::nullopt;
  l.mouse_captured = r.u8() != 0;
  l.pad_connected = r.u8() != 0;
  get_bits(r, l.pad);
  for (float& a : l.pad_axis) {
    a = r.f32();
    if (!std::isfinite(a) || a < -1.0f || a > 1.0f) return std::nullopt;
  }
  uint32_t n = r.u32();
  if (n > kMaxLatchedNames) return std::nullopt;
  // Stops at the first failed read, so truncated data does not add a run of empty names.
  for (uint32_t i = 0; i < n && !r.failed(); ++i) l.buttons.push_back(r.str(256));
  n = r.u32();
  if (n > kMaxLatchedNames) return std::nullopt;
  for (uint32_t i = 0; i < n && !r.failed(); ++i) {
    Latched::Axis a;
    a.name = r.str(256);
    a.scripted = r.f32();
    a.virtual_value = r.f32();
    if (!std::isfinite(a.scripted) || !std::isfinite(a.virtual_value) || std::abs(a.scripted) > 1.0f ||
        std::abs(a.virtual_value) > 1.0f)
      return std::nullopt;
    l.axes.push_back(std::move(a));
  }
  n = r.u32();
  if (n > kMaxLatchedPointers) return std::nullopt;
  for (uint32_t i = 0; i < n && !r.failed(); ++i) {
    Pointer p;
    p.id = r.i32();
    p.position = get_vec(r);
    p.delta = get_vec(r);
    p.start_position = get_vec(r);
    const uint8_t phase = r.u8();
    if (phase > static_cast<uint8_t>(PointerPhase::Ended) || !finite(p.position) || !finite(p.delta) ||
        !finite(p.start_position) || p.id < kMousePointerId)
      return std::nullopt;
    p.phase = static_cast<PointerPhase>(phase);
    // Lookups go by id and stop at the first match, so a second pointer with the same id could
    // never be reached.
    for (const Pointer& q : l.pointers)
      if (q.id == p.id) return std::nullopt;
    l.pointers.push_back(p);
  }
  // One check for two cases: at_end is false after any failed read, and also when bytes are left
  // over.
  if (!r.at_end()) return std::nullopt;
  return l;
}

// Puts a decoded state in place of the queue's result. It writes now values and leaves key_real,
// mouse_real and pad_real alone.
void Input::State::restore(const Latched& l) {
  if (l.width != Screen::width() || l.height != Screen::height()) Screen::set_size(l.width, l.height);
  key_now = l.keys;
  mouse_now = l.mouse;
  mouse_position = l.mouse_position;
  mouse_delta = l.mouse_delta;
  mouse_wheel = l.mouse_wheel;
  captured = l.mouse_captured;
  pad_connected = l.pad_connected;
  pad_now = l.pad;
  pad_axis = l.pad_axis;
  // Clears the software sources first, including the virtual values begin_frame has just copied,
  // so that nothing live mixes with the recorded frame.
  for (auto& [name, b] : buttons) b.scripted = b.virtual_value = false;
  // The recording does not say whether a script or a virtual source held the button. Either one
  // makes it held, so scripted stands for both; unknown names are created.
  for (const std::string& name : l.buttons) buttons[name].scripted = true;
  for (auto& [name, a] : axes) a.scripted = a.virtual_value = 0.0f;
  for (const Latched::Axis& a : l.axes) {
    AxisDef& d = axes[a.name];
    d.scripted = a.scripted;
    d.virtual_value = a.virtual_value;
  }
  pointers = l.pointers;
  // The parallel vectors are rebuilt to the new size. The zero start positions are not used, since
  // begin_frame skips the delta step in a replay and sets them afresh next frame.
  frame_start.assign(pointers.size(), Vec2{0.0f});
  began.assign(pointers.size(), false);
  ended.assign(pointers.size(), false);
  for (size_t i = 0; i < pointers.size(); ++i) {
    began[i] = pointers[i].phase == PointerPhase::Began;
    // Needed so that the next begin_frame removes recorded pointers in their Ended phase.
    ended[i] = pointers[i].phase == PointerPhase::Ended;
  }
}

// Turning it on stores nothing yet; latched_state is filled by the next begin_frame. Turning it
// off empties it.
void Input::set_recording(bool on) {
  s_->recording = on;
  if (!on) s_->latched.clear();
}
const std::string& Input::latched_state() const { return s_->latched; }
void Input::set_playback(bool on) {
  s_->playback = on;
  if (!on) s_->played.reset();
}
bool Input::playback() const { return s_->playback; }
bool Input::valid_state(std::string_view state) { return State::decode_latched(state).has_value(); }

// Call once before each begin_frame of a replay, as a state is used for one frame. A bad state
// returns false and leaves one already waiting in place.
bool Input::play_state(std::string_view state) {
  auto l = State::decode_latched(state);
  if (!l) return false;
  s_->played = std::move(*l);
  return true;
}

void Input::end_frame() {
  // Key smoothing advances once per frame even when nobody reads the axes.
  s_->smooth(world().frame_count(), world().unscaled_dt());
}

void Input::scene_unloading() {
  clear_virtual();
  // Pointers themselves stay, so a finger still down can be claimed by the next scene.
  s_->claimed.clear();
  s_->capture_requested = false;  // the scene that asked for it is going
}

void Input::set_backend(std::unique_ptr<InputBackend> backend) { s_->backend = std::move(backend); }
InputBackend* Input::backend() const { return s_->backend.get(); }

// ---------------------------------------------------------------- queries

Input& Input::current() { return World::get().service<Input>(); }

namespace {
// Works for axes and buttons alike. insert reports whether the "kind:name" text is new, so a wrong
// name queried every frame is logged once instead of flooding the log.
template <class Map>
auto* find_named(Input::State& s, Map& map, std::string_view name, const char* kind) {
  auto it = map.find(name);
  if (it != map.end()) return &it->second;
  if (s.warned.insert(std::string(kind) + ":" + std::string(name)).second)
    log_warning("Input: no " + std::string(kind) + " named '" + std::string(name) + "'");
  return static_cast<typename Map::mapped_type*>(nullptr);
}
bool in_range(int button) { return button >= 0 && button < kMouseButtons; }
}  // namespace

float Input::get_axis(std::string_view name) {
  Input& in = current();
  State& s = *in.s_;
  const AxisDef* a = find_named(s, s.axes, name, "axis");
  if (!a) return 0.0f;
  // The first read in a frame advances the smoothing; later ones find it done.
  s.smooth(in.world().frame_count(), in.world().unscaled_dt());
  return largest(a->smoothed, s.analog(*a));
}

float Input::get_axis_raw(std::string_view name) {
  State& s = *current().s_;
  const AxisDef* a = find_named(s, s.axes, name, "axis");
  // Leaves out smoothing, so keys give exactly -1, 0 or 1 at once. It also does not advance the
  // smoothed value.
  return a ? largest(s.digital(*a), s.analog(*a)) : 0.0f;
}

bool Input::get_button(std::string_view name) {
  State& s = *current().s_;
  const ButtonDef* b = find_named(s, s.buttons, name, "button");
  return b && b->now;
}

bool Input::get_button_down(std::string_view name) {
  State& s = *current().s_;
  const ButtonDef* b = find_named(s, s.buttons, name, "button");
  // True for the one frame in which the combined state changes; pressing a second bound key while
  // the first is held is no new press.
  return b && b->now && !b->prev;
}

bool Input::get_button_up(std::string_view name) {
  State& s = *current().s_;
  const ButtonDef* b = find_named(s, s.buttons, name, "button");
  return b && !b->now && b->prev;
}

bool Input::get_key(Key key) {
  const State& s = *current().s_;
  return key < Key::Count && s.key_now[static_cast<size_t>(key)];
}

bool Input::get_key_down(Key key) {
  const State& s = *current().s_;
  // A back press something took (an ad's overlay, a panel) is no key press for anyone else.
  if (s.back_consumed && (key == Key::Escape || key == Key::Back)) return false;
  return key < Key::Count && s.key_now[static_cast<size_t>(key)] && !s.key_prev[static_cast<size_t>(key)];
}

bool Input::get_key_up(Key key) {
  const State& s = *current().s_;
  // Unlike get_key_down, this ignores consume_back, so the release of a consumed press is still
  // reported.
  return key < Key::Count && !s.key_now[static_cast<size_t>(key)] && s.key_prev[static_cast<size_t>(key)];
}

bool Input::back_pressed() {
  const State& s = *current().s_;
  // The edge is taken over four inputs together: pressing Back while Escape is held gives no
  // second back press.
  return s.back_now && !s.back_prev && !s.back_consumed;
}

// Lasts until the next begin_frame. Code that asks later in the same frame sees no back press, so
// whoever should have priority must ask and consume first.
void Input::consume_back() { current().s_->back_consumed = true; }

Vec2 Input::mouse_position() {
  const State& s = *current().s_;
  // While captured the position is reported as the middle of the screen, such as 960, 540 at 1920
  // by 1080. Movement is then read from mouse_delta.
  return s.captured ? screen_size() * 0.5f : s.mouse_position;
}
Vec2 Input::mouse_delta() { return current().s_->mouse_delta; }
Vec2 Input::mouse_wheel() { return current().s_->mouse_wheel; }

bool Input::get_mouse_button(int button) {
  return in_range(button) && current().s_->mouse_now[static_cast<size_t>(button)];
}
bool Input::get_mouse_button_down(int button) {
  const State& s = *current().s_;
  return in_range(button) && s.mouse_now[static_cast<size_t>(button)] && !s.mouse_prev[static_cast<size_t>(button)];
}
bool Input::get_mouse_button_up(int button) {
  const State& s = *current().s_;
  return in_range(button) && !s.mouse_now[static_cast<size_t>(button)] && s.mouse_prev[static_cast<size_t>(button)];
}

bool Input::gamepad_connected() { return current().s_->pad_connected; }
bool Input::get_gamepad_button_down(GamepadButton button) {
  const State& s = *current().s_;
  if (button >= GamepadButton::Count) return false;
  const auto i = static_cast<size_t>(button);
  return s.pad_now[i] && !s.pad_prev[i];
}
bool Input::get_gamepad_button(GamepadButton button) {
  return button < GamepadButton::Count && current().s_->pad_now[static_cast<size_t>(button)];
}
float Input::get_gamepad_axis(GamepadAxis axis) {
  if (axis >= GamepadAxis::Count) return 0.0f;
  const float v = current().s_->pad_axis[static_cast<size_t>(axis)];
  // Triggers get no dead zone and run from 0 to 1; sticks do. A raw 0.1 reads as 0.1 on a trigger
  // but 0 on a stick.
  return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger ? std::clamp(v, 0.0f, 1.0f)
                                                                               : dead_zone(v);
}

const std::vector<Pointer>& Input::pointers() { return current().s_->pointers; }

// The result points into the pointer list and must not be kept past the frame, since begin_frame
// adds and erases entries. It is null for an unknown id.
const Pointer* Input::pointer(int id) {
  const State& s = *current().s_;
  const int i = s.pointer_index(id);
  return i >= 0 ? &s.pointers[static_cast<size_t>(i)] : nullptr;
}

Vec2 Input::screen_size() {
  return Vec2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// The first caller wins. False means that the pointer is not there or is already claimed, even by
// the same caller. A claim ends when the pointer leaves or the scene unloads.
bool Input::claim_pointer(int id) {
  State& s = *current().s_;
  if (s.pointer_index(id) < 0) return false;
  if (std::find(s.claimed.begin(), s.claimed.end(), id) != s.claimed.end()) return false;
  s.claimed.push_back(id);
  return true;
}

bool Input::is_pointer_claimed(int id) {
  const State& s = *current().s_;
  return std::find(s.claimed.begin(), s.claimed.end(), id) != s.claimed.end();
}

// ---------------------------------------------------------------- software sources

void Input::set_virtual_axis(std::string_view name, float value) {
  State& s = *current().s_;
  auto it = s.axes.find(name);
  if (it == s.axes.end()) it = s.axes.emplace(std::string(name), AxisDef{}).first;
  // Takes effect at the next begin_frame and holds until set again. NaN is tested for separately
  // because clamp would let it through.
  it->second.virtual_pending = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void Input::set_virtual_key(Key key, bool down) {
  if (key < Key::Count) current().s_->key_virtual_pending[static_cast<size_t>(key)] = down;
}

void Input::set_virtual_button(std::string_view name, bool down) {
  State& s = *current().s_;
  auto it = s.buttons.find(name);
  if (it == s.buttons.end()) it = s.buttons.emplace(std::string(name), ButtonDef{}).first;
  it->second.virtual_pending = down;
}

// Clears the pending values; what is already in force this frame stays until the next begin_frame.
void Input::clear_virtual() {
  State& s = *current().s_;
  s.key_virtual_pending.fill(false);
  for (auto& [name, a] : s.axes) a.virtual_pending = 0.0f;
  for (auto& [name, b] : s.buttons) b.virtual_pending = false;
}

void Input::set_axis_keys(std::string_view name, std::vector<Key> negative, std::vector<Key> positive) {
  auto it = s_->axes.find(name);
  AxisDef& a = it != s_->axes.end() ? it->second : s_->axes[std::string(name)];
  a.negative = std::move(negative);
  a.positive = std::move(positive);
}

void Input::bind_button(std::string_view name, Key key) {
  if (key >= Key::Count) return;
  auto it = s_->buttons.find(name);
  if (it == s_->buttons.end()) it = s_->buttons.emplace(std::string(name), ButtonDef{}).first;
  // Adds to the existing keys and skips duplicates, whereas set_button_inputs replaces the whole
  // set.
  if (std::find(it->second.keys.begin(), it->second.keys.end(), key) == it->second.keys.end())
    it->second.keys.push_back(key);
}

void Input::set_button_inputs(std::string_view name, std::vector<Key> keys, std::vector<GamepadButton> pad,
                              std::vector<int> mouse) {
  auto it = s_->buttons.find(name);
  if (it == s_->buttons.end()) it = s_->buttons.emplace(std::string(name), ButtonDef{}).first;
  // State::held uses these values as array indices without a check, so bad ones are removed before
  // they are stored.
  std::erase_if(keys, [](Key k) { return k >= Key::Count; });
  std::erase_if(pad, [](GamepadButton b) { return b >= GamepadButton::Count; });
  std::erase_if(mouse, [](int m) { return !in_range(m); });
  it->second.keys = std::move(keys);
  it->second.pad = std::move(pad);
  it->second.mouse = std::move(mouse);
}

// ---------------------------------------------------------------- feeds

namespace {
Event key_event(Key k, bool down) { return Event{Target::Key, static_cast<int>(k), {}, down}; }
Event button_event(std::string_view name, bool down) { return Event{Target::Button, 0, std::string(name), down}; }
Event pointer_event(int id, float kind, Vec2 position = Vec2{0.0f}) {
  return Event{Target::Pointer, id, {}, false, kind, position};
}
}  // namespace

void Input::hold_key(Key key) {
  if (key < Key::Count) s_->queue.push_back(key_event(key, true));
}
void Input::release_key(Key key) {
  if (key < Key::Count) s_->queue.push_back(key_event(key, false));
}
// Both events go into the queue together, and the second-change rule in apply_queue moves the
// release to the following frame. The key is thus down for one frame.
void Input::press_key(Key key) {
  hold_key(key);
  release_key(key);
}

void Input::hold_button(std::string_view name) {
  // Creates the entry now and not when the event is applied, so a query made before then finds the
  // button and logs no warning.
  if (!s_->buttons.contains(name)) s_->buttons.emplace(std::string(name), ButtonDef{});
  s_->queue.push_back(button_event(name, true));
}
void Input::release_button(std::string_view name) {
  if (!s_->buttons.contains(name)) s_->buttons.emplace(std::string(name), ButtonDef{});
  s_->queue.push_back(button_event(name, false));
}
void Input::press_button(std::string_view name) {
  hold_button(name);
  release_button(name);
}

void Input::set_axis(std::string_view name, float value) {
  if (!s_->axes.contains(name)) s_->axes.emplace(std::string(name), AxisDef{});
  // A value beyond the range is clamped to -1..1 when the event is applied.
  s_->queue.push_back(Event{Target::Axis, 0, std::string(name), false, std::isfinite(value) ? value : 0.0f});
}

void Input::press_back() { press_key(Key::Back); }

void Input::pointer_down(int id, Vec2 position) {
  // Negative ids are refused in these three feeds. The mouse's own pointer is made by State::apply
  // from the left button instead.
  if (id >= 0) s_->queue.push_back(pointer_event(id, kPointerDown, position));
}
void Input::pointer_move(int id, Vec2 position) {
  if (id >= 0) s_->queue.push_back(pointer_event(id, kPointerMove, position));
}
void Input::pointer_up(int id) {
  if (id >= 0) s_->queue.push_back(pointer_event(id, kPointerUp));
}

void Input::set_mouse_position(Vec2 position) {
  s_->queue.push_back(Event{Target::MousePosition, 0, {}, false, 0.0f, position});
}
void Input::set_mouse_button(int button, bool down) {
  if (in_range(button)) s_->queue.push_back(Event{Target::MouseButton, button, {}, down});
}
void Input::add_mouse_wheel(Vec2 steps) {
  s_->queue.push_back(Event{Target::Wheel, 0, {}, false, 0.0f, steps});
}

void Input::add_mouse_motion(Vec2 pixels) {
  // Adds to the frame's delta without moving the mouse position, which suits relative motion under
  // capture. One NaN would spoil the whole sum, so such input is dropped.
  if (std::isfinite(pixels.x) && std::isfinite(pixels.y))
    s_->queue.push_back(Event{Target::MouseMotion, 0, {}, false, 0.0f, pixels});
}
void Input::rumble(float low, float high, float seconds) {
  State& s = *current().s_;
  // Without a pad the request is dropped, not kept for a pad that connects later. With one, a new
  // request replaces a waiting one, and the length is limited to 5 seconds.
  if (!s.pad_connected) return;
  auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
  const float length = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, 5.0f) : 0.0f;
  s.rumble = Rumble{unit(low), unit(high), length};
}
// Hands out a request once and leaves none behind.
std::optional<Input::Rumble> Input::take_rumble() { return std::exchange(s_->rumble, std::nullopt); }
void Input::set_window_focus(bool focused) { s_->queue.push_back(Event{Target::Focus, 0, {}, focused}); }
void Input::set_pointer_capture_available(bool available) { s_->capture_available = available; }
bool Input::pointer_capture_wanted() const {
  // Reflects requests at once, whereas pointer_captured changes at the next begin_frame. The two
  // can differ within a frame.
  return s_->capture_available && s_->capture_requested && s_->focused;
}
void Input::request_pointer_capture(bool on) { current().s_->capture_requested = on; }
bool Input::pointer_capture_requested() { return current().s_->capture_requested; }
bool Input::pointer_captured() { return current().s_->captured; }
bool Input::pointer_capture_available() { return current().s_->capture_available; }
bool Input::window_focused() { return current().s_->focused; }

void Input::set_gamepad_connected(bool connected) {
  s_->queue.push_back(Event{Target::Pad, 0, {}, connected});
}
void Input::set_gamepad_button(GamepadButton button, bool down) {
  if (button < GamepadButton::Count) s_->queue.push_back(Event{Target::PadButton, static_cast<int>(button), {}, down});
}
void Input::set_gamepad_axis(GamepadAxis axis, float value) {
  if (axis < GamepadAxis::Count)
    s_->queue.push_back(Event{Target::PadAxis, static_cast<int>(axis), {}, false,
                              std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f});
}

// Goes straight to Screen without the queue, so it is not ordered with the events around it.
void Input::set_screen_size(int width, int height) { Screen::set_size(width, height); }

void Input::request_quit() { world().request_quit(); }

}  // namespace engine
