// The cutscenes' small parts: the full-screen fade, the blood flash, the opening cutscene's end.
#include "FlowScene.h"
#include "engine/ui/Image.h"
#include "game/flow/BlackScreen.h"
#include "game/flow/GoverDeathBlood.h"
#include "game/flow/StartCutSceneManager.h"

using namespace flow_test;

namespace {

// A BlackScreen and its Image on one object. The image starts at fade alpha 1, so the 0 read later
// can only come from BlackScreen itself.
struct FadeFixture : ::testing::Test {
  testing_support::TestWorld tw;
  Ref<BlackScreen> screen;
  Ref<engine::Image> image;

  FadeFixture() {
    auto scope = tw->build_scope();
    GameObject& o = tw.create("BlackScreen");
    engine::Image& i = o.add_component<engine::Image>();
    i.set_fade_alpha(1.0f);
    image = i;
    BlackScreen& b = o.add_component<BlackScreen>();
    b.whiteScreen = i;
    screen = b;
  }
  float Factor() const { return image->fade_alpha(); }
};

}  // namespace

TEST_F(FadeFixture, StartsTransparentAndFadesInToThreeInRealTime) {
  EXPECT_EQ(Factor(), 0.0f) << "at creation";
  // The alpha is cleared as soon as the object is built, but Instance is set only in the first
  // frame, so code that reads Instance before that finds it empty.
  EXPECT_FALSE(BlackScreen::Instance);
  tw.step();
  EXPECT_EQ(BlackScreen::Instance.get(), screen.get());
  EXPECT_EQ(Factor(), 0.0f);

  // A paused game fades in all the same.
  tw->set_time_scale(0.0f);
  screen->FadeIn();
  tw.advance(4.0 / 3.0);
  // The fade-in climbs from 0 to 3 in 4 s, or 0.75 per second, so it passes 1 after 4/3 s. The
  // rest of the climb changes the factor but not what is seen.
  EXPECT_NEAR(Factor(), 1.0f, 0.02f);
  EXPECT_EQ(image->drawn_alpha(), 1.0f) << "opaque a third of the way";
  tw.advance(4.0 - 4.0 / 3.0);
  EXPECT_NEAR(Factor(), 3.0f, 1e-4f);

  screen->FadeOut();
  tw.advance(1.0);
  // The fade-out takes 2 s whatever level it starts from; from 3 it has fallen to 1.5 after one
  // second.
  EXPECT_NEAR(Factor(), 1.5f, 0.02f);
  tw.advance(1.0);
  EXPECT_NEAR(Factor(), 0.0f, 1e-4f);
}

TEST_F(FadeFixture, FadeInFadeOutHoldsThreeSecondsOfGameTime) {
  tw.step();
  screen->FadeInFadeOut();
  tw.advance(3.0);
  // The hold of 3 s is shorter than the 4 s fade-in, so the factor has reached only 3 * 0.75 =
  // 2.25 when the fade-out takes over. That then halves to 1.125 after 1 s and ends at 0 after 2
  // s.
  EXPECT_NEAR(Factor(), 2.25f, 0.03f);
  tw.advance(1.0);
  EXPECT_NEAR(Factor(), 1.125f, 0.03f);
  tw.advance(1.0);
  EXPECT_NEAR(Factor(), 0.0f, 1e-4f);

  // Paused after 1 s: the fade-in goes on, its fade-out waits for the game.
  screen->FadeInFadeOut();
  tw.advance(1.0);
  tw->set_time_scale(0.0f);
  // The fade-in runs in real time and reaches 3 during the pause, while the hold still has 2 s of
  // game time to go. Hence nothing changes 1.9 s after resuming, and the fall has begun 0.2 s
  // later.
  tw.advance(10.0);
  EXPECT_NEAR(Factor(), 3.0f, 1e-4f);
  tw->set_time_scale(1.0f);
  tw.advance(1.9);
  EXPECT_NEAR(Factor(), 3.0f, 1e-4f);
  tw.advance(0.2);
  EXPECT_LT(Factor(), 3.0f);
}

