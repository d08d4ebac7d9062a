#include "game/avatar/Door.h"
#include "engine/core/StateHash.h"

#include <cmath>

#include "engine/render/MeshRenderer.h"

namespace {

constexpr float kPi = 3.1415927f;

engine::Quat Yaw(float degrees) { return engine::quat_from_euler({0.0f, degrees, 0.0f}); }

// Ease-in-out from 0 to 1 with zero slope at both ends.
float Ease(float x) { return x * x * (3.0f - 2.0f * x); }

// Two orientations are the same when they differ only by rounding (q and -q are one rotation).
bool SameOrientation(const engine::Quat& a, const engine::Quat& b) {
  return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f;
}

// Normalised linear interpolation along the shorter arc; t = 1 lands exactly on `to`.
engine::Quat Nlerp(const engine::Quat& from, const engine::Quat& to, float t) {
  if (t >= 1.0f) return to;
  engine::Quat target = glm::dot(from, to) < 0.0f ? -to : to;
  return glm::normalize(from * (1.0f - t) + target * t);
}

}  // namespace

void Door::start() {
  // The villain's door ray looks for "Door"; the main door keeps its own tag.
  if (!game_object().compare_tag("MainDoor")) game_object().set_tag("Door");
  RotationOffset = transform().rotation();
  if (HingeType == TypeOfHinge::CorrectlyPositioned) return;

  engine::GameObject& made = world().create("hinge");
  hinge = made;

  const float yaw = transform().euler_angles().y;
  const float c = std::cos(yaw * kPi / 180.0f);
  const float s = std::sin(yaw * kPi / 180.0f);
  const engine::Vec3 p = transform().position();
  const engine::Vec3 local_euler = transform().local_euler_angles();
  const engine::Vec3 scale = transform().local_scale();
  const float sx = scale.x;
  const float sz = scale.z;

  // Half of the door's wider scale axis away from its centre.
  engine::Vec3 at;
  if (HingePosition == PositionOfHinge::Left) {
    at = sx > sz ? engine::Vec3(p.x - c * sx / 2.0f, p.y, p.z + s * sx / 2.0f)
                 : engine::Vec3(p.x + s * sz / 2.0f, p.y, p.z + c * sz / 2.0f);
  } else {
    at = sx > sz ? engine::Vec3(p.x + c * sx / 2.0f, p.y, p.z - s * sx / 2.0f)
                 : engine::Vec3(p.x - s * sz / 2.0f, p.y, p.z - c * sz / 2.0f);
  }

  made.transform().set_position(at);
  transform().set_parent(&made, true);
  made.transform().set_local_euler_angles({local_euler.x, -InitialAngle, local_euler.z});

  if (VisualizeHinge) {
    // A marker only: no collider, so it never blocks a ray.
    engine::GameObject& cube = world().create("hinge marker");
    cube.transform().set_position(at);
    cube.transform().set_local_scale({0.25f, 0.25f, 0.25f});
    cube.add_component<engine::MeshRenderer>(engine::PrimitiveType::Box, engine::Material::of_color(HingeColor));
  }
}

engine::GameObject* Door::Turned() {
  return HingeType == TypeOfHinge::Centered ? hinge.get() : &game_object();
}

engine::Routine Door::Move() { return MoveSteps(engine::Ref<Door>(this)); }

engine::Routine Door::MoveSteps(engine::Ref<Door> self) {
  Door* door = self.get();
  if (!door) co_return;
  door->RotationPending = true;

  float progress = 0.0f;
  door->InitialRot = Yaw(-door->InitialAngle);
  door->FinalRot = door->RotationSide == SideOfRotation::Left ? Yaw(-door->InitialAngle - door->RotationAngle)
                                                              : Yaw(door->RotationAngle - door->InitialAngle);
  if (door->HingeType == TypeOfHinge::Centered) door->RotationOffset = engine::quat_identity();

  engine::Ref<engine::GameObject> turned = door->Turned();
  // A `Centered` door whose hinge is not made (not started yet) or gone has nothing to turn.
  if (!turned || (door->TimesMoveable != 0 && door->TimesRotated >= door->TimesMoveable)) {
    door->RotationPending = false;
    co_return;
  }

  // Toggle only from rest: a door between its orientations keeps its target.
  const engine::Quat resting = (door->State == 1 ? door->InitialRot : door->FinalRot) * door->RotationOffset;
  if (SameOrientation(turned->transform().rotation(), resting)) door->State = 1 - door->State;
  const engine::Quat target = (door->State == 1 ? door->InitialRot : door->FinalRot) * door->RotationOffset;

  for (;;) {
    door = self.get();
    engine::GameObject* t = turned.get();
    if (!door || !t) co_return;  // the door or its hinge was removed mid-move
    const float duration = 1.0f / door->Speed;
    if (!(progress <= duration)) break;
    progress += engine::Time::dt();
    const float f = Ease(engine::clamp01(progress / duration));
    t->transform().set_rotation(Nlerp(t->transform().rotation(), target, f));
    co_await engine::next_frame();
  }

  door->TimesRotated = door->TimesMoveable != 0 ? door->TimesRotated + 1 : 0;
  door->RotationPending = false;
}

void Door::hash_state(engine::StateHasher& h) const {
  h.add(RotationPending);
  h.add(State);
  h.add(TimesRotated);
}
