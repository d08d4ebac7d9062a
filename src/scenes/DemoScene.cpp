/*
 * Builds a furnished night room from primitives, with a camera that can walk through it and a
 * small interface over it. The fog and ambient light are set first, then the room and furniture,
 * then the camera with a flashlight as its child. The flashlight is the state the parts share: the
 * F key, the on-screen button and the strength slider all act on that one light, so it is made
 * before the interface. Each of them holds it through a Ref and does nothing if it is gone.
 */
#include "scenes/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Ui.h"

namespace scenes {

using namespace engine;

namespace {

// Room size in metres: x from -4 to 4, z from -5 to 5, floor at 0, ceiling at 3.
constexpr float kHalfWidth = 4.0f;
// Half sizes, because the room is centred on the origin. Most outer surfaces and the walking
// limits follow from them, but the window pieces and the furniture use fixed numbers and must be
// moved by hand if the room changes.
constexpr float kHalfDepth = 5.0f;
constexpr float kHeight = 3.0f;

// Walks the camera with the movement axes and turns it by mouse drags; Escape quits.
class DemoWalker : public Behaviour {
 public:
  float speed = 1.6f;          // metres per second
  float turn_rate = 0.25f;     // degrees per dragged pixel
  Ref<Light> flashlight;

  // Takes over the angles the camera was built with, so that the first update() does not turn the
  // view to zero.
  void start() override {
    Vec3 e = transform().euler_angles();
    yaw_ = e.y;
    // An angle may come back as 0 to 360, while the pitch is kept around zero: 350 becomes -10.
    // Without this, the first drag would clamp 350 to 60 and throw the view downwards.
    pitch_ = e.x > 180.0f ? e.x - 360.0f : e.x;
  }

  // Turning comes before walking, so a step goes in the direction of this frame's view and not the
  // last one's.
  void update() override {
    if (Input::back_pressed()) world().request_quit();
    if (Input::get_key_down(Key::F) && flashlight) flashlight->set_enabled(!flashlight->enabled());
    // A drag that began on the UI (the button) belongs to the UI.
    if (Input::get_mouse_button(0) && !Input::is_pointer_claimed(kMousePointerId)) {
      Vec2 d = Input::mouse_delta();
      // At 0.25 degrees per pixel, a drag of 100 pixels to the right turns the view by 25 degrees.
      // Yaw may grow past 360, which does no harm to the rotation; pitch is held within 60
      // degrees, well short of straight up or down.
      yaw_ += d.x * turn_rate;
      pitch_ = std::clamp(pitch_ + d.y * turn_rate, -60.0f, 60.0f);
    }
    transform().set_rotation(quat_from_euler({pitch_, yaw_, 0.0f}));
    Vec3 fwd = transform().forward();
    // Dropping the height keeps walking level when looking up or down. At a pitch of 60 degrees
    // just half the length is left, so the vector is scaled back to 1 to keep the speed; the
    // length test avoids dividing by zero.
    fwd.y = 0.0f;
    if (glm::length(fwd) > 1e-4f) fwd = glm::normalize(fwd);
    // The forward vector turned by 90 degrees in the floor plane: facing +z, (0, 0, 1), it gives
    // +x, (1, 0, 0).
    Vec3 right(fwd.z, 0.0f, -fwd.x);
    Vec3 p = transform().position() +
             (fwd * Input::get_axis("Vertical") + right * Input::get_axis("Horizontal")) * speed * Time::dt();
    // Stops 0.4 m before the walls, so x stays within -3.6 to 3.6 and z within -4.6 to 4.6. These
    // two lines are the only limit on walking here; the height is left as the camera was placed.
    p.x = std::clamp(p.x, -kHalfWidth + 0.4f, kHalfWidth - 0.4f);
    p.z = std::clamp(p.z, -kHalfDepth + 0.4f, kHalfDepth - 0.4f);
    transform().set_position(p);
  }

