#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"

// The settings panel: three quality buttons with tick marks, music on and off, and a volume
// slider that sets the platform's global audio volume every frame.
class Game_Setting : public engine::Behaviour {
 public:
  engine::Ref<engine::Slider> soundBar;                    // 0..1
  std::vector<engine::Ref<engine::GameObject>> Defaultcheck;  // ticks: low, middle, high [Limit: 3]

  // "btnLow" (preset 3), "btnMid" (4), "btnHigh" (5), "OnMusic", "OffMusic"; exact names, any
  // other does nothing.
  void btnclick(std::string_view name);

  void start() override;
  void update() override;
};
