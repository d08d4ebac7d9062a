// Draws small scenes through the real OpenGL renderer (under Xvfb, as scripts/test runs it) and
// checks the pictures: not blank, fog over distant boxes, the spot light, text on its panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The canvas panel: top-left quarter, 20 px in.
constexpr float kPanelX = 20.0f, kPanelY = 20.0f, kPanelW = 140.0f, kPanelH = 60.0f;

struct Rgb {
  float r, g, b;
  float luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

// Average colour of the (2n+1)^2 pixels around (x, y), top-left origin, 0..255.
Rgb sample(const Texture& img, int x, int y, int n = 2) {
  Rgb sum{0, 0, 0};
  int count = 0;
  for (int yy = y - n; yy <= y + n; ++yy)
    for (int xx = x - n; xx <= x + n; ++xx) {
      if (xx < 0 || yy < 0 || xx >= img.width || yy >= img.height) continue;
      const uint8_t* p = &img.pixels[(static_cast<size_t>(yy) * img.width + xx) * 4];
      sum.r += p[0], sum.g += p[1], sum.b += p[2];
      ++count;
    }
  return count ? Rgb{sum.r / count, sum.g / count, sum.b / count} : sum;
}

class RenderSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    // CTest runs every test with SDL's dummy video driver, which has no OpenGL; with a display
    // (Xvfb under scripts/test) use X11.
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
      GTEST_SKIP() << "no X display (DISPLAY is unset): run the render tests under xvfb-run, as scripts/test does";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    tw_ = std::make_unique<TestWorld>();
    renderer_ = &tw_->world().service<Renderer>();
    open_window(false);
  }
  void open_window(bool prefer_gles) {
    WindowOptions options;
    options.prefer_gles = prefer_gles;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    options.video_driver = "x11";
    std::string error;
    ASSERT_TRUE(renderer_->open(options, &error)) << "a display is set but no GL window opens: " << error;
    renderer_->set_keep_last_frame(true);
    ASSERT_EQ(renderer_->window()->drawable_width(), kWidth);
  }
  void TearDown() override {
    renderer_ = nullptr;
    tw_.reset();
  }

  GameObject& box(const char* name, Vec3 at, Vec3 size, Vec4 color, Vec3 emission = Vec3(0.0f)) {
    GameObject& o = tw_->create(name);
    o.transform().set_position(at);
    o.transform().set_local_scale(size);
    auto& mr = o.add_component<MeshRenderer>(PrimitiveType::Box, Material::of_color(color));
    mr.material.emission = emission;
    return o;
  }

  // A dark room: floor, a near and a far box, a camera with a flashlight, fog, a UI panel.
  void build_scene() {
    GameObject& cam = tw_->create("Main Camera");
    cam.set_tag("MainCamera");
    cam.transform().set_position({0.0f, 1.2f, 0.0f});
    cam.transform().set_euler_angles({10.0f, 0.0f, 0.0f});  // a little down, at the floor
    camera_ = &cam.add_component<Camera>();
    camera_->clear_color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    flashlight_ = &cam.add_component<Light>(LightType::Spot);
    flashlight_->range = 25.0f;
    flashlight_->spot_angle = 40.0f;
    flashlight_->intensity = 2.0f;

    GameObject& floor = tw_->create("Floor");
    floor.transform().set_local_scale({4.0f, 1.0f, 4.0f});
    floor.add_component<MeshRenderer>(PrimitiveType::Plane, Material::of_color(0.6f, 0.6f, 0.6f));
    // Self-lit boxes, so that only the fog changes them between pictures.
    near_ = &box("Near", {-1.2f, 1.0f, 3.0f}, Vec3(0.8f), {0.2f, 0.2f, 0.9f, 1.0f}, {0.2f, 0.2f, 0.9f});
    far_ = &box("Far", {1.6f, 1.0f, 11.0f}, Vec3(1.6f), {0.2f, 0.2f, 0.9f, 1.0f}, {0.2f, 0.2f, 0.9f});

    RenderSettings::set_fog(true);
    RenderSettings::set_fog_start(4.0f);
    RenderSettings::set_fog_end(10.5f);  // the far box stands at 11
    RenderSettings::set_fog_color({0.0f, 0.0f, 0.0f});
    RenderSettings::set_ambient_light({0.05f, 0.05f, 0.05f});

    GameObject& canvas = tw_->create("Canvas");
    Canvas& c = canvas.add_component<Canvas>();
    c.scale_mode = Canvas::ScaleMode::ConstantPixelSize;
    UiRect& panel = ui_element(canvas, "Panel");
    panel.place({0.0f, 0.0f}, {kPanelX, kPanelY}, {kPanelW, kPanelH});
    panel.pivot = {0.0f, 0.0f};
    panel.game_object().add_component<Image>().color = Vec4(0.1f, 0.1f, 0.1f, 1.0f);
    UiRect& label = ui_element(panel.game_object(), "Title");
    label.stretch();
    Text& t = label.game_object().add_component<Text>();
    t.text = "HOUSE";
    t.font_size = 28;
    t.bold = true;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = Vec4(0.0f, 1.0f, 0.0f, 1.0f);  // pure green: nothing else in the scene is
  }

  const Texture& draw() {
    tw_->step();
    const Texture* f = renderer_->last_frame();
    EXPECT_NE(f, nullptr);
    return *f;
  }

  // Pixels of the green title text inside the panel, and (in *outside) anywhere else.
  static int text_pixels(const Texture& f, int* outside) {
    int in = 0;
    *outside = 0;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const uint8_t* p = &f.pixels[(static_cast<size_t>(y) * f.width + x) * 4];
        if (!(p[1] > 120 && p[0] < 60 && p[2] < 60)) continue;
        bool in_panel = x >= kPanelX && x < kPanelX + kPanelW && y >= kPanelY && y < kPanelY + kPanelH;
        (in_panel ? in : *outside)++;
      }
    return in;
  }

  Vec2 pixel_of(Vec3 world) const {
    Vec3 s = camera_->world_to_screen_point(world);
    return Vec2(s.x, s.y);
  }

  std::unique_ptr<TestWorld> tw_;
  Renderer* renderer_ = nullptr;
  Camera* camera_ = nullptr;
  Light* flashlight_ = nullptr;
  GameObject* near_ = nullptr;
  GameObject* far_ = nullptr;
};

