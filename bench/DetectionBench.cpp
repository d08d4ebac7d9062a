// One Detection frame step (zone, crosshair, drop check, centre ray, tag dispatch) in a house of
// 500 tagged colliders, aiming at a wall, at an item in pick range, and at empty space.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/kits/TouchControls.h"
#include "engine/kits/TouchZone.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/interaction/Detection.h"

using namespace engine;

namespace {

// The numeric values double as benchmark arguments and as the suffix of the data folder: Wall is
// 0, ItemInRange 1, Nothing 2.
enum class Aim { Wall, ItemInRange, Nothing };

// Builds the whole scene in its constructor and owns the world; detection is a plain pointer to a
// component inside that world, so it is valid only until the world is reset.
struct House {
  std::unique_ptr<World> world;
  Detection* detection = nullptr;
  std::filesystem::path dir;

  explicit House(Aim aim) {
    log_set_console(false);
    dir = std::filesystem::temp_directory_path() / ("he-bench-detection-" + std::to_string(static_cast<int>(aim)));
    std::filesystem::create_directories(dir);
    WorldOptions opts;
    opts.data_dir = dir;
    world = std::make_unique<World>(opts);
    World& w = *world;
    {
      // The inner block closes this scope once all references on Detection are filled in, before
      // the first frame runs.
      auto scope = w.build_scope();
      GameObject& player = w.create("Body");
      player.add_component<AudioSource>();
      GameObject& camera = w.create("Camera", &player);
      camera.set_tag("MainCamera");
      camera.add_component<Camera>();

      GameObject& names = w.create("Names");
      for (int i = 0; i < 15; ++i) w.create("Name", &names).set_active(false);
      GameObject& required = w.create("Required");
      for (int i = 0; i < 28; ++i) w.create("Need", &required).set_active(false);
      GameObject& controls = w.create("Controls");
      TouchControls& touch = controls.add_component<TouchControls>();
      for (int i = 0; i < 8; ++i) w.create("Zone", &controls).add_component<TouchZone>().index = i;

      Detection& d = player.add_component<Detection>();
      detection = &d;
      d.touchControll = touch;
      d.PlayerPickItemNamePanel = names;
      d.ItemTellAboutRequiredKey = required;
      d.pickUpButton = w.create("Pick up");
      d.dropObjectButton = w.create("Drop");
      d.speaker = player.get_component<AudioSource>();
      d.redAim = Sprite::solid(Vec4(1, 0, 0, 1));
      d.greenAim = Sprite::solid(Vec4(0, 1, 0, 1));
      // The template is a builder: given a root object, it hangs one child with an Image under it.
      d.CrosshairTemplate = Template{"Crosshair", [](GameObject& root) {
                                       root.world().create("Aim", &root).add_component<Image>();
                                     }};

      // 500 tagged boxes around the player on a 25 x 20 grid, two units apart, leaving the aim
      // line (+Z from the origin) free.
      const char* tags[] = {"CrowBar", "vas", "Door", "Drawer", "Wall", "Key", "Lock", "Chest", "padlock", "Floor"};
      int made = 0;
      // Skipping x == 0 leaves 24 columns of 20 boxes, so this grid yields 480 and the loop below
      // adds the last 20.
      for (int x = -12; x <= 12 && made < 500; ++x)
        for (int z = -10; z < 10 && made < 500; ++z) {
          if (x == 0) continue;
          GameObject& box = w.create("Box");
          // The count advances only for placed boxes, so the skipped column doesn't disturb the
          // cycle: the 480 grid boxes carry each of the ten tags 48 times.
          box.set_tag(tags[made % 10]);
          box.add_component<BoxCollider>().set_size(Vec3(1.0f));
          box.transform().set_position(Vec3(x * 2.0f, 0.0f, z * 2.0f));
          ++made;
        }
      // Twenty boxes at x = 0, from z = -20 to z = 18. Being 1 unit tall and centred at y = 3,
      // they start at 2.5 and stay above the aim line at height 0.
      for (int z = -10; made < 500; ++z, ++made) {  // fill up behind the player
        GameObject& box = w.create("Box");
        box.set_tag("Wall");
        box.add_component<BoxCollider>().set_size(Vec3(1.0f));
        box.transform().set_position(Vec3(0.0f, 3.0f, z * 2.0f));
      }
      if (aim != Aim::Nothing) {
        GameObject& target = w.create("Target");
        target.set_tag(aim == Aim::Wall ? "Wall" : "vas");
        target.add_component<BoxCollider>().set_size(Vec3(0.5f));
        // With a half size of 0.25, the near face is at z = 2.75 for the wall and z = 1.25 for the
        // item. For Nothing no target is made, so the +Z line stays empty.
        target.transform().set_position(Vec3(0.0f, 0.0f, aim == Aim::Wall ? 3.0f : 1.5f));
      }
    }
    // Two full frames run before timing, because the benchmark afterwards calls update directly
    // and runs no more frames.
    w.frame(1.0f / 60.0f);
    w.frame(1.0f / 60.0f);
  }
  // The world goes first because it was opened on this folder. The error_code overload reports a
  // failed removal without throwing out of the destructor.
  ~House() {
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_DetectionFrameStep(benchmark::State& state) {
  // Turns the registered argument back into an Aim, so the values given to Arg below must be
  // enumerator values.
  House house(static_cast<Aim>(state.range(0)));
  for (auto _ : state) {
    // Calling the component directly leaves the rest of the world's frame, such as other
    // components' updates, out of the result.
    house.detection->update();
    benchmark::DoNotOptimize(house.detection->hit.distance);
  }
}
// The same function is registered three times; ArgName only labels the row, while Arg picks the
// scene.
BENCHMARK(BM_DetectionFrameStep)->Arg(static_cast<int>(Aim::Wall))->ArgName("wall");
BENCHMARK(BM_DetectionFrameStep)->Arg(static_cast<int>(Aim::ItemInRange))->ArgName("item_in_range");
BENCHMARK(BM_DetectionFrameStep)->Arg(static_cast<int>(Aim::Nothing))->ArgName("nothing");

}  // namespace
