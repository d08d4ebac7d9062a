#pragma once
// Small scenes for the promotion components: a canvas, a loopback server that serves the
// descriptor and icons, and one component of each class wired to its widgets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb/stb_image_write.h>

#include "engine/core/Engine.h"
#include "engine/platform/App.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebClient.h"
#include "engine/ui/Ui.h"
#include "promo/ItemLoader.h"
#include "promo/MoreAppsHandler.h"
#include "promo/MoreAppsScrollController.h"
#include "promo/NativeAdsHandler.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "promo/StoreLink.h"
#include "support/TestHttpServer.h"
#include "support/TestWorld.h"

namespace promo_test {

using namespace engine;
using namespace promo;
using testing_support::TestHttpServer;
using testing_support::TestRoute;
using testing_support::TestWorld;

// A w x h PNG of one colour.
inline std::string png(int w = 4, int h = 4, uint8_t shade = 200) {
  // All four channels get the shade, alpha included, so shade 0 is a fully transparent image.
  // Tests compare whole files, and a different size or shade is enough to tell two icons apart.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, shade);
  std::string out;
  // The callback is a plain function pointer, so the lambda cannot capture and reaches the output
  // string through ctx. The last argument is the row stride in bytes.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
      &out, w, h, 4, px.data(), w * 4);
  return out;
}

// One entry of a generated descriptor. The icon address is not kept here because descriptor()
// derives it from the entry's position.
struct App_ {
  std::string title, id;
};

// One family of cache files, log prefix and component maker, for tests run over all three.
struct PromoClass {
  std::string name;          // for test names
  std::string prefix;        // log prefix
  std::string descriptor;    // descriptor file
  std::string icon_prefix;   // icon file i: icon_prefix + i + ".png"
  std::string icon(int i) const { return icon_prefix + std::to_string(i) + ".png"; }
  // gtest finds this through argument-dependent lookup and prints the name instead of raw bytes
  // when a parameterised test fails.
  friend void PrintTo(const PromoClass& c, std::ostream* os) { *os << c.name; }
};

// The log prefix can differ from the name: this page logs as MoreAppsPage. make() picks the page
// by name, while tests count log lines by prefix.
inline const PromoClass kMoreApps{"MoreApps", "MoreAppsPage", "Corvane_MoreApps.json", "MoreAppIcon_"};
inline const PromoClass kNativeAds{"NativeAds", "NativeAds", "Corvane_NativeAds.json", "NativeAds_"};
inline const PromoClass kSelfPromo{"SelfCrossPromo", "SelfCrossPromo", "Corvane_SelfCrossPromo.json",
                                   "SelfCrossPromo_"};

class PromoFixture : public ::testing::Test {
 public:
  PromoFixture() {
    // This is static state, so a test that calls statics::reset_all() sets it again afterwards.
    StoreLink::host = "store.test";
    canvas_object = &tw.create("Canvas");
    canvas_object->add_component<Canvas>();
  }

  // A descriptor of `apps` whose icons are served at /icon<i>.png (ids "app.<i>" by default).
  std::string descriptor(int version, const std::vector<App_>& apps) {
    nlohmann::json list = nlohmann::json::array();
    // The icon path follows the index, not the id: apps(2, 10) gives ids app.10 and app.11 but
    // icons /icon0.png and /icon1.png, so serve_icons(2) still covers them.
    for (size_t i = 0; i < apps.size(); ++i)
      list.push_back({{"AppTitle", apps[i].title}, {"IconUrl", server.url("/icon" + std::to_string(i) + ".png")},
                      {"Id", apps[i].id}});
    return nlohmann::json{{"Version", version}, {"AppsList-Android", list}}.dump();
  }
  static std::vector<App_> apps(int n, int first = 0) {
    std::vector<App_> out;
    for (int i = first; i < first + n; ++i) out.push_back({"App " + std::to_string(i), "app." + std::to_string(i)});
    return out;
  }
  void serve_icons(int n) {
    // The index is also the shade, so a test can tell that file i holds image i and not a
    // neighbour's. The cast wraps from 256 on.
    for (int i = 0; i < n; ++i) server.serve("/icon" + std::to_string(i) + ".png", png(4, 4, static_cast<uint8_t>(i)));
  }
  int icon_requests(int n) {
    int total = 0;
    // This is a sum, so two requests for one icon look the same as one request for each of two.
    for (int i = 0; i < n; ++i) total += server.requests("/icon" + std::to_string(i) + ".png");
    return total;
  }

  Files& files() { return tw->service<Files>(); }
  bool has_file(const std::string& name) { return files().exists(name); }
  // A missing file reads as a marker text, so a failed comparison shows it plainly.
  std::string file(const std::string& name) { return files().read(name).value_or("<none>"); }

  // ---- components

