// Headless parts of rendering: camera rays and projections, the main camera rules, quality
// levels and the per-scene render settings.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Compares each component on its own against an absolute tolerance.
void expect_near(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The default tag is the one Camera::main() looks for; pass another to get a camera that cannot be
// main.
Camera& make_camera(TestWorld& tw, const char* name, const char* tag = "MainCamera") {
  GameObject& o = tw.create(name);
  o.set_tag(tag);
  return o.add_component<Camera>();
}

}  // namespace

TEST(Camera, CentreRayIsTheForwardAxisFromTheNearPlane) {
  TestWorld tw;
  Camera& cam = make_camera(tw, "Cam");
  cam.transform().set_position({1.0f, 2.0f, 3.0f});
  // Turned about all three axes, so that a mistake in one of them shows in the ray.
  cam.transform().set_euler_angles({20.0f, 135.0f, 10.0f});
  Ray r = cam.viewport_point_to_ray({0.5f, 0.5f, 0.0f});
  expect_near(r.direction, cam.transform().forward());
  // The ray starts near_clip in front of the camera, not at its position.
  expect_near(r.origin, cam.transform().position() + cam.transform().forward() * cam.near_clip);
}

TEST(Camera, CornerRaysSpanTheFieldOfView) {
  TestWorld tw;
  // 800 by 400 gives the aspect of 2 that the expected directions rest on. The camera is not moved
  // or turned, so x is right, y is up and z is forward.
  Screen::set_size(800, 400);
  Camera& cam = make_camera(tw, "Cam");
  cam.field_of_view = 90.0f;  // half height 1 at distance 1; half width 2 at aspect 2
  // Viewport y grows upwards, so (1, 1) is the top right corner. With tan(45°) = 1 the direction
  // is (2, 1, 1) before normalizing.
  Ray top_right = cam.viewport_point_to_ray({1.0f, 1.0f, 0.0f});
  expect_near(top_right.direction, glm::normalize(Vec3(2.0f, 1.0f, 1.0f)));
  // Screen points have their origin at the top left, like pointer positions.
  Ray top_left = cam.screen_point_to_ray({0.0f, 0.0f, 0.0f});
  expect_near(top_left.direction, glm::normalize(Vec3(-2.0f, 1.0f, 1.0f)));
  // Screen y grows downwards: y = 400 is the bottom edge and gives -1.
  Ray bottom_right = cam.screen_point_to_ray({800.0f, 400.0f, 0.0f});
  expect_near(bottom_right.direction, glm::normalize(Vec3(2.0f, -1.0f, 1.0f)));
  cam.aspect = 1.0f;  // an explicit aspect wins over the screen's
  // Aspect 1 makes the half width 1, and y = 0.5 is mid height, so the ray is (1, 0, 1) before
  // normalizing.
  expect_near(cam.viewport_point_to_ray({1.0f, 0.5f, 0.0f}).direction, glm::normalize(Vec3(1.0f, 0.0f, 1.0f)));
}

TEST(Camera, ProjectionRoundTripsAndAgreesWithTheMatrices) {
  TestWorld tw;
  Camera& cam = make_camera(tw, "Cam");
  cam.transform().set_position({-2.0f, 1.5f, 4.0f});
  cam.transform().set_euler_angles({-15.0f, 60.0f, 0.0f});
  // The z of a viewport point is its distance in front of the camera, which is what lets a 2D
  // position map back to one world point.
  for (Vec3 vp : {Vec3(0.5f, 0.5f, 3.0f), Vec3(0.1f, 0.8f, 7.5f), Vec3(0.9f, 0.2f, 0.5f)}) {
    Vec3 world = cam.viewport_to_world_point(vp);
    expect_near(cam.world_to_viewport_point(world), vp);
    // The GL matrices put the same point at the same place on screen.
    Vec4 clip = cam.view_projection() * Vec4(world, 1.0f);
    // After the divide by w the visible range is -1 to 1, and this maps it to 0 to 1: a viewport x
    // of 0.1 is -0.8 in clip space, and (-0.8 + 1) * 0.5 = 0.1.
    EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f, vp.x, 1e-4f);
    EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f, vp.y, 1e-4f);
    Vec3 screen = cam.world_to_screen_point(world);
    EXPECT_NEAR(screen.x, vp.x * Screen::width(), 1e-2f);
    // The y axis flips between the two spaces: viewport 0.8 lies at 0.2 of the screen height. The
    // tolerance is in pixels, hence wider.
    EXPECT_NEAR(screen.y, (1.0f - vp.y) * Screen::height(), 1e-2f);
    // The ray starts on the near plane, yet its direction is that from the camera position to the
    // point, since both lie on one line through the eye.
    expect_near(cam.screen_point_to_ray(screen).direction, glm::normalize(world - cam.transform().position()));
  }
  // Behind the camera the distance is negative.
  EXPECT_LT(cam.world_to_viewport_point(cam.transform().position() - cam.transform().forward()).z, 0.0f);
}

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveMainCameraObject) {
  TestWorld tw;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& other = make_camera(tw, "Other", "Untagged");
  EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is never main";
  Camera& first = make_camera(tw, "First");
  Camera& second = make_camera(tw, "Second");
  // Both qualify, and the one made earlier wins.
  EXPECT_EQ(Camera::main(), &first);
  first.set_enabled(false);
  EXPECT_EQ(Camera::main(), &second);
  // Enabled again, so that only the inactive object can rule it out in the next check. It stays
  // inactive from there on, which leaves "Second" as the only candidate.
  first.set_enabled(true);
  first.game_object().set_active(false);
  EXPECT_EQ(Camera::main(), &second);
  // A tagged object whose parent is inactive does not count.
  GameObject& parent = tw.create("Rig");
  second.transform().set_parent(&parent);
  parent.set_active(false);
  EXPECT_EQ(Camera::main(), nullptr);
  parent.set_active(true);
  EXPECT_EQ(Camera::main(), &second);
  destroy(second.game_object());
  // The destroyed camera is looked for only after a frame has run.
  tw.step();
  EXPECT_EQ(Camera::main(), nullptr);
  // The tag counts as it is now, not as it was when the camera was added.
  other.game_object().set_tag("MainCamera");
  EXPECT_EQ(Camera::main(), &other);
}

