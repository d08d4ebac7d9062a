/*
 * Hashes a world's state into one number and, on request, into one part per object, so that two
 * runs can be compared. The world feeds a StateHasher, which sets its running hash aside while an
 * object is hashed and then folds that object's result back in.
 */
#include "engine/core/StateHash.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

void StateHasher::begin_object(std::string_view name) {
  outer_ = h_;
  // Every part starts from the same constant, so its hash depends only on the object's own data
  // and a difference in one object does not spread to later parts.
  h_ = 0x13198A2E03707344ull;
  in_object_ = true;
  add(name);
  if (breakdown_) parts_.push_back({objects_, std::string(name), 0});
}

void StateHasher::end_object() {
  if (!in_object_) return;
  in_object_ = false;
  const uint64_t part = h_;
  if (breakdown_) parts_.back().hash = part;
  h_ = outer_;
  add_u64(part);
  ++objects_;
}

// Works on a copy, so hashing can go on afterwards.
uint64_t StateHasher::value() const {
  // Final avalanche (of the outer hash when an object's part is still open).
  uint64_t x = in_object_ ? outer_ : h_;
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  x ^= x >> 33;
  return x;
}

uint64_t hash_world_state(World& world) {
  StateHasher h;
  world.hash_state(h);
  return h.value();
}

StateHasher hash_world_state_parts(World& world) {
  StateHasher h(true);
  world.hash_state(h);
  return h;
}

// Meant for runs already known to differ: when all parts match, the last text is returned without
// comparing the totals. With 3 and 5 parts whose first 3 agree, it names object #3 of the longer
// run.
std::string first_difference(const StateHasher& a, const StateHasher& b) {
  const auto& pa = a.parts();
  const auto& pb = b.parts();
  const size_t n = std::min(pa.size(), pb.size());
  for (size_t i = 0; i < n; ++i)
    if (pa[i].hash != pb[i].hash || pa[i].name != pb[i].name)
      return "object #" + std::to_string(i) + " '" + pa[i].name + "'" +
             (pa[i].name != pb[i].name ? " (the other run has '" + pb[i].name + "' there)" : "");
  if (pa.size() != pb.size())
    return "object #" + std::to_string(n) + " '" + (pa.size() > n ? pa[n].name : pb[n].name) +
           "' (one run has " + std::to_string(pa.size()) + " hashed objects, the other " +
           std::to_string(pb.size()) + ")";
  return "the world (random source, time, scene or saved values)";
}

}  // namespace engine
