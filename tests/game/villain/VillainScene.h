/*
 * Builds the physical scene, the player and the villain straight into a World and hands back
 * structs of Refs, so a test can reach each part without searching for it by name. BuildPlayer has
 * to run before BuildVillain when the senses need a target, because the Refs are copied out of the
 * Player passed in. BuildHouse depends on neither and adds only the boxes that the navigation mesh
 * is made from. None of the builders steps the world, so the caller decides when the first frame
 * runs.
 */
#pragma once
// Small scenes for the villain: a 20 x 20 floor with a wall across x = 0 (z -6..6), so that
// paths from one side to the other really go round it, villains with a NavAgent, an Animator
// carrying the four bool parameters, OrvellaControl and one of the senses components on a
// trigger sphere, and a player (tag "Player") with a solid capsule and the scene objects the
// senses switch.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSynth.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Physics.h"
#include "game/villain/OrvellaControl.h"
#include "game/villain/OrvellaDetection.h"
#include "game/villain/OrvellaDetection2.h"

namespace villain_test {

// Main adds OrvellaDetection and Second adds OrvellaDetection2. None leaves out the trigger sphere
// and the extra children as well.
enum class Senses { None, Main, Second };

// The defaults put the villain at x = -5 and its single way point at x = 5, both at z = 0, so the
// straight line between them meets the wall and the path has to pass an end of it.
struct VillainOptions {
  std::string name = "Orvella";
  engine::Vec3 position{-5.0f, 0.0f, 0.0f};
  std::vector<engine::Vec3> wayPoints{{5.0f, 0.0f, 0.0f}};
  Senses senses = Senses::None;
  // Read only when senses is not None.
  float senseRadius = 6.0f;
  float stoppingDistance = 0.2f;
  bool control = true;  // carries OrvellaControl
};

// Refs to what BuildVillain made. Those the options leave out stay unset: control without
// OrvellaControl, and at most one of det and det2 is filled. A test must dereference only what it
// asked for.
struct Villain {
  engine::Ref<engine::GameObject> object;
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::Animator> anim;
  engine::Ref<OrvellaControl> control;
  engine::Ref<OrvellaDetection> det;
  engine::Ref<OrvellaDetection2> det2;
  engine::Ref<engine::AudioSource> source, source2;
  engine::Ref<engine::GameObject> warning;  // child 1 (second senses only)
  std::vector<engine::Ref<engine::GameObject>> wayPoints;

  bool param(const char* name) const { return anim->get_bool(name); }
  engine::Vec3 position() const { return object->transform().position(); }
};

// The player and what the senses switch at the attack and the capture.
struct Player {
  engine::Ref<engine::GameObject> body;  // tagged "Player", carries the capsule
  engine::Ref<engine::GameObject> mainCam, controll, frontCam, bloodScreen, fpsPlayer;
};

// The floor's centre is at y = -0.1 with a height of 0.2, so its top lies at y = 0, the height at
// which villains and way points are placed by default.
inline void BuildHouse(engine::World& w) {
  using namespace engine;
  auto box = [&](const char* name, Vec3 pos, Vec3 scale, bool walkable) {
    GameObject& o = w.create(name);
    o.transform().set_position(pos);
    o.transform().set_local_scale(scale);
    o.add_component<NavMeshSource>().walkable = walkable;
  };
  box("Floor", Vec3(0.0f, -0.1f, 0.0f), Vec3(20.0f, 0.2f, 20.0f), true);
  // The wall reaches z = 6 each way and the floor z = 10, which leaves a passage 4 wide at both
  // ends. A longer wall would narrow these and could cut the two halves apart.
  box("Wall", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.4f, 2.0f, 12.0f), false);
}

// Only the length is set and the rest of the tone keeps its defaults. Length is what separates the
// 1.5 s laughs from the 3 s hard laugh.
inline engine::ClipRef Laugh(const std::string& name, float seconds = 1.5f) {
  engine::synth::ToneDesc d;
  d.seconds = seconds;
  return engine::synth::tone(name, d);
}