TEST(QualitySettings, LevelsAreClampedAndEachLevelCostsMore) {
  TestWorld tw;
  EXPECT_EQ(QualitySettings::quality_level(), QualitySettings::kDefaultLevel);
  // Levels outside 1 to 5 go to the nearer end: -7 gives 1 and 1000 gives 5. The last entry leaves
  // level 4, so the change to 2 below is a real one and must raise the version.
  const struct {
    int asked, got;
  } cases[] = {{1, 1}, {5, 5}, {3, 3}, {0, 1}, {-7, 1}, {6, 5}, {1000, 5}, {4, 4}};
  for (auto c : cases) {
    QualitySettings::set_quality_level(c.asked);
    EXPECT_EQ(QualitySettings::quality_level(), c.got) << "asked " << c.asked;
  }
  uint64_t v = QualitySettings::version();
  QualitySettings::set_quality_level(2, false);
  EXPECT_GT(QualitySettings::version(), v);
  for (int level = 2; level <= 5; ++level) {
    const QualityPreset& lo = QualitySettings::preset(level - 1);
    const QualityPreset& hi = QualitySettings::preset(level);
    EXPECT_GE(hi.render_scale, lo.render_scale);
    EXPECT_GE(hi.msaa_samples, lo.msaa_samples);
    EXPECT_GE(hi.max_lights, lo.max_lights);
    // No setting may drop from one level to the next, and at least one of these three must rise.
    // Shadow size is left out because it is not above zero at levels 1 to 3 and so cannot tell
    // them apart.
    EXPECT_TRUE(hi.render_scale > lo.render_scale || hi.msaa_samples > lo.msaa_samples ||
                hi.max_lights > lo.max_lights);
    EXPECT_GE(hi.shadow_map_size, lo.shadow_map_size);
  }
  // The flashlight's shadow: drawn from level 4 up, never below.
  for (int level = QualitySettings::kMinLevel; level <= QualitySettings::kMaxLevel; ++level)
    EXPECT_EQ(QualitySettings::preset(level).shadow_map_size > 0, level >= 4) << "level " << level;
}

TEST(QualitySettings, EveryRunStartsAtTheDefaultLevel) {
  {
    TestWorld tw;
    // The level is static and not part of the world, so a new world has to reset it or this 5
    // would leak into the next run.
    QualitySettings::set_quality_level(5);
  }
  TestWorld tw;
  EXPECT_EQ(QualitySettings::quality_level(), QualitySettings::kDefaultLevel);
}

TEST(RenderSettings, ASceneLoadStartsFromTheDefaultsAndTheBuilderSetsItsOwn) {
  TestWorld tw;
  World::register_scene("FogRoom", 0, [](World&) {
    RenderSettings::set_fog(true);
    RenderSettings::set_fog_start(3.0f);
    RenderSettings::set_fog_end(6.0f);
  });
  World::register_scene("Plain", 1, [](World&) {});
  ASSERT_TRUE(tw->load_scene_now("FogRoom"));
  EXPECT_TRUE(RenderSettings::fog());
  // Changes the static settings behind the builder's back; the reload must bring back its values,
  // with the fog end at 6 and not 2.
  RenderSettings::set_fog(false);  // turned off during play
  RenderSettings::set_fog_end(2.0f);
  tw->load_scene("FogRoom");
  // load_scene() is checked only after a frame, unlike load_scene_now() above.
  tw.step();
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_FLOAT_EQ(RenderSettings::fog_start(), 3.0f);
  EXPECT_FLOAT_EQ(RenderSettings::fog_end(), 6.0f);
  tw->load_scene("Plain");
  tw.step();
  // The builder of "Plain" sets nothing, so fog can be off only because the load restored the
  // defaults before running it.
  EXPECT_FALSE(RenderSettings::fog());
  // The registry is static, so these scenes would otherwise still be there for later tests.
  World::clear_scene_registry();
}
