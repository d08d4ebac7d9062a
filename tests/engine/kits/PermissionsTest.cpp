/*
 * Checks that a permission request is granted by default on desktop, that scripted answers replace
 * this, and that requests are kept in order.
 */
#include <gtest/gtest.h>

#include "engine/kits/Permissions.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

TEST(Permissions, DesktopGrantsAndAnswersCanBeScripted) {
  testing_support::TestWorld tw;
  Permissions& p = Permissions::get();
  EXPECT_EQ(p.request("android.permission.CAMERA"), PermissionState::Granted);
  p.set_answer("a", PermissionState::Denied);
  p.set_default_answer(PermissionState::ShouldAsk);
  // An answer set for a name wins over the default, even one set later.
  EXPECT_EQ(p.request("a"), PermissionState::Denied);
  EXPECT_EQ(p.request("b"), PermissionState::ShouldAsk);
  EXPECT_EQ(p.requests(), (std::vector<std::string>{"android.permission.CAMERA", "a", "b"}));
  EXPECT_STREQ(permission_state_name(PermissionState::ShouldAsk), "ShouldAsk");
  EXPECT_STREQ(permission_state_name(static_cast<PermissionState>(7)), "Unknown");
}

}  // namespace
