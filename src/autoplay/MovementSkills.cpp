#include "autoplay/MovementSkills.h"

#include <algorithm>
#include <cmath>

#include "autoplay/Sight.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace autoplay {

using namespace engine;

namespace {

constexpr int kDragPointer = 9001;
constexpr int kPressPointer = 9002;
constexpr float kCornerReach = 0.3f;
// The view turns by this share of what is left each 1/60 s (at most 60 pixels), and by no more
// than 0.6 of it in one frame however long the frame (a look faster than assumed still settles).
constexpr float kTurnRate = 36.0f;         // per second
constexpr float kTurnPixelsPerSecond = 3600.0f;
constexpr float kTurnShareCap = 0.6f;
constexpr float kTurnPixelsCap = 120.0f;   // in one frame: stays inside the drag area

// A leaf of unknown shut place standing across the way ahead: it is wider across `dir` than
// along it.
bool across_the_way(const Collider& leaf, Vec3 dir) {
  Bounds b = leaf.bounds();
  Vec3 e = b.max - b.min;
  float along = std::abs(dir.x) * e.x + std::abs(dir.z) * e.z;
  float across = std::abs(dir.z) * e.x + std::abs(dir.x) * e.z;
  return across > along;
}

}  // namespace

void MovementSkills::release_all() {
  if (!world_) return;  // never attached: nothing was pressed
  if (pad) {
    // Nothing of the keyboard, mouse or touch was used: only the pad lets go.
    pad->release_all();
    dragging_ = touching_ = door_key_held_ = false;
    held_key_ = Key::Count;
    door_aim_time_ = 0.0f;
    return;
  }
  Input& in = world_->service<Input>();
  in.set_axis("Horizontal", 0.0f);
  in.set_axis("Vertical", 0.0f);
  if (dragging_) in.pointer_up(kDragPointer);
  dragging_ = false;
  if (touching_) in.pointer_up(kPressPointer);
  touching_ = false;
  if (held_key_ != Key::Count) in.release_key(held_key_);
  held_key_ = Key::Count;
  if (door_key_held_) in.release_key(interact_key);
  door_key_held_ = false;
  door_aim_time_ = 0.0f;
}

void MovementSkills::stand_still() { move(0.0f, 0.0f); }

void MovementSkills::move(float vertical, float horizontal) {
  if (pad) {
    pad->move(vertical, horizontal);
    return;
  }
  Input& in = world_->service<Input>();
  in.set_axis("Vertical", vertical);
  in.set_axis("Horizontal", horizontal);
}

void MovementSkills::steer(Vec3 dir) {
  Camera* cam = Camera::main();
  if (!cam) return;
  Vec3 fwd = flat(cam->transform().forward());
  if (glm::length(fwd) > 1e-4f) fwd = glm::normalize(fwd);
  move(glm::dot(dir, fwd), glm::dot(dir, Vec3(fwd.z, 0.0f, -fwd.x)));
}

void MovementSkills::drag(Vec2 pixels) {
  Input& in = world_->service<Input>();
  Vec2 screen = Input::screen_size();
  Vec2 home(screen.x * 0.45f, screen.y * 0.4f);
  if (!dragging_) {
    in.pointer_down(kDragPointer, home);
    drag_at_ = home;
    dragging_ = true;
    return;
  }
  Vec2 to = drag_at_ + pixels;
  if (to.x < screen.x * 0.2f || to.x > screen.x * 0.7f || to.y < screen.y * 0.12f || to.y > screen.y * 0.62f) {
    in.pointer_up(kDragPointer);  // lift and put the finger down again at home
    dragging_ = false;
    return;
  }
  in.pointer_move(kDragPointer, to);
  drag_at_ = to;
}

