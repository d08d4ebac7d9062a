/*
 * Poses a figure in two ways that must agree. build_figure nests bone objects in the scene and
 * hangs part renderers on them, while sample_pose and part_matrices do the same matrix products by
 * hand, with no scene. Both go through the bones in list order, so a parent has to come before its
 * children. Clips reach an animator through add_clips, which addresses bones by path, whereas
 * sample_pose uses their indices.
 */
#include "figures/FigureBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "engine/render/MeshRenderer.h"

namespace figures {

using namespace engine;

namespace {

// The turn applies first and the offset second, so a part rotates about its own origin;
// build_figure sets the same two values on the part's object.
Mat4 part_transform(const Part& p) { return glm::translate(Mat4(1.0f), p.offset) * glm::toMat4(quat_from_euler(p.euler)); }

// Blends the two keys around t and holds the first or last key outside their range. The keys must
// be non-empty and sorted by time, since front() and the binary search rely on it.
template <class Key, class Value, class Get, class Mix>
Value sample_keys(const std::vector<Key>& keys, float t, Get get, Mix mix) {
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  // t now lies strictly between the first and last times, so a later key exists and has one before
  // it. With keys at 0, 0.5 and 1, t = 0.6 gives a = 0.5, b = 1 and a weight of 0.2.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const Key& b = *it;
  const Key& a = *(it - 1);
  float span = b.time - a.time;
  return mix(get(a), get(b), span > 0.0f ? (t - a.time) / span : 1.0f);
}

}  // namespace

MeshPtr shape_mesh(const Shape& s) {
  MeshBuilder b;
  switch (s.kind) {
    case ShapeKind::Box: b.box(s.size, s.bevel); break;
    case ShapeKind::Ellipsoid: b.ellipsoid(s.size, 16, 10); break;
    case ShapeKind::Capsule: b.capsule(s.radius, s.length, 12); break;
    case ShapeKind::Lathe: b.lathe(s.profile, 18); break;
    case ShapeKind::Tube: b.tube(s.path, s.radius, 8, s.closed); break;
    case ShapeKind::Torus: b.torus(s.radius, s.length, 24, 8); break;
    case ShapeKind::Extrude: b.extrude(s.profile, s.length); break;
    case ShapeKind::Strip: b.strip(s.path, s.path2); break;
  }
  return b.build();
}

// Keyed by the description's address, with the part count as the only sign of a change, so a
// description should stay in place and keep its shapes once its meshes are made.
const std::vector<MeshPtr>& part_meshes(const Figure& f) {
  static std::map<const Figure*, std::vector<MeshPtr>> cache;
  auto it = cache.find(&f);
  if (it != cache.end() && it->second.size() == f.parts.size()) return it->second;
  std::vector<MeshPtr> meshes;
  for (const Part& p : f.parts) meshes.push_back(shape_mesh(p.shape));
  return cache[&f] = std::move(meshes);
}

engine::Material render_material(const Figure& f, int part) {
  const Part& p = f.parts[static_cast<size_t>(part)];
  // An index out of range falls to the nearest material: with three materials, 5 becomes 2 and -1
  // becomes 0. The list must hold at least one.
  const figures::Material& m = f.materials[static_cast<size_t>(std::clamp(p.material, 0, static_cast<int>(f.materials.size()) - 1))];
  engine::Material out = engine::Material::of_color(m.color);
  out.emission = m.emission;
  return out;
}

GameObject& build_figure(World& w, GameObject& parent, const Figure& f, const std::string& name) {
  GameObject& root = w.create(name, &parent);
  std::vector<GameObject*> bones;
  for (const Bone& b : f.bones) {
    GameObject* up = b.parent >= 0 ? bones[static_cast<size_t>(b.parent)] : &root;
    GameObject& o = w.create(b.name, up);
    o.transform().set_local_position(b.rest);
    bones.push_back(&o);
  }
  const auto& meshes = part_meshes(f);
  for (size_t i = 0; i < f.parts.size(); ++i) {
    const Part& p = f.parts[i];
    GameObject& o = w.create(p.name, bones[static_cast<size_t>(std::clamp(p.bone, 0, static_cast<int>(bones.size()) - 1))]);
    o.transform().set_local_position(p.offset);
    o.transform().set_local_rotation(quat_from_euler(p.euler));
    MeshRenderer& mr = o.add_component<MeshRenderer>();
    mr.mesh = meshes[i];
    mr.material = render_material(f, static_cast<int>(i));
  }
  return root;
}

AnimationClip to_animation_clip(const Figure& f, const Clip& c, const std::string& root_path) {
  AnimationClip out;
  out.name = c.state;
  out.duration = c.duration;
  out.loop = c.loop;
  for (const Track& t : c.tracks) {
    if (t.bone < 0 || t.bone >= static_cast<int>(f.bones.size())) continue;
    std::string path = f.bone_path(t.bone);
    // Gives a path such as Figure/Hips/Spine; an empty root_path adds no leading slash.
    TransformTrack& tr = out.track(root_path.empty() ? path : root_path + "/" + path);
    for (const BoneKey& k : t.rotations) tr.euler(k.time, k.euler);
    for (const MoveKey& k : t.positions) tr.position(k.time, k.position);
  }
  return out;
}

void add_clips(Animator& a, const Figure& f, const std::string& root_path) {
  a.crossfade = kClipCrossFade;
  for (const Clip& c : f.clips) {
    AnimatorState* s = a.state(c.state);
    if (!s) continue;
    AnimationClip clip = to_animation_clip(f, c, root_path);
    // Only these three fields are replaced; the state's clip keeps its own name.
    s->clip.tracks = std::move(clip.tracks);
    s->clip.duration = c.duration;
    s->clip.loop = c.loop;
  }
}

Pose sample_pose(const Figure& f, const Clip* c, float seconds) {
  Pose p;
  const size_t n = f.bones.size();
  p.rotation.assign(n, quat_identity());
  p.position.resize(n);
  for (size_t i = 0; i < n; ++i) p.position[i] = f.bones[i].rest;
  if (c) {
    // The floor keeps fmod from dividing by zero for a clip of no length.
    float d = std::max(c->duration, 1e-4f);
    float t = c->loop ? std::fmod(seconds, d) : std::clamp(seconds, 0.0f, d);
    // fmod keeps the sign of its input: -0.25 s in a 1 s loop gives -0.25, which becomes 0.75.
    if (t < 0.0f) t += d;
    for (const Track& tr : c->tracks) {
      if (tr.bone < 0 || tr.bone >= static_cast<int>(n)) continue;
      size_t b = static_cast<size_t>(tr.bone);
      if (!tr.rotations.empty())
        p.rotation[b] = sample_keys<BoneKey, Quat>(
            tr.rotations, t, [](const BoneKey& k) { return quat_from_euler(k.euler); },
            [](Quat a, Quat q, float u) { return glm::slerp(a, q, u); });
      if (!tr.positions.empty())
        p.position[b] = sample_keys<MoveKey, Vec3>(
            tr.positions, t, [](const MoveKey& k) { return k.position; }, [](Vec3 a, Vec3 q, float u) { return glm::mix(a, q, u); });
    }
  }
  p.world.resize(n);
  // One pass is enough because a parent's index is lower than i, so its world matrix is already
  // final.
  for (size_t i = 0; i < n; ++i) {
    Mat4 local = glm::translate(Mat4(1.0f), p.position[i]) * glm::toMat4(p.rotation[i]);
    int up = f.bones[i].parent;
    p.world[i] = up >= 0 ? p.world[static_cast<size_t>(up)] * local : local;
  }
  return p;
}

std::vector<Mat4> part_matrices(const Figure& f, const Pose& pose) {
  std::vector<Mat4> out;
  for (const Part& p : f.parts) {
    size_t b = static_cast<size_t>(std::clamp(p.bone, 0, static_cast<int>(f.bones.size()) - 1));
    out.push_back(pose.world[b] * part_transform(p));
  }
  return out;
}

}  // namespace figures
