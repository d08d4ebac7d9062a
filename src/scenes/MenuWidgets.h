#pragma once
// Small builders for the menu screens: panels, prompts, labels, buttons, bars, drop-downs,
// sliders and navigation groups in the menus' look. Positions are canvas units from the centre
// of the parent (x right, y down) at the 1280 x 720 reference size.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

namespace scenes::menu_ui {

using engine::Vec2;
using engine::Vec4;

namespace palette {
inline const Vec4 kBackdrop{0.025f, 0.02f, 0.03f, 1.0f};
inline const Vec4 kPanel{0.07f, 0.06f, 0.07f, 0.94f};
inline const Vec4 kDim{0.0f, 0.0f, 0.0f, 0.72f};
inline const Vec4 kButton{0.42f, 0.08f, 0.07f, 1.0f};
inline const Vec4 kButtonQuiet{0.2f, 0.18f, 0.18f, 1.0f};
inline const Vec4 kText{0.93f, 0.9f, 0.84f, 1.0f};
inline const Vec4 kTextDim{0.68f, 0.65f, 0.6f, 1.0f};
inline const Vec4 kTitle{0.8f, 0.1f, 0.08f, 1.0f};
inline const Vec4 kAccent{0.95f, 0.75f, 0.3f, 1.0f};
}  // namespace palette

// The menus' canvas: reference 1280 x 720, scaled so that the whole reference area fits.
engine::Canvas& canvas(engine::GameObject& root);
// A full-screen element (a backdrop, a panel that covers the screen), inactive when !active.
engine::GameObject& screen(engine::GameObject& parent, const std::string& name, Vec4 color, bool active = true);
// A box centred at `at` with a panel background.
engine::GameObject& box(engine::GameObject& parent, const std::string& name, Vec2 at, Vec2 size,
                        Vec4 color = palette::kPanel);
// A prompt: a full-screen dim that takes every pointer and a box of `size` in the middle.
// Returns the dim (the object shown and hidden); `inner` is the box.
engine::GameObject& prompt(engine::GameObject& parent, const std::string& name, Vec2 size,
                           engine::GameObject** inner);
engine::Text& label(engine::GameObject& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& text,
                    int font_size, Vec4 color = palette::kText,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = false);
engine::Button& button(engine::GameObject& parent, const std::string& name, Vec2 at, Vec2 size,
                       const std::string& text, int font_size = 26, Vec4 color = palette::kButton);
// A horizontal bar whose fill shows an Image's fill amount (starts at `fill`).
engine::Image& bar(engine::GameObject& parent, const std::string& name, Vec2 at, Vec2 size, float fill = 0.0f);
engine::Dropdown& dropdown(engine::GameObject& parent, const std::string& name, Vec2 at, Vec2 size,
                           const std::vector<std::string>& options, int value);
engine::Slider& slider(engine::GameObject& parent, const std::string& name, Vec2 at, Vec2 size, float value);
// A tick mark (a small accent disc) on the right of a button.
engine::GameObject& tick(engine::Button& on);
engine::NavigationGroup& group(engine::GameObject& panel, engine::Selectable* first, engine::Button* cancel,
                               bool modal = false);

// Binds a button to a handler of a component (skipped once the component is gone).
template <class T>
void bind(engine::Button& b, T& target, void (T::*handler)()) {
  engine::Ref<T> ref(target);
  b.on_click.add_listener([ref, handler] {
    if (T* t = ref.get()) (t->*handler)();
  });
}
// Shows `show` and hides `hide` when clicked (panel switches of the screen layout).
void switch_on_click(engine::Button& b, engine::GameObject* show, engine::GameObject* hide);

}  // namespace scenes::menu_ui
