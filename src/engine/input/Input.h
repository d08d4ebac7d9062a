#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "engine/input/Key.h"

namespace engine {

class Input;

// Pointer id of the mouse (its left button); touches use 0, 1, 2, ... (lowest free id).
inline constexpr int kMousePointerId = -1;

enum class PointerPhase { Began, Moved, Stationary, Ended };

// A mouse press or a finger on the screen. Positions are in screen pixels (those of
// engine::Screen, the drawable area): origin at the top-left corner, x to the right, y down.
struct Pointer {
  int id = 0;
  Vec2 position{0.0f};
  Vec2 delta{0.0f};           // movement since the previous frame (0 in the Began frame)
  Vec2 start_position{0.0f};  // where it began
  PointerPhase phase = PointerPhase::Began;
  bool is_mouse() const { return id == kMousePointerId; }
};

// Delivers platform events to Input. Input::begin_frame calls poll() first thing in every
// frame; the backend hands over what happened since the last call through Input's feed
// functions below. The app installs the SDL backend; headless worlds have none.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  virtual void poll(Input& input) = 0;
};

// Keyboard, mouse, gamepad, touch and software sources behind one set of names.
//
// State is latched once per frame, at the frame's start (begin_frame): everything fed since
// the previous frame (backend events, test scripts, virtual values) takes effect then, so a
// "down" or "up" flag is true during exactly one frame's hooks, whatever their order. A press
// and a release that arrive between two frames still give one frame down and the next frame up.
//
// Names: axes "Horizontal" (A/D, Left/Right, left stick, d-pad), "Vertical" (S/W, Down/Up, left
// stick, d-pad), "Mouse X", "Mouse Y" (mouse movement × 0.1 per pixel, Y up),
// "Mouse ScrollWheel" (wheel × 0.1); buttons "Jump" (Space, gamepad A), "Submit" (Enter,
// gamepad A), "Cancel" (Escape, gamepad B), "Fire1" (Ctrl, left mouse button), "Fire2" (Alt,
// right mouse button), "Interact" (E), "Flashlight" (F); a game that lets the player rebind
// them replaces their inputs with set_button_inputs. Other names can be bound with bind_button
// or created by a virtual or scripted value. Reading a name that nothing defines returns
// 0/false and logs one warning.
//
// Combining sources: an axis reads the value of largest magnitude among its keys, the gamepad,
// scripted set_axis and set_virtual_axis; a key or button is held when any source holds it.
//
// Queries are static and read the current world's Input (created on first use).
class Input : public Service {
 public:
  explicit Input(World& world);
  ~Input() override;

  // ---- Queries
  // -1..1. Keys are smoothed like a stick: toward the pressed direction at 3 units/s, back to 0
  // at 3 units/s, snapping to 0 when reversed (full value after 1/3 s). Analog and virtual
  // sources are not smoothed.
  static float get_axis(std::string_view name);
  // -1, 0 or 1 from keys (no smoothing); analog and virtual sources as in get_axis.
  static float get_axis_raw(std::string_view name);
  static bool get_button(std::string_view name);
  static bool get_button_down(std::string_view name);  // went down this frame
  static bool get_button_up(std::string_view name);    // went up this frame
  static bool get_key(Key key);
  static bool get_key_down(Key key);
  static bool get_key_up(Key key);
  // The back key went down this frame: Escape, the device back key (Key::Back), gamepad B or
  // gamepad Back.
  static bool back_pressed();
  // Takes this frame's back press: back_pressed() reads false for the rest of the frame (a
  // modal overlay or a focused panel that handled it), and so does get_key_down of Escape and
  // of the back key. No effect when back was not pressed.
  static void consume_back();

  static Vec2 mouse_position();  // pixels, top-left origin; the screen's centre while captured
  static Vec2 mouse_delta();     // pixels moved since the previous frame
  static Vec2 mouse_wheel();     // wheel steps this frame; y > 0 away from the user
  // 0 left, 1 right, 2 middle.
  static bool get_mouse_button(int button);
  static bool get_mouse_button_down(int button);
  static bool get_mouse_button_up(int button);

  static bool gamepad_connected();
  // Shakes the gamepad, where it can (strengths 0..1, for `seconds`); nothing without one. The
  // backend plays it at the next frame's start; a later request replaces an earlier one.
  static void rumble(float low, float high, float seconds);
  static bool get_gamepad_button(GamepadButton button);
  static bool get_gamepad_button_down(GamepadButton button);  // went down this frame
  static float get_gamepad_axis(GamepadAxis axis);  // dead zone applied

  // Pointers of this frame (mouse left button and touches), in the order they began. An ended
  // pointer is listed, with phase Ended, in the one frame in which it ended.
  // The reference is valid until the next frame.
  static const std::vector<Pointer>& pointers();
  // The pointer with `id` this frame, or nullptr. Valid until the next frame.
  static const Pointer* pointer(int id);

  // Screen::width() × Screen::height(): the pixels of pointer positions (1280×720 headless).
  static Vec2 screen_size();

