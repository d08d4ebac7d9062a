#include "scenes/FigureShowcase.h"

#include <cmath>
#include <iterator>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/kits/FirstPersonCharacter.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Physics.h"
#include "game/avatar/playerCrawl.h"
#include "game/interaction/Detection.h"
#include "game/villain/OrvellaControl.h"
#include "game/villain/OrvellaDetection.h"
#include "game/villain/OrvellaDetection2.h"
#include "game/villain/OrvellaDoorController.h"
#include "scenes/GamePlayScene.h"
#include "scenes/HouseBuilder.h"
#include "scenes/MainMenuScene.h"
#include "state/Preferences.h"

namespace scenes {

using namespace engine;

namespace {

enum class Shot { Villain, Hand, Aim, Chest, Door, Boat, Safe, Characters, Prop, Down, Crouch };

// The house's doors and boxes, framed closed and opened: the object to frame, the part that moves
// (its animator is enabled, or its children's animations play), and whether it is a doorway (seen
// across its thin side) or a fixture (seen from where it has most room).
struct PropShot {
  const char* name;
  const char* moving;
  bool doorway;
  float look_up;   // m above the object's place that the view aims at
  float distance;  // m from that point to the eye
};
constexpr PropShot kPropShots[] = {
    {"KantaDoorParent", "KantaDoorParent", true, 0.0f, 2.4f},
    {"securitydoor", "securitydoor", true, 0.0f, 2.4f},
    {"Stun gun box", "StunGunBox", false, 0.3f, 1.3f},
    {"Boat locker", "Boat_Breaker_LockerDoor", false, 1.0f, 2.2f},
    {"Wooden box", "WoodenboxLockVindPivot", false, 0.35f, 1.6f},
};
constexpr int kPropShotCount = static_cast<int>(std::size(kPropShots));

constexpr const char* kVillainTags[] = {"Orvella", "ThadREK", "Nun", "Zombi", "Clown"};

// Waits until play has begun (the day panel is gone), then frames its shot every frame.
class ShowcaseDirector : public Behaviour {
 public:
  Shot shot = Shot::Villain;
  int index = 0;
  float wait = 3.3f;

  void update() override {
    if (done_) return;
    wait -= Time::dt();
    if (wait > 0.0f) return;
    done_ = true;
    set_up();
  }
  void late_update() override {
    if (!done_) return;
    hold_view();
  }

 private:
  void set_up() {
    GameObject* player = world().find_with_tag("Player");
    if (!player) return;
    player_ = player;
    switch (shot) {
      case Shot::Villain: frame_villain(*player); break;
      case Shot::Hand: hold_item(); frame_hand(); break;
      case Shot::Aim: frame_hand(); aim_at_item(); break;
      case Shot::Chest: frame_tagged("Chest", 1.7f, 35.0f); break;
      case Shot::Door: frame_named("Main door", 2.6f, 8.0f); break;
      case Shot::Boat: frame_named("Boat", 4.5f, 25.0f); break;
      case Shot::Safe: frame_keypad(); break;
      case Shot::Characters: break;
      case Shot::Prop: frame_prop(kPropShots[index / 2], index % 2 == 1); break;
      case Shot::Down: look_down(); break;
      case Shot::Crouch: crouch_under_shelf(); break;
    }
  }

  // The direction from `from` with the most free room (up to 4 m), on the floor plane.
  static Vec3 open_direction(Vec3 from) {
    Vec3 best(0, 0, 1);
    float room = -1.0f;
    for (int i = 0; i < 16; ++i) {
      float a = 6.2831853f * static_cast<float>(i) / 16.0f;
      Vec3 d(std::sin(a), 0.0f, std::cos(a));
      auto hit = Physics::raycast(Ray{from, d}, 4.0f);
      float free = hit ? hit->distance : 4.0f;
      if (free > room) {
        room = free;
        best = d;
      }
    }
    return best;
  }

  void look_from(Vec3 eye_floor, Vec3 at, float pitch) {
    eye_ = eye_floor;
    Vec3 d = at - eye_floor;
    yaw_ = glm::degrees(std::atan2(d.x, d.z));
    pitch_ = pitch;
    placed_ = true;
  }

  void frame_villain(GameObject& player) {
    GameObject* v = world().find_with_tag(kVillainTags[index]);
    if (!v) return;
    // Held in its idle, so it stands for the picture; its head still turns to the player.
    if (auto* c = v->get_component<OrvellaControl>()) c->set_enabled(false);
    if (auto* d = v->get_component<OrvellaDetection>()) d->set_enabled(false);
    if (auto* d = v->get_component<OrvellaDetection2>()) d->set_enabled(false);
    if (auto* d = v->get_component<OrvellaDoorController>()) d->set_enabled(false);
    if (auto* a = v->get_component<NavAgent>()) a->set_enabled(false);
    if (auto* a = v->get_component<Animator>()) {
      a->set_bool("isWalking", false);
      a->set_bool("isrun", false);
      a->set_bool("idle", true);
    }
    Vec3 at = v->transform().position();
    Vec3 dir = open_direction(at + Vec3(0.0f, 1.0f, 0.0f));
    Vec3 eye = at + dir * 2.3f;
    v->transform().set_rotation(quat_look_rotation(dir));
    look_from(eye, at, 12.0f);
    (void)player;
  }

