// The game screen in the built house: what it says about the night, the item in hand and the
// aimed target, which controls it shows, and that the keys it names are the keys that act.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/kits/TouchControls.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "game/flow/PlayerCapture.h"
#include "game/interaction/Detection.h"
#include "scenes/GameHudKeys.h"
#include "scenes/GamePlayScene.h"
#include "scenes/HudShortcuts.h"
#include "scenes/Scenes.h"
#include "state/Preferences.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Key;
using engine::Vec3;

const char* const kDash = "\xE2\x80\x94";

// One game in the house (each case of a table plays its own).
struct Game {
  testing_support::TestWorld tw;

  // A game on night `day` with `spare` nights to spare, played up to the end of its day panel.
  void Play(int day, int spare) {
    scenes::register_all();
    Preferences::Instance().Days(spare);
    Preferences::Instance().CurrentDays(day);
    ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
    tw.advance(day == 0 ? 11.0 : 3.5);  // the day panel, and the opening cutscene on the first night
    det = tw->find_object_of_type<Detection>();
    ASSERT_NE(det, nullptr);
  }
  GameObject* Named(const std::string& name) {
    for (GameObject* o : tw->all_objects())
      if (o->name() == name) return o;
    return nullptr;
  }
  std::string TextOf(const std::string& name) {
    GameObject* o = Named(name);
    auto* t = o ? o->get_component<engine::Text>() : nullptr;
    return t && o->active_in_hierarchy() ? t->text : std::string();
  }
  engine::Input& input() { return tw->service<engine::Input>(); }
  Detection* det = nullptr;
};

class GameScreen : public ::testing::Test, public Game {};

