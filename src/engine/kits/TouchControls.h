#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class TouchStick;
class TouchZone;

// The controller of the on-screen controls: put it on the root object of the stick and the
// touch zones (which sit anywhere below it). It finds them by looking through its descendants,
// active or not, so it works before they wake and after they are shown or hidden.
class TouchControls : public Behaviour {
 public:
  // The zone whose `index` is `index` (the first one, if several share it), or nullptr.
  TouchZone* zone(int index) const;
  int zone_count() const;
  // The first stick below this object, or nullptr.
  TouchStick* stick() const;

  // By zone index; an unknown index does nothing and returns false.
  bool show_zone(int index, bool shown);
  bool enable_zone(int index, bool enabled);
  void show_stick(bool shown);

  // The last TouchControls enabled (empty when none is enabled).
  static TouchControls* current() { return current_.get(); }

  void on_enable() override;
  void on_disable() override;

 private:
  friend struct TouchControlsStatics;
  static Ref<TouchControls> current_;
};

}  // namespace engine