TEST_F(RenderSmoke, DrawsTheRoomWithFogLightAndTextOnThePanel) {
  build_scene();
  Texture with_fog = draw();
  ASSERT_EQ(with_fog.width, kWidth);
  ASSERT_EQ(with_fog.height, kHeight);

  // Not blank: many different colours, and a fair part of the picture is not black.
  int lit = 0;
  for (size_t i = 0; i < with_fog.pixels.size(); i += 4)
    if (with_fog.pixels[i] + with_fog.pixels[i + 1] + with_fog.pixels[i + 2] > 30) ++lit;
  EXPECT_GT(lit, kWidth * kHeight / 10);

  Vec2 near_px = pixel_of(near_->transform().position());
  Vec2 far_px = pixel_of(far_->transform().position());
  ASSERT_GT(far_px.x, 0.0f);
  ASSERT_LT(far_px.x, kWidth);

  RenderSettings::set_fog(false);
  Texture no_fog = draw();
  Rgb far_fog = sample(with_fog, int(far_px.x), int(far_px.y));
  Rgb far_clear = sample(no_fog, int(far_px.x), int(far_px.y));
  Rgb near_fog = sample(with_fog, int(near_px.x), int(near_px.y));
  Rgb near_clear = sample(no_fog, int(near_px.x), int(near_px.y));
  EXPECT_GT(far_clear.b, 100.0f) << "the far box is drawn";
  EXPECT_LT(far_fog.b, far_clear.b * 0.4f) << "fog darkens the distant box";
  EXPECT_NEAR(near_fog.b, near_clear.b, 6.0f) << "nothing closer than fog_start is fogged";

  // The flashlight lights the floor in front of the camera.
  Vec2 floor_px = pixel_of({0.0f, 0.0f, 6.0f});
  Rgb floor_lit = sample(no_fog, int(floor_px.x), int(floor_px.y));
  flashlight_->set_enabled(false);
  Rgb floor_dark = sample(draw(), int(floor_px.x), int(floor_px.y));
  EXPECT_GT(floor_lit.luma(), floor_dark.luma() + 40.0f);

  // The green title text is drawn, and only inside its panel.
  int outside = 0;
  EXPECT_GT(text_pixels(with_fog, &outside), 60);
  EXPECT_EQ(outside, 0);
  // The panel itself covers the scene behind it.
  Rgb panel = sample(with_fog, int(kPanelX) + 4, int(kPanelY + kPanelH) - 4, 1);
  EXPECT_NEAR(panel.r, 0.1f * 255.0f, 4.0f);
}

