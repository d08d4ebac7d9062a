/*
 * Builds the controls page and the comfort page behind it, wiring their sliders and switches
 * straight to the saved settings. A handler stores the new choice, reads the setting back and
 * writes that into its text, so the screen follows what was kept rather than what was asked.
 * Handlers outlive the build functions, so they hold Refs, copies or shared data instead of
 * references to locals. Key and pad buttons take another path: a click calls listen on the
 * RebindListener, whose change callback runs relabel over the rows.
 */
#include "scenes/ControlsPanel.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "scenes/GameBindings.h"
#include "scenes/MenuContent.h"
#include "scenes/MenuWidgets.h"
#include "scenes/RebindListener.h"
#include "sound/Captions.h"
#include "state/ControlSettings.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;

namespace {

std::string on_off(bool on) { return on ? "On" : "Off"; }
std::string percent(int p) { return std::to_string(p) + "%"; }

// The Ref may hold nothing, so users of it test get() before writing.
Ref<Text> text_of(Button& b) { return Ref<Text>(b.game_object().get_component_in_children<Text>(true)); }

// One action's row: its name, its first key or mouse button, its pad button.
struct Row {
  // The id that finds the action in a binding table; the Refs beside it are the button texts that
  // relabel rewrites.
  std::string action;
  Ref<Text> key, pad;
};

// Loads the saved bindings afresh on each call, so a caller need not say what changed; every row
// is rewritten.
void relabel(const std::vector<Row>& rows) {
  const BindingTable table = game_bindings::saved();
  for (const Row& r : rows) {
    const BindingTable::Action* a = table.find(r.action);
    // The rows are made from the default table, so an id absent from the saved one leaves its
    // row's text as it was.
    if (!a) continue;
    // Slot 1 shows only while slot 0 is empty; if both have no name, the dash below stands in.
    const std::string key = a->bound[0].empty() ? a->bound[1].display_name() : a->bound[0].display_name();
    const std::string pad = a->bound[BindingTable::kPadSlot].display_name();
    if (Text* t = r.key.get()) t->text = key.empty() ? "-" : key;
    // Drops the first word of the pad name: "Pad A" would give "A". Without a space, find returns
    // npos, npos + 1 wraps to 0 and the whole name stays.
    if (Text* t = r.pad.get()) t->text = pad.empty() ? "-" : pad.substr(pad.find(' ') + 1);
  }
}

// A labelled slider whose value is saved by `save` and shown beside it with `unit`.
Slider& setting_slider(GameObject& box, const std::string& name, float y, int lo, int hi, int value,
                       const std::string& unit, std::function<int(int)> save) {
  label(box, name + " Label", {-300.0f, y}, {340.0f, 50.0f}, name, 26, palette::kText, TextAnchor::MiddleLeft);
  Slider& s = slider(box, name, {80.0f, y}, {320.0f, 34.0f}, 0.0f);
  s.set_range(static_cast<float>(lo), static_cast<float>(hi));
  s.set_whole_numbers(true);
  // The starting value is set before the listener is added below, so building the page saves
  // nothing.
  s.set_value_without_notify(static_cast<float>(value));
  Text& shown = label(box, name + " Value", {310.0f, y}, {120.0f, 50.0f}, std::to_string(value) + unit, 24,
                      palette::kTextDim);
  Ref<Text> shown_ref(shown);
  s.on_value_changed.add_listener([shown_ref, save, unit](float v) {
    // Adding 0.5 before the cast rounds a non-negative value to the nearest whole number: 74.9999
    // gives 75, where a bare cast would give 74. `save` must return the value now in force, since
    // that is what gets shown.
    const int kept = save(static_cast<int>(v + 0.5f));
    if (Text* t = shown_ref.get()) t->text = std::to_string(kept) + unit;
  });
  return s;
}

// A labelled two-state button: `flip` saves the other state and returns it.
void setting_switch(GameObject& box, const std::string& name, float y, bool on, const char* on_text,
                    const char* off_text, std::function<bool()> flip) {
  label(box, name + " Label", {-300.0f, y}, {340.0f, 50.0f}, name, 26, palette::kText, TextAnchor::MiddleLeft);
  Button& b = button(box, name, {80.0f, y}, {200.0f, 56.0f}, on ? on_text : off_text, 24, palette::kButtonQuiet);
  Ref<Text> text = text_of(b);
  // `on_text` and `off_text` are captured as bare pointers, so they must outlive the button; the
  // callers pass string literals. The text follows what `flip` returns, so `flip` must return the
  // new state, not the old one.
  b.on_click.add_listener([text, flip, on_text, off_text] {
    const bool now = flip();
    if (Text* t = text.get()) t->text = now ? on_text : off_text;
  });
}

// Needs the controls panel only as the place its back button returns to. The caller wires the
// button that opens the page.
GameObject& build_comfort_panel(MainMenuRefs& r, GameObject& controls_panel) {
  GameObject& panel = screen(*r.canvas, "Comfort Panel", palette::kBackdrop, false);
  label(panel, "Title", {0.0f, -300.0f}, {900.0f, 64.0f}, "Comfort and access", 44, palette::kTitle,
        TextAnchor::MiddleCenter, true);
  GameObject& b = box(panel, "Box", {0.0f, -10.0f}, {1000.0f, 480.0f});
  Slider& fov = setting_slider(b, "Field of view", -200.0f, ControlSettings::kMinFov, ControlSettings::kMaxFov,
                               ControlSettings::field_of_view(), "\xC2\xB0", [](int v) {
                                 ControlSettings::set_field_of_view(v);
                                 return ControlSettings::field_of_view();
                               });
  setting_slider(b, "Game screen size", -115.0f, ControlSettings::kMinHudScale, ControlSettings::kMaxHudScale,
                 ControlSettings::hud_scale_percent(), "%", [](int v) {
                   ControlSettings::set_hud_scale_percent(v);
                   return ControlSettings::hud_scale_percent();
                 });
  setting_switch(b, "High-contrast crosshair", -30.0f, ControlSettings::contrast_crosshair(), "On", "Off", [] {
    ControlSettings::set_contrast_crosshair(!ControlSettings::contrast_crosshair());
    return ControlSettings::contrast_crosshair();
  });
  // The stored flag means "low", so the on state reads "Low" and the off state "Full".
  setting_switch(b, "Capture scare", 55.0f, ControlSettings::scare_low(), "Low", "Full", [] {
    ControlSettings::set_scare_low(!ControlSettings::scare_low());
    return ControlSettings::scare_low();
  });
  label(b, "Note", {0.0f, 110.0f}, {900.0f, 34.0f}, "Low dims the blood flash and softens the sting when you are caught.", 20,
        palette::kTextDim);
  // Captions of the villains' sounds (the strip over the game screen reads the saved choice).
  setting_switch(b, "Captions", 175.0f, Captions::Enabled(), "On", "Off", [] {
    Captions::SetEnabled(!Captions::Enabled());
    // Flushes the store within the click, before the state is read back for the button.
    World::get().service<SettingsStore>().flush();
    return Captions::Enabled();
  });
  label(b, "Captions Note", {0.0f, 218.0f}, {900.0f, 30.0f},
        "Lines name the villains' steps, laughter and breathing, and where they come from.", 20, palette::kTextDim);
  {
    // The hint button of the game screen, beside the crosshair switch: Default (on, off in
    // challenge mode), On, Off, in turn.
    using H = ControlSettings::Hints;
    // Indexed by the numeric value of Hints, so the order here must match the enum. Being static,
    // the array can be used in the click handler without a capture.
    static const char* const kHintTexts[] = {"Default", "On", "Off"};
    label(b, "Hints Label", {285.0f, -30.0f}, {120.0f, 50.0f}, "Hints", 26, palette::kText, TextAnchor::MiddleLeft);
    Button& hints = button(b, "Hints", {420.0f, -30.0f}, {140.0f, 56.0f},
                           kHintTexts[static_cast<int>(ControlSettings::hints())], 24, palette::kButtonQuiet);
    Ref<Text> hints_text = text_of(hints);
    hints.on_click.add_listener([hints_text] {
      // Steps to the next value and wraps: from 2 ("Off"), (2 + 1) % 3 gives 0 ("Default"). The 3
      // must stay equal to the number of texts, or a value is skipped or the array is read past
      // its end.
      ControlSettings::set_hints(static_cast<H>((static_cast<int>(ControlSettings::hints()) + 1) % 3));
      if (Text* t = hints_text.get()) t->text = kHintTexts[static_cast<int>(ControlSettings::hints())];
    });
  }
  Button& back = button(panel, "Back", {0.0f, 280.0f}, {260.0f, 64.0f}, "Back", 26, palette::kButtonQuiet);
  switch_on_click(back, &controls_panel, &panel);
  group(panel, &fov, &back);
  return panel;
}

}  // namespace

