#pragma once
// Finding a scene's objects by name in tests, as the menu and game-screen tests click and look
// through them.
#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace testing_support {

// The first object called `name` (active or not); with `under`, the first that also has an
// ancestor called `under`. Null when there is none.
engine::GameObject* find_named(const engine::World& world, const std::string& name, const std::string& under = {});

}  // namespace testing_support