bool MovementSkills::turn_toward(Vec3 point, float tolerance, bool level) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  Vec3 eye = cam->transform().position();
  Vec3 fwd = cam->transform().forward();
  Vec3 to = point - eye;
  if (glm::length(flat(to)) < 1e-3f) return true;
  float yaw = std::atan2(fwd.x, fwd.z) * kDegrees;
  float pitch = -std::asin(std::clamp(fwd.y, -1.0f, 1.0f)) * kDegrees;
  float want_yaw = std::atan2(to.x, to.z) * kDegrees;
  float want_pitch = level ? 10.0f : -std::atan2(to.y, glm::length(flat(to))) * kDegrees;
  float ey = wrap180(want_yaw - yaw), ep = want_pitch - pitch;
  bool done = std::abs(ey) < tolerance && std::abs(ep) < (level ? 25.0f : tolerance);
  // Pixels per degree of the usual look (0.15 degrees per pixel at 720 lines); the loop closes
  // on what the view really does, so another sensitivity only changes how fast it gets there.
  float screen_h = std::max(Input::screen_size().y, 1.0f);
  float px_per_degree = 1.0f / (0.15f * 720.0f / screen_h);
  float dt = Time::unscaled_dt();
  float share = std::min(kTurnRate * dt, kTurnShareCap);
  if (pad) {
    // The right stick turns at a rate: this frame's share of what is left, as far as it goes.
    if (!done) pad->look(Vec2(ey * share, ep * share), dt);
    return done;
  }
  float most = std::min(kTurnPixelsPerSecond * dt, kTurnPixelsCap);
  Vec2 px(std::clamp(ey * px_per_degree * share, -most, most), std::clamp(ep * px_per_degree * share, -most, most));
  if (!done && (std::abs(px.x) >= 0.5f || std::abs(px.y) >= 0.5f)) drag(px);
  return done;
}

std::optional<Vec3> MovementSkills::stand_place(GameObject& target, float range, const std::vector<Vec3>& tried) const {
  NavService& nav = world_->service<NavService>();
  Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  Vec3 from = cam->transform().position() - Vec3(0.0f, eye_height, 0.0f);
  Vec3 tp = aim_point(target);
  std::optional<Vec3> best;
  float best_len = 1e30f;
  for (float low : {eye_height, 0.4f})
    for (float r : {0.0f, 0.7f, 1.1f, 1.5f})
      for (int a = 0; a < (r == 0.0f ? 1 : 12); ++a) {
        float angle = 0.5235988f * static_cast<float>(a);
        Vec3 guess(tp.x + r * std::cos(angle), tp.y - low, tp.z + r * std::sin(angle)), foot;
        if (!nav.sample_position(guess, 0.8f, &foot)) continue;
        Vec3 eye = foot + Vec3(0.0f, eye_height, 0.0f);
        if (glm::length(eye - tp) > range || !in_sight(eye, target)) continue;
        NavPath p = nav.find_path(from, foot);
        if (p.empty() || glm::length(p.corners.back() - foot) > 0.3f) continue;
        // A retry tries another place than the ones that did not work, where there is one.
        float len = p.length();
        for (const Vec3& t : tried)
          if (glm::length(flat(t - foot)) < 0.5f) len += 5.0f;
        if (len < best_len) {
          best_len = len;
          best = foot;
        }
      }
  return best;
}

void MovementSkills::begin_path(std::vector<Vec3> corners, Vec3 foot) {
  set_path(std::move(corners));
  last_pos_ = foot;
  stuck_ = 0.0f;
  door_wait_ = 0.0f;
}

void MovementSkills::set_path(std::vector<Vec3> corners) {
  path_ = std::move(corners);
  corner_ = path_.size() > 1 ? 1 : 0;
}

std::vector<Vec3> MovementSkills::path_left(Vec3 foot) const {
  std::vector<Vec3> rest{foot};
  rest.insert(rest.end(), path_.begin() + static_cast<long>(std::min(corner_, path_.size())), path_.end());
  return rest;
}

void MovementSkills::reset_walk(Vec3 foot) {
  replans_ = 0;
  last_pos_ = foot;
  stuck_ = 0.0f;
  detour_left_ = 0.0f;
  door_wait_ = 0.0f;
}