// Call it once per options panel, as each call adds another "Controls" button there. The listener
// is made before the binding buttons that refer to it, and the rows are filled before the first
// relabel.
void build_controls_panel(MainMenuRefs& r, GameObject& options_panel) {
  GameObject& panel = screen(*r.canvas, "Controls Panel", palette::kBackdrop, false);
  label(panel, "Title", {0.0f, -310.0f}, {900.0f, 60.0f}, "Controls", 44, palette::kTitle, TextAnchor::MiddleCenter,
        true);
  GameObject& b = box(panel, "Box", {0.0f, -10.0f}, {1180.0f, 520.0f});

  // Mouse look.
  label(b, "Sensitivity Label", {-440.0f, -225.0f}, {260.0f, 44.0f}, "Mouse sensitivity", 22, palette::kText,
        TextAnchor::MiddleLeft);
  Slider& sensitivity = slider(b, "Mouse Sensitivity", {-160.0f, -225.0f}, {260.0f, 30.0f}, 0.0f);
  sensitivity.set_range(static_cast<float>(ControlSettings::kMinSensitivity),
                        static_cast<float>(ControlSettings::kMaxSensitivity));
  sensitivity.set_whole_numbers(true);
  sensitivity.set_value_without_notify(static_cast<float>(ControlSettings::mouse_sensitivity_percent()));
  Text& sensitivity_value = label(b, "Sensitivity Value", {20.0f, -225.0f}, {90.0f, 44.0f},
                                  percent(ControlSettings::mouse_sensitivity_percent()), 20, palette::kTextDim);
  Ref<Text> value_ref(sensitivity_value);
  sensitivity.on_value_changed.add_listener([value_ref](float v) {
    // Rounds as setting_slider does, then shows the percentage read back from the settings.
    ControlSettings::set_mouse_sensitivity_percent(static_cast<int>(v + 0.5f));
    if (Text* t = value_ref.get()) t->text = percent(ControlSettings::mouse_sensitivity_percent());
  });
  label(b, "Invert Label", {220.0f, -225.0f}, {220.0f, 44.0f}, "Invert mouse Y", 22, palette::kText,
        TextAnchor::MiddleLeft);
  Button& invert = button(b, "Invert Y", {440.0f, -225.0f}, {140.0f, 44.0f}, on_off(ControlSettings::invert_y()), 20,
                          palette::kButtonQuiet);
  Ref<Text> invert_text = text_of(invert);
  invert.on_click.add_listener([invert_text] {
    ControlSettings::set_invert_y(!ControlSettings::invert_y());
    if (Text* t = invert_text.get()) t->text = on_off(ControlSettings::invert_y());
  });

  // Bindings: two columns of actions, each with its key and pad buttons.
  Text& status = label(b, "Status", {-150.0f, 215.0f}, {820.0f, 40.0f},
                       "Click a key or pad button of an action, then press the new one.", 18, palette::kTextDim,
                       TextAnchor::MiddleLeft);
  RebindListener& listener = panel.add_component<RebindListener>();
  listener.status = status;
  // Shared by the change callback and the opening click, which keep the rows alive after this
  // function returns.
  auto rows = std::make_shared<std::vector<Row>>();
  // The defaults supply only the list, order and names of the actions; the keys shown come from
  // the saved table in relabel. `actions` and each `a` refer into this local, so it must last
  // through the loop.
  const BindingTable table = game_bindings::defaults();
  const auto& actions = table.actions();
  // Rounds up, so an odd action goes to the left column: 13 actions make 7 on the left and 6 on
  // the right.
  const int per_column = static_cast<int>((actions.size() + 1) / 2);
  Ref<RebindListener> listen_ref(listener);
  for (int i = 0; i < static_cast<int>(actions.size()); ++i) {
    const BindingTable::Action& a = actions[static_cast<size_t>(i)];
    const float x0 = i < per_column ? -560.0f : 30.0f;
    // The rows fill the room between the sliders and the status line, 52 apart at most.
    const float step = std::min(52.0f, 330.0f / static_cast<float>(std::max(1, per_column - 1)));
    // The remainder restarts the right column at the top: with 7 per column, action 7 lands at
    // -165 beside action 0.
    const float y = -165.0f + step * static_cast<float>(i % per_column);
    label(b, a.id + " Label", {x0 + 110.0f, y}, {220.0f, 44.0f}, a.label, 20, palette::kText, TextAnchor::MiddleLeft);
    Button& key = button(b, a.id + " Key", {x0 + 320.0f, y}, {160.0f, 44.0f}, "", 20, palette::kButtonQuiet);
    Button& pad = button(b, a.id + " Pad", {x0 + 470.0f, y}, {120.0f, 44.0f}, "", 20, palette::kButtonQuiet);
    // Copied for the click handlers, because `a` belongs to the local table and is gone by the
    // time of a click.
    const std::string id = a.id;
    key.on_click.add_listener([listen_ref, id] {
      // Slot 0 is the one relabel shows first.
      if (RebindListener* l = listen_ref.get()) l->listen(id, 0);
    });
    pad.on_click.add_listener([listen_ref, id] {
      if (RebindListener* l = listen_ref.get()) l->listen(id, BindingTable::kPadSlot);
    });
    // Both buttons were made with empty texts; relabel fills them through these Refs.
    rows->push_back({id, text_of(key), text_of(pad)});
  }
  // Captures the shared pointer by value, so the callback sees the same rows as the opening click.
  listener.on_changed = [rows] { relabel(*rows); };
  relabel(*rows);

  Button& reset = button(b, "Reset", {450.0f, 215.0f}, {220.0f, 44.0f}, "Reset to defaults", 20,
                         palette::kButtonQuiet);
  bind(reset, listener, &RebindListener::reset_to_defaults);

  Button& back = button(panel, "Back", {-150.0f, 300.0f}, {260.0f, 60.0f}, "Back", 26, palette::kButtonQuiet);
  switch_on_click(back, &options_panel, &panel);
  Button& comfort = button(panel, "Comfort", {150.0f, 300.0f}, {260.0f, 60.0f}, "Comfort", 26, palette::kButtonQuiet);
  // The comfort panel is built here and now, not on the click; the click only shows it and hides
  // this one.
  switch_on_click(comfort, &build_comfort_panel(r, panel), &panel);
  listener.group = group(panel, &sensitivity, &back);

  // This button sits on the options panel, not on the page being built, and is the way in.
  Button& open = button(options_panel, "Controls", {0.0f, 280.0f}, {260.0f, 64.0f}, "Controls", 26,
                        palette::kButtonQuiet);
  switch_on_click(open, &panel, &options_panel);
  // The rows show what is saved now (a reset or another run may have changed it).
  open.on_click.add_listener([rows] { relabel(*rows); });
}

}  // namespace scenes
