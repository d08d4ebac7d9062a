#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
}

// Gives the player's footsteps the sound of the floor underfoot. Whatever plays the step source
// (it plays the source's clip) keeps its timing; between two steps this component sets that
// clip to the next of the floor's own steps, taken in turn. The floor is the first patch holding
// the object's position; off every patch the first patch's steps are used.
class FloorFootsteps : public engine::Behaviour {
 public:
  struct Patch {
    std::string floor;  // "wood", "tile", "grass", "jetty"...
    engine::Vec3 min{0.0f};
    engine::Vec3 max{0.0f};
    std::vector<engine::ClipRef> steps;
  };
  std::vector<Patch> patches;
  engine::Ref<engine::AudioSource> source;  // the step source

  // The patch under `point` (nullptr off every patch).
  const Patch* PatchAt(engine::Vec3 point) const;
  // The floor of the last step chosen ("" before any).
  const std::string& Floor() const { return floor_; }

  void late_update() override;

 private:
  std::string floor_;
  size_t turn_ = 0;
  bool was_playing_ = true;  // so that the first clip is chosen at once
};
