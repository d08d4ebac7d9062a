// The locks and the planks that a use lets fall, in the built house: each drops to the floor and
// stays there in view once the collider that took the aim is gone, whatever it first landed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/interaction/Detection.h"
#include "scenes/GamePlayScene.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using D = Detection;

// A use of the house's main-door fittings and the boat-shed padlock, by tag.
struct Use {
  const char* tag;
  int target;
  bool D::*item;
};
const Use kPlanks{"MainDoorPlanka", D::MainDoorPlanka, &D::Havecrowbar};
const Use kDoorPadlock{"MainDoorPadlock", D::MainDoorPadlock, &D::Havepadlockkey};
const Use kChain{"MainDoorChainLock", D::MainDoorChainLock, &D::Havecuttingkey};
const Use kHandle{"MainDoorHandle", D::MainDoorHandle, &D::Havehandle};
const Use kShedPadlock{"padlock", D::Padlock, &D::Havepadlockkey};

TEST(ReleasedParts, ComeToRestOnTheFloorAndStayInView) {
  struct Case {
    const char* what;
    Use part;
    std::vector<Use> later;  // used a second after the part, while it lies on what they hold
    float rests_at = 0.0f;   // height of its lowest point at rest: the floor, or what holds it
  };
  const Case cases[] = {
      {"the planks, caught by the padlock and the handle socket", kPlanks, {}, 0.14f},
      {"the planks, landing on the padlock and the handle socket", kPlanks, {kDoorPadlock, kHandle}},
      {"the main-door padlock", kDoorPadlock, {}},
      {"the chain lock, landing on the planks", kChain, {kPlanks}},
      {"the boat-shed padlock", kShedPadlock, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TestWorld tw;
    scenes::register_all();
    ASSERT_TRUE(tw->load_scene_now(scenes::kGamePlaySceneName));
    tw.step(2);
    for (GameObject* o : tw->all_objects())
      if (o->name() == "ExtraLocks") o->set_active(true);  // the mode-0 locks
    auto* det = tw->find_object_of_type<Detection>(true);
    ASSERT_NE(det, nullptr);
    // The player aims at the target from 1.5 m with the item it takes and presses pick-up.
    auto use = [&](const Use& u) {
      GameObject* target = tw->find_with_tag(u.tag);
      ASSERT_NE(target, nullptr) << u.tag;
      det->*u.item = true;
      det->hit.gameObject = target;
      det->hit.collider = target->get_component<engine::BoxCollider>();
      det->hit.distance = 1.5f;
      det->pickUp = true;
      det->UseItemOnTarget(u.target);
    };
    GameObject* part = tw->find_with_tag(c.part.tag);
    ASSERT_NE(part, nullptr);
    const Vec3 start = part->transform().position();
    use(c.part);
    ASSERT_FALSE(part->get_component<engine::RigidBody>()->is_kinematic());
    tw.advance(1.0);
    for (const Use& u : c.later) use(u);

    tw.advance(7.0);  // past the removal of its aimed collider (3 s, 5 s for the boat-shed padlock)
    engine::Ref<GameObject> still(part);
    ASSERT_TRUE(still) << "removed";
    const Vec3 at = part->transform().position();
    // Its lowest point (the floors' tops are at 0 where these fall).
    float lowest = 1e9f;
    for (const engine::Collider* col : part->get_components_in_children<engine::Collider>(true))
      lowest = std::min(lowest, col->bounds().min.y);
    EXPECT_LT(at.y, start.y - 0.2f) << "it fell";
    EXPECT_NEAR(lowest, c.rests_at, 0.05f) << "it lies on the floor or on what still holds it";
    EXPECT_LT(std::abs(at.x - start.x) + std::abs(at.z - start.z), 1.5f) << "it lies where it fell";
    // Nothing of it takes the aim any more.
    for (const engine::Collider* col : part->get_components_in_children<engine::Collider>(true))
      EXPECT_EQ(col->layer(), engine::kIgnoreRaycastLayer) << col->game_object().name();
    tw.advance(5.0);
    EXPECT_NEAR(part->transform().position().y, at.y, 0.02f) << "at rest";
  }
}

}  // namespace
