/*
 * Checks the coin reward that ChestBoxManager pays as a behaviour on an animator state. A bool
 * parameter moves the animator between two states, one change per world step, and the balance in
 * Preferences is read after each change.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/avatar/ChestBoxManager.h"
#include "state/Preferences.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

TEST(ChestBoxManagerTest, LeavingTheOpeningStatePays500Coins) {
  TestWorld tw;
  Preferences::Instance().Coins(40);
  auto& animator = tw.create("chest").add_component<engine::Animator>();
  animator.add_state("Closed");
  animator.add_state("Open").add_behaviour<ChestBoxManager>();
  animator.add_transition("Closed", "Open").when("open", true);
  animator.add_transition("Open", "Closed").when("open", false);
  tw.step();

  // From 40 coins the first round ends at 540 and the second at 1040, so a repeated opening pays
  // again.
  for (int expected : {540, 1040}) {
    animator.set_bool("open", true);
    tw.step();
    ASSERT_EQ(animator.current_state_name(), "Open");
    EXPECT_EQ(Preferences::Instance().Coins(), expected - 500);  // entering pays nothing
    animator.set_bool("open", false);
    tw.step();
    ASSERT_EQ(animator.current_state_name(), "Closed");
    EXPECT_EQ(Preferences::Instance().Coins(), expected);
  }
}

}  // namespace
