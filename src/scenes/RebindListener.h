#pragma once
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

namespace scenes {

// The controls page's rebinding: after listen(action, slot), the next key or mouse button
// (slots 0 and 1) or pad button (slot 2) that goes down becomes the action's binding in that
// slot, saved at once. Escape or the back key cancels. When the input belonged to another
// action, that action gets the slot's old binding and `status` says so, naming both.
class RebindListener : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> status;  // [opt] the prompt and the outcome
  std::function<void()> on_changed;  // [opt] after a binding changed (rows relabel)
  // [opt] the page's focus group: its cancel button is held back while listening, so that
  // Escape cancels the listening and not the page.
  engine::Ref<engine::NavigationGroup> group;

  // Ignored while already listening (a key that submits the focused row button must not
  // restart the listening it answers).
  void listen(const std::string& action, int slot);
  bool listening() const { return slot_ >= 0; }
  void reset_to_defaults();  // saved at once
  void update() override;
  void on_disable() override;

 private:
  void say(const std::string& text);
  void stop();
  engine::Ref<engine::Button> held_cancel_;
  std::string action_;
  int slot_ = -1;
  bool armed_ = false;  // false in the frame of listen(): the click that asked is not the answer
};

}  // namespace scenes
