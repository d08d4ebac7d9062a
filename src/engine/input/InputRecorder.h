#pragma once
// Records a run for replaying: each frame's time and latched input (taken from Input after the
// frame, so it holds what the backend and any scripted player fed), and a state hash every
// `hash_every` frames. The file is written by finish().
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/input/ReplayFile.h"

namespace engine {

class World;

class InputRecorder {
 public:
  // `header` is complete (build id, saved values, options) but for the random state, which
  // start() takes as it stands just before the first frame.
  InputRecorder(std::filesystem::path path, ReplayHeader header);

  // Turns on Input's recording and takes the start state. Call once, before the first frame.
  void start(World& world);
  // After each frame.
  void after_frame(World& world, float dt);
  // Writes the file, with the hash of the last frame (so that a replay checks where the run
  // ended); false and `error` when it cannot be written.
  bool finish(World& world, std::string* error);

  const Replay& replay() const { return replay_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  Replay replay_;
};

// The replay of a run: hands each recorded frame's input to Input (in playback) before the
// frame and checks the recorded hashes after it.
class InputReplayer {
 public:
  explicit InputReplayer(Replay replay) : replay_(std::move(replay)) {}

  // Puts the random source in its recorded start state and Input in playback (the caller
  // restores the saved values).
  void start(World& world);
  bool done() const { return next_ >= replay_.frames.size(); }
  // Before a frame: the frame's time (its input is handed to Input).
  float before_frame(World& world);
  // After it: false once a stored hash differs (the first divergence is kept in error()).
  bool after_frame(World& world);
  const std::string& error() const { return error_; }
  size_t hashes_checked() const { return checked_; }
  const Replay& replay() const { return replay_; }

 private:
  Replay replay_;
  size_t next_ = 0;
  size_t next_hash_ = 0;
  size_t checked_ = 0;
  std::string error_;
};

}  // namespace engine