TEST_F(RenderSmoke, EveryQualityLevelDrawsTheSameScene) {
  build_scene();
  Vec2 near_px = pixel_of(near_->transform().position());
  for (int level = QualitySettings::kMinLevel; level <= QualitySettings::kMaxLevel; ++level) {
    QualitySettings::set_quality_level(level);
    const Texture& f = draw();
    const QualityPreset& q = QualitySettings::preset(level);
    EXPECT_EQ(renderer_->stats().scene_width, static_cast<int>(std::lround(kWidth * q.render_scale))) << level;
    EXPECT_LE(renderer_->stats().lights, q.max_lights);
    EXPECT_GT(sample(f, int(near_px.x), int(near_px.y)).b, 100.0f) << "level " << level;
  }
  EXPECT_TRUE(renderer_->save_last_frame(tw_->data_dir() / "frame.png"));
  EXPECT_GT(std::filesystem::file_size(tw_->data_dir() / "frame.png"), 1000u);
}

TEST_F(RenderSmoke, TheSameShadersRunOnOpenGlEs) {
  open_window(true);
  if (!renderer_->is_gles()) GTEST_SKIP() << "no OpenGL ES 3 context here (" << renderer_->description() << ")";
  RecordProperty("context", renderer_->description());
  build_scene();
  const Texture& f = draw();
  Vec2 near_px = pixel_of(near_->transform().position());
  EXPECT_GT(sample(f, int(near_px.x), int(near_px.y)).b, 100.0f);
  int outside = 0;
  EXPECT_GT(text_pixels(f, &outside), 60);
  EXPECT_EQ(outside, 0);
}

