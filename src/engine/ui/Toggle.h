#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTypes.h"

namespace engine {

// An on/off switch: a click flips it. `graphic` (a check mark) is enabled while it is on.
class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;  // [opt] shown while on
  UiEvent<bool> on_value_changed;

  bool is_on() const { return is_on_; }
  // Runs on_value_changed when the value changes.
  void set_is_on(bool on);
  void set_is_on_without_notify(bool on);

  void awake() override;
  void on_pointer_up(const PointerEvent& e, bool over) override;
  bool on_submit() override;  // flips it

 private:
  void show();
  bool is_on_ = false;
};

}  // namespace engine
