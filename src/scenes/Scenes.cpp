#include "scenes/Scenes.h"

#include <map>

#include "scenes/DemoScene.h"

namespace scenes {

namespace {
std::map<int, std::string>& positions() {
  static std::map<int, std::string> list;
  return list;
}
}  // namespace

void add(std::string name, int build_index, engine::SceneBuilder builder) {
  for (auto it = positions().begin(); it != positions().end();) {
    it = it->second == name ? positions().erase(it) : std::next(it);
  }
  positions()[build_index] = name;
  engine::World::register_scene(std::move(name), build_index, std::move(builder));
}

void register_all() { add(kDemoSceneName, kDemoBuildIndex, build_demo_scene); }

std::string name_at(int build_index) {
  auto it = positions().find(build_index);
  if (it == positions().end() || !engine::World::has_scene(it->second)) return {};
  return it->second;
}

std::string start_scene() {
  std::string first = name_at(0);
  return first.empty() ? std::string(kDemoSceneName) : first;
}

}  // namespace scenes
