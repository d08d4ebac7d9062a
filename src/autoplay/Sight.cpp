/*
 * Turns a script's target text into scene objects and judges what the eye can see of them. Nothing
 * is kept between calls, so an answer holds only for the scene as it stood when asked. The sight
 * test builds on the aim point and on the parent walk, which also decides whether the main camera
 * belongs to the player.
 */
#include "autoplay/Sight.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace autoplay {

using namespace engine;

float path_length(const std::vector<Vec3>& path) {
  float len = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) len += glm::length(path[i] - path[i - 1]);
  return len;
}

float wrap180(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a < -180.0f) a += 360.0f;
  return a;
}

GameObject* find_player(World& world, const std::string& player_tag) { return world.find_with_tag(player_tag); }

bool player_in_control(World& world, const std::string& player_tag) {
  GameObject* p = find_player(world, player_tag);
  Camera* cam = Camera::main();
  return p && cam && is_within(&cam->game_object(), *p);
}

std::vector<GameObject*> find_targets(World& world, const std::string& target) {
  std::string tag, name = target;
  if (target.rfind("tag:", 0) == 0) {
    tag = target.substr(4);
    name.clear();
    // "tag:Door=Front_Gate" splits into tag "Door" and name "Front_Gate"; without the "=" the name
    // stays empty and the tag alone decides.
    if (auto eq = tag.find('='); eq != std::string::npos) {
      name = tag.substr(eq + 1);
      tag.erase(eq);
    }
  }
  // Both spellings are compared below, so an object whose real name contains an underscore is
  // still found.
  std::string spaced = name;
  std::replace(spaced.begin(), spaced.end(), '_', ' ');
  Camera* cam = Camera::main();
  Vec3 from = cam ? cam->transform().position() : Vec3(0.0f);
  std::vector<std::pair<float, GameObject*>> found;
  for (GameObject* o : world.all_objects()) {
    if (!o->active_in_hierarchy() || o->pending_destroy()) continue;
    if (o->transform().position().y < kOutOfTheWorld) continue;  // fell out of the world: gone
    if (!tag.empty() && o->tag() != tag) continue;
    if (!name.empty() && o->name() != name && o->name() != spaced) continue;
    found.emplace_back(glm::length(o->transform().position() - from), o);
  }
  // Only distances are compared, and the stable sort leaves equally distant objects in the world's
  // own order. Without a main camera, distances are from the origin.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<GameObject*> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

Vec3 aim_point(GameObject& target) {
  if (auto* c = target.get_component_in_children<Collider>()) {
    Bounds b = c->bounds();
    return (b.min + b.max) * 0.5f;
  }
  return target.transform().position();
}

bool is_within(const GameObject* child, const GameObject& ancestor) {
  for (const GameObject* o = child; o; o = o->transform().parent() ? &o->transform().parent()->game_object() : nullptr)
    if (o == &ancestor) return true;
  return false;
}

bool in_sight(Vec3 eye, GameObject& target) {
  Vec3 p = aim_point(target);
  Vec3 d = p - eye;
  float len = glm::length(d);
  if (len < 1e-3f) return true;
  // The ray runs 0.3 past the aim point, so a surface slightly behind the middle of the bounds
  // still counts. Hitting nothing means not in sight.
  auto hit = Physics::raycast(Ray{eye, d / len}, len + 0.3f);
  return hit && hit->collider && is_within(&hit->collider->game_object(), target);
}

}  // namespace autoplay
