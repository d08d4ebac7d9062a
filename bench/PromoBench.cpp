// Cross-promotion: reading a descriptor, and a more-apps refill from cached icons (decode and
// list entries: the hitch a player may see when the menu opens).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb/stb_image_write.h>

#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/ui/Ui.h"
#include "promo/DescriptorParser.h"
#include "promo/MoreAppsHandler.h"
#include "promo/MoreAppsScrollController.h"

using namespace engine;

namespace {

// `n` apps; `full`: both platforms' lists, indented (as a hand-edited file is), else compact and
// this platform's list only.
std::string descriptor(int n, bool full = true) {
  // Starting from array() keeps the list a JSON array even when `n` is 0; a default json value
  // would dump as null.
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < n; ++i)
    list.push_back({{"AppTitle", "Promoted game number " + std::to_string(i)},
                    {"IconUrl", "http://127.0.0.1:8080/icons/game" + std::to_string(i) + ".png"},
                    {"Id", "com.corvane.promoted.game" + std::to_string(i)}});
  if (!full) return nlohmann::json{{"Version", 12}, {"AppsList-Android", list}}.dump();
  return nlohmann::json{{"Version", 12}, {"AppsList-Android", list}, {"AppsList-iOS", list}}.dump(2);
}

// A 256 x 256 icon with gradients and noise (compresses like a real icon, not like a flat one).
std::string icon_png(int seed) {
  std::vector<uint8_t> px(256 * 256 * 4);
  // The seed gives each icon its own noise while keeping runs repeatable. The state is unsigned,
  // so the multiplication below wraps modulo 2^32 with defined behaviour.
  uint32_t state = 2166136261u ^ static_cast<uint32_t>(seed);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      state = state * 1664525u + 1013904223u;
      uint8_t* p = &px[(static_cast<size_t>(y) * 256 + x) * 4];
      // The cast keeps the low eight bits, so the gradient wraps: x = 250 with seed 1 gives 267,
      // stored as 11.
      p[0] = static_cast<uint8_t>(x + seed * 17);
      // The shift leaves the top four bits of the state (0 to 15), so the XOR disturbs only the
      // low four bits of y: y = 0x53 with noise 0xA gives 0x59.
      p[1] = static_cast<uint8_t>(y ^ (state >> 28));
      p[2] = static_cast<uint8_t>((x * y) >> 8);
      p[3] = 255;
    }
  std::string out;
  // The callback must not capture, since stb takes a plain function pointer; `out` therefore
  // travels through the context argument. The last argument is the row stride in bytes, 1024 here.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
      &out, 256, 256, 4, px.data(), 256 * 4);
  return out;
}

void BM_ParseDescriptor100(benchmark::State& state) {
  // Built before the loop, so only parsing is timed.
  std::string text = descriptor(100, state.range(0) != 0);
  log_set_console(false);
  for (auto _ : state) {
    auto d = promo::DescriptorParser::parse<promo::MoreAppsDescriptor>(text, "MoreAppsPage");
    benchmark::DoNotOptimize(d);
  }
  // Counting bytes lets the two variants be compared by throughput although their texts differ in
  // length.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseDescriptor100)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_MoreAppsRefillFrom20CachedIcons(benchmark::State& state) {
  log_set_console(false);
  std::string pattern = (std::filesystem::temp_directory_path() / "he-bench-XXXXXX").string();
  // mkdtemp replaces the X's inside `pattern` itself, which is why it needs a writable buffer.
  std::filesystem::path dir = ::mkdtemp(pattern.data());
  {
    // The world lives in this inner block so that it is destroyed before its data folder is
    // removed.
    WorldOptions opts;
    opts.data_dir = dir;
    World world(opts);
    Files& files = world.service<Files>();
    // The descriptor and icons 0 to 19 must be on disk before the first handler starts.
    files.write("Corvane_MoreApps.json", descriptor(20));
    for (int i = 0; i < 20; ++i) files.write("MoreAppIcon_" + std::to_string(i) + ".png", icon_png(i));
    promo::MoreAppsHandler::_updatesChecked = true;  // no download: only the refill from the cache

    GameObject& canvas = world.create("Canvas");
    canvas.add_component<Canvas>();
    UiRect& view = ui_element(canvas, "Viewport");
    view.game_object().add_component<ScrollRect>();
    UiRect& content = ui_element(view.game_object(), "Content");
    content.game_object().add_component<VerticalLayoutGroup>();
    for (auto _ : state) {
      GameObject& o = world.create("MoreApps", &canvas);
      auto& list = o.add_component<promo::MoreAppsScrollController>();
      list.container = &content.game_object();
      list.itemTemplate = {"Entry", [](GameObject& e) {
                             e.add_component<UiRect>().size_delta = Vec2(0, 96);
                             e.add_component<Image>();
                             e.add_component<Button>();
                             ui_element(e, "Icon").game_object().add_component<Image>();
                             ui_element(e, "Name").game_object().add_component<Text>();
                           }};
      // Added last, once the list has its container and template, because the refill runs in the
      // next frame.
      o.add_component<promo::MoreAppsHandler>();
      world.frame(1.0f / 60.0f);  // start: the whole refill
      // Guards the figure: a refill that listed too few apps would look fast.
      if (list.ItemCount() != 20) state.SkipWithError("the refill did not list every app");
      state.PauseTiming();
      // The container sits under the viewport, outside `o`, so destroying `o` would not empty it
      // for the next iteration.
      list.ClearList();
      world.destroy(o);
      // This untimed frame lets the destruction take effect before timing resumes.
      world.frame(1.0f / 60.0f);
      state.ResumeTiming();
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MoreAppsRefillFrom20CachedIcons)->Unit(benchmark::kMillisecond);

}  // namespace
