#pragma once
// Shows a promotion window only while it has something to show: its picture has a sprite and is
// enabled. Otherwise its graphics are off and its buttons hidden, while the window's own handler
// (on the same object) keeps running and can fill it later.
#include "engine/core/Engine.h"

namespace engine {
class Image;
}

namespace scenes {

class PromoWindowGate : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> picture;

  bool showing() const { return showing_; }
  void start() override;
  void late_update() override;

 private:
  void Show(bool show);
  bool showing_ = true;
};

}  // namespace scenes
