/*
 * Builds one-collider objects in a test world and records the physics hooks they receive as plain
 * text, so that a test can compare whole event sequences or count single events. The helpers
 * return references to objects the world created, which a test then moves, extends with components
 * or destroys before stepping the world.
 */
#pragma once
// Small scenes and a contact recorder shared by the physics tests.
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "support/TestWorld.h"

namespace physics_test {

using namespace engine;

// Records every trigger and collision hook as "<hook> <other object name>".
class ContactLog : public Behaviour {
 public:
  std::vector<std::string> lines;
  // Copies taken on enter, one for each "collide" line and in the same order.
  std::vector<Collision> collisions;
  void on_trigger_enter(Collider& other) override { lines.push_back("enter " + other.game_object().name()); }
  void on_trigger_stay(Collider& other) override { lines.push_back("stay " + other.game_object().name()); }
  void on_trigger_exit(Collider& other) override { lines.push_back("exit " + other.game_object().name()); }
  void on_collision_enter(Collision& c) override {
    lines.push_back("collide " + c.game_object->name());
    collisions.push_back(c);
  }
  // Compares whole lines, so "stay Rock" does not count "stay Rock2"; each match adds 1 as a bool.
  int count(const std::string& line) const {
    int n = 0;
    for (auto& l : lines) n += l == line;
    return n;
  }
};

inline GameObject& box(testing_support::TestWorld& tw, std::string name, Vec3 pos, Vec3 size = Vec3(1.0f),
                       bool trigger = false) {
  GameObject& o = tw.create(std::move(name));
  o.transform().set_position(pos);
  auto& c = o.add_component<BoxCollider>();
  c.set_size(size);
  c.set_is_trigger(trigger);
  return o;
}

inline GameObject& ball(testing_support::TestWorld& tw, std::string name, Vec3 pos, float radius = 0.5f) {
  GameObject& o = tw.create(std::move(name));
  o.transform().set_position(pos);
  o.add_component<SphereCollider>().set_radius(radius);
  return o;
}

inline PhysicsWorld& physics(testing_support::TestWorld& tw) { return tw->service<PhysicsWorld>(); }

// A test world with one fixed step per frame.
struct StepWorld : testing_support::TestWorld {
  // At 0.02 s a frame, 50 steps simulate one second.
  StepWorld() : TestWorld(0.02f) {}
};

}  // namespace physics_test