TEST_F(RenderSmoke, TexturesTintAndTranslucentSurfacesBlend) {
  build_scene();
  RenderSettings::set_fog(false);
  // An unlit quad textured red on the left and white on the right, tinted cyan: the left half
  // shows black (red x cyan), the right half cyan.
  GameObject& sign = tw_->create("Sign");
  sign.transform().set_position({0.0f, 1.2f, 2.0f});
  sign.transform().set_euler_angles({10.0f, 0.0f, 0.0f});  // square to the camera
  auto tex = Texture::solid(2, 1, 255, 255, 255);
  tex->pixels[0] = 255, tex->pixels[1] = 0, tex->pixels[2] = 0;  // left pixel red
  tex->smooth = false;
  auto& mr = sign.add_component<MeshRenderer>(PrimitiveType::Quad, Material::of_color(0.0f, 1.0f, 1.0f));
  mr.material.texture = tex;
  mr.material.unlit = true;
  // A half-transparent red pane in front of the near (blue) box.
  GameObject& pane = tw_->create("Pane");
  pane.transform().set_position(near_->transform().position() + Vec3(0.0f, 0.0f, -0.8f));
  auto& pm = pane.add_component<MeshRenderer>(PrimitiveType::Quad, Material::of_color(1.0f, 0.0f, 0.0f, 0.5f));
  pm.material.unlit = true;
  pane.transform().set_local_scale(Vec3(0.5f));

  const Texture& f = draw();
  Vec2 left = pixel_of(sign.transform().transform_point({-0.25f, 0.0f, 0.0f}));
  Vec2 right = pixel_of(sign.transform().transform_point({0.25f, 0.0f, 0.0f}));
  Rgb l = sample(f, int(left.x), int(left.y), 1), r = sample(f, int(right.x), int(right.y), 1);
  EXPECT_LT(l.r + l.g + l.b, 10.0f);
  EXPECT_LT(r.r, 5.0f);
  EXPECT_GT(r.g, 250.0f);
  EXPECT_GT(r.b, 250.0f);
  Vec2 pane_px = pixel_of(pane.transform().position());
  Rgb through = sample(f, int(pane_px.x), int(pane_px.y), 1);
  pane.set_active(false);
  Rgb behind = sample(draw(), int(pane_px.x), int(pane_px.y), 1);
  // Half the pane's red over half the box behind it.
  EXPECT_NEAR(through.r, 127.5f + behind.r * 0.5f, 4.0f);
  EXPECT_NEAR(through.b, behind.b * 0.5f, 4.0f);
  EXPECT_GT(behind.b, 100.0f);
}

TEST_F(RenderSmoke, ManyBoxesGoInAFewDrawCalls) {
  build_scene();
  for (int i = 0; i < 200; ++i)
    box("Crate", {(static_cast<float>(i % 20) - 10.0f) * 0.2f, 0.3f, 4.0f + static_cast<float>(i / 20)}, Vec3(0.1f),
        {0.5f, 0.4f, 0.3f, 1.0f});
  draw();
  EXPECT_GE(renderer_->stats().instances, 150);
  EXPECT_LE(renderer_->stats().draw_calls, 8);
}

// A mesh made in code draws like a primitive, and scenes that drop it leave nothing behind.
TEST_F(RenderSmoke, MeshesMadeInCodeDraw) {
  build_scene();
  const Rgb before = sample(draw(), kWidth / 2, kHeight / 2 + 10, 4);
  GameObject& o = tw_->create("Made");
  o.transform().set_position({0.0f, 0.9f, 2.0f});
  MeshRenderer& mr = o.add_component<MeshRenderer>();
  mr.mesh = MeshBuilder().ellipsoid(Vec3(0.35f)).build();
  mr.material = Material::of_color(Vec4(0.9f, 0.1f, 0.1f, 1.0f));
  mr.material.emission = Vec3(0.6f, 0.0f, 0.0f);
  const Rgb after = sample(draw(), kWidth / 2, kHeight / 2 + 10, 4);
  EXPECT_GT(after.r, before.r + 60.0f);
  EXPECT_GT(after.r, after.g * 2.0f);
  // Two renderers of one mesh are one batch.
  const int calls = renderer_->stats().draw_calls;
  GameObject& twin = tw_->create("Twin");
  twin.transform().set_position({0.6f, 0.9f, 2.5f});
  twin.add_component<MeshRenderer>().mesh = mr.mesh;
  twin.get_component<MeshRenderer>()->material = mr.material;
  draw();
  EXPECT_EQ(renderer_->stats().draw_calls, calls);
}

// Without vsync nothing paces the loop but the GPU: every frame leaves a fence, and a frame is
// not drawn while two others are still queued.
TEST_F(RenderSmoke, NoMoreThanTwoFramesInFlight) {
  build_scene();
  renderer_->set_keep_last_frame(false);  // a read-back would wait for every frame by itself
  EXPECT_EQ(renderer_->frames_in_flight(), 0);
  int most = 0;
  for (int i = 0; i < 30; ++i) {
    tw_->step();
    most = std::max(most, renderer_->frames_in_flight());
  }
  EXPECT_EQ(most, Renderer::kMaxFramesInFlight);
  renderer_->close();
  EXPECT_EQ(renderer_->frames_in_flight(), 0);
}

}  // namespace

