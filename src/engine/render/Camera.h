#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A view into the scene. It looks along its object's forward axis (+Z), with +Y up.
// Viewport points run from (0, 0) at the bottom left to (1, 1) at the top right. Screen points
// are pixels of Screen in the convention of pointer positions (Input) and the UI: origin at the
// top left, y down, so a click position goes straight into screen_point_to_ray. All of it works
// headless.
class Camera : public Behaviour {
 public:
  float field_of_view = 60.0f;  // vertical, degrees [Limit: 1..179]
  float aspect = 0.0f;          // width / height; 0 or less: taken from Screen
  float near_clip = 0.1f;       // distance of the near plane in world units [Limit: > 0]
  float far_clip = 200.0f;      // distance of the far plane [Limit: > near_clip]
  Vec4 clear_color{0.02f, 0.02f, 0.03f, 1.0f};
  // Among several active cameras the renderer draws the one of highest depth (the main camera
  // on a tie, else the first created).
  float depth = 0.0f;

  // The first enabled camera on an active object tagged "MainCamera", or null. Valid for the
  // current call only; look it up again next time.
  static Camera* main();

  float effective_aspect() const;
  // World to view: the camera at the origin looking down -Z (the OpenGL convention).
  Mat4 view_matrix() const;
  Mat4 projection_matrix() const;
  Mat4 view_projection() const { return projection_matrix() * view_matrix(); }

  // A ray from the near plane through the viewport point (x, y; z is ignored).
  Ray viewport_point_to_ray(Vec3 viewport) const;
  Ray screen_point_to_ray(Vec3 screen) const;
  // x, y in viewport (0..1) or screen (pixels) units; z is the distance in front of the camera
  // in world units (negative behind it).
  Vec3 world_to_viewport_point(Vec3 world) const;
  Vec3 world_to_screen_point(Vec3 world) const;
  // The world point at viewport (x, y) and z world units in front of the camera.
  Vec3 viewport_to_world_point(Vec3 viewport) const;
};

}  // namespace engine
