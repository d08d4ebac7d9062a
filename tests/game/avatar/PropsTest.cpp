/*
 * Builds small scenes in a TestWorld, moves them on by simulated frames or seconds, and checks
 * what the props leave behind: fill level, active flags, positions, saved coins, drawn text and
 * log lines. The two scene structs wire their objects in the constructor and keep Refs, so that a
 * test only has to pass time and read results. Timing is exact because the frame length is fixed:
 * 1/60 s by default, 0.02 s in the coin test. Tolerances are therefore about a frame's worth of
 * change, and the checks around a deadline sit just before and just after it.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiService.h"
#include "game/avatar/Coin.h"
#include "game/avatar/CoinsBoxController.h"
#include "game/avatar/FPSDisplay.h"
#include "game/avatar/FillOilInBoat.h"
#include "game/avatar/animSpeed.h"
#include "game/avatar/levelManager.h"
#include "game/avatar/showcasecam.h"
#include "game/interaction/Detection.h"
#include "state/Preferences.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// ---- Fuel gauge

// The gauge panel (hidden until the gas can is used) with its bar, the player's Detection, and
// the game buttons and stick that the gas can hid.
struct GaugeScene {
  TestWorld tw;
  Ref<GameObject> gauge, buttons, stick;
  Ref<FillOilInBoat> fuel;
  Ref<Image> bar;
  Ref<Detection> det;

  GaugeScene() {
    // The build scope stays open until the constructor ends, so the gauge's references are all set
    // inside it.
    auto scope = tw->build_scope();
    det = tw.create("Player").add_component<Detection>();
    GameObject& b = tw.create("Game buttons");
    b.set_active(false);
    buttons = b;
    GameObject& s = tw.create("Stick");
    s.set_active(false);
    stick = s;
    GameObject& g = tw.create("Fuel gauge");
    g.set_active(false);
    gauge = g;
    bar = tw.create("Bar", &g).add_component<Image>();
    FillOilInBoat& f = g.add_component<FillOilInBoat>();
    f.detection = det;
    f.GPButtons = b;
    f.PlayerStick = s;
    f.OilFillBarColored = bar;
    fuel = f;
  }
};

TEST(FillOilInBoatTest, FillsOverTenSecondsThenFuelsTheBoatAndGivesTheControlsBack) {
  // The ten hidden frames add 10/60 s to the world's clock but nothing to the fill, which is why
  // the end is expected at 10 + 10/60 s. The 3 s at time scale 0 do not count on that clock
  // either.
  GaugeScene s;
  s.tw.step(10);
  EXPECT_FALSE(s.det->IsBoatOilFilledAttached) << "hidden: nothing fills";
  s.gauge->set_active(true);
  s.tw.advance(5.0);
  // A full bar in 10 s is 0.1 per second, so 5 s give 0.5. One frame adds about 0.0017, and the
  // tolerance of 0.002 allows for one frame more or less.
  EXPECT_NEAR(s.fuel->fill(), 0.5f, 0.002f);
  EXPECT_NEAR(s.bar->fill_amount(), s.fuel->fill(), 1e-6f);
  // Time scale 0 holds it.
  s.tw->set_time_scale(0.0f);
  s.tw.advance(3.0);
  EXPECT_NEAR(s.fuel->fill(), 0.5f, 0.002f);
  s.tw->set_time_scale(1.0f);
  // About 5 s are left, or 300 frames, so the limit of 400 leaves room without hiding a fill that
  // is much too slow.
  s.tw.step_until([&] { return s.det->IsBoatOilFilledAttached; }, 400);
  EXPECT_NEAR(s.tw->time(), 10.0 + 10 / 60.0, 0.5 / 60.0) << "10 s of game time while shown";
  EXPECT_FLOAT_EQ(s.bar->fill_amount(), 1.0f);
  EXPECT_TRUE(s.buttons->active_self());
  EXPECT_TRUE(s.stick->active_self());
  EXPECT_FALSE(s.gauge->active_self());
}

TEST(FillOilInBoatTest, HiddenAndShownAgainItGoesOnFromItsLevel) {
  GaugeScene s;
  s.gauge->set_active(true);
  s.tw.advance(4.0);
  s.gauge->set_active(false);
  s.tw.advance(2.0);
  s.gauge->set_active(true);
  s.tw.step();
  // The level kept from before hiding is 0.4, and the single frame adds 0.1/60. The 2 s spent
  // hidden would have brought it to 0.6.
  EXPECT_NEAR(s.fuel->fill(), 0.4f + 0.1f / 60.0f, 0.002f);
  // Shown time is now 4 s, one frame and 5.9 s, about 9.92 s in all and just short of full. The
  // next 0.2 s cross the 10 s mark.
  s.tw.advance(5.9);
  EXPECT_FALSE(s.det->IsBoatOilFilledAttached);
  s.tw.advance(0.2);
  EXPECT_TRUE(s.det->IsBoatOilFilledAttached);
}

// ---- Coins

TEST(CoinTest, SpinsAboutItsXAxisAndAddsTenOnceEvenForTwoPlayerColliders) {
  // With steps of 0.02 s, the 50 steps below make exactly 1 s, and 90 degrees per second turn the
  // coin a quarter.
  TestWorld tw(0.02f);
  Preferences::Instance().Coins(25);
  GameObject& coin = tw.create("Coin");
  coin.transform().set_position(Vec3(0.0f, 1.0f, 0.0f));
  auto& trigger = coin.add_component<SphereCollider>();
  trigger.set_is_trigger(true);
  trigger.set_radius(0.3f);
  coin.add_component<Coin>().coinSpeed = 90.0f;
  // Something else passing through does nothing.
  GameObject& cat = tw.create("Cat");
  cat.transform().set_position(Vec3(0.0f, 1.0f, 0.0f));
  cat.add_component<SphereCollider>().set_radius(0.2f);
  tw.step(50);
  EXPECT_TRUE(coin.active_self());
  Vec3 up = coin.transform().up();
  EXPECT_NEAR(up.y, 0.0f, 0.02f) << "a quarter turn in 1 s";
  // The absolute value accepts a turn in either direction; only the axis and the amount are fixed
  // here.
  EXPECT_NEAR(std::abs(up.z), 1.0f, 0.02f);
  EXPECT_NEAR(coin.transform().right().x, 1.0f, 1e-4f) << "about its own x axis";
  destroy(cat);
  tw.step();

  // A player with two colliders steps into it: both enter in the same step.
  GameObject& player = tw.create("Player");
  player.set_tag("Player");
  player.transform().set_position(Vec3(5.0f, 1.0f, 0.0f));
  player.add_component<CapsuleCollider>();
  player.add_component<BoxCollider>().set_size(Vec3(0.5f));
  // This step runs with the player 5 units away, so that the move after it is a real entry into
  // the trigger.
  tw.step();
  player.transform().set_position(Vec3(0.0f, 1.0f, 0.0f));
  tw.step();
  EXPECT_FALSE(coin.active_self()) << "gone at once";
  // 25 + 10 = 35. Counting each of the player's colliders would give 45.
  EXPECT_EQ(Preferences::Instance().Coins(), 35);
  tw.step(10);
  tw.restart();
  EXPECT_EQ(Preferences::Instance().Coins(), 35) << "saved at once";
}

// A box at y = -5, away from all the places, so that a moved box can be told from one left alone.
// Place i lies at x = 10 * i, which lets a test work out the expected position from
// RandomLocation. The seed makes the pick repeatable.
struct BoxScene {
  TestWorld tw;
  Ref<GameObject> box;
  Ref<CoinsBoxController> ctrl;
  explicit BoxScene(int places, uint32_t seed = 12345) : tw(1.0f / 60.0f, seed) {
    GameObject& b = tw.create("Coin box");
    b.transform().set_position(Vec3(0.0f, -5.0f, 0.0f));
    box = b;
    CoinsBoxController& c = tw.create("Coin box places").add_component<CoinsBoxController>();
    c.box = b;
    for (int i = 0; i < places; ++i) {
      GameObject& p = tw.create("Place " + std::to_string(i));
      p.transform().set_position(Vec3(10.0f * i, 0.0f, 1.0f));
      c.points.push_back(p);
    }
    ctrl = c;
    // The controller picks its place during this first frame, so tests can read the result
    // straight after construction.
    tw.step();
  }
};

TEST(CoinsBoxControllerTest, NeverTheLastPlace) {
  {
    BoxScene s(1);
    EXPECT_EQ(s.ctrl->RandomLocation, 0);
    EXPECT_EQ(s.box->transform().position(), Vec3(0.0f, 0.0f, 1.0f));
  }
  // With two places the last one is index 1, so index 0 is the only choice left whatever the seed.
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    BoxScene s(2, seed);
    EXPECT_EQ(s.ctrl->RandomLocation, 0);
    EXPECT_EQ(s.box->transform().position(), Vec3(0.0f, 0.0f, 1.0f));
  }
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    BoxScene s(5, seed);
    seen.insert(s.ctrl->RandomLocation);
    EXPECT_EQ(s.box->transform().position(), Vec3(10.0f * s.ctrl->RandomLocation, 0.0f, 1.0f));
  }
  // Five places give 0 to 3 and not 4. The set must also be complete, so a pick that stuck to a
  // few places would fail too; 60 fixed seeds make that outcome the same on each run.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(CoinsBoxControllerTest, WithoutPlacesTheBoxStaysPut) {
  BoxScene s(0);
  EXPECT_EQ(s.box->transform().position(), Vec3(0.0f, -5.0f, 0.0f));
  EXPECT_TRUE(s.tw.log().contains("CoinsBoxController on 'Coin box places': no places; the box stays put"));
}

// ---- Overlay and display props

TEST(FPSDisplayTest, SmoothsTheUnscaledFrameTimeAndDrawsOneLineTopLeft) {
  TestWorld tw;
  FPSDisplay& fps = tw.create("FPS").add_component<FPSDisplay>();
  // Before any frame is measured the rate reads 0, so the text must not come from dividing by a
  // zero frame time.
  EXPECT_EQ(fps.Text(), "0.0 ms (0 fps)");
  UiService& ui = tw->service<UiService>();
  tw.step();
  // The average starts at 0 and takes in a tenth of the new frame: 16.7 ms * 0.1 = 1.67 ms, which
  // reads as 600 fps. The true 60 fps appears only once the average has settled.
  EXPECT_EQ(fps.Text(), "1.7 ms (600 fps)");
  std::vector<UiDrawItem> items;
  ui.collect_draw_list(items);
  ASSERT_EQ(items.size(), 1u);
  const UiDrawItem& label = items[0];
  EXPECT_EQ(label.text, "1.7 ms (600 fps)");
  EXPECT_EQ(label.rect.x, 0.0f);
  EXPECT_EQ(label.rect.y, 0.0f);
  EXPECT_EQ(label.rect.width, 1280.0f);
  EXPECT_EQ(label.rect.height, 14.0f);
  EXPECT_EQ(label.font_size, 14.0f);
  EXPECT_EQ(label.alignment, TextAnchor::UpperLeft);
  EXPECT_EQ(label.color, Vec4(0.0f, 0.0f, 0.5f, 1.0f));
  // Unscaled: a paused game still measures its frames.
  tw->set_time_scale(0.0f);
  // After 200 more frames the part still missing is about 0.9 to the power 201, far too small to
  // show in the text.
  tw.step(200);
  EXPECT_EQ(fps.Text(), "16.7 ms (60 fps)");
}

TEST(ShowcaseAndClipSpeedTest, TurnsRoundItsPointAndSetsTheClipSpeed) {
  TestWorld tw;
  GameObject& centre = tw.create("Centre");
  centre.transform().set_position(Vec3(1.0f, 0.0f, 1.0f));
  GameObject& cam = tw.create("Showcase");
  cam.transform().set_position(Vec3(1.0f, 2.0f, 4.0f));
  cam.add_component<showcasecam>().rotationPoint = centre;
  tw.advance(4.5);  // 90 degrees at 20 per second
  Vec3 p = cam.transform().position();
  // The camera starts 3 units along +Z from the centre and 2 above it. A quarter turn about the
  // vertical carries (0, 2, 3) to (3, 2, 0), which added to the centre at (1, 0, 1) gives (4, 2,
  // 1).
  EXPECT_NEAR(p.x, 4.0f, 0.05f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  EXPECT_NEAR(p.z, 1.0f, 0.05f);
  EXPECT_NEAR(cam.transform().forward().x, 1.0f, 0.01f) << "its rotation turns with it";

  GameObject& fan = tw.create("Fan");
  Animation& anim = fan.add_component<Animation>();
  anim.add_clip("Spin", 1.0f, true);
  anim.add_clip("Stop", 1.0f);
  animSpeed& speed = fan.add_component<animSpeed>();
  speed.clipName = "Spin";
  speed.s = 2.5f;
  // A second animSpeed on the same object names a clip that does not exist: it must log this and
  // leave the other clips' speeds as they are.
  animSpeed& missing = fan.add_component<animSpeed>();
  missing.clipName = "Wobble";
  tw.step();
  EXPECT_FLOAT_EQ(anim.clip("Spin").speed, 2.5f);
  EXPECT_FLOAT_EQ(anim.clip("Stop").speed, 1.0f);
  EXPECT_TRUE(tw.log().contains("animSpeed on 'Fan': no clip 'Wobble' to set the speed of"));

  levelManager& levels = tw.create("Levels").add_component<levelManager>();
  levels.spawningPoints.push_back(centre);
  tw.step();
  EXPECT_EQ(levels.spawningPoints.size(), 1u);
}

}  // namespace
