// Crouched against the house's furniture, the view never enters it: the eye keeps clear of every
// solid collider by more than the near plane reaches, while the body's collider and speed stay
// as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/kits/FirstPersonCharacter.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/avatar/playerCrawl.h"
#include "scenes/GamePlayScene.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using testing_support::TestWorld;

// The nearest solid collider to `p` that is not the player's own, and how near it is (0 inside).
std::pair<float, std::string> nearest_solid(TestWorld& tw, Vec3 p, const GameObject& player) {
  float best = 1e9f;
  std::string what;
  for (GameObject* o : tw->all_objects()) {
    if (!o->active_in_hierarchy()) continue;
    for (Collider* c : o->get_components<Collider>()) {
      if (!c->enabled() || c->is_trigger()) continue;
      const GameObject* up = o;
      while (up && up != &player) up = up->transform().parent() ? &up->transform().parent()->game_object() : nullptr;
      if (up == &player) continue;
      float d = c->contains_point(p) ? 0.0f : glm::distance(c->closest_point(p), p);
      if (d < best) best = d, what = o->name();
    }
  }
  return {best, what};
}

TEST(CrouchView, CrouchedAgainstTablesBedsAndShelvesTheEyeStaysOutOfThem) {
  struct Case {
    const char* what;
    Vec3 start;   // the floor where the player crouches
    float yaw;    // the way it then walks, for two seconds
    float pitch;  // where it looks meanwhile
  };
  const Case cases[] = {
      {"under the kitchen table's long edge", {15.0f, 0.0f, 1.6f}, 0.0f, 10.0f},
      {"into the kitchen table's corner", {13.6f, 0.0f, 2.0f}, 45.0f, 30.0f},
      {"against the bed's foot", {1.6f, 3.0f, 5.4f}, 0.0f, 20.0f},
      {"along the bed's side", {3.3f, 3.0f, 7.4f}, -90.0f, 40.0f},
      {"into the pantry shelves", {1.8f, 0.0f, 11.5f}, -90.0f, 0.0f},
      {"under the study desk", {15.0f, 3.0f, 12.0f}, 0.0f, 15.0f},
      {"under the hall's coat shelf", {11.4f, 0.0f, 1.8f}, 180.0f, -30.0f},
      {"under the bathroom shelf", {4.7f, 3.0f, 11.5f}, 90.0f, -30.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld tw;
    scenes::register_all();
    ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
    tw.advance(3.5);  // the day's panel, then play
    GameObject* body = tw->find_with_tag("Player");
    ASSERT_NE(body, nullptr);
    auto* cc = body->get_component<CharacterController>();
    auto* fpc = body->get_component<FirstPersonCharacter>();
    playerCrawl* crawl = tw->find_object_of_type<playerCrawl>(true);
    ASSERT_TRUE(cc && fpc && crawl && fpc->camera);
    const float radius = cc->radius();
    const float speed = fpc->walk_speed;
    body->transform().set_position(c.start + Vec3(0.0f, cc->height() / 2.0f + 0.05f, 0.0f));
    fpc->set_look(c.yaw, c.pitch);
    tw.step(10);
    const float standing_eye = fpc->camera->transform().position().y - c.start.y;
    crawl->TaskOnClick();
    ASSERT_TRUE(crawl->PlayerHukarSig);
    tw.step(30);
    EXPECT_LT(fpc->camera->transform().position().y - c.start.y, standing_eye - 0.3f) << "the crouch lowers the view";
    // How far the near plane reaches from the eye: to its corners.
    const Camera& cam = *fpc->camera->get_component<Camera>();
    const float half_h = std::tan(glm::radians(cam.field_of_view) / 2.0f), aspect = 16.0f / 9.0f;
    const float near = cam.near_clip * std::sqrt(1.0f + half_h * half_h * (1.0f + aspect * aspect));
    tw->service<Input>().set_axis("Vertical", 1.0f);
    float closest = 1e9f;
    std::string at;
    for (int i = 0; i < 120; ++i) {
      tw.step();
      auto [d, what] = nearest_solid(tw, fpc->camera->transform().position(), *body);
      if (d < closest) closest = d, at = what;
    }
    tw->service<Input>().set_axis("Vertical", 0.0f);
    EXPECT_GT(closest, near) << "nearest " << at;
    // The crouch itself is unchanged.
    EXPECT_FLOAT_EQ(cc->height(), playerCrawl::kCrouchHeight);
    EXPECT_FLOAT_EQ(cc->radius(), radius);
    EXPECT_FLOAT_EQ(fpc->walk_speed, speed);
  }
}

}  // namespace
