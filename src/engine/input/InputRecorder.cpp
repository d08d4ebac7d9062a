/*
 * Captures a run in memory as one record per frame plus periodic world-state hashes, and later
 * plays it back while comparing those hashes. On both sides start() comes first; the recorder then
 * appends in after_frame() until finish() writes the file, and the replayer alternates
 * before_frame() and after_frame() until done(). Hashes are matched by World::frame_count(), so a
 * replay has to begin at the same count as its recording.
 */
#include "engine/input/InputRecorder.h"

#include <cstdio>

#include "engine/core/Random.h"
#include "engine/core/StateHash.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
std::string hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}
}  // namespace

InputRecorder::InputRecorder(std::filesystem::path path, ReplayHeader header) : path_(std::move(path)) {
  replay_.header = std::move(header);
  // after_frame() takes the frame count modulo this, so zero would divide by zero; decode_replay()
  // refuses it as well.
  if (replay_.header.hash_every == 0) replay_.header.hash_every = 60;
}

void InputRecorder::start(World& world) {
  replay_.header.seed = Random::last_seed();
  replay_.header.draws = Random::draws();
  world.service<Input>().set_recording(true);
}

void InputRecorder::after_frame(World& world, float dt) {
  replay_.frames.push_back({dt, world.service<Input>().latched_state()});
  if (world.frame_count() % replay_.header.hash_every == 0)
    replay_.hashes.push_back({world.frame_count(), hash_world_state(world)});
}

bool InputRecorder::finish(World& world, std::string* error) {
  // Skips the hash when after_frame() has just stored one, since decode_replay() wants strictly
  // rising frame numbers. With an interval of 60 and a last frame count of 150, this adds 150
  // after 120.
  if (!replay_.frames.empty() && (replay_.hashes.empty() || replay_.hashes.back().frame != world.frame_count()))
    replay_.hashes.push_back({world.frame_count(), hash_world_state(world)});
  return write_replay_file(path_, replay_, error);
}

void InputReplayer::start(World& world) {
  Random::restore(replay_.header.seed, replay_.header.draws);
  world.service<Input>().set_playback(true);
}

float InputReplayer::before_frame(World& world) {
  // The index is not checked: done() must be false before this call.
  const ReplayFrame& f = replay_.frames[next_++];
  // The reader checked every input, so this cannot fail on a file it accepted.
  world.service<Input>().play_state(f.input);
  return f.dt;
}

bool InputReplayer::after_frame(World& world) {
  if (!error_.empty()) return false;
  while (next_hash_ < replay_.hashes.size() && replay_.hashes[next_hash_].frame < world.frame_count()) ++next_hash_;
  if (next_hash_ >= replay_.hashes.size() || replay_.hashes[next_hash_].frame != world.frame_count()) return true;
  const ReplayHash& want = replay_.hashes[next_hash_++];
  const uint64_t got = hash_world_state(world);
  ++checked_;
  if (got == want.hash) return true;
  error_ = "the replay parted from the recording by frame " + std::to_string(want.frame) + " (state hash " + hex(got) +
           ", recorded " + hex(want.hash) + ")";
  return false;
}

}  // namespace engine
