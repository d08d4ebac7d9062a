/*
 * Builds a limp body of ten boxes from one table of proportions, as a Template whose function
 * fills the root object it is given. The overload that takes a height makes the boxes, bodies and
 * joints in table order; a joint finds its parent's body in an array filled by the same loop, so
 * parents have to come before their children. The overload that takes a figure runs that plain
 * build first, then hides the boxes and hangs the figure's meshes on them. The table index, the
 * child index under the root and the order of kRagdollParts have to stay the same.
 */
#include "scenes/MakeRagdollTemplate.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "figures/FigureBuilder.h"
#include "figures/Gait.h"

namespace scenes {

using namespace engine;

namespace {

// One part: its box (centre and size in units of the height, standing on y = 0, facing +Z,
// +X to the body's left), mass, the part it hangs from, and its joint.
struct PartSpec {
  Vec3 centre;
  Vec3 size;
  float mass;   // kg
  int parent;   // index into the parts, -1 for the torso
  Joint::Kind kind;
  Vec3 anchor;  // joint position, in units of the height
  Vec3 axis;    // ball: twist axis (along the limb); hinge: hinge axis
  float a, b;   // ball: swing and twist limits; hinge: min and max angle (degrees)
};

// Elbows bend forward (a negative turn about +X takes a hanging forearm to +Z); knees bend back.
constexpr float kL = 0.16f;   // shoulder offset
constexpr float kH = 0.06f;   // hip offset
const std::array<PartSpec, 10>& Parts() {
  // Row order is part of the contract: names, child indices and the parent column all count on it.
  // Sizes are fractions of the height, so at 1.8 a shin (centre 0.14, size 0.24) reaches from
  // 0.036 to 0.468 m above the origin. The torso's kind, anchor, axis and limits are not read, as
  // it has no joint.
  static const std::array<PartSpec, 10> parts{{
      {{0, 0.665f, 0}, {0.24f, 0.31f, 0.13f}, 20.0f, -1, Joint::Kind::Ball, {}, {}, 0, 0},
      {{0, 0.91f, 0}, {0.12f, 0.14f, 0.13f}, 4.0f, 0, Joint::Kind::Ball, {0, 0.83f, 0}, {0, 1, 0}, 40, 45},
      {{kL, 0.71f, 0}, {0.065f, 0.18f, 0.065f}, 3.0f, 0, Joint::Kind::Ball, {kL, 0.80f, 0}, {0, 1, 0}, 80, 45},
      {{kL, 0.525f, 0}, {0.06f, 0.17f, 0.06f}, 2.0f, 2, Joint::Kind::Hinge, {kL, 0.615f, 0}, {1, 0, 0}, -140, 0},
      {{-kL, 0.71f, 0}, {0.065f, 0.18f, 0.065f}, 3.0f, 0, Joint::Kind::Ball, {-kL, 0.80f, 0}, {0, 1, 0}, 80, 45},
      {{-kL, 0.525f, 0}, {0.06f, 0.17f, 0.06f}, 2.0f, 4, Joint::Kind::Hinge, {-kL, 0.615f, 0}, {1, 0, 0}, -140, 0},
      {{kH, 0.385f, 0}, {0.09f, 0.23f, 0.09f}, 7.0f, 0, Joint::Kind::Ball, {kH, 0.505f, 0}, {0, 1, 0}, 60, 20},
      {{kH, 0.14f, 0}, {0.08f, 0.24f, 0.08f}, 5.0f, 6, Joint::Kind::Hinge, {kH, 0.265f, 0}, {1, 0, 0}, 0, 140},
      {{-kH, 0.385f, 0}, {0.09f, 0.23f, 0.09f}, 7.0f, 0, Joint::Kind::Ball, {-kH, 0.505f, 0}, {0, 1, 0}, 60, 20},
      {{-kH, 0.14f, 0}, {0.08f, 0.24f, 0.08f}, 5.0f, 8, Joint::Kind::Hinge, {-kH, 0.265f, 0}, {1, 0, 0}, 0, 140},
  }};
  return parts;
}

// Which ragdoll part carries a figure bone: by the bone's name.
int ragdoll_part_of(const std::string& bone) {
  struct Row {
    const char* bone;
    int part;
  };
  static const Row rows[] = {{"Hips", 0},     {"Spine", 0},     {"Chest", 0},     {"Neck", 1},      {"Head", 1},
                             {"ArmL", 2},     {"ForearmL", 3},  {"HandL", 3},     {"ArmR", 4},      {"ForearmR", 5},
                             {"HandR", 5},    {"ThighL", 6},    {"ShinL", 7},     {"FootL", 7},     {"ThighR", 8},
                             {"ShinR", 9},    {"FootR", 9}};
  for (const Row& r : rows)
    if (bone == r.bone) return r.part;
  // A bone name missing from the table rides the torso, so its mesh is still shown.
  return 0;
}

}  // namespace

Template MakeRagdollTemplate(const std::string& name, const figures::Figure& figure) {
  // The ragdoll's hip joints sit at 0.505 of its height.
  const float height = std::max(0.5f, figures::hip_height(figure) / 0.505f);
  // Hips at 0.909 give a height of 1.8. The floor of 0.5 also keeps very small figures above the
  // limit the other overload checks. The grey is only a filler, since the box renderers are
  // switched off below.
  Template plain = MakeRagdollTemplate(name, height, Vec4(0.3f, 0.3f, 0.3f, 1.0f));
  const figures::Figure* f = &figure;
  return Template{name, [plain, f, height](GameObject& root) {
                    // Has to run first: the loop below takes child i of the root as part i, so the
                    // root must have no children before this.
                    plain.build(root);
                    World& w = root.world();
                    figures::Pose rest = figures::sample_pose(*f, nullptr, 0.0f);
                    std::vector<Mat4> world = figures::part_matrices(*f, rest);
                    const auto& meshes = figures::part_meshes(*f);
                    std::array<GameObject*, 10> looks{};
                    for (int i = 0; i < 10; ++i) {
                      GameObject& part = root.transform().child(i).game_object();
                      // Only the drawing of the box stops; its collider and body stay and move the
                      // figure's meshes.
                      if (auto* box = part.get_component<MeshRenderer>()) box->set_enabled(false);
                      GameObject& look = w.create("Look", &part);
                      // Cancels the box's scale, so that children of "Look" are placed in metres
                      // and keep their shape. A torso 0.24 wide at height 2 is scaled by 0.48, and
                      // its "Look" by 1 / 0.48.
                      look.transform().set_local_scale(Vec3(1.0f) / (Parts()[static_cast<size_t>(i)].size * height));
                      looks[static_cast<size_t>(i)] = &look;
                    }
                    for (size_t k = 0; k < f->parts.size(); ++k) {
                      const figures::Part& p = f->parts[k];
                      int i = ragdoll_part_of(f->bones[static_cast<size_t>(p.bone)].name);
                      GameObject& o = w.create(p.name, looks[static_cast<size_t>(i)]);
                      const Mat4& m = world[k];
                      // The ragdoll parts are still unrotated here, so subtracting the box centre
                      // is enough to get the local position. With height 1.8 the torso centre is
                      // at 1.197, and a mesh at y = 1.3 lands 0.103 above it.
                      o.transform().set_local_position(Vec3(m[3]) - Parts()[static_cast<size_t>(i)].centre * height);
                      // quat_cast expects a pure rotation, and no scale is carried over from the
                      // matrix.
                      o.transform().set_local_rotation(glm::quat_cast(glm::mat3(m)));
                      MeshRenderer& mr = o.add_component<MeshRenderer>();
                      mr.mesh = meshes[k];
                      mr.material = figures::render_material(*f, static_cast<int>(k));
                    }
                  }};
}

Template MakeRagdollTemplate(const std::string& name, float height, Vec4 colour) {
  // Written as a negated comparison so that NaN fails it too; infinity is caught by isfinite.
  if (!(height > 0.1f) || !std::isfinite(height)) {
    log_error("MakeRagdollTemplate: height " + std::to_string(height) + " for '" + name + "' is not usable; 1.8 is used");
    height = 1.8f;
  }
  return Template{name, [height, colour](GameObject& root) {
                    World& w = root.world();
                    std::array<RigidBody*, 10> bodies{};
                    for (size_t i = 0; i < Parts().size(); ++i) {
                      const PartSpec& p = Parts()[i];
                      GameObject& part = w.create(kRagdollParts[i], &root);
                      part.transform().set_local_position(p.centre * height);
                      part.transform().set_local_scale(p.size * height);
                      part.add_component<BoxCollider>();
                      part.add_component<MeshRenderer>(PrimitiveType::Box, Material::of_color(colour));
                      RigidBody& body = part.add_component<RigidBody>();
                      body.set_mass(p.mass);
                      bodies[i] = &body;
                      if (p.parent < 0) continue;
                      Joint& joint = part.add_component<Joint>();
                      joint.kind = p.kind;
                      // The parent's row came earlier, so its body is already in the array. The
                      // height drops out of the anchor below: for an upper arm (0.80 - 0.71) /
                      // 0.18 = 0.5, the top face of a unit box.
                      joint.connected_body = *bodies[p.parent];
                      // The anchor in the part's own (scaled) space.
                      joint.anchor = (p.anchor - p.centre) / p.size;
                      joint.axis = p.axis;
                      if (p.kind == Joint::Kind::Ball) {
                        joint.swing_limit = p.a;
                        joint.twist_limit = p.b;
                      } else {
                        joint.min_angle = p.a;
                        joint.max_angle = p.b;
                      }
                    }
                  }};
}

}  // namespace scenes
