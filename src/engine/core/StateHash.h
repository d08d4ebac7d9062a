#pragma once
// A running hash of what decides the game, for checking that a run repeats (the same seed and
// input give the same hashes) and for finding where two runs part.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;

// Feeds values into a 64-bit hash, word by word. Floats are hashed by their bits (so -0 and 0
// differ, as they may in what follows from them); only values that live in the simulation go in,
// never addresses or anything that depends on the wall clock.
//
// With a breakdown, each object's contribution (begin_object .. end_object) is also kept apart,
// so that two runs that differ can be compared object by object.
class StateHasher {
 public:
  explicit StateHasher(bool breakdown = false) : breakdown_(breakdown) {}

  void add_u64(uint64_t v) {
    h_ ^= v * kMul1;
    h_ = ((h_ << 29) | (h_ >> 35)) * kMul2;
  }
  void add(bool v) { add_u64(v ? 0x9Bu : 0x51u); }
  void add(int v) { add_u64(static_cast<uint64_t>(static_cast<int64_t>(v))); }
  void add(uint32_t v) { add_u64(v); }
  void add(uint64_t v) { add_u64(v); }
  void add(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    add_u64(bits);
  }
  void add(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    add_u64(bits);
  }
  void add(Vec3 v) {
    add_u64(pack(v.x, v.y));
    add(v.z);
  }
  void add(Quat q) {
    add_u64(pack(q.w, q.x));
    add_u64(pack(q.y, q.z));
  }
  void add(std::string_view s) {
    add_u64(s.size());
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      add_u64(w);
    }
    if (i < s.size()) {
      uint64_t w = 0;
      std::memcpy(&w, s.data() + i, s.size() - i);
      add_u64(w);
    }
  }
  void add(const char* s) { add(std::string_view(s)); }
  void add(const std::string& s) { add(std::string_view(s)); }

  // One object's part: what is added until end_object belongs to `name`. Not nested.
  void begin_object(std::string_view name);
  void end_object();

  // The hash of everything added so far.
  uint64_t value() const;

  // With a breakdown: each object's part, in the order hashed. `ordinal` counts the objects
  // hashed (not all objects: only those that carry hashed state).
  struct Part {
    uint32_t ordinal = 0;
    std::string name;
    uint64_t hash = 0;
  };
  const std::vector<Part>& parts() const { return parts_; }

 private:
  static constexpr uint64_t kMul1 = 0x9E3779B97F4A7C15ull;
  static constexpr uint64_t kMul2 = 0xC2B2AE3D27D4EB4Full;
  static uint64_t pack(float a, float b) {
    uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return (static_cast<uint64_t>(x) << 32) | y;
  }

  uint64_t h_ = 0x243F6A8885A308D3ull;
  uint64_t outer_ = 0;  // the running hash while an object's part is hashed
  bool in_object_ = false;
  bool breakdown_ = false;
  uint32_t objects_ = 0;
  std::vector<Part> parts_;
};

// The world's state: random source, game time, the scene, and every object that carries hashed
// state (a component with a hash_state hook: bodies, character controllers, nav agents, the
// game's own components), in creation order, with its name, activity and transform, then the
// services' own state (saved values). Cheap enough to run every frame.
uint64_t hash_world_state(World& world);
// The same, object by object (for naming where two runs part).
StateHasher hash_world_state_parts(World& world);

// The first difference between two breakdowns, as "object #N 'name'" (or "the world (random
// source, time, saved values)" when every object agrees), for messages.
std::string first_difference(const StateHasher& a, const StateHasher& b);

}  // namespace engine
