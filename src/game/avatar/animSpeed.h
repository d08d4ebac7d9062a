#pragma once
#include <string>

#include "engine/core/Engine.h"

// Sets the playback speed of one clip of its object's clip-list animation when it starts.
class animSpeed : public engine::Behaviour {
 public:
  float s = 1.0f;        // playback speed (negative plays backwards)
  std::string clipName;  // a clip of the object's Animation

  void start() override;
};
