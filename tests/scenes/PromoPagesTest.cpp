/*
 * Builds the promotion pages onto a small menu, feeds them a list of three apps from a local HTTP
 * server and checks what they show, open and request. The config address is set before the menu is
 * built, and the downloads advance while the test pumps the world. The free-games button then
 * leads to the page of entries, and opening the exit prompt starts the last handler. A second test
 * sets no address and expects one logged error for each handler, with the free-games button still
 * hidden.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stb/stb_image_write.h>

#include "engine/core/Engine.h"
#include "engine/platform/App.h"
#include "engine/platform/WebClient.h"
#include "engine/ui/Ui.h"
#include "promo/MoreAppsHandler.h"
#include "promo/MoreAppsScrollController.h"
#include "promo/NativeAdsHandler.h"
#include "promo/SelfCrossPromotionHandler.h"
#include "promo/StoreLink.h"
#include "scenes/PromoPages.h"
#include "support/TestHttpServer.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::pump_until;
using testing_support::TestHttpServer;
using testing_support::TestWorld;

namespace {

// Encodes an 8 by 8 picture of four channels, each byte 180, in memory. The last argument is the
// row length in bytes, 8 * 4 = 32. The string holds binary data, so its size counts, not a
// terminating zero.
std::string png() {
  std::vector<uint8_t> px(8 * 8 * 4, 180);
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
      &out, 8, 8, 4, px.data(), 32);
  return out;
}

// A menu as small as the pages need: a canvas, a main-menu panel with the free-games button,
// and a closed exit prompt.
struct Menu {
  // The prompt is made inactive before the pages are built, so the window placed under it does not
  // start with the other two; a test starts it by activating the prompt.
  explicit Menu(TestWorld& tw) {
    auto scope = tw->build_scope();
    canvas = &tw.create("Canvas");
    canvas->add_component<Canvas>();
    panel = &ui_element(*canvas, "Main Menu").stretch().game_object();
    UiRect& b = ui_element(*panel, "Free Games");
    b.place(Vec2(0.0f), Vec2(40.0f), Vec2(200.0f, 60.0f));
    b.game_object().add_component<Image>();
    free_games = &b.game_object().add_component<Button>();
    UiRect& prompt_rect = ui_element(*canvas, "Exit Prompt");
    prompt_rect.place(Vec2(0.5f), Vec2(0.0f, 150.0f), Vec2(500.0f, 200.0f));
    prompt = &prompt_rect.game_object();
    prompt->set_active(false);
    pages = scenes::build_promo_pages({canvas, free_games, panel, prompt});
  }
  GameObject* canvas;
  GameObject* panel;
  GameObject* prompt;
  Button* free_games;
  scenes::PromoPageObjects pages;
};

}  // namespace

TEST(PromoPages, BuiltOntoTheMenuAndFedFromTheConfiguredUrl) {
  // Declared before the world and so destroyed after it: the server is still there while the world
  // and its handlers are taken down.
  TestHttpServer server;
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < 3; ++i) {
    server.serve("/i" + std::to_string(i) + ".png", png());
    list.push_back({{"AppTitle", "Game " + std::to_string(i)},
                    {"IconUrl", server.url("/i" + std::to_string(i) + ".png")},
                    {"Id", "com.maker.g" + std::to_string(i)}});
  }
  server.serve("/promo.json", nlohmann::json{{"Version", 1}, {"AppsList-Android", list}}.dump());
  TestWorld tw;
  promo::StoreLink::host = "store.test";
  scenes::set_promo_config_url(server.url("/promo.json"));
  Menu menu(tw);
  scenes::PromoPageObjects& p = menu.pages;
  ASSERT_TRUE(p.more_apps && p.native_ad && p.self_promo && p.more_apps_page);
  EXPECT_EQ(p.native_ad->game_object().transform().parent(), &menu.panel->transform());
  EXPECT_EQ(p.self_promo->game_object().transform().parent(), &menu.prompt->transform());
  EXPECT_FALSE(p.more_apps_page->active_self());

  server.hold("/promo.json");  // nothing is listed before the download, however quick it would be
  tw.step();
  EXPECT_FALSE(menu.free_games->game_object().active_self());
  server.release("/promo.json");
  // Both pages filled, and their runs over.
  auto* entries = p.more_apps->get_component<promo::MoreAppsScrollController>();
  // Three entries and a sprite are not enough to go on, since a handler may still be running then;
  // the wait also asks for both routine counts to be zero.
  ASSERT_TRUE(pump_until(tw, [&] {
    return entries->ItemCount() == 3 && p.native_ad->PromoImage->sprite &&
           p.more_apps->running_routines() == 0 && p.native_ad->running_routines() == 0;
  }));
  EXPECT_TRUE(menu.free_games->game_object().active_self());
  EXPECT_EQ(entries->ItemCount(), 3);
  EXPECT_TRUE(p.native_ad->PromoImage->sprite);

  // The button opens the page; an entry links its app; Back closes the page.
  ASSERT_TRUE(menu.free_games->click());
  tw.step();
  EXPECT_TRUE(p.more_apps_page->active_in_hierarchy());
  auto buttons = p.more_apps_page->get_components_in_children<Button>();
  ASSERT_EQ(buttons.size(), 4u);  // three entries and Back
  // The entries come first, in the list's order, and Back comes last. Index 1 is therefore the
  // second entry, whose Id is com.maker.g1, and that Id ends the link expected below.
  ASSERT_TRUE(buttons[1]->click());
  EXPECT_EQ(tw->service<App>().opened_urls(),
            (std::vector<std::string>{"https://store.test/store/apps/details?id=com.maker.g1"}));
  ASSERT_TRUE(buttons.back()->click());
  EXPECT_FALSE(p.more_apps_page->active_self());

  // The window starts with the exit prompt.
  EXPECT_EQ(p.self_promo->OkBtn->on_click.listener_count(), 0);
  menu.prompt->set_active(true);
  ASSERT_TRUE(pump_until(tw, [&] {
    return p.self_promo->OkBtn->on_click.listener_count() == 1 && p.self_promo->running_routines() == 0;
  }));
  EXPECT_EQ(p.self_promo->OkBtn->on_click.listener_count(), 1);
  // One request for each of the three handlers: each downloads the list for itself, and the exit
  // prompt's window adds the third.
  EXPECT_EQ(server.requests("/promo.json"), 3);
}

TEST(PromoPages, WithoutAUrlTheyOnlyLogADownloadError) {
  TestWorld tw;
  EXPECT_TRUE(scenes::promo_config_url().empty());
  Menu menu(tw);
  // Without the open prompt its handler would not run, and the wait for three error lines would
  // end at two.
  menu.prompt->set_active(true);
  ASSERT_TRUE(pump_until(tw, [&] { return tw.log().count_containing(": WWW error: no URL") == 3; }));
  // The extra steps leave room for a repeated attempt, which would raise one of the exact counts
  // below above 1.
  tw.step(3);
  EXPECT_EQ(tw.log().count(LogLevel::Error, "MoreAppsPage: WWW error: no URL"), 1);
  EXPECT_EQ(tw.log().count(LogLevel::Error, "NativeAds: WWW error: no URL"), 1);
  EXPECT_EQ(tw.log().count(LogLevel::Error, "SelfCrossPromo: WWW error: no URL"), 1);
  EXPECT_FALSE(menu.free_games->game_object().active_self());
}