TEST(PrimitiveMesh, EveryPrimitiveIsClosedOrFacesItsSideAndWindsOutward) {
  for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Sphere,
                          PrimitiveType::Capsule, PrimitiveType::Plane, PrimitiveType::Quad}) {
    MeshData m = build_primitive_mesh(t);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      auto pos = [&](int k) {
        const float* v = &m.vertices[m.indices[i + k] * MeshData::kFloatsPerVertex];
        return Vec3(v[0], v[1], v[2]);
      };
      const float* n0 = &m.vertices[m.indices[i] * MeshData::kFloatsPerVertex + 3];
      Vec3 face = glm::cross(pos(1) - pos(0), pos(2) - pos(0));
      EXPECT_GT(glm::dot(face, Vec3(n0[0], n0[1], n0[2])), 0.0f) << "primitive " << static_cast<int>(t);
    }
  }
  EXPECT_NEAR(build_primitive_mesh(PrimitiveType::Box).bounding_radius, std::sqrt(0.75f), 1e-4f);
  EXPECT_NEAR(build_primitive_mesh(PrimitiveType::Cylinder).bounding_radius, std::sqrt(1.25f), 1e-4f);
}

// Every draw is shaded by the lights that reach it: at the lowest level (one light a draw) each
// of four boxes far apart is still lit by its own lamp, not only the lamp nearest the camera.
TEST_F(RenderSmoke, EachBoxIsLitByItsOwnLampAtEveryLevel) {
  GameObject& cam = tw_->create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0.0f, 7.0f, -16.0f});
  cam.transform().look_at({0.0f, 0.0f, 0.0f});
  camera_ = &cam.add_component<Camera>();
  camera_->clear_color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  RenderSettings::set_ambient_light({0.0f, 0.0f, 0.0f});
  std::vector<GameObject*> boxes;
  for (float x : {-9.0f, -3.0f, 3.0f, 9.0f}) {
    boxes.push_back(&box("Crate", {x, 0.5f, 0.0f}, Vec3(1.0f), {0.7f, 0.7f, 0.7f, 1.0f}));
    GameObject& lamp = tw_->create("Lamp");
    lamp.transform().set_position({x, 1.6f, -0.8f});
    Light& l = lamp.add_component<Light>(LightType::Point);
    l.range = 2.5f;
    l.intensity = 2.0f;
  }
  for (int level = QualitySettings::kMinLevel; level <= QualitySettings::kMaxLevel; ++level) {
    QualitySettings::set_quality_level(level);
    const Texture& f = draw();
    for (GameObject* b : boxes) {
      Vec2 px = pixel_of(b->transform().position() + Vec3(0.0f, 0.3f, -0.5f));
      EXPECT_GT(sample(f, int(px.x), int(px.y), 1).luma(), 40.0f)
          << "level " << level << ", box at x " << b->transform().position().x;
    }
    EXPECT_LE(renderer_->stats().lights, QualitySettings::preset(level).max_lights) << level;
  }
  QualitySettings::set_quality_level(QualitySettings::kDefaultLevel);
}

