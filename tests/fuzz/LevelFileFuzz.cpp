// Any bytes as a level file: the loader refuses them with a message that names where (never
// with an exception), or hands back a level whose references all resolve and whose numbers are
// all finite.
#include <cmath>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "scenes/LevelData.h"

namespace {
bool finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::log_set_console(false);
  level::LoadResult r = level::parse_level(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!r) {
    if (r.error.find(": ") == std::string::npos) fuzz::fail("a refusal that names no place");
    return 0;
  }
  if (!r.error.empty()) fuzz::fail("a level with an error");
  for (const level::Object* o : r.level->objects_of(level::Kind::Lock))
    if (!r.level->find_door(o->door)) fuzz::fail("a lock on a door that is not there");
  for (const level::Object* o : r.level->all_objects()) {
    if (o->kind == level::Kind::Item && (o->item < 0 || o->item >= static_cast<int>(level::kItemNames.size())))
      fuzz::fail("an item out of the item list");
    if (!o->material.empty() && !r.level->materials.count(o->material)) fuzz::fail("a material that is not there");
    if (!finite(o->at) || !finite(o->size) || !std::isfinite(o->yaw)) fuzz::fail("an entry placed at a number that is not finite");
  }
  for (const level::Slab& f : r.level->floors)
    if (!finite(f.center) || !finite(f.size)) fuzz::fail("a floor at a number that is not finite");
  for (const level::Wall& w : r.level->walls)
    if (!std::isfinite(w.from.x + w.from.y + w.to.x + w.to.y) || !std::isfinite(w.y + w.height)) fuzz::fail("a wall at a number that is not finite");
  return 0;
}
