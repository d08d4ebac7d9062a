#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The reverb of the room the listener is in. None is dry.
enum class RoomReverb { None, SmallRoom, TiledBathroom, Hall, Stairwell, Outside };

// Room kind names as written in level files: "none", "small-room", "bathroom", "hall",
// "stairwell", "outside". nullopt for anything else.
std::optional<RoomReverb> room_reverb_from_name(std::string_view name);
const char* room_reverb_name(RoomReverb room);

}  // namespace engine