// The moon (a directional light) lights what stands outside and not what is sheltered indoors;
// a mesh of its own is drawn like a primitive.
TEST_F(RenderSmoke, TheMoonLightsOnlyWhatIsNotSheltered) {
  GameObject& cam = tw_->create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0.0f, 0.0f, -5.0f});
  camera_ = &cam.add_component<Camera>();
  camera_->clear_color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  RenderSettings::set_ambient_light({0.0f, 0.0f, 0.0f});
  GameObject& moon = tw_->create("Moon");
  moon.transform().set_euler_angles({0.0f, 0.0f, 0.0f});  // shines along +z, onto the quads' faces
  moon.add_component<Light>(LightType::Directional).intensity = 1.5f;
  // Two quads of our own mesh, facing the camera (-z): left sheltered, right outside.
  auto quad = std::make_shared<MeshData>(build_primitive_mesh(PrimitiveType::Quad));
  struct Case {
    float x;
    bool sheltered;
    bool lit;
  };
  const Case cases[] = {{-1.0f, true, false}, {1.0f, false, true}};
  for (const Case& c : cases) {
    GameObject& o = tw_->create("Pane");
    o.transform().set_position({c.x, 0.0f, 0.0f});
    MeshRenderer& mr = o.add_component<MeshRenderer>(PrimitiveType::Box, Material::of_color(0.8f, 0.8f, 0.8f));
    mr.mesh = quad;
    mr.material.sheltered = c.sheltered;
  }
  const Texture& f = draw();
  for (const Case& c : cases) {
    Vec2 px = pixel_of({c.x, 0.0f, 0.0f});
    float luma = sample(f, int(px.x), int(px.y), 1).luma();
    if (c.lit) {
      EXPECT_GT(luma, 100.0f) << c.x;
    } else {
      EXPECT_LT(luma, 5.0f) << c.x;
    }
  }
}

namespace {

// Lamps that are nearer the camera but whose range stops short of a box do not take its light
// slots: at every level, even the lowest (one light a draw), the box is lit by the one lamp
// that reaches it.
TEST_F(RenderSmoke, LampsOutOfRangeDoNotTakeTheSlotOfOneThatReaches) {
  GameObject& cam = tw_->create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0.0f, 1.0f, -6.0f});
  camera_ = &cam.add_component<Camera>();
  camera_->clear_color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  RenderSettings::set_ambient_light({0.0f, 0.0f, 0.0f});
  GameObject& crate = box("Crate", {0.0f, 1.0f, 0.0f}, Vec3(1.0f), {0.7f, 0.7f, 0.7f, 1.0f});
  struct Lamp {
    Vec3 at;
    float range;
  };
  // The first reaches the box's front; the others stand nearer the camera, out of reach.
  const Lamp lamps[] = {{{0.0f, 1.4f, -1.2f}, 2.5f}, {{-1.5f, 1.0f, -3.5f}, 1.0f}, {{1.5f, 1.0f, -3.5f}, 1.0f},
                        {{0.0f, 2.5f, -4.0f}, 1.2f}};
  for (const Lamp& l : lamps) {
    GameObject& o = tw_->create("Lamp");
    o.transform().set_position(l.at);
    Light& light = o.add_component<Light>(LightType::Point);
    light.range = l.range;
    light.intensity = 2.0f;
  }
  const Vec2 front = pixel_of(crate.transform().position() + Vec3(0.0f, 0.0f, -0.5f));
  for (int level = QualitySettings::kMinLevel; level <= QualitySettings::kMaxLevel; ++level) {
    QualitySettings::set_quality_level(level);
    const Texture& f = draw();
    EXPECT_GT(sample(f, int(front.x), int(front.y), 1).luma(), 40.0f) << "level " << level;
    EXPECT_LE(renderer_->stats().lights, 1) << "level " << level << ": only one lamp reaches anything drawn";
  }
  QualitySettings::set_quality_level(QualitySettings::kDefaultLevel);
}

