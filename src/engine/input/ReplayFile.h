#pragma once
// The replay file: what a run needs to be played again exactly (the build that recorded it, the
// random seed, the saved values and options it started with, and every frame's time and input)
// plus state hashes along the way to check that the replay keeps to the recorded run.
//
// Layout (little-endian):
//   "HEREPLAY"  u32 version  u64 body length  u64 body checksum  body
// The body: the header (build id first), the frames, the hashes. A file from another build or
// version, shorter or longer than its body length, or whose checksum does not match is refused.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr uint32_t kReplayVersion = 1;

struct ReplaySetting {
  std::string key;
  bool is_int = true;
  int int_value = 0;
  std::string text;
};

struct ReplayHeader {
  std::string build_id;     // the recording build; a replay needs the same one
  uint32_t seed = 0;        // the random source's seed
  uint64_t draws = 0;       // numbers it had drawn when the first frame began
  std::string scene;        // the scene the run started in
  int quality = 0;          // starting graphics quality level, 0: the default
  bool demo_ads = false;    // the simulated ad networks filled
  std::string demo;         // the demo that was played, if any (its scripted player is not needed)
  uint32_t hash_every = 0;  // frames between two stored hashes [>= 1]
  std::vector<ReplaySetting> settings;  // every saved value when the first frame began
};

struct ReplayFrame {
  float dt = 0.0f;    // the frame's unscaled time, s
  std::string input;  // Input::latched_state() of the frame
};

struct ReplayHash {
  uint64_t frame = 0;  // World::frame_count() after the frame
  uint64_t hash = 0;   // hash_world_state then
};

struct Replay {
  ReplayHeader header;
  std::vector<ReplayFrame> frames;
  std::vector<ReplayHash> hashes;
};

std::string encode_replay(const Replay& replay);
// Reads a replay recorded by `build_id`. Nothing and `error` (a line for the player) when the
// file is not a replay, is of another version or build, is truncated or damaged, or holds an
// input state that does not decode.
std::optional<Replay> decode_replay(std::string_view bytes, std::string_view build_id, std::string* error);

// Whole-file helpers: write goes through a temporary file and a rename.
bool write_replay_file(const std::filesystem::path& path, const Replay& replay, std::string* error);
std::optional<Replay> read_replay_file(const std::filesystem::path& path, std::string_view build_id,
                                       std::string* error);

}  // namespace engine
