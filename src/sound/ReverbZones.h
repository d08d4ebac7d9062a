#pragma once
#include <string>
#include <vector>

#include "engine/audio/RoomReverb.h"
#include "engine/core/Engine.h"

// The house's rooms as the listener hears them: each zone is a box with the reverb of its room.
// Every frame the zone holding the listener (the mixer's listener pose) sets the mixer's room
// reverb; the first zone listed wins where zones overlap. Between zones (inside a wall, past
// the edge of the map) the last room's reverb holds, so crossing a doorway never flickers dry.
class ReverbZones : public engine::Behaviour {
 public:
  struct Zone {
    std::string name;
    engine::Vec3 min{0.0f};
    engine::Vec3 max{0.0f};
    engine::RoomReverb reverb = engine::RoomReverb::None;
  };
  std::vector<Zone> zones;

  // The zone holding `point`, or nullptr.
  const Zone* ZoneAt(engine::Vec3 point) const;
  // The zone the listener was in at the last update (nullptr before any, or never in one).
  const Zone* Current() const { return current_ < 0 ? nullptr : &zones[static_cast<size_t>(current_)]; }

  void update() override;

 private:
  int current_ = -1;
};