bool MovementSkills::follow_path(Vec3 foot, Vec3 eye) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  const float dt = Time::unscaled_dt();
  // A door being opened: stand still until it has swung.
  if (door_wait_ > 0.0f) {
    door_wait_ -= dt;
    // The interact key is held a fifth of a second, as a person's press lasts.
    if (door_key_held_ && door_wait_ < 0.8f) {
      press_key(interact_key, false);
      door_key_held_ = false;
    }
    stand_still();
    return false;
  }
  while (corner_ < path_.size() && glm::length(flat(path_[corner_] - foot)) < kCornerReach) ++corner_;
  if (corner_ >= path_.size()) {
    stand_still();
    return true;
  }
  Vec3 dir = flat(path_[corner_] - foot);
  dir = glm::normalize(dir);
  // A closed door ahead: face it and press the interact key.
  auto ahead = Physics::raycast(Ray{eye - Vec3(0.0f, 0.5f, 0.0f), dir}, 1.1f);
  GameObject* door = ahead && ahead->collider ? &ahead->collider->game_object() : nullptr;
  if (door && door->compare_tag(door_tag) && door_shut(*door, *ahead->collider, dir)) {
    stand_still();
    // Aim at the leaf's middle, not at the point the ray met: a leaf left ajar shows only a
    // sliver by the wall, and the game opens only what the view's centre is on.
    Vec3 leaf = aim_point(*door);
    if (turn_toward(leaf, 4.0f, false)) {
      auto view = Physics::raycast(cam->viewport_point_to_ray(Vec3(0.5f, 0.5f, 0.0f)), 3.0f);
      if (view && view->collider && &view->collider->game_object() == door) {
        log_info("Scripted player: opening " + door->name());
        press_key(interact_key, true);
        door_key_held_ = true;
        door_wait_ = 1.0f;
      } else {
        door_aim_time_ += dt;
        if (door_aim_time_ > 1.0f) {
          // Something else is in the view's way: step back and look again.
          door_aim_time_ = 0.0f;
          detour_dir_ = -dir;
          detour_left_ = 0.4f;
        }
      }
    }
    return false;
  }
  // Going round something the navmesh does not know (an open door leaf): a short sidestep.
  if (detour_left_ > 0.0f) {
    detour_left_ -= dt;
    steer(detour_dir_);
    if (detour_left_ <= 0.0f) {
      // Plan again from where it got to: an evasion chooses its place anew, and the step it
      // broke into plans its own way again (the path in hand may be the evasion's).
      path_.clear();
    }
    return false;
  }
  turn_toward(path_[corner_] + Vec3(0.0f, eye_height, 0.0f), 4.0f, true);
  // Open door leaves stand out of their walls where the navmesh does not know them: steer
  // round one just ahead.
  Vec3 move = dir;
  Vec3 probe = foot + dir * 0.45f + Vec3(0.0f, 1.0f, 0.0f);
  for (Collider* c : Physics::overlap_sphere(probe, 0.5f, kAllLayers, false)) {
    if (!c->game_object().compare_tag(door_tag)) continue;
    Vec3 away = flat(foot - c->closest_point(probe));
    if (glm::length(away) > 1e-3f) move += glm::normalize(away) * 1.2f;
  }
  if (glm::length(move) > 1e-3f) move = glm::normalize(move);
  steer(move);
  // Stuck on something: step aside (each side in turn, then back), then plan again.
  stuck_ += dt;
  if (glm::length(flat(foot - last_pos_)) > 0.25f) {
    last_pos_ = foot;
    stuck_ = 0.0f;
  } else if (stuck_ > 1.0f) {
    stuck_ = 0.0f;
    if (++replans_ > 8) {
      if (on_stuck) on_stuck();
      return false;
    }
    Vec3 side(dir.z, 0.0f, -dir.x);
    static const float kTurns[] = {1.0f, -1.0f, 1.0f, -1.0f};
    detour_dir_ = replans_ % 5 == 0 ? -dir : side * kTurns[replans_ % 4];
    detour_left_ = 0.5f + 0.1f * static_cast<float>(replans_);
    log_info("Scripted player: stuck at " + std::to_string(foot.x) + " " + std::to_string(foot.z) + ", stepping aside");
  }
  return false;
}

bool MovementSkills::head_straight(Vec3 point, Vec3 foot, bool first, bool stop, bool count_stuck, bool may_act,
                                   GameObject** blocker) {
  Camera* cam = Camera::main();
  if (blocker) *blocker = nullptr;
  if (!cam) return false;
  const float dt = Time::unscaled_dt();
  turn_toward(point, 3.0f, true);
  Vec3 dir = flat(point - cam->transform().position());
  if (glm::length(dir) > 1e-3f && glm::length(flat(cam->transform().forward())) > 1e-3f) steer(glm::normalize(dir));
  if (stop) stand_still();
  if (detour_left_ > 0.0f) {
    detour_left_ -= dt;
    if (glm::length(flat(cam->transform().forward())) > 1e-3f) steer(detour_dir_);
    last_pos_ = foot;
    stuck_ = 0.0f;
    return false;
  }
  if (first || glm::length(flat(foot - last_pos_)) > 0.2f) {
    last_pos_ = foot;
    stuck_ = 0.0f;
    return false;
  }
  if (!count_stuck) return false;
  stuck_ += dt;
  if (stuck_ <= 0.8f || !may_act) return false;
  stuck_ = 0.0f;
  if (glm::length(dir) > 1e-3f) dir = glm::normalize(dir);
  auto ahead = Physics::raycast(Ray{cam->transform().position() - Vec3(0.0f, 0.5f, 0.0f), dir}, 1.0f);
  if (blocker) *blocker = ahead && ahead->collider ? &ahead->collider->game_object() : nullptr;
  return true;
}

