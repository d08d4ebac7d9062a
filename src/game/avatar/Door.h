#pragma once
#include "engine/core/Engine.h"

// A swinging door turned about a vertical hinge between its closed and open orientation with an
// eased motion. Each Move toggles the door: a door at rest closed opens, one at rest open closes,
// one caught between the two keeps heading where it was going.
//
// A door modelled with its pivot in the middle (`Centered`) gets an object "hinge" made at one of
// its edges when it starts; the door becomes its child and the hinge is what turns.
class Door : public engine::Behaviour {
 public:
  enum class SideOfRotation { Left = 0, Right = 1 };
  enum class TypeOfHinge { Centered = 0, CorrectlyPositioned = 1 };
  enum class PositionOfHinge { Left = 0, Right = 1 };

  float InitialAngle = 0.0f;    // degrees: yaw of the closed door from its set-up orientation (applied negated)
  float RotationAngle = 90.0f;  // degrees the door swings open
  SideOfRotation RotationSide = SideOfRotation::Left;
  float Speed = 3.0f;           // a move lasts 1 / Speed seconds [> 0]
  int TimesMoveable = 0;        // moves allowed; 0: unlimited
  TypeOfHinge HingeType = TypeOfHinge::Centered;
  PositionOfHinge HingePosition = PositionOfHinge::Left;  // `Centered` only: the edge that gets the hinge

  // True from the start of a move until a move of this door ends. Callers that must not overlap
  // moves test it before starting one.
  bool RotationPending = false;

  bool VisualizeHinge = false;                          // show a small cube at the made hinge
  engine::Vec4 HingeColor{1.0f, 1.0f, 0.0f, 1.0f};      // the cube's colour

  // One move, as a routine that the caller starts on one of its own components
  // (`start_routine(door->Move())`). It runs its first step at once and then one step per frame;
  // it stops where it is if the caller's object is deactivated. Starting a move while another
  // runs is allowed: both drive towards the same target.
  engine::Routine Move();

  void start() override;
  void hash_state(engine::StateHasher& h) const override;

 private:
  static engine::Routine MoveSteps(engine::Ref<Door> self);
  // The object that turns: the made hinge for `Centered` doors, else the door itself.
  engine::GameObject* Turned();

  int TimesRotated = 0;  // completed moves, counted only while TimesMoveable is not 0
  engine::Quat FinalRot = engine::quat_identity();    // open orientation, without the offset
  engine::Quat InitialRot = engine::quat_identity();  // closed orientation, without the offset
  int State = 0;  // 0: heads for (or rests at) the open orientation; 1: for the closed one
  engine::Ref<engine::GameObject> hinge;
  // The door's world orientation at start; identity once a `Centered` door has moved.
  engine::Quat RotationOffset = engine::quat_identity();
};
