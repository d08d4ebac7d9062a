#include "engine/platform/App.h"

#include "engine/core/World.h"

namespace engine {

App::App(World& world) : Service(world) {}
App::~App() = default;
bool App::open_url(std::string_view url) {
  opened_.emplace_back(url);
  return true;
}
bool App::allowed_url(std::string_view) { return true; }
void App::quit() { world().request_quit(); }
void App::end_frame() {}
void App::reap(bool) {}

}  // namespace engine
