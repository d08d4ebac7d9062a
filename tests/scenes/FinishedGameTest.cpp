// What the game scene plays when it starts on its own (as `--scene GamePlay` starts it, after a
// restart on the same data folder): a game under way goes on; after a game that ended (the
// capture on its last night, an escape by the main door or by the boat) a new game on easy
// starts, not the finished game's last night again.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/kits/Analytics.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Network.h"
#include "engine/ui/Ui.h"
#include "game/flow/BoatRun.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerCapture.h"
#include "game/interaction/Detection.h"
#include "scenes/GamePlayScene.h"
#include "scenes/Scenes.h"
#include "state/FinishedGame.h"
#include "state/Preferences.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;

// The first object tagged `tag`, inactive ones too.
GameObject* tagged(testing_support::TestWorld& tw, const std::string& tag) {
  for (GameObject* o : tw->all_objects())
    if (o->compare_tag(tag)) return o;
  return nullptr;
}

bool panel_shown(testing_support::TestWorld& tw, const char* name) {
  GameObject* p = tw->find(name);
  return p && p->active_in_hierarchy();
}

// Plays the night `day` with `spare` nights to spare up to the end of its day panel.
void play_night(testing_support::TestWorld& tw, int day, int spare) {
  Preferences::Instance().Days(spare);
  Preferences::Instance().CurrentDays(day);
  ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
  tw.advance(3.5);
}

// Ends the night through `end`, the way the game's own trigger or capture does, up to the end
// panel named `panel`.
void end_night(testing_support::TestWorld& tw, const std::function<void()>& end, const char* panel) {
  end();
  EXPECT_TRUE(tw.step_until([&] { return panel_shown(tw, panel); }, 60 * 40)) << "no " << panel << " panel";
}

TEST(FinishedGame, TheGameSceneOnItsOwnGoesOnWithAGameUnderWayAndStartsANewOneAfterAnEnd) {
  struct Case {
    const char* standing;
    std::function<void(testing_support::TestWorld&)> reach;
    bool ended;      // the saved nights are marked as a finished game's
    int day, spare;  // what the next start plays: night index and spare nights
    bool new_game;
  };
  const Case cases[] = {
      {"fresh data folder", [](testing_support::TestWorld&) {}, false, 0, scenes::kNewGameSpareNights, true},
      {"mid-game: a normal game caught once, left on its second night",
       [](testing_support::TestWorld& tw) { play_night(tw, 1, 2); }, false, 1, 2, false},
      {"game over: caught on the last night of a normal game",
       [](testing_support::TestWorld& tw) {
         play_night(tw, 2, 0);
         end_night(tw, [] { PlayerCapture::playerDead = true; }, "GameOver");
       },
       true, 0, scenes::kNewGameSpareNights, true},
      {"game over: caught by the nun, whose capture ends the game on any night",
       [](testing_support::TestWorld& tw) {
         Preferences::Instance().Itemselected(2);
         play_night(tw, 0, 3);
         end_night(tw, [] { GameManager::isGameOver = true; }, "GameOver");
         int fails = 0;
         for (const auto& e : tw->service<engine::Analytics>().events())
           fails += e.status == engine::ProgressionStatus::Fail;
         EXPECT_EQ(fails, 1) << "this game over is reported as a failure";
       },
       true, 0, scenes::kNewGameSpareNights, true},
      {"escaped by the main door on the second night of a hard game",
       [](testing_support::TestWorld& tw) {
         play_night(tw, 1, 1);
         Detection* det = tw->find_object_of_type<Detection>();
         GameObject* escape = tagged(tw, "MainDoorEscape");
         ASSERT_TRUE(det && escape && escape->get_component<engine::Collider>());
         end_night(tw, [&] { det->on_trigger_enter(*escape->get_component<engine::Collider>()); }, "LevelComplete");
       },
       true, 0, scenes::kNewGameSpareNights, true},
      {"escaped by boat on the first night of a hard game",
       [](testing_support::TestWorld& tw) {
         play_night(tw, 0, 2);
         BoatRun* boat = tw->find_object_of_type<BoatRun>(true);
         GameObject* finish = tagged(tw, "Com");
         ASSERT_TRUE(boat && finish && finish->get_component<engine::Collider>());
         end_night(tw, [&] { boat->on_trigger_enter(*finish->get_component<engine::Collider>()); }, "LevelComplete");
       },
       true, 0, scenes::kNewGameSpareNights, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.standing);
    testing_support::TestWorld tw;
    scenes::register_all();
    c.reach(tw);
    EXPECT_EQ(FinishedGame::Marked(), c.ended);

    tw.restart();
    tw.log().clear();
    scenes::register_all();
    ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
    tw.step();
    EXPECT_EQ(Preferences::Instance().CurrentDays(), c.day);
    EXPECT_EQ(Preferences::Instance().Days(), c.spare);
    EXPECT_FALSE(FinishedGame::Marked()) << "the new game is under way";
    EXPECT_EQ(tw.log().count_containing("a new game on easy"), c.new_game ? 1 : 0);
  }
}

