// A headless frame at 60 fps with a villain casting its door ray (at a door 5 m ahead: hit
// every frame, too far to open) and 20 spinning coins with trigger colliders (they turn every
// frame, so physics mirrors 20 moved triggers).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/avatar/Coin.h"
#include "game/avatar/Door.h"
#include "game/villain/OrvellaDoorController.h"

using namespace engine;

namespace {

void BM_FrameDoorRayAndTwentyCoins(benchmark::State& state) {
  log_set_console(false);
  World world;
  GameObject& floor = world.create("Floor");
  floor.transform().set_position(Vec3(0.0f, -0.5f, 0.0f));
  floor.add_component<BoxCollider>().set_size(Vec3(40.0f, 1.0f, 40.0f));
  GameObject& door = world.create("Door");
  door.set_tag("Door");
  door.transform().set_position(Vec3(0.0f, 1.0f, 5.0f));
  door.transform().set_local_scale(Vec3(1.0f, 2.0f, 0.1f));
  door.add_component<BoxCollider>();
  door.add_component<Door>();
  GameObject& villain = world.create("Orvella");
  villain.transform().set_position(Vec3(0.0f, 1.0f, 0.0f));
  auto& ctrl = villain.add_component<OrvellaDoorController>();
  for (int i = 0; i < 20; ++i) {
    GameObject& coin = world.create("Coin");
    coin.transform().set_position(Vec3(-10.0f + i, 0.5f, -5.0f));
    auto& trigger = coin.add_component<SphereCollider>();
    trigger.set_is_trigger(true);
    trigger.set_radius(0.25f);
    coin.add_component<Coin>().coinSpeed = 90.0f;
  }
  for (int i = 0; i < 10; ++i) world.frame(1.0f / 60.0f);
  for (auto _ : state) world.frame(1.0f / 60.0f);
  state.counters["door_hit"] = ctrl.hit.gameObject ? 1 : 0;
}
BENCHMARK(BM_FrameDoorRayAndTwentyCoins)->Unit(benchmark::kMicrosecond);

}  // namespace
