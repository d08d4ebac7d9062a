// Any bytes as a level file: the loader refuses them with a message that names where, or hands
// back a level whose references all resolve.
#include <string_view>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "scenes/LevelData.h"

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
  }
  return 0;
}