  // Claims: a UI button or an on-screen control that takes a pointer claims it, and others
  // leave claimed pointers alone. A claim lasts until the pointer has ended (or the scene
  // unloads). Returns true when this call claimed it, false when it was claimed already or
  // no such pointer exists this frame.
  static bool claim_pointer(int id);
  static bool is_pointer_claimed(int id);

  // ---- Pointer capture: a desktop mouse held by the window (hidden; moving it only turns the
  // view). The game asks for it; it is in force from the next frame's start while capture is
  // available (a window with a mouse: the backend says so), the window has the focus and the
  // request stands. While captured, the left button makes no pointer (there is no cursor to
  // point with: UI buttons are not pressed blind), mouse_position() reads as the screen's centre
  // (what a click aims at is under the crosshair) and movement arrives as relative motion.
  static void request_pointer_capture(bool on);
  static bool pointer_capture_requested();
  static bool pointer_captured();
  static bool pointer_capture_available();
  static bool window_focused();  // true unless the backend reported the focus lost

  // ---- Software sources (the touch-controls kit: the on-screen stick and touch zones).
  // They stay set until changed, take effect at the next frame's start, and are cleared when
  // a scene unloads (the controls that set them belong to the scene).
  static void set_virtual_axis(std::string_view name, float value);  // clamped to -1..1
  static void set_virtual_key(Key key, bool down);
  static void set_virtual_button(std::string_view name, bool down);
  static void clear_virtual();

  // Adds `key` to the keys that hold button `name` (created if new).
  void bind_button(std::string_view name, Key key);
  // Replaces the keys, gamepad buttons and mouse buttons [0..2] that hold button `name` (created
  // if new); its scripted and virtual values stay. Inputs out of range are left out.
  void set_button_inputs(std::string_view name, std::vector<Key> keys, std::vector<GamepadButton> pad,
                         std::vector<int> mouse);
  // Replaces the keys of axis `name` (created if new); its pad and mouse sources stay.
  void set_axis_keys(std::string_view name, std::vector<Key> negative, std::vector<Key> positive);

  // ---- Feeds: for backends and test scripts. Queued; applied at the next frame's start.
  void hold_key(Key key);
  void release_key(Key key);
  void press_key(Key key);  // down for one frame, up in the next
  void hold_button(std::string_view name);
  void release_button(std::string_view name);
  void press_button(std::string_view name);  // down for one frame, up in the next
  // A scripted analog value for an axis (like a stick held at `value`); 0 lets go.
  void set_axis(std::string_view name, float value);
  void press_back();  // the device back key, down for one frame
  // Touch pointers (also for scripting clicks). Ids >= 0; a down on an id that is already down
  // is ignored, as are moves and ups of ids that are not down.
  void pointer_down(int id, Vec2 position);
  void pointer_move(int id, Vec2 position);
  void pointer_up(int id);
  void set_mouse_position(Vec2 position);
  void set_mouse_button(int button, bool down);  // [button: 0..2]; the left one is also a pointer
  void add_mouse_wheel(Vec2 steps);
  // Relative movement of a captured mouse (pixels, y down): adds to mouse_delta() and the mouse
  // axes without moving the mouse position.
  void add_mouse_motion(Vec2 pixels);
  void set_window_focus(bool focused);
  // Immediate. Whether this platform can capture the pointer (the SDL backend with a window).
  void set_pointer_capture_available(bool available);
  // What the backend should apply before this frame's events: requested, available and focused.
  bool pointer_capture_wanted() const;
  struct Rumble {
    float low = 0.0f, high = 0.0f, seconds = 0.0f;
  };
  // For backends: the rumble asked for since the last call, if any.
  std::optional<Rumble> take_rumble();
  void set_gamepad_connected(bool connected);    // disconnecting releases its buttons and axes
  void set_gamepad_button(GamepadButton button, bool down);
  void set_gamepad_axis(GamepadAxis axis, float value);
  // Immediate (not queued). Same as Screen::set_size.
  void set_screen_size(int width, int height);
  void request_quit();  // the window was closed: World::request_quit()

  void set_backend(std::unique_ptr<InputBackend> backend);
  InputBackend* backend() const;

  // ---- Recording and replay.
  // While recording, each frame's start keeps the state it latched (keys, buttons, axes,
  // pointer, touches, gamepad, screen size: what the game reads) as bytes in latched_state().
  void set_recording(bool on);
  const std::string& latched_state() const;
  // In playback, each frame latches the state handed to play_state() before it instead of what
  // the backend and scripts fed (their events are dropped; the backend still polls, so closing
  // the window quits). play_state is false, and changes nothing, when the bytes do not decode.
  void set_playback(bool on);
  bool playback() const;
  bool play_state(std::string_view state);
  // Whether `state` decodes as a latched state (a replay file's reader checks every frame).
  static bool valid_state(std::string_view state);

  void begin_frame() override;
  void end_frame() override;
  void scene_unloading() override;

  struct State;

 private:
  static Input& current();  // the current world's Input
  std::unique_ptr<State> s_;
};

}  // namespace engine
