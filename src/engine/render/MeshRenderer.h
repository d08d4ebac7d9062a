#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {

struct MeshData;

// The built-in meshes, centred on the object's origin before its scale:
//   Box       1 x 1 x 1
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 2 along Y
//   Capsule   diameter 1, height 2 along Y
//   Plane     10 x 10 in XZ, facing +Y
//   Quad      1 x 1 in XY, facing -Z (towards a camera that looks along +Z)
enum class PrimitiveType { Box, Cylinder, Sphere, Capsule, Plane, Quad };

struct MeshData;


// Draws a primitive mesh with a material at its object's transform, while enabled and active.
class MeshRenderer : public Behaviour {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(PrimitiveType type, Material mat = {}) : primitive(type), material(std::move(mat)) {}

  PrimitiveType primitive = PrimitiveType::Box;
  // [opt] A mesh made in code (MeshBuilder), drawn instead of `primitive`. Shared and fixed once
  // handed over; the renderer uploads it on first sight and frees it when the last holder goes.
  std::shared_ptr<const MeshData> mesh;
  Material material;
  // The rooms it stands in, one bit each (0: none in particular, which any light in range
  // reaches); see Light::rooms. For what stays put: a thing carried about keeps 0.
  uint32_t rooms = 0;
  bool visible() const { return enabled() && game_object().active_in_hierarchy(); }
};

}  // namespace engine