  void hold_item() {
    Detection* d = Detection::Instance.get();
    if (!d) return;
    constexpr int kTaser = 8;
    d->*Detection::Items()[index].flag = true;
    if (GameObject* view = (d->*Detection::Items()[index].inHand).get()) view->set_active(true);
    if (GameObject* dart = d->TaserBullet_Loaded.get()) dart->set_active(index == kTaser);
  }

  // Looking a little down into a lit part of the house, so the held item shows against it.
  void frame_hand() {
    for (const char* tag : kVillainTags) {
      GameObject* v = world().find_with_tag(tag);
      if (!v) continue;
      Vec3 at = v->transform().position();
      Vec3 dir = open_direction(at + Vec3(0.0f, 1.0f, 0.0f));
      look_from(at + dir * 2.5f, at, 20.0f);
      v->set_active(false);  // only the room, not its villain
      return;
    }
  }

  // A copy of the item as the house has it, on the floor ahead; the view looks down at it, so
  // the interaction shows its name and icon as for any item in reach.
  void aim_at_item() {
    Detection* d = Detection::Instance.get();
    if (!d || !placed_) return;
    Vec3 ahead = Vec3(std::sin(glm::radians(yaw_)), 0.0f, std::cos(glm::radians(yaw_)));
    Vec3 at = eye_ + ahead * 1.0f + Vec3(0.0f, 0.12f, 0.0f);
    GameObject& item = world().create("Aimed item");
    item.transform().set_position(at);
    build_item_look(item, index, true);
    pitch_ = glm::degrees(std::atan2(1.6f - 0.12f, 1.0f));
  }

  void frame_object(GameObject& o, float distance, float pitch) {
    Vec3 at = o.transform().position();
    Vec3 dir = open_direction(at + Vec3(0.0f, 0.6f, 0.0f));
    Vec3 eye = at + dir * distance;
    eye.y = at.y - 0.4f;
    look_from(Vec3(eye.x, eye.y, eye.z), at, pitch);
  }
  void frame_tagged(const char* tag, float distance, float pitch) {
    GameObject* o = world().find_with_tag(tag);
    if (!o) return;
    frame_object(*o, distance, pitch);
    // Opened the way the game opens it: switched off, leaving its stand-in.
    o->set_active(false);
  }
  void frame_named(const char* name, float distance, float pitch) {
    if (GameObject* o = world().find(name)) {
      Vec3 at = o->transform().position() + Vec3(0.0f, 1.0f, 0.0f);
      Vec3 fwd = o->transform().forward();
      // The hall side: the side with more room.
      auto ahead = Physics::raycast(Ray{at + fwd * 0.4f, fwd}, 6.0f);
      auto behind = Physics::raycast(Ray{at - fwd * 0.4f, -fwd}, 6.0f);
      Vec3 side = (ahead ? ahead->distance : 6.0f) >= (behind ? behind->distance : 6.0f) ? fwd : -fwd;
      look_from(at + side * distance - Vec3(0.0f, 1.0f, 0.0f), at, pitch);
    }
  }

  // A door or box of the house from the side with room, its eye at standing height over the
  // floor there; opened the way the game opens it when `open`.
  void frame_prop(const PropShot& shot, bool open) {
    GameObject* o = nullptr;
    for (GameObject* c : world().all_objects())
      if (c->name() == shot.name && c->active_in_hierarchy()) o = c;
    if (!o) return;
    auto boxes = o->get_components_in_children<BoxCollider>();
    Vec3 at = o->transform().position() + Vec3(0.0f, shot.look_up, 0.0f);
    Vec3 dir = open_direction(at);
    if (shot.doorway && !boxes.empty()) {
      // Across the leaf's thin side, towards the side with more room.
      at = Vec3(0.0f);
      for (BoxCollider* b : boxes) at += Vec3(b->transform().local_to_world() * Vec4(b->center(), 1.0f)) / static_cast<float>(boxes.size());
      Vec3 size = boxes.front()->size();
      Vec3 thin = size.x < size.z ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
      Vec3 n = boxes.front()->transform().rotation() * thin;
      auto room = [&](Vec3 d) {
        auto hit = Physics::raycast(Ray{at + d * 0.3f, d}, 6.0f);
        return hit ? hit->distance : 6.0f;
      };
      dir = room(n) >= room(-n) ? n : -n;
      dir.y = 0.0f;
      dir = glm::normalize(dir);
    }
    Vec3 eye = at + dir * shot.distance;
    auto floor = Physics::raycast(Ray{Vec3(eye.x, at.y + 0.5f, eye.z), Vec3(0.0f, -1.0f, 0.0f)}, 5.0f);
    float floor_y = floor ? floor->point.y : o->transform().position().y;
    float pitch = glm::degrees(std::atan2(floor_y + 1.6f - at.y, shot.distance));
    look_from(Vec3(eye.x, floor_y, eye.z), at, pitch);
    if (!open) return;
    for (GameObject* c : world().all_objects()) {
      if (c->name() != shot.moving || !c->active_in_hierarchy()) continue;
      if (auto* a = c->get_component<Animator>()) a->set_enabled(true);
      for (int i = 0; i < c->transform().child_count(); ++i)
        if (auto* anim = c->transform().child(i).game_object().get_component<Animation>()) anim->play("Open");
    }
  }

