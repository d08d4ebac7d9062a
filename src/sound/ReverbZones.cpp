/*
 * Follows the listener's position through the zones and sets the mixer's room reverb to match.
 */
#include "sound/ReverbZones.h"

#include "engine/audio/AudioMixer.h"

using namespace engine;

const ReverbZones::Zone* ReverbZones::ZoneAt(Vec3 p) const {
  for (const Zone& z : zones)
    if (p.x >= z.min.x && p.x < z.max.x && p.y >= z.min.y && p.y < z.max.y && p.z >= z.min.z && p.z < z.max.z) return &z;
  return nullptr;
}

void ReverbZones::update() {
  AudioMixer& mixer = world().service<AudioMixer>();
  // Updated only inside a zone, so in a gap between zones the last reverb stays. The pointer
  // difference gives the zone's index.
  if (const Zone* z = ZoneAt(mixer.listener_pose().position)) current_ = static_cast<int>(z - zones.data());
  if (current_ >= static_cast<int>(zones.size())) current_ = -1;  // the list was shortened
  const RoomReverb want = current_ < 0 ? RoomReverb::None : zones[static_cast<size_t>(current_)].reverb;
  if (mixer.room_reverb() != want) mixer.set_room_reverb(want);
}