  void on_gui() override {
    GuiStyle style;
    style.font_size = 16;
    style.color = Vec4(0.75f, 0.75f, 0.7f, 0.9f);
    style.alignment = TextAnchor::LowerLeft;
    Vec2 screen = gui::screen_size();
    // The strip starts 40 above the lower edge and is 24 high, which leaves 16 below it, the same
    // as at the sides. It is worked out from the screen size on every call, so it follows a
    // resized window.
    gui::label({16.0f, screen.y - 40.0f, screen.x - 32.0f, 24.0f},
               "W A S D: walk    drag: look    F: flashlight    F3: frame time    F11: fullscreen    Esc: quit",
               style);
  }

 private:
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
};

// Wood planks along z: alternating tones with dark seams and a little grain.
TexturePtr plank_texture() {
  // Four planks of 16 pixels side by side, written as four bytes per pixel, so the buffer is 64 *
  // 256 * 4 = 65536 bytes.
  auto t = std::make_shared<Texture>();
  t->width = 64;
  t->height = 256;
  t->pixels.resize(static_cast<size_t>(t->width) * t->height * 4);
  for (int y = 0; y < t->height; ++y) {
    for (int x = 0; x < t->width; ++x) {
      int plank = x / 16;
      // Odd planks are darkened to 0.85. The sine adds grain along the plank between 0.84 and 1.0,
      // and the plank number shifts its phase so that neighbours do not show the same bands.
      float tone = (plank % 2 ? 0.85f : 1.0f) * (0.92f + 0.08f * std::sin(static_cast<float>(y) * 0.21f + plank * 1.7f));
      // One dark column separates the planks and one dark row ends each of them. The factor 97
      // staggers these ends: plank 0 has its joint at y 0, plank 1 at 159, plank 2 at 62 and plank
      // 3 at 221.
      bool seam = x % 16 == 0 || (y + plank * 97) % 256 == 0;
      float v = seam ? 0.35f : tone;
      uint8_t* p = &t->pixels[(static_cast<size_t>(y) * t->width + x) * 4];
      // Scales a brown by the tone: 1.0 gives 150, 105, 70, and a seam at 0.35 gives 52, 36, 24.
      p[0] = static_cast<uint8_t>(std::clamp(v * 150.0f, 0.0f, 255.0f));
      p[1] = static_cast<uint8_t>(std::clamp(v * 105.0f, 0.0f, 255.0f));
      p[2] = static_cast<uint8_t>(std::clamp(v * 70.0f, 0.0f, 255.0f));
      p[3] = 255;
    }
  }
  return t;
}

// With a parent, the position is relative to it; without one, it is a world position. The scale is
// local either way, so a scaled parent would stretch its children; the parents used below are
// plain unscaled objects.
GameObject& solid(World& w, const char* name, PrimitiveType type, Vec3 position, Vec3 scale, Vec4 color,
                  GameObject* parent = nullptr) {
  GameObject& o = w.create(name, parent);
  if (parent) {
    o.transform().set_local_position(position);
  } else {
    o.transform().set_position(position);
  }
  o.transform().set_local_scale(scale);
  o.add_component<MeshRenderer>(type, Material::of_color(color));
  return o;
}

// The size is passed on as the scale, so a box measures exactly what is given in metres.
GameObject& box(World& w, const char* name, Vec3 centre, Vec3 size, Vec4 color, GameObject* parent = nullptr) {
  return solid(w, name, PrimitiveType::Box, centre, size, color, parent);
}

void build_room(World& w) {
  const Vec4 wall(0.26f, 0.28f, 0.24f, 1.0f);
  const Vec4 trim(0.16f, 0.11f, 0.08f, 1.0f);
  // The slab is 0.1 thick and centred at -0.05, which puts its upper face at height 0. Its colour
  // is white so as not to tint the plank texture.
  GameObject& floor = box(w, "Floor", {0.0f, -0.05f, 0.0f}, {2 * kHalfWidth, 0.1f, 2 * kHalfDepth},
                          {1.0f, 1.0f, 1.0f, 1.0f});
  Material& fm = floor.get_component<MeshRenderer>()->material;
  fm.texture = plank_texture();
  // Repeats the texture every 2 m across the 8 m width and every 4 m along the 10 m depth, so each
  // of the four planks comes out 0.5 m wide.
  fm.tiling = {4.0f, 2.5f};
  box(w, "Ceiling", {0.0f, kHeight + 0.05f, 0.0f}, {2 * kHalfWidth, 0.1f, 2 * kHalfDepth}, {0.2f, 0.2f, 0.19f, 1.0f});
  // Walls are 0.2 thick and centred 0.1 outside the limit, so their inner faces lie exactly on it
  // and the room keeps its full size.
  box(w, "Wall North", {0.0f, kHeight * 0.5f, kHalfDepth + 0.1f}, {2 * kHalfWidth, kHeight, 0.2f}, wall);
  box(w, "Wall South", {0.0f, kHeight * 0.5f, -kHalfDepth - 0.1f}, {2 * kHalfWidth, kHeight, 0.2f}, wall);
  box(w, "Wall East", {kHalfWidth + 0.1f, kHeight * 0.5f, 0.0f}, {0.2f, kHeight, 2 * kHalfDepth}, wall);
  // The west wall has a window: wall pieces around an opening from z = -0.6 to 0.6, y 1 to 2.2.
  box(w, "Wall West Back", {-kHalfWidth - 0.1f, kHeight * 0.5f, -2.8f}, {0.2f, kHeight, 4.4f}, wall);
  // The two long pieces run from the corners to the opening: 2.8 - 2.2 = 0.6 and 2.8 + 2.2 = 5.
  // The two short ones fill the same gap below 1 m and from 2.2 m up to the ceiling.
  box(w, "Wall West Front", {-kHalfWidth - 0.1f, kHeight * 0.5f, 2.8f}, {0.2f, kHeight, 4.4f}, wall);
  box(w, "Wall West Low", {-kHalfWidth - 0.1f, 0.5f, 0.0f}, {0.2f, 1.0f, 1.2f}, wall);
  box(w, "Wall West High", {-kHalfWidth - 0.1f, 2.6f, 0.0f}, {0.2f, 0.8f, 1.2f}, wall);
  // Moonlight: a pale night sky behind the opening, bars, and a cold light coming in.
  GameObject& sky = solid(w, "Night Sky", PrimitiveType::Quad, {-kHalfWidth - 0.3f, 1.6f, 0.0f}, {1.2f, 1.2f, 1.0f},
                          {0.0f, 0.0f, 0.0f, 1.0f});
  sky.transform().set_euler_angles({0.0f, -90.0f, 0.0f});  // facing into the room (+X)
  Material& sm = sky.get_component<MeshRenderer>()->material;
  // Unlit, so the sky keeps its own colour and does not go dark in a room with little light. The
  // black passed to solid() is replaced on the next line.
  sm.unlit = true;
  sm.color = Vec4(0.16f, 0.22f, 0.36f, 1.0f);
  // Two thin boxes at one place, one upright and one lying, form the cross in the window; they
  // share a name, so a search by name cannot tell them apart.
  box(w, "Window Bar", {-kHalfWidth - 0.05f, 1.6f, 0.0f}, {0.06f, 1.2f, 0.06f}, trim);
  box(w, "Window Bar", {-kHalfWidth - 0.05f, 1.6f, 0.0f}, {0.06f, 0.06f, 1.2f}, trim);
  GameObject& moon = w.create("Moonlight");
  // Set 0.3 m inside the wall, because the sky quad is just a picture and gives no light itself.
  moon.transform().set_position({-kHalfWidth + 0.3f, 2.0f, 0.0f});
  auto& ml = moon.add_component<Light>(LightType::Point);
  ml.color = {0.45f, 0.55f, 0.9f};
  ml.intensity = 1.6f;
  ml.range = 6.0f;
  // Skirting boards and a door in the north wall.
  box(w, "Skirting", {0.0f, 0.06f, kHalfDepth - 0.02f}, {2 * kHalfWidth, 0.12f, 0.04f}, trim);
  box(w, "Skirting", {kHalfWidth - 0.02f, 0.06f, 0.0f}, {0.04f, 0.12f, 2 * kHalfDepth}, trim);
  // Centred at half its height of 2.1, so it stands on the floor. It reaches slightly into the
  // room, which keeps its face in front of the wall's.
  box(w, "Door", {1.8f, 1.05f, kHalfDepth - 0.03f}, {1.0f, 2.1f, 0.06f}, {0.3f, 0.18f, 0.1f, 1.0f});
  box(w, "Door Frame", {1.8f, 2.15f, kHalfDepth - 0.05f}, {1.2f, 0.1f, 0.1f}, trim);
  solid(w, "Door Knob", PrimitiveType::Sphere, {1.45f, 1.0f, kHalfDepth - 0.09f}, Vec3(0.08f),
        {0.7f, 0.6f, 0.3f, 1.0f});
}

void build_furniture(World& w) {
  const Vec4 wood(0.35f, 0.22f, 0.13f, 1.0f);
  const Vec4 dark_wood(0.2f, 0.13f, 0.08f, 1.0f);
  // Bed against the east wall.
  box(w, "Bed Frame", {3.0f, 0.25f, -1.5f}, {1.6f, 0.5f, 2.2f}, dark_wood);
  box(w, "Mattress", {3.0f, 0.6f, -1.5f}, {1.5f, 0.2f, 2.1f}, {0.55f, 0.52f, 0.48f, 1.0f});
  box(w, "Pillow", {3.0f, 0.77f, -2.35f}, {1.0f, 0.14f, 0.4f}, {0.7f, 0.68f, 0.62f, 1.0f});
  box(w, "Headboard", {3.0f, 0.8f, -2.65f}, {1.6f, 1.1f, 0.1f}, dark_wood);
  // Wardrobe in the north-west corner.
  box(w, "Wardrobe", {-3.3f, 1.1f, 4.3f}, {1.2f, 2.2f, 0.8f}, dark_wood);
  box(w, "Wardrobe Gap", {-3.3f, 1.1f, 3.89f}, {0.02f, 2.0f, 0.02f}, {0.05f, 0.03f, 0.02f, 1.0f});
  // Table with four legs and two chairs.
  GameObject& table = w.create("Table");
  // The table's root lies on the floor, so heights of its parts read as heights above the floor:
  // legs from 0 to 0.75 and the top from 0.75 to 0.81. Moving the root moves the chairs as well.
  table.transform().set_position({-0.5f, 0.0f, 1.8f});
  box(w, "Table Top", {0.0f, 0.78f, 0.0f}, {1.4f, 0.06f, 0.9f}, wood, &table);
  for (float x : {-0.62f, 0.62f})
    for (float z : {-0.37f, 0.37f}) box(w, "Table Leg", {x, 0.375f, z}, {0.07f, 0.75f, 0.07f}, wood, &table);
  // One chair on each side of the table. The sign of z also puts the backrest on the side away
  // from the table, so both chairs face it.
  for (float z : {0.9f, -0.9f}) {
    GameObject& chair = w.create("Chair", &table);
    chair.transform().set_local_position({0.3f, 0.0f, z});
    box(w, "Seat", {0.0f, 0.45f, 0.0f}, {0.45f, 0.05f, 0.45f}, wood, &chair);
    box(w, "Back", {0.0f, 0.75f, z > 0 ? 0.21f : -0.21f}, {0.45f, 0.6f, 0.04f}, wood, &chair);
    for (float x : {-0.19f, 0.19f})
      for (float zz : {-0.19f, 0.19f}) box(w, "Chair Leg", {x, 0.22f, zz}, {0.04f, 0.45f, 0.04f}, wood, &chair);
  }
  // A lamp on the table, nearly dead.
  solid(w, "Lamp Foot", PrimitiveType::Cylinder, {-0.8f, 0.83f, 1.7f}, {0.12f, 0.02f, 0.12f}, {0.2f, 0.2f, 0.2f, 1.0f});
  solid(w, "Lamp Stem", PrimitiveType::Cylinder, {-0.8f, 1.0f, 1.7f}, {0.03f, 0.17f, 0.03f}, {0.2f, 0.2f, 0.2f, 1.0f});
  GameObject& bulb = solid(w, "Lamp Bulb", PrimitiveType::Sphere, {-0.8f, 1.2f, 1.7f}, Vec3(0.1f),
                           {1.0f, 0.8f, 0.5f, 1.0f});
  // Emission makes the ball itself look bright; the point light added next is what lights the
  // table and the room around it.
  bulb.get_component<MeshRenderer>()->material.emission = {0.9f, 0.5f, 0.15f};
  auto& lamp = bulb.add_component<Light>(LightType::Point);
  lamp.color = {1.0f, 0.6f, 0.25f};
  lamp.intensity = 1.4f;
  lamp.range = 4.5f;
  // Crates, a barrel and a shelf of boxes along the south-west side.
  box(w, "Crate", {-3.2f, 0.35f, -3.9f}, Vec3(0.7f), {0.42f, 0.32f, 0.18f, 1.0f});
  box(w, "Crate", {-2.5f, 0.25f, -4.2f}, Vec3(0.5f), {0.38f, 0.28f, 0.16f, 1.0f});
  // Rests on the big crate: that one reaches 0.35 + 0.35 = 0.7, and this one starts at 0.95 - 0.25
  // = 0.7. The turn about the upright axis keeps it flat.
  GameObject& top = box(w, "Crate", {-3.15f, 0.95f, -3.95f}, Vec3(0.5f), {0.45f, 0.34f, 0.2f, 1.0f});
  top.transform().set_euler_angles({0.0f, 20.0f, 0.0f});
  solid(w, "Barrel", PrimitiveType::Cylinder, {-1.7f, 0.45f, -4.3f}, {0.6f, 0.45f, 0.6f}, {0.3f, 0.2f, 0.12f, 1.0f});
  box(w, "Shelf", {1.5f, 1.4f, -4.85f}, {2.0f, 0.05f, 0.3f}, wood);
  // Five books 0.3 apart, from x 0.7 to 1.9. The remainder by 3 varies the heights as 0.30, 0.27,
  // 0.24 and then starts over, and a remainder by 2 varies the red.
  for (int i = 0; i < 5; ++i)
    box(w, "Book", {0.7f + 0.3f * static_cast<float>(i), 1.58f, -4.85f}, {0.12f, 0.3f - 0.03f * (i % 3), 0.22f},
        {0.3f + 0.1f * (i % 2), 0.1f, 0.08f + 0.05f * (i % 3), 1.0f});
  // Something standing in the far corner.
  solid(w, "Figure", PrimitiveType::Capsule, {3.3f, 0.9f, 4.3f}, {0.5f, 0.9f, 0.4f}, {0.12f, 0.1f, 0.1f, 1.0f});
}

// A text in `parent` at a fixed place (canvas units from its top-left corner).
Text& label(GameObject& parent, const char* name, Vec2 at, Vec2 size, const char* text, int font_size) {
  UiRect& r = ui_element(parent, name);
  r.place({0.0f, 0.0f}, at, size);
  // Anchor and pivot are both the top-left corner, so `at` is where the text's own corner goes and
  // not its centre.
  r.pivot = {0.0f, 0.0f};
  Text& t = r.game_object().add_component<Text>();
  t.text = text;
  t.font_size = font_size;
  t.alignment = TextAnchor::MiddleLeft;
  t.color = Vec4(0.78f, 0.76f, 0.7f, 1.0f);
  return t;
}

// Graphics quality (switched while the room is drawn) and the flashlight's strength.
void build_settings_panel(GameObject& root, Light& flashlight) {
  UiRect& panel = ui_element(root, "Settings Panel");
  // Starts at 200, 18 below the title panel, which ends at 32 + 150 = 182. Both have the same left
  // edge and width.
  panel.place({0.0f, 0.0f}, {32.0f, 200.0f}, {460.0f, 124.0f});
  panel.pivot = {0.0f, 0.0f};
  Image& bg = panel.game_object().add_component<Image>();
  bg.sprite = Sprite::rounded_rect(92, 30, 8.0f);
  bg.color = Vec4(0.0f, 0.0f, 0.0f, 0.55f);
  GameObject& p = panel.game_object();

  label(p, "Quality Label", {20.0f, 12.0f}, {150.0f, 44.0f}, "Quality", 22);
  UiRect& drop_rect = ui_element(p, "Quality");
  drop_rect.place({0.0f, 0.0f}, {180.0f, 12.0f}, {260.0f, 44.0f});
  drop_rect.pivot = {0.0f, 0.0f};
  Image& face = drop_rect.game_object().add_component<Image>();
  face.sprite = Sprite::rounded_rect(80, 20, 6.0f);
  face.color = Vec4(0.22f, 0.2f, 0.2f, 1.0f);
  Dropdown& drop = drop_rect.game_object().add_component<Dropdown>();
  drop.item_height = 40.0f;
  drop.item_font_size = 20;
  UiRect& caption_rect = ui_element(drop_rect.game_object(), "Caption");
  caption_rect.stretch({14.0f, 0.0f}, {14.0f, 0.0f});
  Text& caption = caption_rect.game_object().add_component<Text>();
  caption.font_size = 22;
  caption.alignment = TextAnchor::MiddleLeft;
  drop.caption_text = caption;
  // Fills the list from the lowest level up, so list index 0 stands for kMinLevel. The two
  // conversions below subtract and add that same offset and must stay in step with it.
  for (int level = QualitySettings::kMinLevel; level <= QualitySettings::kMaxLevel; ++level)
    drop.options.push_back(std::to_string(level) + "  " + QualitySettings::preset(level).name);
  // Shows the current level without raising the change event, so building the panel does not set
  // the quality again.
  drop.set_value_without_notify(QualitySettings::quality_level() - QualitySettings::kMinLevel);
  drop.on_value_changed.add_listener(
      [](int index) { QualitySettings::set_quality_level(index + QualitySettings::kMinLevel); });

  label(p, "Light Label", {20.0f, 68.0f}, {150.0f, 44.0f}, "Flashlight", 22);
  UiRect& track = ui_element(p, "Flashlight Strength");
  // The row's label is 44 high and starts at 68; a track 12 high is centred on it at 68 + (44 -
  // 12) / 2 = 84.
  track.place({0.0f, 0.0f}, {180.0f, 84.0f}, {260.0f, 12.0f});
  track.pivot = {0.0f, 0.0f};
  Image& track_image = track.game_object().add_component<Image>();
  track_image.sprite = Sprite::rounded_rect(40, 12, 6.0f);
  track_image.color = Vec4(0.22f, 0.2f, 0.2f, 1.0f);
  UiRect& fill = ui_element(track.game_object(), "Fill");
  fill.fill_fraction({0.0f, 0.0f}, {1.0f, 1.0f});
  Image& fill_image = fill.game_object().add_component<Image>();
  fill_image.sprite = Sprite::rounded_rect(40, 12, 6.0f);
  fill_image.color = Vec4(0.62f, 0.12f, 0.09f, 1.0f);
  // Presses go through the fill to the track, which carries the slider.
  fill_image.raycast_target = false;
  UiRect& handle = ui_element(track.game_object(), "Handle");
  // The handle is stretched over the track's height and size_delta adds 14 to it: 12 + 14 = 26,
  // equal to its width, so the circle stays round.
  handle.anchor_min = {0.0f, 0.0f};
  handle.anchor_max = {0.0f, 1.0f};
  handle.size_delta = {26.0f, 14.0f};
  Image& knob = handle.game_object().add_component<Image>();
  knob.sprite = Sprite::circle(32);
  knob.color = Vec4(0.9f, 0.86f, 0.8f, 1.0f);
  Slider& slider = track.game_object().add_component<Slider>();
  slider.fill_rect = fill;
  slider.handle_rect = handle;
  // The range comes before the value, so that the value is set against the right limits: the
  // flashlight's 2.6 out of 4 is 65 percent of the track.
  slider.set_range(0.0f, 4.0f);
  slider.set_value_without_notify(flashlight.intensity);
  Ref<Light> light(flashlight);
  slider.on_value_changed.add_listener([light](float v) {
    if (light) light->intensity = v;
  });
}

// The flashlight must already exist, since the slider's start value is read from it.
void build_ui(World& w, Light& flashlight) {
  GameObject& root = w.create("Canvas");
  root.add_component<Canvas>();

  UiRect& panel = ui_element(root, "Title Panel");
  panel.place({0.0f, 0.0f}, {32.0f, 32.0f}, {460.0f, 150.0f});
  panel.pivot = {0.0f, 0.0f};
  Image& bg = panel.game_object().add_component<Image>();
  bg.sprite = Sprite::rounded_rect(92, 30, 8.0f);
  bg.color = Vec4(0.0f, 0.0f, 0.0f, 0.62f);

  UiRect& title_rect = ui_element(panel.game_object(), "Title");
  // Insets from the panel's edges split its 150 units of height: the title takes 14 to 80 and the
  // subtitle 82 to 136, so the two do not overlap.
  title_rect.stretch({20.0f, 14.0f}, {20.0f, 70.0f});
  Text& title = title_rect.game_object().add_component<Text>();
  title.text = "House Escape";
  title.font_size = 48;
  title.bold = true;
  title.color = Vec4(0.78f, 0.1f, 0.08f, 1.0f);

  UiRect& sub_rect = ui_element(panel.game_object(), "Subtitle");
  sub_rect.stretch({22.0f, 82.0f}, {20.0f, 14.0f});
  Text& sub = sub_rect.game_object().add_component<Text>();
  sub.text = "Night falls over the house. Find a way out.";
  sub.font_size = 20;
  sub.color = Vec4(0.78f, 0.76f, 0.7f, 1.0f);

  UiRect& button_rect = ui_element(root, "Flashlight Button");
  // Anchored by its lower right corner to that of the canvas, so it keeps its distance of 32 and
  // 72 from the edges at any window size.
  button_rect.place({1.0f, 1.0f}, {-32.0f, -72.0f}, {220.0f, 64.0f});
  button_rect.pivot = {1.0f, 1.0f};
  Image& face = button_rect.game_object().add_component<Image>();
  face.sprite = Sprite::rounded_rect(88, 26, 8.0f);
  face.color = Vec4(0.42f, 0.08f, 0.07f, 0.95f);
  Button& button = button_rect.game_object().add_component<Button>();
  UiRect& label_rect = ui_element(button_rect.game_object(), "Label");
  label_rect.stretch();
  Text& label = label_rect.game_object().add_component<Text>();
  label.text = "Flashlight";
  label.font_size = 26;
  label.bold = true;
  label.alignment = TextAnchor::MiddleCenter;
  label.color = Vec4(0.95f, 0.92f, 0.85f, 1.0f);
  Ref<Light> light(flashlight);
  // Flips the light's current state and keeps none of its own, so it stays in step with the F key.
  button.on_click.add_listener([light] {
    if (light) light->set_enabled(!light->enabled());
  });

  build_settings_panel(root, flashlight);
}

}  // namespace

void build_demo_scene(World& w) {
  RenderSettings::set_fog(true);
  // Fog builds up from 2 m to 12 m. The far wall is about 8.8 m from the start position, so it is
  // dimmed but still visible.
  RenderSettings::set_fog_start(2.0f);
  RenderSettings::set_fog_end(12.0f);
  // The same colour as the camera's clear colour below; change both together, or the background
  // will stand out from the fog.
  RenderSettings::set_fog_color({0.015f, 0.015f, 0.025f});
  RenderSettings::set_ambient_light({0.1f, 0.1f, 0.13f});

  build_room(w);
  build_furniture(w);

  GameObject& cam = w.create("Main Camera");
  cam.set_tag("MainCamera");
  // Eye height is 1.6 m, and the walker keeps it, since it moves the camera level. The place lies
  // within the walking limits, so the first update does not shift it.
  cam.transform().set_position({0.4f, 1.6f, -3.8f});
  cam.transform().set_euler_angles({6.0f, -12.0f, 0.0f});
  Camera& camera = cam.add_component<Camera>();
  camera.field_of_view = 65.0f;
  camera.clear_color = Vec4(0.015f, 0.015f, 0.025f, 1.0f);
  // The flashlight sits a little right of and below the eyes, like a hand-held one.
  GameObject& torch = w.create("Flashlight", &cam);
  // Relative to the camera, whose child it is, so the beam follows each turn and step without code
  // of its own.
  torch.transform().set_local_position({0.2f, -0.15f, 0.0f});
  Light& flashlight = torch.add_component<Light>(LightType::Spot);
  flashlight.color = {1.0f, 0.93f, 0.78f};
  flashlight.intensity = 2.6f;
  flashlight.range = 14.0f;
  flashlight.spot_angle = 50.0f;
  DemoWalker& walker = cam.add_component<DemoWalker>();
  walker.flashlight = flashlight;

  // Comes last because its button and slider are bound to the finished flashlight.
  build_ui(w, flashlight);
}

}  // namespace scenes
