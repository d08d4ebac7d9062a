#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Point, Spot, Directional };

// A light at its object's position; spot and directional lights shine along the object's
// forward axis (a flashlight is a spot light on a child of the camera, or on the camera itself).
// Each draw is shaded by the most important few of the lights that reach its meshes (see
// QualityPreset::max_lights): directional lights first (not on sheltered materials), then spots
// and points by how near their reach comes to the camera.
class Light : public Behaviour {
 public:
  Light() = default;
  explicit Light(LightType t) : type(t) {}

  LightType type = LightType::Point;
  Vec3 color{1.0f, 1.0f, 1.0f};
  float intensity = 1.0f;   // multiplies color
  float range = 10.0f;      // point and spot: no light beyond this distance (world units)
  float spot_angle = 45.0f; // spot: full cone angle in degrees [Limit: 1..179]
  // Spot: casts shadows on quality levels that draw them (QualityPreset::shadow_map_size); one
  // such light a frame, the first that shines. Meant for the player's flashlight.
  bool shadows = false;
  // The rooms it lights, one bit each (0: everywhere). A draw that names its rooms
  // (MeshRenderer::rooms) takes the light only when they share a bit, so that a lamp does not
  // shine through a wall or a floor into the room next to it; the flashlight and the moon keep 0.
  uint32_t rooms = 0;
  bool visible() const { return enabled() && game_object().active_in_hierarchy(); }
};

}  // namespace engine
