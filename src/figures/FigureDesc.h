#pragma once
// The description of a figure: a small skeleton (bones with parents and rest offsets), rigid
// parts on the bones (each a shape of the mesh builder with a material), and the clips that move
// the bones. One description makes the 3-D figure, its knock-out ragdoll's look and its picture,
// so that they cannot drift apart. Units are metres and degrees; a figure stands on its origin,
// facing +Z, +X to its right, +Y up.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace figures {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

struct Bone {
  std::string name;
  int parent = -1;  // index of an earlier bone; -1: hangs from the figure's root
  Vec3 rest{0.0f};  // position relative to the parent bone in the rest pose
};

enum class ShapeKind { Box, Ellipsoid, Capsule, Lathe, Tube, Torus, Extrude, Strip };

// One mesh-builder shape. Which fields count depends on `kind`:
//   Box: size, bevel.  Ellipsoid: size (half-axes).  Capsule: radius, length (total, along Y).
//   Lathe: profile (radius, y).  Tube: path, radius, closed.  Torus: radius (ring), length (tube).
//   Extrude: profile (outline x, y), length (depth along Z).  Strip: path (left row), path2 (right row).
struct Shape {
  ShapeKind kind = ShapeKind::Box;
  Vec3 size{0.1f};
  float bevel = 0.0f;
  float radius = 0.05f;
  float length = 0.1f;
  bool closed = false;
  std::vector<Vec2> profile;
  std::vector<Vec3> path, path2;
};

struct Material {
  Vec4 color{1.0f};
  Vec3 emission{0.0f};
};

// A rigid part: a shape placed on a bone (offset and turn in the bone's space).
struct Part {
  std::string name;
  int bone = 0;
  Shape shape;
  int material = 0;
  Vec3 offset{0.0f};
  Vec3 euler{0.0f};
};

// Keys of one bone: local rotations (as euler degrees, added to the rest orientation, which is
// the identity) and, for the hips only, local positions.
struct BoneKey {
  float time = 0.0f;
  Vec3 euler{0.0f};
};
struct MoveKey {
  float time = 0.0f;
  Vec3 position{0.0f};
};
struct Track {
  int bone = 0;
  std::vector<BoneKey> rotations;
  std::vector<MoveKey> positions;
};

struct Clip {
  std::string state;       // the animator state it fills ("Idle", "Walk", "Run", "Attack", ...)
  float duration = 1.0f;   // seconds of one cycle at playback rate 1
  bool loop = true;
  float ground_speed = 0.0f;  // m/s the feet carry the body at playback rate 1 (0: in place)
  std::vector<Track> tracks;
};

struct Figure {
  std::string name;
  float height = 1.8f;  // top of the head (or hat) in the rest pose
  std::vector<Bone> bones;
  std::vector<Part> parts;
  std::vector<Material> materials;
  std::vector<Clip> clips;
  std::vector<int> eyes;  // indices of the parts that are eyes (they catch the flashlight)
  int head = -1, left_foot = -1, right_foot = -1;  // bone indices
  Vec3 look_bias{0.0f};  // the head's turn added to its look at a target (a tilted head)

  int bone_index(const std::string& bone) const;
  const Clip* clip(const std::string& state) const;
  // The path of a bone from the figure's root object ("Hips/Spine/Chest/Head").
  std::string bone_path(int bone) const;
};

}  // namespace figures