// Every scene shader variant is built before the frame that first needs it (a software
// rasteriser would stall that frame to compile it): a scene with the moon, lamps, a shadowing
// flashlight, textured and translucent surfaces, seen from views that each meet another set of
// lights, builds nothing on first use at any level, also after the level changes.
TEST_F(RenderSmoke, NoShaderIsBuiltOnFirstUse) {
  build_scene();
  flashlight_->shadows = true;
  GameObject& moon = tw_->create("Moon");
  moon.transform().set_euler_angles({40.0f, 30.0f, 0.0f});
  moon.add_component<Light>(LightType::Directional).intensity = 0.4f;
  for (int i = 0; i < 5; ++i) {
    GameObject& o = tw_->create("Lamp");
    o.transform().set_position({-4.0f + 2.0f * static_cast<float>(i), 1.5f, 1.0f + 2.5f * static_cast<float>(i)});
    o.add_component<Light>(LightType::Point).range = 2.0f + static_cast<float>(i);
  }
  auto tex = Texture::solid(2, 2, 200, 180, 160);
  for (int i = 0; i < 6; ++i) {
    GameObject& b = box("Crate", {-3.0f + 1.2f * static_cast<float>(i), 0.5f, 2.0f + 2.0f * static_cast<float>(i)}, Vec3(0.6f),
                        {0.8f, 0.8f, 0.8f, i % 3 == 2 ? 0.5f : 1.0f});
    MeshRenderer& mr = *b.get_component<MeshRenderer>();
    if (i % 2 == 0) mr.material.texture = tex;
    mr.material.sheltered = i % 4 == 1;
  }
  const Vec3 views[] = {{0.0f, 1.2f, 0.0f}, {-3.0f, 1.2f, 4.0f}, {2.0f, 1.2f, 9.0f}, {0.0f, 6.0f, -8.0f}, {4.0f, 1.2f, 14.0f}};
  for (int level = QualitySettings::kMinLevel; level <= QualitySettings::kMaxLevel; ++level) {
    QualitySettings::set_quality_level(level);
    for (const Vec3& at : views) {
      camera_->transform().set_position(at);
      draw();
      EXPECT_EQ(renderer_->stats().programs_on_first_use, 0) << "level " << level << ", view at " << at.x << ", " << at.z;
    }
  }
  EXPECT_GT(renderer_->stats().programs, 0);
  QualitySettings::set_quality_level(QualitySettings::kDefaultLevel);
}

// A lamp of another room (Light::rooms shares no bit with the draw's MeshRenderer::rooms) does
// not light a draw, nor take one of its light slots, however near it stands: the box of room 1 is
// lit by its own green lamp even at the level with one light a draw, though the red lamp is
// nearer the camera and in range. A global lamp, one that reaches both rooms, and a draw of no
// room in particular take the red lamp as before.
TEST_F(RenderSmoke, ALampOfAnotherRoomTakesNoLightSlot) {
  GameObject& cam = tw_->create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0.0f, 1.0f, -6.0f});
  camera_ = &cam.add_component<Camera>();
  camera_->clear_color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  RenderSettings::set_ambient_light({0.0f, 0.0f, 0.0f});
  GameObject& crate = box("Crate", {0.0f, 1.0f, 0.0f}, Vec3(1.0f), {0.8f, 0.8f, 0.8f, 1.0f});
  MeshRenderer& crate_mr = *crate.get_component<MeshRenderer>();
  auto lamp = [&](Vec3 at, float range, Vec3 color) -> Light& {
    GameObject& o = tw_->create("Lamp");
    o.transform().set_position(at);
    Light& l = o.add_component<Light>(LightType::Point);
    l.range = range;
    l.intensity = 2.0f;
    l.color = color;
    return l;
  };
  // Scores (distance less range) put the red lamp first; both reach the box's front.
  Light& red = lamp({0.0f, 1.3f, -1.1f}, 3.0f, {1.0f, 0.0f, 0.0f});
  Light& green = lamp({0.0f, 1.0f, -1.5f}, 2.0f, {0.0f, 1.0f, 0.0f});
  green.rooms = 1u;
  struct Case {
    uint32_t red_rooms, crate_rooms;
    bool red_lights;
  };
  const Case cases[] = {
      {2u, 1u, false},      // a lamp next door or upstairs
      {0u, 1u, true},       // a global light (the flashlight)
      {1u | 2u, 1u, true},  // a lamp that reaches both rooms
      {2u, 0u, true},       // a thing of no room in particular
  };
  const Vec2 front = pixel_of(crate.transform().position() + Vec3(0.0f, 0.0f, -0.5f));
  for (int level : {1, 3}) {
    QualitySettings::set_quality_level(level);
    for (const Case& c : cases) {
      red.rooms = c.red_rooms;
      crate_mr.rooms = c.crate_rooms;
      const Rgb px = sample(draw(), int(front.x), int(front.y), 1);
      const std::string what = "level " + std::to_string(level) + ", red lamp rooms " + std::to_string(c.red_rooms) +
                               ", crate rooms " + std::to_string(c.crate_rooms);
      if (c.red_lights) {
        EXPECT_GT(px.r, 40) << what;
      } else {
        EXPECT_LT(px.r, 5) << what;
      }
      // With one slot the green lamp keeps it only when the red one stays out; with four both fit.
      const bool green_lights = level > 1 || !c.red_lights;
      if (green_lights) {
        EXPECT_GT(px.g, 40) << what;
      } else {
        EXPECT_LT(px.g, 5) << what;
      }
    }
  }
  QualitySettings::set_quality_level(QualitySettings::kDefaultLevel);
}

