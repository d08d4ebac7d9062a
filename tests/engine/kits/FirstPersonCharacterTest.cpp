// The kit's first-person character: look by drag, aim sensitivity, walking, current instance.
#include "TouchKitFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"

namespace kits_test {
namespace {

class FirstPersonCharacterTest : public TouchKitFixture {
 protected:
  FirstPersonCharacterTest() {
    GameObject& body = tw.create("Player");
    GameObject& cam = tw.create("Camera", &body);
    fpc = &body.add_component<FirstPersonCharacter>();
    fpc->camera = &cam;
    tw.step();
  }
  // A drag of `pixels` by a finger that went down at `from`.
  void drag(Vec2 from, Vec2 pixels, int id = 7) {
    input.pointer_down(id, from);
    tw.step();
    input.pointer_move(id, from + pixels);
    tw.step();
    input.pointer_up(id);
    tw.step();
  }
  FirstPersonCharacter* fpc = nullptr;
};

TEST_F(FirstPersonCharacterTest, DragTurnsTheViewScaledByAimSensitivity) {
  const Vec2 open_screen{640.0f, 300.0f};
  drag(open_screen, Vec2(100.0f, 0.0f));
  float per_100 = 100.0f * fpc->look_degrees_per_pixel;  // 15 degrees at a 720-pixel screen
  EXPECT_NEAR(fpc->yaw(), per_100, 1e-3f);
  EXPECT_GT(fpc->transform().forward().x, 0.0f) << "a drag to the right turns right";

  fpc->aim_sensitivity = 2.0f;
  drag(open_screen, Vec2(100.0f, 0.0f));
  EXPECT_NEAR(fpc->yaw(), per_100 * 3.0f, 1e-3f);

  // Pitch tilts the camera only, and stops at the limit.
  drag(open_screen, Vec2(0.0f, -100.0f));  // upwards: look up
  EXPECT_NEAR(fpc->pitch(), -2.0f * per_100, 1e-3f);
  EXPECT_GT(fpc->camera->transform().forward().y, 0.0f);
  EXPECT_NEAR(fpc->transform().forward().y, 0.0f, 1e-5f);
  drag(open_screen, Vec2(0.0f, 600.0f));
  EXPECT_NEAR(fpc->pitch(), fpc->max_pitch, 1e-3f);

  // The same swipe turns the same share of the screen on a bigger screen.
  input.set_screen_size(1920, 1080);
  float before = fpc->yaw();
  drag(Vec2(900.0f, 400.0f), Vec2(150.0f, 0.0f));
  EXPECT_NEAR(fpc->yaw() - before, per_100 * 2.0f, 1e-3f);
}

TEST_F(FirstPersonCharacterTest, DragsTakenByTheUiDoNotTurnTheView) {
  GameObject* canvas = tw->find("Canvas");
  UiRect& b = ui_element(*canvas, "Pause");
  b.place(Vec2(0.0f), Vec2(560.0f, 20.0f), Vec2(160.0f, 60.0f));  // 560..720 x 20..80
  b.game_object().add_component<Image>();
  b.game_object().add_component<Button>();

  drag(Vec2(600.0f, 50.0f), Vec2(200.0f, 0.0f));  // on the button
  drag(kStickCenter, Vec2(60.0f, 0.0f));            // on the stick
  drag(zone_center(5), Vec2(-300.0f, 0.0f));        // on a zone
  EXPECT_FLOAT_EQ(fpc->yaw(), 0.0f);
  // Paused: no look either.
  tw->set_time_scale(0.0f);
  drag(Vec2(640.0f, 300.0f), Vec2(200.0f, 0.0f));
  EXPECT_FLOAT_EQ(fpc->yaw(), 0.0f);
}

TEST_F(FirstPersonCharacterTest, WalksAlongItsHeadingAndIsCurrentWhileEnabled) {
  EXPECT_EQ(FirstPersonCharacter::current(), fpc);
  fpc->set_look(90.0f, 0.0f);  // facing +x
  input.set_axis("Vertical", 1.0f);
  tw.advance(1.0);
  Vec3 p = fpc->transform().position();
  EXPECT_NEAR(p.x, fpc->walk_speed, 0.1f);
  EXPECT_NEAR(p.z, 0.0f, 1e-3f);
  EXPECT_NEAR(p.y, 0.0f, 1e-6f) << "no gravity without a character controller";

  fpc->set_enabled(false);
  EXPECT_EQ(FirstPersonCharacter::current(), nullptr);
  fpc->set_enabled(true);
  EXPECT_EQ(FirstPersonCharacter::current(), fpc);
  destroy(fpc->game_object());
  tw.step();
  EXPECT_EQ(FirstPersonCharacter::current(), nullptr);
}

TEST_F(FirstPersonCharacterTest, WithACharacterControllerItFallsOntoTheFloorAndWalksOnIt) {
  GameObject& floor = tw.create("Floor");
  floor.transform().set_position(Vec3(0.0f, -0.5f, 0.0f));
  floor.add_component<BoxCollider>().set_size(Vec3(40.0f, 1.0f, 40.0f));
  CharacterController& cc = fpc->game_object().add_component<CharacterController>();  // 2 high
  fpc->transform().set_position(Vec3(0.0f, 3.0f, 0.0f));
  tw.advance(1.5);
  EXPECT_TRUE(cc.is_grounded());
  EXPECT_NEAR(fpc->transform().position().y, 1.0f, 0.1f);

  input.set_axis("Horizontal", 1.0f);  // strafe right: +x while facing +z
  tw.advance(1.0);
  Vec3 p = fpc->transform().position();
  EXPECT_NEAR(p.x, fpc->walk_speed, 0.25f);
  EXPECT_NEAR(p.y, 1.0f, 0.1f);
  EXPECT_TRUE(cc.is_grounded());
}

// Another component lifting the controller in every physics step, 2 units a second.
struct Lift : Component {
  bool lifting = true;
  void fixed_update() override {
    if (lifting) get_component<CharacterController>()->move(Vec3(0.0f, 2.0f * world().dt(), 0.0f));
  }
};

TEST_F(FirstPersonCharacterTest, FallSpeedDoesNotBuildWhileAnotherCallerLiftsTheController) {
  GameObject& floor = tw.create("Floor");
  floor.transform().set_position(Vec3(0.0f, -0.5f, 0.0f));
  floor.add_component<BoxCollider>().set_size(Vec3(40.0f, 1.0f, 40.0f));
  CharacterController& cc = fpc->game_object().add_component<CharacterController>();
  fpc->transform().set_position(Vec3(0.0f, 1.0f, 0.0f));
  tw.advance(0.5);
  ASSERT_TRUE(cc.is_grounded());

  Lift& lift = fpc->game_object().add_component<Lift>();
  tw.advance(1.0);
  const float lifted = fpc->transform().position().y - 1.0f;
  EXPECT_GE(lifted, 1.8f);
  EXPECT_LE(lifted, 2.05f);
  EXPECT_GE(fpc->vertical_speed(), -0.5f) << "no fall speed saved up for later";

  // Once the lift stops, gravity brings the body back to the floor.
  lift.lifting = false;
  tw.advance(1.5);
  EXPECT_TRUE(cc.is_grounded());
  EXPECT_NEAR(fpc->transform().position().y, 1.0f, 0.1f);
}

}  // namespace
}  // namespace kits_test