  // The more-apps page: the free-games button, a scrolling list and the handler.
  struct MorePage {
    MoreAppsHandler* handler = nullptr;
    MoreAppsScrollController* list = nullptr;
    Button* button = nullptr;
    GameObject* content = nullptr;
  };
  MorePage more_apps(const std::string& url, std::vector<ItemElement> fixed = {}) {
    auto scope = tw->build_scope();
    MorePage p;
    UiRect& btn = ui_element(*canvas_object, "FreeGames");
    btn.game_object().add_component<Image>();
    p.button = &btn.game_object().add_component<Button>();
    UiRect& view = ui_element(*canvas_object, "Viewport");
    view.place(Vec2(0), Vec2(0), Vec2(400, 300));
    view.game_object().add_component<ScrollRect>();
    UiRect& content = ui_element(view.game_object(), "Content");
    content.anchor_min = Vec2(0);
    content.anchor_max = Vec2(1, 0);
    content.pivot = Vec2(0);
    content.game_object().add_component<VerticalLayoutGroup>();
    p.content = &content.game_object();
    GameObject& o = tw.create("MoreApps", canvas_object);
    p.list = &o.add_component<MoreAppsScrollController>();
    p.list->container = &content.game_object();
    // The lambda captures nothing, so it stays valid when it is called after more_apps has
    // returned.
    p.list->itemTemplate = {"Entry", [](GameObject& e) {
                              e.add_component<UiRect>().size_delta = Vec2(0, 60);
                              e.add_component<Button>();
                              UiRect& icon = ui_element(e, "Icon");
                              icon.game_object().add_component<Image>();
                              UiRect& name = ui_element(e, "Name");
                              name.game_object().add_component<Text>();
                            }};
    // The loader exists only when a fixed list is given, and it is added ahead of the handler.
    if (!fixed.empty()) o.add_component<ItemLoader>().AndroidApps = std::move(fixed);
    p.handler = &o.add_component<MoreAppsHandler>();
    p.handler->logOn = true;
    p.handler->configFileUrl = url;
    p.handler->_moreAppsBtn = p.button;
    return p;
  }

  template <class H>
  struct SinglePage {
    H* handler = nullptr;
    Image* image = nullptr;
    Button* play = nullptr;
    // Stays null for NativeAdsHandler; single() fills it only for SelfCrossPromotionHandler.
    Button* ok = nullptr;
  };
  template <class H>
  SinglePage<H> single(const std::string& url) {
    auto scope = tw->build_scope();
    SinglePage<H> p;
    GameObject& o = tw.create(std::is_same_v<H, NativeAdsHandler> ? "NativeAd" : "SelfPromo", canvas_object);
    o.add_component<UiRect>();
    p.image = &ui_element(o, "PromoImage").game_object().add_component<Image>();
    p.play = &ui_element(o, "Play").game_object().add_component<Button>();
    p.handler = &o.add_component<H>();
    p.handler->logOn = true;
    p.handler->configFileUrl = url;
    p.handler->PromoImage = p.image;
    p.handler->PlayBtn = p.play;
    // For any other H this branch is discarded at compile time, so H needs no OkBtn.
    if constexpr (std::is_same_v<H, SelfCrossPromotionHandler>) {
      p.ok = &ui_element(o, "Ok").game_object().add_component<Button>();
      p.handler->OkBtn = p.ok;
    }
    return p;
  }

  // A component of `c` on a fresh object; returns the object.
  GameObject& make(const PromoClass& c, const std::string& url) {
    if (c.name == kMoreApps.name) return more_apps(url).handler->game_object();
    if (c.name == kNativeAds.name) return single<NativeAdsHandler>(url).handler->game_object();
    return single<SelfCrossPromotionHandler>(url).handler->game_object();
  }

  // Runs frames until `done` (the state the test waits for) holds and, from then on, the run of
  // `o` is over: no routine of it left (a download is awaited by one), so that nothing the run
  // still does slips past the checks that follow. Bounded by game time; a transfer in flight
  // gets as long as it needs (see pump_until).
  // A wait that fails says what the run logged.
  ::testing::AssertionResult settle(GameObject& o, const std::function<bool()>& done) {
    bool held = testing_support::pump_until(tw, [&] {
      if (!done()) return false;
      for (auto& c : o.components())
        if (c->running_routines() > 0) return false;
      return true;
    });
    if (held) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << (done() ? "the run did not end" : "the state waited for did not come") << " (transfers in flight "
            << tw->service<WebClient>().active() << ", frame " << tw->frame_count() << "); the log:";
    for (const std::string& line : tw.log().lines()) failure << "\n  " << line;
    return failure;
  }
  // Makes a component of `c`, runs it until `done`, and removes its object.
  void run_once(const PromoClass& c, const std::string& url, const std::function<bool()>& done) {
    GameObject& o = make(c, url);
    ASSERT_TRUE(settle(o, done));
    destroy(o);
    tw.step();
  }

  // States to wait for: `text` (a whole line, "<prefix>: " added for `c`) logged `times` times.
  std::function<bool()> logged(const std::string& text, int times = 1) {
    return [this, text, times] { return tw.log().count(text) >= times; };
  }
  std::function<bool()> logged(const PromoClass& c, const std::string& text, int times = 1) {
    return logged(c.prefix + ": " + text, times);
  }
  // `c`'s descriptor file holds `text` and its first `icons` icon files are there.
  std::function<bool()> cached(const PromoClass& c, const std::string& text, int icons) {
    return [this, &c, text, icons] {
      if (file(c.descriptor) != text) return false;
      for (int i = 0; i < icons; ++i)
        if (!has_file(c.icon(i))) return false;
      return true;
    };
  }

  std::vector<std::string> opened() { return tw->service<App>().opened_urls(); }

  // Declared before tw and so destroyed after it: the server still exists while the world is torn
  // down.
  TestHttpServer server;
  TestWorld tw;
  GameObject* canvas_object = nullptr;
};

}  // namespace promo_test