// After a game that ended, a game the menus start keeps the difficulty chosen there: the
// finished game's mark gives way to the menus' new game.
TEST(FinishedGame, AfterAnEndTheMenusNewGameIsTheOneChosen) {
  testing_support::TestWorld tw;
  scenes::register_all();
  tw->service<engine::Network>().set_override(engine::Reachability::NotReachable);
  play_night(tw, 2, 0);
  end_night(tw, [] { PlayerCapture::playerDead = true; }, "GameOver");
  ASSERT_TRUE(FinishedGame::Marked());
  tw->load_scene_now("MainMenu");
  tw.step();
  auto click = [&](const std::string& name, const std::string& under) {
    GameObject* found = nullptr;
    for (GameObject* o : tw->all_objects()) {
      if (o->name() != name || !o->active_in_hierarchy()) continue;
      for (engine::Transform* t = o->transform().parent(); t && !found; t = t->parent())
        if (t->game_object().name() == under) found = o;
      if (found) break;  // the first: a promotion card on the panel has a "Play" of its own
    }
    ASSERT_NE(found, nullptr) << name;
    ASSERT_TRUE(found->get_component<engine::Button>()->click()) << name;
    tw.step(2);
  };
  click("Play", "Main Menu Panel");
  click("Hard", "Mode Panel");
  click("Continue", "Mode Panel");
  click("Next", "Tips Panel");
  ASSERT_TRUE(tw.step_until([&] { return tw->scene_name() == scenes::kGamePlaySceneName; }, 60 * 14));
  tw.step();
  EXPECT_EQ(Preferences::Instance().CurrentDays(), 0);
  EXPECT_EQ(Preferences::Instance().Days(), 2) << "hard: 3 nights";
  EXPECT_FALSE(FinishedGame::Marked());
}

// The escape panel's Next starts the next game in the house with as many nights as the one just
// won, rather than the won game's last night again.
TEST(FinishedGame, NextAfterAnEscapeStartsAGameOfAsManyNights) {
  testing_support::TestWorld tw;
  scenes::register_all();
  play_night(tw, 1, 1);  // a hard game (3 nights), caught once
  Detection* det = tw->find_object_of_type<Detection>();
  GameObject* escape = tagged(tw, "MainDoorEscape");
  ASSERT_TRUE(det && escape && escape->get_component<engine::Collider>());
  end_night(tw, [&] { det->on_trigger_enter(*escape->get_component<engine::Collider>()); }, "LevelComplete");
  GameObject* next = nullptr;
  for (GameObject* o : tw->all_objects())
    if (o->name() == "Next" && o->active_in_hierarchy()) next = o;
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(next->get_component<engine::Button>()->click());
  ASSERT_TRUE(tw.step_until([&] { return !panel_shown(tw, "LevelComplete"); }, 60));
  tw.step();
  EXPECT_EQ(Preferences::Instance().CurrentDays(), 0);
  EXPECT_EQ(Preferences::Instance().Days(), 2);
  EXPECT_FALSE(FinishedGame::Marked());
}

// A capture that still costs a night, during the wait after an escape, goes on with the game
// (the next night loads), and the night that follows is not taken for a finished game's.
TEST(FinishedGame, ACaptureThatCostsANightTakesTheEscapesMarkAway) {
  testing_support::TestWorld tw;
  scenes::register_all();
  play_night(tw, 0, 2);
  BoatRun* boat = tw->find_object_of_type<BoatRun>(true);
  GameObject* finish = tagged(tw, "Com");
  ASSERT_TRUE(boat && finish && finish->get_component<engine::Collider>());
  boat->on_trigger_enter(*finish->get_component<engine::Collider>());
  tw.step();
  EXPECT_TRUE(FinishedGame::Marked());
  PlayerCapture::playerDead = true;
  tw.step(2);
  EXPECT_FALSE(FinishedGame::Marked());
  EXPECT_EQ(Preferences::Instance().CurrentDays(), 1);
  EXPECT_EQ(Preferences::Instance().Days(), 1);
}

}  // namespace
