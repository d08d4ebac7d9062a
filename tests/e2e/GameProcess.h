#pragma once
// Runs the house-escape program in a child process, its output (stdout and stderr) to a file,
// so that several runs can go at once without filling a pipe.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

struct GameProcess {
  pid_t pid = -1;
  std::filesystem::path output;
};

GameProcess start_game(const std::vector<std::string>& args, const std::filesystem::path& output);
// Waits for the run; its exit code (128 + signal when killed).
int wait_game(const GameProcess& run);
std::string read_file(const std::filesystem::path& p);

// The "state-hash FRAME HEX" lines of a run's output, by frame.
std::map<uint64_t, uint64_t> state_hashes(const std::string& output);
// The "state-part FRAME ORDINAL HEX NAME" lines of one frame, in order: (name, hash).
std::vector<std::pair<std::string, uint64_t>> state_parts(const std::string& output, uint64_t frame);

}  // namespace e2e
