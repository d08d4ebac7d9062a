/*
 * Three steps of an empty world must count as three frames.
 */
#include <gtest/gtest.h>
#include "support/TestWorld.h"
TEST(Smoke, Builds) { testing_support::TestWorld tw; tw.step(3); EXPECT_EQ(tw->frame_count(), 3u); }