// A spot light marked to cast shadows does so on the levels that draw a shadow map (4 and 5),
// and only there: a box in its beam leaves a dark patch on the wall behind. The spot stands off
// to the side of the camera, so the patch shows beside the box.
TEST_F(RenderSmoke, TheFlashlightCastsAShadowOnlyWhereTheLevelDrawsOne) {
  GameObject& cam = tw_->create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({2.0f, 1.0f, -4.0f});
  cam.transform().look_at({0.0f, 1.0f, 3.0f});
  camera_ = &cam.add_component<Camera>();
  camera_->clear_color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  RenderSettings::set_ambient_light({0.0f, 0.0f, 0.0f});
  box("Wall", {0.0f, 1.0f, 3.2f}, {12.0f, 8.0f, 0.4f}, {0.8f, 0.8f, 0.8f, 1.0f});
  box("Occluder", {-1.0f, 1.0f, -0.5f}, Vec3(0.4f), {0.8f, 0.8f, 0.8f, 1.0f});
  GameObject& torch = tw_->create("Flashlight");
  torch.transform().set_position({-2.0f, 1.0f, -4.0f});
  torch.transform().look_at({0.0f, 1.0f, 3.0f});
  Light& spot = torch.add_component<Light>(LightType::Spot);
  spot.range = 15.0f;
  spot.spot_angle = 60.0f;
  spot.intensity = 3.0f;

  const Vec2 in_shadow = pixel_of({0.0f, 1.0f, 2.99f});   // behind the box, seen from the spot
  const Vec2 beside = pixel_of({0.0f, 1.9f, 2.99f});      // the same wall, clear of the box
  struct Case {
    int level;
    bool casts;  // Light::shadows
    bool shadowed;
  };
  const Case cases[] = {{1, true, false}, {2, true, false}, {3, true, false},
                        {4, true, true},  {5, true, true},  {5, false, false}};
  for (const Case& c : cases) {
    QualitySettings::set_quality_level(c.level);
    spot.shadows = c.casts;
    const Texture& f = draw();
    const float dark = sample(f, int(in_shadow.x), int(in_shadow.y), 2).luma();
    const float lit = sample(f, int(beside.x), int(beside.y), 2).luma();
    ASSERT_GT(lit, 60.0f) << "level " << c.level << ": the spot lights the wall";
    EXPECT_EQ(renderer_->stats().shadow_map, c.shadowed ? QualitySettings::preset(c.level).shadow_map_size : 0)
        << "level " << c.level;
    if (c.shadowed) {
      EXPECT_LT(dark, lit * 0.3f) << "level " << c.level << ": the box shadows the wall";
    } else {
      EXPECT_GT(dark, lit * 0.7f) << "level " << c.level << ": no shadow";
    }
  }
  QualitySettings::set_quality_level(QualitySettings::kDefaultLevel);
}

}  // namespace
