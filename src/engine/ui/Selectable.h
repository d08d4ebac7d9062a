#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// Colour tints of a selectable's target graphic by state (multiplied into the graphic's colour).
struct ColorBlock {
  Vec4 normal{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
  Vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
  Vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// Base of Button, Toggle, Slider and Dropdown: the interactable flag and the state tint.
class Selectable : public PointerHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  ColorBlock colors;
  // [opt] The graphic tinted by state; empty: the first Graphic on this object.
  Ref<Graphic> target_graphic;

  bool accepts_pointer() const override { return interactable; }
  State state() const;
  Vec4 tint() const;
  // The graphic that `tint()` applies to (target_graphic, or the first on this object), or null.
  Graphic* tinted_graphic() const;
};

}  // namespace engine
