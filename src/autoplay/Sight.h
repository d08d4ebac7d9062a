#pragma once
// What the scripted player reads of the scene, as a person would see it: the player and whether
// the view is his, the objects a script's target names, where a thing is aimed at, whether it is
// in sight. Nothing here changes the scene.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace autoplay {

using engine::Vec3;

// Below this height a thing has fallen out of the world.
inline constexpr float kOutOfTheWorld = -100.0f;
inline constexpr float kDegrees = 57.2957795f;

// `v` on the floor plane (y = 0).
inline Vec3 flat(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }
// The length of a polyline (0 for fewer than two points).
float path_length(const std::vector<Vec3>& path);
// An angle in degrees, brought into [-180, 180].
float wrap180(float degrees);

// The object tagged `player_tag`, or null.
engine::GameObject* find_player(engine::World& world, const std::string& player_tag);
// The player is there and the main camera is his view (not a cutscene's).
bool player_in_control(engine::World& world, const std::string& player_tag);
// Every active object a target names ("Name", "_" for a space; "tag:Tag"; "tag:Tag=Name"),
// nearest to the main camera first; things fallen out of the world are left out.
std::vector<engine::GameObject*> find_targets(engine::World& world, const std::string& target);
// Where a target is aimed at: the middle of its first collider, else its position.
Vec3 aim_point(engine::GameObject& target);
// `child` is `ancestor` or below it.
bool is_within(const engine::GameObject* child, const engine::GameObject& ancestor);
// A ray from `eye` to the target's aim point meets the target first.
bool in_sight(Vec3 eye, engine::GameObject& target);

}  // namespace autoplay