  // Straight down at the player's own feet, empty-handed (0) or holding the crowbar (1): only the
  // floor, and the held thing in its hand.
  void look_down() {
    frame_hand();
    if (index == 1) {
      const int item = index;
      index = 0;
      hold_item();
      index = item;
    }
    pitch_ = 89.0f;
  }

  // Crouched under the hall's coat shelf, looking up at it: the eye stays below it, so the
  // shelf shows whole.
  void crouch_under_shelf() {
    if (playerCrawl* crawl = world().find_object_of_type<playerCrawl>(true)) crawl->TaskOnClick();
    centre_ = playerCrawl::kCrouchHeight / 2.0f;
    look_from(Vec3(11.25f, 0.0f, 0.72f), Vec3(11.25f, 0.0f, 0.0f), -40.0f);
  }

  // The study safe's keypad from the room in front of it, at eye level.
  void frame_keypad() {
    GameObject* pad = nullptr;
    for (GameObject* o : world().all_objects())
      if (o->name() == "Keypad") pad = o;
    if (!pad) return;
    Vec3 at = pad->transform().position();
    Vec3 out = -pad->transform().right();
    Vec3 eye = at + out * 0.9f;
    look_from(Vec3(eye.x, at.y - 1.5f, eye.z), at, 5.0f);
  }

  void hold_view() {
    if (!placed_ || !player_) return;
    GameObject& p = *player_;
    // The body's centre stands 0.85 above the floor; the eye is its camera.
    p.transform().set_position(eye_ + Vec3(0.0f, centre_, 0.0f));
    if (auto* fpc = p.get_component<FirstPersonCharacter>()) fpc->set_look(yaw_, pitch_);
  }

  bool done_ = false, placed_ = false;
  Ref<GameObject> player_;
  Vec3 eye_{0.0f};
  float yaw_ = 0.0f, pitch_ = 0.0f;
  float centre_ = 0.85f;  // the body's centre over the floor
};

void build_shot(World& w, Shot shot, int index) {
  Preferences& prefs = Preferences::Instance();
  prefs.CurrentDays(1);  // straight into play, no opening cutscene
  if (shot == Shot::Villain) prefs.Itemselected(index);
  if (shot == Shot::Characters) {
    build_main_menu_scene(w);
    GameObject& d = w.create("Showcase director");
    struct Open : Behaviour {
      int frames = 2;
      void update() override {
        if (frames-- != 0) return;
        // By name among all objects: the character panel waits inactive.
        for (GameObject* o : world().all_objects()) {
          if (o->name() == "Main Menu Panel") o->set_active(false);
          if (o->name() == "Character Selection Panel") o->set_active(true);
        }
      }
    };
    d.add_component<Open>();
    return;
  }
  build_gameplay_scene(w);
  GameObject& d = w.create("Showcase director");
  ShowcaseDirector& s = d.add_component<ShowcaseDirector>();
  s.shot = shot;
  s.index = index;
}

}  // namespace

void register_showcase_scenes() {
  int i = kShowcaseBuildIndex;
  for (int k = 0; k < 5; ++k)
    World::register_scene("Showcase Villain " + std::to_string(k), i++, [k](World& w) { build_shot(w, Shot::Villain, k); });
  for (int k = 0; k < Detection::kItemCount; ++k)
    World::register_scene("Showcase Hand " + std::to_string(k), i++, [k](World& w) { build_shot(w, Shot::Hand, k); });
  for (int k = 0; k < Detection::kItemCount; ++k)
    World::register_scene("Showcase Aim " + std::to_string(k), i++, [k](World& w) { build_shot(w, Shot::Aim, k); });
  World::register_scene("Showcase Chest", i++, [](World& w) { build_shot(w, Shot::Chest, 0); });
  World::register_scene("Showcase Door", i++, [](World& w) { build_shot(w, Shot::Door, 0); });
  World::register_scene("Showcase Boat", i++, [](World& w) { build_shot(w, Shot::Boat, 0); });
  World::register_scene("Showcase Safe", i++, [](World& w) { build_shot(w, Shot::Safe, 0); });
  World::register_scene("Showcase Characters", i++, [](World& w) { build_shot(w, Shot::Characters, 0); });
  World::register_scene("Showcase Crouch", i++, [](World& w) { build_shot(w, Shot::Crouch, 0); });
  for (int k = 0; k < 2; ++k)
    World::register_scene("Showcase Down " + std::to_string(k), i++, [k](World& w) { build_shot(w, Shot::Down, k); });
  for (int k = 0; k < 2 * kPropShotCount; ++k)
    World::register_scene("Showcase Prop " + std::to_string(k), i++, [k](World& w) { build_shot(w, Shot::Prop, k); });
}

}  // namespace scenes
