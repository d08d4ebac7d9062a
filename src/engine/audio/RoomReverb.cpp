/*
 * Translates between room kinds and their level-file names by searching one table in both
 * directions.
 */
#include "engine/audio/RoomReverb.h"

namespace engine {

namespace {
struct Named {
  RoomReverb room;
  const char* name;
};
// A room kind without a row here would read back as "none".
constexpr Named kNames[] = {{RoomReverb::None, "none"},       {RoomReverb::SmallRoom, "small-room"},
                            {RoomReverb::TiledBathroom, "bathroom"}, {RoomReverb::Hall, "hall"},
                            {RoomReverb::Stairwell, "stairwell"}, {RoomReverb::Outside, "outside"}};
}  // namespace

std::optional<RoomReverb> room_reverb_from_name(std::string_view name) {
  for (const Named& n : kNames)
    if (name == n.name) return n.room;
  return std::nullopt;
}

const char* room_reverb_name(RoomReverb room) {
  for (const Named& n : kNames)
    if (n.room == room) return n.name;
  // Reached only for a value outside the table, such as a cast integer.
  return "none";
}

}  // namespace engine