TEST(GameScreenNight, NamesTheNightAndWhatACaptureCosts) {
  struct Case {
    int day, spare;
    const char* night;
    const char* cost;
  };
  const Case cases[] = {
      {0, 2, "Night 1 of 3", "A capture costs a night (2 spare)"},
      {1, 3, "Night 2 of 5", "A capture costs a night (3 spare)"},
      {2, 0, "Night 3 of 3", "Last night: a capture ends the game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.night);
    Game g;
    g.Play(c.day, c.spare);
    EXPECT_EQ(g.TextOf("Night"), c.night);
    EXPECT_EQ(g.TextOf("Cost"), c.cost);
  }
}

TEST(GameScreenNight, ACaptureIsAnnouncedWithTheNightsLeft) {
  struct Case {
    int day, spare;
    const char* says;
  };
  const Case cases[] = {{0, 2, "2 nights left"}, {1, 1, "1 night left"}, {2, 0, "no night left"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Game g;
    g.Play(c.day, c.spare);
    GameObject* panel = g.Named("CaughtPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->active_in_hierarchy());
    PlayerCapture::playerDead = true;
    g.tw.step(2);
    EXPECT_TRUE(panel->active_in_hierarchy());
    EXPECT_EQ(panel->transform().find_child("Text")->get_component<engine::Text>()->text,
              std::string("Caught ") + kDash + " " + c.says);
  }
}

// The aimed target's line names the key, and pressing that key through the input acts on it.
TEST_F(GameScreen, TheAimedItemIsNamedWithTheKeyThatPicksItUp) {
  Play(1, 2);
  const std::string tag(Detection::Items()[Detection::CrowBar].tag);
  GameObject* crowbar = tw->find_with_tag(tag);
  ASSERT_NE(crowbar, nullptr);
  GameObject* cam = det->game_object().transform().find_child("Main Camera");
  ASSERT_NE(cam, nullptr);
  // The crowbar is put 1.2 m before the player's eye, in the open middle of the bedroom.
  GameObject& body = det->game_object();
  body.transform().set_position(Vec3(3.0f, 3.0f + 0.9f, 4.5f));
  body.transform().set_rotation(engine::quat_from_euler(Vec3(0.0f, 0.0f, 0.0f)));
  tw.step(2);
  crowbar->transform().set_position(cam->transform().position() + cam->transform().forward() * 1.2f);
  tw.step(3);
  const std::string line = TextOf("Aimed");
  ASSERT_EQ(line, std::string("Crowbar  ") + kDash + "  " + scenes::hud_key_name(scenes::HudAction::PickUp));
  EXPECT_EQ(TextOf("InHand"), "");
  const auto key = engine::key_from_name(line.substr(line.rfind(' ') + 1));
  ASSERT_TRUE(key.has_value());
  input().press_key(*key);
  tw.step(3);
  EXPECT_TRUE(det->Havecrowbar) << "the key the line names picks the item up";
  GameObject* held = Named("InHand");
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->active_in_hierarchy());
  EXPECT_EQ(held->transform().find_child("Name")->get_component<engine::Text>()->text, "In hand: Crowbar");
}

TEST_F(GameScreen, TouchControlsShowOnlyAfterATouch) {
  Play(1, 2);
  auto* touch = Named("TouchControls")->get_component<engine::Canvas>();
  ASSERT_NE(touch, nullptr);
  GameObject* help = Named("Help");
  ASSERT_NE(help, nullptr);
  EXPECT_FALSE(touch->enabled()) << "a desktop starts with key hints";
  EXPECT_TRUE(help->active_in_hierarchy());
  input().pointer_down(3, {600.0f, 300.0f});
  tw.step(2);
  input().pointer_up(3);
  tw.step(2);
  EXPECT_TRUE(touch->enabled());
  EXPECT_FALSE(help->active_in_hierarchy());
  input().press_key(Key::W);
  tw.step(2);
  EXPECT_FALSE(touch->enabled());
  EXPECT_TRUE(help->active_in_hierarchy());
}

// The frame-time overlay draws at the top left, 4..334 x 4..28 pixels: nothing of the game screen
// is drawn there, with or without an item in hand.
TEST_F(GameScreen, TheFrameTimeCornerCoversNothing) {
  Play(1, 2);
  det->Havecrowbar = true;
  tw.step(2);
  const engine::ScreenRect corner{0.0f, 0.0f, 340.0f, 32.0f};
  GameObject* canvas = Named("GameCanvas");
  ASSERT_NE(canvas, nullptr);
  for (engine::Graphic* g : canvas->get_components_in_children<engine::Graphic>()) {
    if (!g->is_active_and_enabled() || g->drawn_alpha() <= 0.0f) continue;
    const engine::ScreenRect r = engine::ui_screen_rect(g->game_object());
    if (r.width >= 1280.0f && r.height >= 720.0f) continue;  // full-screen shades
    const bool overlaps = r.x < corner.x + corner.width && corner.x < r.x + r.width && r.y < corner.y + corner.height &&
                          corner.y < r.y + r.height;
    EXPECT_FALSE(overlaps) << g->game_object().name() << " at " << r.x << "," << r.y << " " << r.width << "x"
                           << r.height;
  }
}

// How to play names, for each action, the key that the game screen's shortcuts press it with.
TEST_F(GameScreen, HowToPlayNamesTheKeysTheShortcutsUse) {
  Play(1, 2);
  auto* shortcuts = tw->find_object_of_type<scenes::HudShortcuts>();
  ASSERT_NE(shortcuts, nullptr);
  const std::string how = scenes::how_to_play_text();
  struct Case {
    const char* button;
    const char* line;
  };
  const Case cases[] = {{"PickUpButton", "Pick up / use the item in hand: "},
                        {"DropButton", "Drop: "},
                        {"CrouchButton", "Crouch: "},
                        {"HideButton", "Hide / come out: "},
                        {"StairsButton", "Take the stairs: "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Key bound = Key::Count;
    for (const auto& b : shortcuts->bindings)
      for (const auto& button : b.buttons)
        if (button && button->game_object().name() == c.button) bound = b.key;
    ASSERT_NE(bound, Key::Count);
    const size_t at = how.find(c.line);
    ASSERT_NE(at, std::string::npos);
    const size_t from = at + std::string(c.line).size();
    const std::string named = how.substr(from, how.find_first_of(" \n", from) - from);
    EXPECT_EQ(named, engine::key_name(bound));
  }
}

// The first night hands over play with the player looking into the bedroom, not at a wall.
TEST_F(GameScreen, TheFirstNightStartsFacingIntoTheRoom) {
  Play(0, 2);
  GameObject* cam = det->game_object().transform().find_child("Main Camera");
  ASSERT_NE(cam, nullptr);
  ASSERT_TRUE(cam->active_in_hierarchy()) << "play has begun";
  engine::Ray ray{cam->transform().position(), cam->transform().forward()};
  auto hit = tw->service<engine::PhysicsWorld>().raycast(ray, 20.0f);
  const float open = hit ? hit->distance : 20.0f;
  EXPECT_GE(open, 4.0f) << "the view ends " << open << " m ahead";
}

// Each way out has its own title and picture on the level-complete panel.
TEST(GameScreenEnd, EachEscapeHasItsOwnTitleAndPicture) {
  struct Case {
    bool boat;
    const char* title;
  };
  const Case cases[] = {{false, "Escaped by the Main Door"}, {true, "Escaped by Boat"}};
  std::vector<const engine::Sprite*> pictures;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Game g;
    g.Play(1, 2);
    g.det->IsBoatSteeringAttached = g.det->IsBoatSparkPlugAttached = g.det->IsBoatOilFilledAttached =
        g.det->IsBoatKeyAttached = c.boat;
    GameObject* panel = g.Named("LevelComplete");
    ASSERT_NE(panel, nullptr);
    panel->set_active(true);
    g.tw.step(2);
    GameObject* box = panel->transform().find_child("Box");
    EXPECT_EQ(box->transform().find_child("Title")->get_component<engine::Text>()->text, c.title);
    pictures.push_back(box->transform().find_child("Picture")->get_component<engine::Image>()->sprite.get());
    ASSERT_NE(pictures.back(), nullptr);
  }
  EXPECT_NE(pictures[0], pictures[1]);
}

// Relative luminance of a colour drawn over black at its alpha, and the contrast of two.
float luminance(engine::Vec4 c) {
  auto lin = [&](float v) {
    v *= c.w;
    return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.x) + 0.7152f * lin(c.y) + 0.0722f * lin(c.z);
}
float contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

// The end, pause and rating panels read over a black scene: the box stands out from the night,
// its texts from the box, and each button's rounded face is drawn at its own shape (a face
// stretched from another shape cuts its corners off).
TEST_F(GameScreen, PanelsReadOverADarkSceneAndTheirButtonsKeepTheirCorners) {
  Play(1, 2);
  for (const char* name : {"LevelComplete", "GameOver", "PausePanel", "RateUsPanel"}) {
    SCOPED_TRACE(name);
    GameObject* panel = Named(name);
    ASSERT_NE(panel, nullptr);
    GameObject* box = panel->transform().find_child("Box");
    GameObject* edge = panel->transform().find_child("Edge");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(edge, nullptr);
    const float face = luminance(box->get_component<engine::Image>()->color);
    EXPECT_GE(contrast(luminance(edge->get_component<engine::Image>()->color), 0.0f), 3.0f) << "the edge over black";
    // Large text (a title) reads at 3:1, the rest at 4.5:1.
    for (engine::Text* t : box->get_components_in_children<engine::Text>(true)) {
      const float needed = t->font_size >= 32 || (t->bold && t->font_size >= 24) ? 3.0f : 4.5f;
      EXPECT_GE(contrast(luminance(t->color), face), needed) << t->game_object().name() << ": " << t->text;
    }
    for (engine::Button* b : box->get_components_in_children<engine::Button>(true)) {
      auto* img = b->get_component<engine::Image>();
      ASSERT_TRUE(img && img->sprite);
      const engine::Vec2 size = b->get_component<engine::UiRect>()->size_delta;
      const float drawn = size.x / size.y;
      const float made = static_cast<float>(img->sprite->width) / static_cast<float>(img->sprite->height);
      EXPECT_NEAR(made, drawn, 0.05f * drawn) << b->game_object().name();
    }
  }
}

// A game scene started with nothing to go on (a fresh folder, or saved nights no game reaches)
// starts a new game on easy; a game the menus started is kept.
TEST(GameSceneStart, StartsANewGameOnlyWhenNothingSavedCanGoOn) {
  struct Case {
    int day, spare;
    bool renewed;
  };
  const Case cases[] = {{0, 0, true}, {0, 2, false}, {2, 0, false}, {4, 0, false}, {3, 3, true}, {-1, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + " " + std::to_string(c.spare));
    testing_support::TestWorld tw;
    Preferences::Instance().Days(c.spare);
    Preferences::Instance().CurrentDays(c.day);
    EXPECT_EQ(scenes::start_new_game_if_finished(), c.renewed);
    EXPECT_EQ(Preferences::Instance().Days(), c.renewed ? scenes::kNewGameSpareNights : c.spare);
    EXPECT_EQ(Preferences::Instance().CurrentDays(), c.renewed ? 0 : c.day);
  }
}

}  // namespace
