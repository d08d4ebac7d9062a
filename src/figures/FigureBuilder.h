#pragma once
// Makes a figure description into scene objects and animator clips, and poses it on the CPU
// for pictures and checks.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "figures/FigureDesc.h"

namespace figures {

// The mesh of one shape, made by the mesh builder.
engine::MeshPtr shape_mesh(const Shape& s);
// The meshes of a figure's parts, in part order; made once per description and shared.
const std::vector<engine::MeshPtr>& part_meshes(const Figure& f);
// The renderer's material of a figure material (eyes get a bright, slightly glowing surface).
engine::Material render_material(const Figure& f, int part);

// The figure under `parent`: an object named `name` at the parent's origin, the bones nested
// below it by their names in the rest pose, and each part as a child of its bone with a
// MeshRenderer. Returns the figure's root object.
engine::GameObject& build_figure(engine::World& w, engine::GameObject& parent, const Figure& f,
                                 const std::string& name = "Figure");

// An animator clip of a figure clip, for a figure whose root object is at `root_path` below the
// animated object ("Figure": the figure built under the animator's object).
engine::AnimationClip to_animation_clip(const Figure& f, const Clip& c, const std::string& root_path = "Figure");
// Seconds a figure's animator fades from one clip's pose into the next (a stride does not snap
// into a run or a stand).
inline constexpr float kClipCrossFade = 0.2f;
// Fills each animator state named like one of the figure's clips with that clip's tracks,
// duration and looping, and fades the animator's changes of state over kClipCrossFade. States
// without a clip are left alone; clips without a state are skipped.
void add_clips(engine::Animator& a, const Figure& f, const std::string& root_path = "Figure");

// The bones' local rotations and positions of a clip at `seconds` (wrapped when looping), or of
// the rest pose when `c` is null; then their world matrices from the figure's root.
struct Pose {
  std::vector<engine::Quat> rotation;
  std::vector<Vec3> position;
  std::vector<engine::Mat4> world;
};
Pose sample_pose(const Figure& f, const Clip* c, float seconds);
// The world matrix of each part in a pose.
std::vector<engine::Mat4> part_matrices(const Figure& f, const Pose& pose);

}  // namespace figures