TEST_F(FadeFixture, RequestFlagsAreServedOnePerFrameInOrder) {
  tw.step();
  // With all three flags set together, each frame clears just one, so a request is delayed by
  // those ahead of it but not lost.
  screen->DoFadeIn = true;
  screen->DoFadeOut = true;
  screen->DoFadeInFadeOut = true;
  tw.step();
  EXPECT_FALSE(screen->DoFadeIn);
  EXPECT_TRUE(screen->DoFadeOut);
  EXPECT_TRUE(screen->DoFadeInFadeOut);
  tw.step();
  EXPECT_FALSE(screen->DoFadeOut);
  EXPECT_TRUE(screen->DoFadeInFadeOut);
  tw.step();
  EXPECT_FALSE(screen->DoFadeInFadeOut);
  // Fade-in, fade-out, then the fade-in of FadeInFadeOut: rising again, its fade-out 3 s on.
  tw.advance(3.0);
  EXPECT_NEAR(Factor(), 2.25f, 0.05f);
  tw.advance(2.1);
  EXPECT_NEAR(Factor(), 0.0f, 1e-4f);

  // The fade-out alone after a fade-in: served in the frame after it, so it wins.
  screen->DoFadeIn = true;
  screen->DoFadeOut = true;
  tw.step(2);
  tw.advance(2.0);
  EXPECT_NEAR(Factor(), 0.0f, 1e-4f);
}

TEST(BlackScreenSetup, MissingImageIsLoggedAndNothingBreaks) {
  testing_support::TestWorld tw;
  BlackScreen& b = tw.create("BlackScreen").add_component<BlackScreen>();
  tw.step();
  b.FadeInFadeOut();
  // Four seconds go past the 3 s hold, so the fade-out half meets the missing image as well. The
  // exact count of 3 also shows that the error is not repeated every frame.
  tw.advance(4.0);
  EXPECT_EQ(tw.log().count(engine::LogLevel::Error, "BlackScreen: whiteScreen is not set"), 3);
}

TEST(GoverDeathBlood, FlashesTheBloodForThreeSecondsEvenIfItsObjectGoesOff) {
  testing_support::TestWorld tw;
  GameObject& blood = tw.create("DeathBlood");
  blood.set_active(false);
  GameObject& cut = tw.create("Cutscene");
  GoverDeathBlood& flash = cut.add_component<GoverDeathBlood>();
  // The flash sits on an object other than the blood, so switching the cutscene off leaves the
  // blood's own active flag alone. The 3 s wait has to outlive that object's active state.
  flash.DeathBlood = blood;
  tw.step();
  flash.CallDeathBlood();
  EXPECT_TRUE(blood.active_self());
  cut.set_active(false);  // a cutscene that ends before the flash does
  tw.advance(2.9);
  EXPECT_TRUE(blood.active_self());
  tw.advance(0.15);
  EXPECT_FALSE(blood.active_self());

  flash.DeathBlood = {};
  flash.CallDeathBlood();
  EXPECT_EQ(tw.log().count(engine::LogLevel::Error, "GoverDeathBlood: DeathBlood is not set"), 1);
}

TEST(StartCutSceneManager, WithoutAGameManagerTheHandOverStillHappens) {
  testing_support::TestWorld tw;
  GameObject& cam = tw.create("animCam");
  GameObject& body = tw.create("player");
  body.set_active(false);
  // Only the camera and the player are wired. The missing GameManager and mainCam must each be
  // logged once without stopping the swap from one to the other.
  StartCutSceneManager& s = tw.create("Opening").add_component<StartCutSceneManager>();
  s.animCam = cam;
  s.player = body;
  tw.step();
  s.startGame();
  EXPECT_FALSE(cam.active_self());
  EXPECT_TRUE(body.active_self());
  EXPECT_EQ(tw.log().count(engine::LogLevel::Error,
                           "StartCutSceneManager: no GameManager.Instance in the scene, the mode is not applied"),
            1);
  EXPECT_EQ(tw.log().count(engine::LogLevel::Error, "StartCutSceneManager: mainCam is not set"), 1);
}