// The main camera and the FPS body are children of the player, while the controls, front camera
// and blood screen are roots and do not depend on the body's active state. The front camera and
// blood screen start inactive, so a test that finds them active knows they were switched on.
inline Player BuildPlayer(engine::World& w, engine::Vec3 position) {
  using namespace engine;
  Player p;
  GameObject& body = w.create("Player");
  body.set_tag("Player");
  body.transform().set_position(position);
  CapsuleCollider& capsule = body.add_component<CapsuleCollider>();
  capsule.set_radius(0.3f);
  capsule.set_height(1.8f);
  p.body = body;
  p.mainCam = w.create("Main Camera", &body);
  p.fpsPlayer = w.create("FPS body", &body);
  p.controll = w.create("Controls");
  GameObject& front = w.create("Front camera");
  front.set_active(false);
  p.frontCam = front;
  GameObject& blood = w.create("Blood screen");
  blood.set_active(false);
  p.bloodScreen = blood;
  return p;
}

// With a null player the senses are still added, but their references to the player and its scene
// objects stay unset.
inline Villain BuildVillain(engine::World& w, const VillainOptions& o, const Player* player = nullptr) {
  using namespace engine;
  Villain v;
  GameObject& obj = w.create(o.name);
  obj.transform().set_position(o.position);
  v.object = obj;

  NavAgent& agent = obj.add_component<NavAgent>();
  agent.speed = 1.0f;
  agent.acceleration = 0.0f;  // reaches its speed at once, so speeds read plainly
  agent.stopping_distance = o.stoppingDistance;
  v.agent = agent;

  Animator& anim = obj.add_component<Animator>();
  anim.add_state("Idle", 1.0f, true);
  for (const char* p : {"idle", "isWalking", "isrun", "attack"}) anim.add_bool(p);
  v.anim = anim;

  v.source = obj.add_component<AudioSource>();
  for (size_t i = 0; i < o.wayPoints.size(); ++i) {
    // Way points are roots, not children of the villain, so they stay in place while it walks.
    GameObject& wp = w.create(o.name + " way point " + std::to_string(i));
    wp.transform().set_position(o.wayPoints[i]);
    v.wayPoints.push_back(wp);
  }
  if (o.control) {
    OrvellaControl& c = obj.add_component<OrvellaControl>();
    c.wayPoints = v.wayPoints;
    v.control = c;
  }

  if (o.senses != Senses::None) {
    SphereCollider& sense = obj.add_component<SphereCollider>();
    sense.set_is_trigger(true);
    sense.set_radius(o.senseRadius);
    // Has to be created before "Warning" below, so that the warning becomes child 1 and this one
    // keeps index 0.
    w.create("Child 0", &obj);
  }
  if (o.senses == Senses::Main) {
    OrvellaDetection& d = obj.add_component<OrvellaDetection>();
    d.orvellaLough = {Laugh("laugh 0"), Laugh("laugh 1")};
    d.hardLoughing = Laugh("hard laugh", 3.0f);
    d.source = v.source;
    if (player) {
      d.player = player->body;
      d.mainCam = player->mainCam;
      d.controll = player->controll;
      d.OrvellaFrontCam = player->frontCam;
      d.bloodScreen = player->bloodScreen;
    }
    v.det = d;
  } else if (o.senses == Senses::Second) {
    GameObject& warning = w.create("Warning", &obj);
    warning.set_active(false);
    v.warning = warning;
    // A second AudioSource on the same object. The Ref comes from add_component because a lookup
    // by type could not tell the two apart.
    v.source2 = obj.add_component<AudioSource>();
    OrvellaDetection2& d = obj.add_component<OrvellaDetection2>();
    d.orvellaLough = Laugh("laugh");
    d.hardLoughing = Laugh("hard laugh", 3.0f);
    d.source = v.source;
    d.source2 = v.source2;
    // The build step only sets the name, which is enough for a test to find the spawned object.
    d.ragdollTemplate = Template{"Player ragdoll", [](GameObject& g) { g.set_name("Player ragdoll"); }};
    if (player) {
      d.player = player->body;
      d.mainCam = player->mainCam;
      d.controll = player->controll;
      d.bloodScreen = player->bloodScreen;
      // Here the FPS body is handed over where the main senses take the front camera.
      d.FPSPlayer = player->fpsPlayer;
    }
    v.det2 = d;
  }
  return v;
}

}  // namespace villain_test
