#pragma once
// Short makers of the part shapes that the figure, item and prop descriptions are written in.
#include <vector>

#include "figures/FigureDesc.h"

namespace figures::shapes {

Shape box(Vec3 size, float bevel);
Shape ellipsoid(Vec3 radii);
// A capsule of radius `r`, `length` long end to end (never shorter than its two caps).
Shape capsule(float r, float length);
// Turned about Y: `profile` is (radius, height) pairs from bottom to top.
Shape lathe(std::vector<Vec2> profile);
// A round wire of radius `r` along `path`; `closed` joins the last point to the first.
Shape tube(std::vector<Vec3> path, float r, bool closed = false);
Shape torus(float ring, float r);
// A 2-D outline in XY pushed `depth` along Z.
Shape extrude(std::vector<Vec2> outline, float depth);
// A cloth-like strip between two rows of points.
Shape strip(std::vector<Vec3> left, std::vector<Vec3> right);

}  // namespace figures::shapes