void MovementSkills::sidestep_open_side(Vec3 point, Vec3 foot, int attempt) {
  Camera* cam = Camera::main();
  if (!cam) return;
  Vec3 dir = flat(point - cam->transform().position());
  if (glm::length(dir) > 1e-3f) dir = glm::normalize(dir);
  Vec3 side(dir.z, 0.0f, -dir.x);
  float open[2] = {0.0f, 0.0f};
  for (int k = 0; k < 2; ++k) {
    Vec3 from = foot + Vec3(0.0f, 1.0f, 0.0f) + side * (k == 0 ? 0.45f : -0.45f);
    auto hit = Physics::raycast(Ray{from, dir}, 2.0f);
    open[k] = hit ? hit->distance : 2.0f;
  }
  float sign = std::abs(open[0] - open[1]) > 0.05f ? (open[0] > open[1] ? 1.0f : -1.0f) : (attempt % 2 ? 1.0f : -1.0f);
  detour_dir_ = side * sign;
  detour_left_ = 0.35f;
}

bool MovementSkills::walk_straight(Vec3 to, Vec3 foot) {
  Camera* cam = Camera::main();
  Vec3 dir = flat(to - foot);
  if (cam && glm::length(dir) > 0.15f && glm::length(flat(cam->transform().forward())) > 1e-3f) {
    steer(glm::normalize(dir));
    return false;
  }
  stand_still();
  return true;
}

void MovementSkills::press_key(Key key, bool down) {
  if (pad) {
    if (const GamepadButton* b = pad->for_key(key)) down ? pad->hold(*b) : pad->release(*b);
    return;
  }
  Input& in = world_->service<Input>();
  down ? in.hold_key(key) : in.release_key(key);
}

void MovementSkills::tap_key(Key key) {
  if (pad) {
    if (const GamepadButton* b = pad->for_key(key)) pad->tap(*b);
    return;
  }
  world_->service<Input>().press_key(key);
}

bool MovementSkills::touch(GameObject& button) {
  if (pad) {
    // A button of the game screen: the pad button bound to its action; a menu's: the highlight.
    if (const GamepadButton* b = pad->for_button(button.name())) {
      pad->tap(*b);
    } else if (!pad->choose(button)) {
      return false;
    }
    touching_ = true;
    return true;
  }
  ScreenRect r = ui_screen_rect(button);
  world_->service<Input>().pointer_down(kPressPointer, Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
  touching_ = true;
  return true;
}

void MovementSkills::lift() {
  if (!pad) world_->service<Input>().pointer_up(kPressPointer);  // a pad's tap lets go by itself
  touching_ = false;
}

void MovementSkills::hold(Key key, float seconds) {
  press_key(key, true);
  held_key_ = key;
  hold_left_ = seconds;
}

bool MovementSkills::hold_over(float dt) {
  if (held_key_ == Key::Count) return true;
  hold_left_ -= dt;
  if (hold_left_ > 0.0f) return false;
  press_key(held_key_, false);
  held_key_ = Key::Count;
  return true;
}

void MovementSkills::note_shut_doors() {
  door_homes_.clear();
  for (GameObject* d : world_->find_objects_with_tag(door_tag))
    if (auto* c = d->get_component_in_children<Collider>()) {
      Bounds b = c->bounds();
      door_homes_.push_back({Ref<GameObject>(*d), (b.min + b.max) * 0.5f});
    }
}

bool MovementSkills::door_shut(GameObject& door, const Collider& leaf, Vec3 dir) const {
  Bounds b = leaf.bounds();
  Vec3 centre = (b.min + b.max) * 0.5f;
  for (const DoorHome& h : door_homes_)
    if (h.door.get() == &door) return glm::length(flat(centre - h.centre)) < 0.3f;
  return across_the_way(leaf, dir);
}

}  // namespace autoplay
