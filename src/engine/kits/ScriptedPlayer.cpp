#include "engine/kits/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

constexpr int kDragPointer = 9001;
constexpr int kPressPointer = 9002;
constexpr float kCornerReach = 0.3f;
constexpr float kDegrees = 57.2957795f;
constexpr float kOutOfTheWorld = -100.0f;  // below this, a thing has fallen out of the world

float wrap180(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a < -180.0f) a += 360.0f;
  return a;
}

Vec3 flat(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }

float length_of(const std::vector<Vec3>& path) {
  float len = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) len += glm::length(path[i] - path[i - 1]);
  return len;
}

// Where a target is aimed at: the middle of its first collider, else its position.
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

std::optional<std::vector<ScriptStep>> parse_script(std::string_view text, std::string* error) {
  std::vector<ScriptStep> steps;
  std::istringstream in{std::string(text)};
  std::string line;
  int n = 0;
  auto bad = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(n) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++n;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string op;
    if (!(words >> op)) continue;
    ScriptStep s;
    s.line = n;
    auto number = [&](float& out, bool required) {
      std::string w;
      if (!(words >> w)) return !required;
      try {
        size_t used = 0;
        out = std::stof(w, &used);
        return used == w.size() && std::isfinite(out) && out >= 0.0f;
      } catch (...) {
        return false;
      }
    };
    auto key = [&]() {
      std::string w;
      if (!(words >> w)) return false;
      auto k = key_from_name(w);
      if (!k) return false;
      s.key = *k;
      return true;
    };
    if (op == "goto") {
      s.op = ScriptStep::Op::Walk;
      s.to_mesh = true;
      if (!(words >> s.target)) return bad("goto needs a target");
    } else if (op == "walk") {
      s.op = ScriptStep::Op::Walk;
      if (!(words >> s.target)) return bad("walk needs a target");
      if (!number(s.range, false)) return bad("walk: the range must be a number");
    } else if (op == "aim" || op == "press" || op == "gone" || op == "until") {
      s.op = op == "aim" ? ScriptStep::Op::Aim : op == "press" ? ScriptStep::Op::Press
             : op == "gone" ? ScriptStep::Op::Gone : ScriptStep::Op::Until;
      if (!(words >> s.target)) return bad(op + " needs a target");
      s.seconds = 60.0f;
      if ((s.op == ScriptStep::Op::Gone || s.op == ScriptStep::Op::Until) && !number(s.seconds, false))
        return bad(op + ": the time must be a number");
    } else if (op == "key") {
      s.op = ScriptStep::Op::Key;
      if (!key()) return bad("key needs a key name");
    } else if (op == "hold") {
      s.op = ScriptStep::Op::Hold;
      if (!key() || !number(s.seconds, true)) return bad("hold needs a key name and seconds");
    } else if (op == "wait") {
      s.op = ScriptStep::Op::Wait;
      if (!number(s.seconds, true)) return bad("wait needs seconds");
    } else if (op == "tap") {
      s.op = ScriptStep::Op::Tap;
      if (!(words >> s.target) || !number(s.seconds, true)) return bad("tap needs a button and seconds");
    } else if (op == "head") {
      s.op = ScriptStep::Op::Head;
      if (!(words >> s.target) || !number(s.seconds, true)) return bad("head needs a target and seconds");
    } else if (op == "log") {
      s.op = ScriptStep::Op::Log;
      std::getline(words, s.target);
      s.target.erase(0, s.target.find_first_not_of(' '));
    } else {
      return bad("unknown step \"" + op + "\"");
    }
    std::string extra;
    if (s.op != ScriptStep::Op::Log && (words >> extra)) return bad("unexpected \"" + extra + "\"");
    steps.push_back(std::move(s));
  }
  return steps;
}

void ScriptedPlayer::awake() { last_pos_ = Vec3(0.0f); }

void ScriptedPlayer::on_disable() { release_all(); }

GameObject* ScriptedPlayer::player() const { return world().find_with_tag(player_tag); }

bool ScriptedPlayer::in_control() const {
  GameObject* p = player();
  Camera* cam = Camera::main();
  return p && cam && is_within(&cam->game_object(), *p);
}

std::vector<GameObject*> ScriptedPlayer::find_targets(const std::string& target) const {
  std::string tag, name = target;
  if (target.rfind("tag:", 0) == 0) {
    tag = target.substr(4);
    name.clear();
    if (auto eq = tag.find('='); eq != std::string::npos) {
      name = tag.substr(eq + 1);
      tag.erase(eq);
    }
  }
  std::string spaced = name;
  std::replace(spaced.begin(), spaced.end(), '_', ' ');
  Camera* cam = Camera::main();
  Vec3 from = cam ? cam->transform().position() : Vec3(0.0f);
  std::vector<std::pair<float, GameObject*>> found;
  for (GameObject* o : world().all_objects()) {
    if (!o->active_in_hierarchy() || o->pending_destroy()) continue;
    if (o->transform().position().y < kOutOfTheWorld) continue;  // fell out of the world: gone
    if (!tag.empty() && o->tag() != tag) continue;
    if (!name.empty() && o->name() != name && o->name() != spaced) continue;
    found.emplace_back(glm::length(o->transform().position() - from), o);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<GameObject*> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

GameObject* ScriptedPlayer::find_target(const std::string& target) const {
  auto all = find_targets(target);
  return all.empty() ? nullptr : all.front();
}

void ScriptedPlayer::fail(const std::string& why) {
  const ScriptStep& s = steps[index_];
  error_ = "script line " + std::to_string(s.line) + ": " + why;
  log_error("Scripted player: " + error_);
  release_all();
}

void ScriptedPlayer::next() {
  ++index_;
  head_straight_ = false;
  head_walk_time_ = 0.0f;
  gate_waived_ = false;
  step_wait_ = 0.0f;
  // A new action starts with all its tries.
  if (index_ < steps.size() && steps[index_].op == ScriptStep::Op::Walk) {
    retries_ = 0;
    tried_stands_.clear();
    action_begun_ = false;
  }
  step_started_ = false;
  step_time_ = 0.0f;
  path_.clear();
  press_phase_ = 0;
  replans_ = 0;
  if (index_ >= steps.size()) {
    finished_ = true;
    release_all();
    log_info("Scripted player: script finished");
  }
}

void ScriptedPlayer::release_all() {
  Input& in = world().service<Input>();
  in.set_axis("Horizontal", 0.0f);
  in.set_axis("Vertical", 0.0f);
  if (dragging_) in.pointer_up(kDragPointer);
  dragging_ = false;
  if (press_phase_ == 1) in.pointer_up(kPressPointer);
  if (held_key_ != Key::Count) in.release_key(held_key_);
  held_key_ = Key::Count;
  if (door_key_held_) in.release_key(interact_key);
  door_key_held_ = false;
  door_aim_time_ = 0.0f;
}

void ScriptedPlayer::drag(Vec2 pixels) {
  Input& in = world().service<Input>();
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

bool ScriptedPlayer::turn_toward(Vec3 point, float tolerance, bool level) {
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
  Vec2 px(std::clamp(ey * px_per_degree * 0.6f, -60.0f, 60.0f), std::clamp(ep * px_per_degree * 0.6f, -60.0f, 60.0f));
  if (!done && (std::abs(px.x) >= 0.5f || std::abs(px.y) >= 0.5f)) drag(px);
  return done;
}

bool ScriptedPlayer::in_sight(Vec3 eye, GameObject& target) const {
  Vec3 p = aim_point(target);
  Vec3 d = p - eye;
  float len = glm::length(d);
  if (len < 1e-3f) return true;
  auto hit = Physics::raycast(Ray{eye, d / len}, len + 0.3f);
  return hit && hit->collider && is_within(&hit->collider->game_object(), target);
}

std::optional<Vec3> ScriptedPlayer::stand_place(GameObject& target, float range) {
  NavService& nav = world().service<NavService>();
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
        for (const Vec3& tried : tried_stands_)
          if (glm::length(flat(tried - foot)) < 0.5f) len += 5.0f;
        if (len < best_len) {
          best_len = len;
          best = foot;
        }
      }
  return best;
}

std::optional<Vec3> ScriptedPlayer::choose_walk(const ScriptStep& s, GameObject** target) {
  // A retry goes a little nearer, where there is room for it. Of several targets (a button on
  // each side of a door), the nearest that can be reached.
  auto candidates = find_targets(s.target);
  for (size_t k = 0; k < candidates.size() && k < 4; ++k) {
    auto stand = walk_place(s, *candidates[k], std::max(0.8f, s.range - 0.35f * static_cast<float>(retries_)));
    if (!stand && retries_ > 0) stand = walk_place(s, *candidates[k], s.range);
    if (stand) {
      if (target) *target = candidates[k];
      return stand;
    }
  }
  return std::nullopt;
}

std::optional<Vec3> ScriptedPlayer::walk_place(const ScriptStep& s, GameObject& target, float range) {
  if (!s.to_mesh) return stand_place(target, range);
  // The reachable point nearest the target: where a path toward it ends.
  Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  NavPath p = world().service<NavService>().find_path(cam->transform().position() - Vec3(0.0f, eye_height, 0.0f), aim_point(target));
  if (p.empty()) return std::nullopt;
  return p.corners.back();
}

void ScriptedPlayer::begin_path(std::vector<Vec3> corners, Vec3 foot) {
  path_ = std::move(corners);
  corner_ = path_.size() > 1 ? 1 : 0;
  last_pos_ = foot;
  stuck_ = 0.0f;
  door_wait_ = 0.0f;
}

bool ScriptedPlayer::step_walk(const ScriptStep& s) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  // No player to walk, or the view is not his (a cutscene, the end of a day): wait.
  if (!in_control()) {
    Input& in = world().service<Input>();
    in.set_axis("Horizontal", 0.0f);
    in.set_axis("Vertical", 0.0f);
    return false;
  }
  Vec3 eye = cam->transform().position();
  Vec3 foot = eye - Vec3(0.0f, eye_height, 0.0f);
  if (!step_started_) {
    GameObject* target = find_target(s.target);
    if (!target) {
      if (step_time_ <= 3.0f) return false;
      // Gone already (a retry after the action had taken after all): on past the check that
      // waits for it to go, when there is one close ahead; an action begun before (retried, or
      // broken into) with no such check took: on to the next one.
      if (skip_to_check(s.target)) return true;
      if (retries_ > 0 || action_begun_) {
        size_t i = index_ + 1;
        while (i < steps.size() && steps[i].op != ScriptStep::Op::Walk && steps[i].op != ScriptStep::Op::Head) ++i;
        log_info("Scripted player: " + s.target + " is gone; its action took");
        index_ = i - 1;  // next() moves on to it
        return true;
      }
      fail("nothing to walk to: " + s.target);
      return false;
    }
    std::optional<Vec3> stand = choose_walk(s, &target);
    if (!stand && step_time_ < 6.0f) {
      // Off the walked mesh (out of a hiding place, pushed to its edge): a few steps each way
      // in turn, then look again.
      Input& in = world().service<Input>();
      int phase = static_cast<int>(step_time_ / 0.75f) % 4;
      in.set_axis("Vertical", phase == 0 ? -1.0f : phase == 2 ? 1.0f : 0.0f);
      in.set_axis("Horizontal", phase == 1 ? 1.0f : phase == 3 ? -1.0f : 0.0f);
      return false;
    }
    if (!stand) {
      Vec3 at = aim_point(*target);
      fail("no place on the navmesh to reach " + s.target + " (at " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
           std::to_string(at.z) + ") from");
      return false;
    }
    last_stand_ = *stand;
    action_begun_ = true;
    NavPath p = world().service<NavService>().find_path(foot, *stand);
    // Not while a threat could come upon the player there: keep away until the way is clear.
    if (!avoid_tags.empty() && !exempt_step() && evade_phase_ == 0 && hide_phase_ == 0 && !gate_waived_ &&
        !way_safe(foot, *stand, p.corners) && start_evading(foot))
      return false;
    begin_path(p.corners, foot);
    walk_goal_ = path_.empty() ? *stand : path_.back();
    walk_target_ = target;
    step_started_ = true;
  }
  if (step_time_ > walk_timeout) {
    fail("walking to " + s.target + " took too long");
    return false;
  }
  // Taken on the way (a pick-up asked for earlier took it as it came in sight): not another one
  // of its kind, but on past the check that waits for it to go.
  if (GameObject* t = walk_target_.get(); !t || !t->active_in_hierarchy() || t->pending_destroy())
    if (skip_to_check(s.target)) return true;
  if (!follow_path(foot, eye)) return false;
  // At the end of the path in hand: done only where the walk meant to go.
  if (glm::length(flat(walk_goal_ - foot)) > 0.6f || std::abs(walk_goal_.y - foot.y) > 1.0f) {
    step_started_ = false;
    return false;
  }
  return true;
}

void ScriptedPlayer::note_shut_doors() {
  door_homes_.clear();
  for (GameObject* d : world().find_objects_with_tag(door_tag))
    if (auto* c = d->get_component_in_children<Collider>()) {
      Bounds b = c->bounds();
      door_homes_.push_back({Ref<GameObject>(*d), (b.min + b.max) * 0.5f});
    }
}

bool ScriptedPlayer::door_shut(GameObject& door, const Collider& leaf, Vec3 dir) const {
  Bounds b = leaf.bounds();
  Vec3 centre = (b.min + b.max) * 0.5f;
  for (const DoorHome& h : door_homes_)
    if (h.door.get() == &door) return glm::length(flat(centre - h.centre)) < 0.3f;
  return across_the_way(leaf, dir);
}

bool ScriptedPlayer::follow_path(Vec3 foot, Vec3 eye) {
  Input& in = world().service<Input>();
  Camera* cam = Camera::main();
  if (!cam) return false;
  // A door being opened: stand still until it has swung.
  if (door_wait_ > 0.0f) {
    door_wait_ -= Time::unscaled_dt();
    // The interact key is held for a few frames, as a person's press lasts.
    if (door_key_held_ && door_wait_ < 0.8f) {
      in.release_key(interact_key);
      door_key_held_ = false;
    }
    in.set_axis("Horizontal", 0.0f);
    in.set_axis("Vertical", 0.0f);
    return false;
  }
  while (corner_ < path_.size() && glm::length(flat(path_[corner_] - foot)) < kCornerReach) ++corner_;
  if (corner_ >= path_.size()) {
    in.set_axis("Horizontal", 0.0f);
    in.set_axis("Vertical", 0.0f);
    return true;
  }
  Vec3 dir = flat(path_[corner_] - foot);
  dir = glm::normalize(dir);
  // A closed door ahead: face it and press the interact key.
  auto ahead = Physics::raycast(Ray{eye - Vec3(0.0f, 0.5f, 0.0f), dir}, 1.1f);
  GameObject* door = ahead && ahead->collider ? &ahead->collider->game_object() : nullptr;
  if (door && door->compare_tag(door_tag) && door_shut(*door, *ahead->collider, dir)) {
    in.set_axis("Horizontal", 0.0f);
    in.set_axis("Vertical", 0.0f);
    // Aim at the leaf's middle, not at the point the ray met: a leaf left ajar shows only a
    // sliver by the wall, and the game opens only what the view's centre is on.
    Vec3 leaf = aim_point(*door);
    if (turn_toward(leaf, 4.0f, false)) {
      auto view = Physics::raycast(cam->viewport_point_to_ray(Vec3(0.5f, 0.5f, 0.0f)), 3.0f);
      if (view && view->collider && &view->collider->game_object() == door) {
        log_info("Scripted player: opening " + door->name());
        in.hold_key(interact_key);
        door_key_held_ = true;
        door_wait_ = 1.0f;
      } else {
        door_aim_time_ += Time::unscaled_dt();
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
  Vec3 fwd = flat(cam->transform().forward());
  if (glm::length(fwd) > 1e-4f) fwd = glm::normalize(fwd);
  Vec3 right(fwd.z, 0.0f, -fwd.x);
  // Going round something the navmesh does not know (an open door leaf): a short sidestep.
  if (detour_left_ > 0.0f) {
    detour_left_ -= Time::unscaled_dt();
    in.set_axis("Vertical", glm::dot(detour_dir_, fwd));
    in.set_axis("Horizontal", glm::dot(detour_dir_, right));
    if (detour_left_ <= 0.0f) {
      // Plan again from where it got to: an evasion chooses its place anew, and the step it
      // broke into plans its own way again (the path in hand may be the evasion's).
      step_started_ = false;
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
  in.set_axis("Vertical", glm::dot(move, fwd));
  in.set_axis("Horizontal", glm::dot(move, right));
  // Stuck on something: step aside (each side in turn, then back), then plan again.
  stuck_ += Time::unscaled_dt();
  if (glm::length(flat(foot - last_pos_)) > 0.25f) {
    last_pos_ = foot;
    stuck_ = 0.0f;
  } else if (stuck_ > 1.0f) {
    stuck_ = 0.0f;
    if (++replans_ > 8) {
      fail("stuck on the way to " + steps[index_].target);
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

bool ScriptedPlayer::skip_to_check(const std::string& what) {
  for (size_t i = index_ + 1; i < steps.size() && i <= index_ + 6; ++i) {
    if (steps[i].op == ScriptStep::Op::Walk) break;
    if (steps[i].op == ScriptStep::Op::Gone) {
      log_info("Scripted player: " + what + " is gone already");
      index_ = i;  // next() moves past it
      return true;
    }
  }
  return false;
}

bool ScriptedPlayer::step_head(const ScriptStep& s) {
  Input& in = world().service<Input>();
  GameObject* target = find_target(s.target);
  Camera* cam = Camera::main();
  if (!target || !cam) {
    if (step_time_ > 5.0f) fail("nothing to head for: " + s.target);
    return false;
  }
  Vec3 eye = cam->transform().position();
  Vec3 foot = eye - Vec3(0.0f, eye_height, 0.0f);
  // First along the walked mesh to its point nearest the target (from wherever an evasion left
  // the player), then straight at the target. A sidestep on the way drops the path: plan again.
  if (!head_straight_) {
    if (!player()) return false;
    if (!step_started_) {
      NavPath p = world().service<NavService>().find_path(foot, aim_point(*target));
      Vec3 at = p.empty() ? foot : p.corners.back();
      if (glm::length(flat(at - foot)) <= 1.0f || head_walk_time_ >= walk_timeout) {
        head_straight_ = true;
        path_.clear();
        last_pos_ = foot;
        stuck_ = 0.0f;
        step_time_ = 1e-4f;  // the straight part starts now
        return false;
      }
      begin_path(p.corners, foot);
      walk_goal_ = at;
      step_started_ = true;
    }
    head_walk_time_ += Time::unscaled_dt();
    if (follow_path(foot, eye)) step_started_ = false;  // at the end: judged again next frame
    return false;
  }
  turn_toward(aim_point(*target), 3.0f, true);
  Vec3 dir = flat(aim_point(*target) - eye);
  Vec3 fwd = flat(cam->transform().forward());
  if (glm::length(dir) > 1e-3f && glm::length(fwd) > 1e-3f) {
    dir = glm::normalize(dir);
    fwd = glm::normalize(fwd);
    in.set_axis("Vertical", glm::dot(dir, fwd));
    in.set_axis("Horizontal", glm::dot(dir, Vec3(fwd.z, 0.0f, -fwd.x)));
  }
  bool done = step_time_ >= s.seconds;
  if (done) {
    in.set_axis("Horizontal", 0.0f);
    in.set_axis("Vertical", 0.0f);
  }
  // Walking into something: the door the action before opened (it did not open, or the
  // press shut it again): that action goes again; anything else (a door's frame): a step
  // to the side whose way ahead is the more open.
  if (detour_left_ > 0.0f) {
    detour_left_ -= Time::unscaled_dt();
    if (glm::length(fwd) > 1e-3f) {
      fwd = glm::normalize(fwd);
      in.set_axis("Vertical", glm::dot(detour_dir_, fwd));
      in.set_axis("Horizontal", glm::dot(detour_dir_, Vec3(fwd.z, 0.0f, -fwd.x)));
    }
    last_pos_ = foot;
    stuck_ = 0.0f;
  } else if (step_time_ == 0.0f || glm::length(flat(foot - last_pos_)) > 0.2f) {
    last_pos_ = foot;
    stuck_ = 0.0f;
  } else if (player() && (stuck_ += Time::unscaled_dt()) > 0.8f && !done && retries_ < 6) {
    ++retries_;
    stuck_ = 0.0f;
    auto ahead = Physics::raycast(Ray{cam->transform().position() - Vec3(0.0f, 0.5f, 0.0f), dir}, 1.0f);
    GameObject* blocker = ahead && ahead->collider ? &ahead->collider->game_object() : nullptr;
    GameObject* opened = aim_target_.get();
    if (blocker && opened && is_within(blocker, *opened)) {
      log_info("Scripted player: " + blocker->name() + " is shut; trying again");
      release_all();
      retry_action();
      return false;
    }
    // To the side whose way ahead is the more open.
    Vec3 side(dir.z, 0.0f, -dir.x);
    float open[2] = {0.0f, 0.0f};
    for (int k = 0; k < 2; ++k) {
      Vec3 from = foot + Vec3(0.0f, 1.0f, 0.0f) + side * (k == 0 ? 0.45f : -0.45f);
      auto hit = Physics::raycast(Ray{from, dir}, 2.0f);
      open[k] = hit ? hit->distance : 2.0f;
    }
    float sign = std::abs(open[0] - open[1]) > 0.05f ? (open[0] > open[1] ? 1.0f : -1.0f) : (retries_ % 2 ? 1.0f : -1.0f);
    detour_dir_ = side * sign;
    detour_left_ = 0.35f;
    log_info("Scripted player: the way to " + s.target + " is blocked by " + (blocker ? blocker->name() : std::string("something")) +
             "; stepping aside");
  }
  return done;
}

bool ScriptedPlayer::step_aim(const ScriptStep& s) {
  // The view is not the player's (a cutscene, the end of a day): wait.
  if (!in_control()) {
    step_time_ = 0.0f;
    return false;
  }
  GameObject* target = find_target(s.target);
  if (!target) {
    // Taken already (a request left over took it as soon as it came in sight).
    if (step_time_ > 1.0f && skip_to_check(s.target)) return true;
    if (step_time_ > 3.0f) fail("nothing to aim at: " + s.target);
    return false;
  }
  Camera* cam = Camera::main();
  if (!cam) return false;
  aim_target_ = *target;
  bool on = turn_toward(aim_point(*target), 1.2f, false);
  if (on) {
    Ray centre = cam->viewport_point_to_ray(Vec3(0.5f, 0.5f, 0.0f));
    auto hit = Physics::raycast(centre, 6.0f);
    if (hit && hit->collider && is_within(&hit->collider->game_object(), *target)) return true;
    if (step_time_ > 1.5f) return true;  // on target by angle; the game decides what it sees
  }
  if (step_time_ > aim_timeout) fail("cannot aim at " + s.target);
  return false;
}

bool ScriptedPlayer::step_press(const ScriptStep& s) {
  Input& in = world().service<Input>();
  if (press_phase_ == 1) {
    in.pointer_up(kPressPointer);
    press_phase_ = 2;
    return false;
  }
  if (press_phase_ == 2) return true;  // the click lands in the frame of the lift
  GameObject* button = find_target(s.target);
  if (!button) {
    if (s.op == ScriptStep::Op::Tap) return step_time_ > s.seconds;  // not there: skipped
    // A button that an aimed action shows: if it does not come, the action goes again.
    bool after_walk = false;
    for (size_t i = index_; i > 0 && i + 4 > index_; --i) after_walk = after_walk || steps[i - 1].op == ScriptStep::Op::Walk;
    if (after_walk && step_time_ > 4.0f && retries_ < 3) {
      ++retries_;
      std::string seen = "nothing";
      if (Camera* cam = Camera::main())
        if (auto hit = Physics::raycast(cam->viewport_point_to_ray(Vec3(0.5f, 0.5f, 0.0f)), 6.0f); hit && hit->collider)
          seen = hit->collider->game_object().name() + " at " + std::to_string(hit->distance) + " m";
      log_info("Scripted player: no " + s.target + " yet (the view is on " + seen + "); trying again");
      retry_action();
      return false;
    }
    if (step_time_ > press_timeout) fail("no button " + s.target + " to press");
    return false;
  }
  ScreenRect r = ui_screen_rect(*button);
  in.pointer_down(kPressPointer, Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
  press_phase_ = 1;
  return false;
}

void ScriptedPlayer::retry_action() {
  tried_stands_.push_back(last_stand_);
  // The action goes again from its walk.
  size_t i = index_;
  while (i > 0 && i < steps.size() && steps[i].op != ScriptStep::Op::Walk) --i;
  if (i < steps.size() && steps[i].op == ScriptStep::Op::Walk) index_ = i;
  restart_step_state();
}

void ScriptedPlayer::resume_after_interruption() {
  // The view and the place have changed: the interrupted action starts over from its walk,
  // unless it had fired already (its button pressed, its key struck): then the steps after it
  // go on, and a check among them that finds it did not take sends it again. Doing a done
  // action again would use an item that is spent.
  size_t i = index_;
  bool fired = false;
  while (i > 0 && i < steps.size() && steps[i].op != ScriptStep::Op::Walk) {
    --i;
    ScriptStep::Op op = steps[i].op;
    fired = fired || op == ScriptStep::Op::Press || op == ScriptStep::Op::Key || op == ScriptStep::Op::Hold;
  }
  if (!fired && i < steps.size() && steps[i].op == ScriptStep::Op::Walk) index_ = i;
  restart_step_state();
}

void ScriptedPlayer::restart_step_state() {
  step_started_ = false;
  head_straight_ = false;
  head_walk_time_ = 0.0f;
  step_time_ = 0.0f;
  press_phase_ = 0;
  replans_ = 0;
  path_.clear();
}

bool ScriptedPlayer::exempt_step() const {
  const ScriptStep& s = steps[index_];
  // A step aimed at the threat itself goes on.
  for (const std::string& tag : avoid_tags)
    if (s.target == "tag:" + tag || s.target.rfind("tag:" + tag + "=", 0) == 0) return true;
  // The run out of the house, once past its walk to the door (what follows it, while the player
  // is still there, is not).
  return s.op == ScriptStep::Op::Head && head_straight_;
}

std::vector<Vec3> ScriptedPlayer::path_left(Vec3 foot) const {
  std::vector<Vec3> rest{foot};
  rest.insert(rest.end(), path_.begin() + static_cast<long>(std::min(corner_, path_.size())), path_.end());
  return rest;
}

float ScriptedPlayer::settle_until() const {
  // Until the threats have got where they are going and stood there a while, within bounds.
  return std::clamp(watch_.settle_seconds(6.0f), forecast_seconds, 40.0f);
}

float ScriptedPlayer::plan_clearance(Vec3 foot) const {
  const ScriptStep& s = steps[index_];
  if (s.op == ScriptStep::Op::Walk && step_started_ && corner_ < path_.size()) {
    std::vector<Vec3> rest = path_left(foot);
    float walk = length_of(rest);
    return watch_.clearance(rest, walk_speed_guess, walk / walk_speed_guess + std::max(action_seconds, forecast_seconds));
  }
  // Standing here for the action, and long enough after it to get out of a dead end in time.
  return watch_.clearance_at(foot, std::max(action_seconds, forecast_seconds));
}

bool ScriptedPlayer::way_safe(Vec3 foot, Vec3 stand, std::vector<Vec3> path) const {
  if (watch_.empty()) return true;
  if (path.empty()) path = {foot, stand};
  path.front() = foot;
  float walk = length_of(path);
  float there = walk / walk_speed_guess + action_seconds;
  // Clear of where the threats are going, and, in a room with one way out, of where they could
  // get to once they are free (such a room is no place to be when one could come to its door;
  // from anywhere else there is another way to go).
  if (watch_.clearance(path, walk_speed_guess, there) < avoid_distance) return false;
  return watch_.reach_margin(world(), stand, there + dwell_seconds) >= avoid_distance || !one_way_out(stand);
}

bool ScriptedPlayer::one_way_out(Vec3 place) const {
  // The ways to places all round, a few metres along: one way out when they all leave together.
  NavService& nav = world().service<NavService>();
  std::vector<Vec3> exits;
  for (int a = 0; a < 12; ++a) {
    float angle = 0.5235988f * static_cast<float>(a);
    Vec3 guess = place + Vec3(9.0f * std::cos(angle), 0.0f, 9.0f * std::sin(angle)), to;
    if (!nav.sample_position(guess, 2.0f, &to) || std::abs(to.y - place.y) > 1.5f) continue;
    NavPath p = nav.find_path(place, to);
    if (p.corners.size() < 2 || !p.complete) continue;
    float left = 4.0f;
    Vec3 at = p.corners.back();
    for (size_t i = 1; i < p.corners.size(); ++i) {
      float len = glm::length(p.corners[i] - p.corners[i - 1]);
      if (left <= len) {
        at = p.corners[i - 1] + (p.corners[i] - p.corners[i - 1]) * (left / std::max(len, 1e-4f));
        break;
      }
      left -= len;
    }
    exits.push_back(at);
  }
  for (size_t i = 0; i < exits.size(); ++i)
    for (size_t j = i + 1; j < exits.size(); ++j)
      if (glm::length(exits[i] - exits[j]) > 2.5f) return false;
  return true;
}

bool ScriptedPlayer::way_on_clear(Vec3 foot) {
  // The walk the script goes on with: the interrupted action's own, or the next one.
  size_t i = index_;
  while (i > 0 && i < steps.size() && steps[i].op != ScriptStep::Op::Walk) --i;
  if (i >= steps.size() || steps[i].op != ScriptStep::Op::Walk)
    for (i = index_; i < steps.size() && steps[i].op != ScriptStep::Op::Walk; ++i) {
    }
  bool here = watch_.clearance_at(foot, action_seconds) >= avoid_distance + 0.5f;
  if (i >= steps.size()) return here;
  // The place the walk will choose, as it will choose it.
  auto stand = choose_walk(steps[i], nullptr);
  if (!stand) return here;
  NavPath p = world().service<NavService>().find_path(foot, *stand);
  if (p.empty()) return here;
  return way_safe(foot, *stand, p.corners);
}

bool ScriptedPlayer::start_evading(Vec3 foot) {
  NavService& nav = world().service<NavService>();
  float d = 0.0f;
  GameObject* threat = watch_.nearest(foot, &d);
  if (!threat) return false;
  // Places around, each scored by how clear it stays on the way there and after, until the
  // threats have got where they are going and stood there a while (a place where one is going
  // is no place to wait).
  float until = settle_until();
  float best_clear = -1.0f, best_score = -1e30f;
  std::vector<Vec3> best_path;
  {
    float here = watch_.clearance_at(foot, until);
    best_clear = here;
    best_score = std::min(here, safe_distance + 2.0f) + 0.3f * std::min(watch_.reach_margin(world(), foot, forecast_seconds), 8.0f);
    best_path = {foot};
  }
  for (float r : {3.0f, 6.0f, 9.0f, 13.0f})
    for (int a = 0; a < 16; ++a) {
      float angle = 0.3926991f * static_cast<float>(a);
      Vec3 guess = foot + Vec3(r * std::cos(angle), 0.0f, r * std::sin(angle)), to;
      if (!nav.sample_position(guess, 1.5f, &to)) continue;
      NavPath p = nav.find_path(foot, to);
      if (p.empty() || glm::length(p.corners.back() - to) > 0.3f) continue;
      p.corners.front() = foot;
      float clear = watch_.clearance(p.corners, walk_speed_guess, until);
      // Better still where a threat, once free, would take long to come.
      float reach = watch_.reach_margin(world(), p.corners.back(), p.length() / walk_speed_guess + forecast_seconds);
      float score = std::min(clear, safe_distance + 2.0f) + 0.3f * std::min(reach, 8.0f) - 0.05f * p.length();
      if (score > best_score) {
        best_score = score;
        best_clear = clear;
        best_path = p.corners;
      }
    }
  // A refuge that can be reached in time is safer than a place that is only fairly clear.
  GameObject* best_refuge = nullptr;
  std::vector<Vec3> refuge_path;
  Vec3 refuge_exit(0.0f);
  std::erase_if(refused_, [&](const Refused& x) { return x.until <= evade_clock_ || !x.refuge; });
  if (!refuge_tag.empty() && best_clear < safe_distance) {
    float refuge_clear = 2.8f;
    for (GameObject* r : world().find_objects_with_tag(refuge_tag)) {
      if (!r->active_in_hierarchy()) continue;
      bool refused = false;
      for (const Refused& x : refused_) refused = refused || (x.refuge.get() == r && x.until > evade_clock_);
      if (refused) continue;
      // The walked mesh in front of it, on its own floor (a refuge upstairs has the room
      // below under it).
      Vec3 c = r->transform().position(), at;
      float floor_y = c.y - 1.0f;
      if (auto* volume = r->get_component<Collider>()) floor_y = volume->bounds().min.y;
      if (!nav.sample_position(Vec3(c.x, floor_y, c.z), 1.6f, &at)) continue;
      if (glm::length(flat(at - c)) > 1.5f || std::abs(at.y - floor_y) > 0.5f) continue;
      NavPath p = nav.find_path(foot, at);
      if (p.empty() || glm::length(p.corners.back() - at) > 0.3f || p.length() > 14.0f) continue;
      p.corners.front() = foot;
      p.corners.push_back(Vec3(c.x, at.y, c.z));
      // Hidden about two seconds after getting there.
      float clear = watch_.clearance(p.corners, walk_speed_guess, p.length() / walk_speed_guess + 2.0f);
      if (clear > refuge_clear) {
        refuge_clear = clear;
        best_refuge = r;
        refuge_path = p.corners;
        refuge_path.pop_back();
        refuge_exit = at;
      }
    }
  }
  release_all();
  replans_ = 0;
  press_phase_ = 0;
  last_pos_ = foot;
  stuck_ = 0.0f;
  detour_left_ = 0.0f;
  door_wait_ = 0.0f;
  if (best_refuge) {
    log_info("Scripted player: hiding in " + best_refuge->name() + " from " + threat->name());
    refuge_ = *best_refuge;
    refuge_exit_ = refuge_exit;
    path_ = refuge_path;
    corner_ = path_.size() > 1 ? 1 : 0;
    hide_phase_ = 1;
    hide_time_ = 0.0f;
    evade_phase_ = 0;
    return true;
  }
  log_info("Scripted player: keeping away from " + threat->name() + " (" + std::to_string(d) + " m; clear " +
           std::to_string(best_clear) + " m)");
  path_ = best_path;
  corner_ = path_.size() > 1 ? 1 : 0;
  evade_phase_ = path_.size() > 1 ? 1 : 2;
  evade_time_ = 0.0f;
  check_left_ = 0.25f;
  return true;
}

void ScriptedPlayer::trace(Vec3 foot) {
  if (trace_seconds <= 0.0f) return;
  trace_left_ -= Time::unscaled_dt();
  if (trace_left_ > 0.0f) return;
  trace_left_ = trace_seconds;
  std::string line = "Scripted player: at " + std::to_string(foot.x) + " " + std::to_string(foot.y) + " " +
                     std::to_string(foot.z) + " line " + (index_ < steps.size() ? std::to_string(steps[index_].line) : "end") +
                     " evade " + std::to_string(evade_phase_) + " hide " + std::to_string(hide_phase_);
  for (const ThreatWatch::Track& t : watch_.tracks()) {
    Vec3 a = t.corners.front(), b = t.corners.back();
    line += "; " + t.object->name() + " " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(a.z) + " -> " +
            std::to_string(b.x) + " " + std::to_string(b.z);
  }
  log_info(line);
}

bool ScriptedPlayer::keep_away() {
  if (avoid_tags.empty() || index_ >= steps.size()) return false;
  Camera* cam = Camera::main();
  if (!cam) return false;
  float dt = Time::unscaled_dt();
  evade_clock_ += dt;
  watch_age_ += dt;
  if (watch_age_ >= 0.2f) {
    watch_.pause_seconds = threat_pause_seconds;
    watch_.refresh(world(), avoid_tags, std::min(watch_age_, 1.0f));
    watch_age_ = 0.0f;
  }
  if (hide_phase_ != 0) return refuge_step();
  Vec3 eye = cam->transform().position();
  Vec3 foot = eye - Vec3(0.0f, eye_height, 0.0f);
  trace(foot);
  // No player, or the view is not his (a cutscene, the end of a day): nothing to keep away.
  if (!in_control() || exempt_step()) {
    if (evade_phase_ != 0) {
      evade_phase_ = 0;
      release_all();
      resume_after_interruption();
    }
    return false;
  }
  Input& in = world().service<Input>();
  check_left_ -= dt;
  if (evade_phase_ == 0) {
    if (watch_.empty() || check_left_ > 0.0f) return false;
    check_left_ = 0.2f;
    // A walk that goes after a long wait keeps away only from what comes close.
    if (plan_clearance(foot) >= (gate_waived_ ? 3.0f : avoid_distance)) return false;
    return start_evading(foot);
  }
  evade_time_ += dt;
  if (evade_phase_ == 1) {
    bool arrived = path_.empty() || follow_path(foot, eye);
    if (path_.empty()) return start_evading(foot);  // a sidestep dropped the way: choose again
    if (check_left_ <= 0.0f) {
      check_left_ = 0.25f;
      std::vector<Vec3> rest = path_left(foot);
      float until = settle_until();
      if (watch_.clearance(rest, walk_speed_guess, until) < avoid_distance - 0.5f && evade_time_ > 0.5f) return start_evading(foot);
    }
    if (arrived) {
      in.set_axis("Horizontal", 0.0f);
      in.set_axis("Vertical", 0.0f);
      evade_phase_ = 2;
      check_left_ = 0.0f;
    }
    return true;
  }
  // Waiting for the way on to clear.
  in.set_axis("Horizontal", 0.0f);
  in.set_axis("Vertical", 0.0f);
  if (check_left_ > 0.0f) return true;
  check_left_ = 0.5f;
  if (watch_.clearance_at(foot, action_seconds) < avoid_distance) return start_evading(foot);
  step_wait_ += 0.5f;
  if (way_on_clear(foot) || evade_time_ > 90.0f || step_wait_ > 120.0f) {
    // Waited long enough for a way that does not clear: this once, go all the same.
    gate_waived_ = evade_time_ > 90.0f || step_wait_ > 120.0f;
    evade_phase_ = 0;
    resume_after_interruption();
    return false;
  }
  return true;
}

bool ScriptedPlayer::refuge_step() {
  Input& in = world().service<Input>();
  Camera* cam = Camera::main();
  GameObject* refuge = refuge_.get();
  float dt = Time::unscaled_dt();
  hide_time_ += dt;
  check_left_ -= dt;
  auto done = [&] {
    hide_phase_ = 0;
    in.set_axis("Horizontal", 0.0f);
    in.set_axis("Vertical", 0.0f);
    resume_after_interruption();
    return false;
  };
  auto refuse = [&] {
    // It would not take the player: not this one again for a while.
    if (refuge) refused_.push_back({Ref<GameObject>(*refuge), evade_clock_ + 30.0f});
    hide_phase_ = 0;
    in.set_axis("Horizontal", 0.0f);
    in.set_axis("Vertical", 0.0f);
    Vec3 foot = cam ? cam->transform().position() - Vec3(0.0f, eye_height, 0.0f) : Vec3(0.0f);
    if (cam && player() && start_evading(foot)) return true;
    return done();
  };
  if (!refuge || !cam) return done();
  Vec3 eye = cam->transform().position();
  Vec3 foot = eye - Vec3(0.0f, eye_height, 0.0f);
  Vec3 c = refuge->transform().position();
  auto press = [&](const std::string& name) {
    // A touch on the named button: down this frame, up the next.
    if (press_phase_ == 1) {
      in.pointer_up(kPressPointer);
      press_phase_ = 0;
      return true;
    }
    GameObject* b = find_target(name);
    if (!b) return false;
    ScreenRect r = ui_screen_rect(*b);
    in.pointer_down(kPressPointer, Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    press_phase_ = 1;
    return false;
  };
  auto walk_straight = [&](Vec3 to) {
    Vec3 dir = flat(to - foot);
    Vec3 fwd = flat(cam->transform().forward());
    if (glm::length(dir) > 0.15f && glm::length(fwd) > 1e-3f) {
      dir = glm::normalize(dir);
      fwd = glm::normalize(fwd);
      in.set_axis("Vertical", glm::dot(dir, fwd));
      in.set_axis("Horizontal", glm::dot(dir, Vec3(fwd.z, 0.0f, -fwd.x)));
      return false;
    }
    in.set_axis("Horizontal", 0.0f);
    in.set_axis("Vertical", 0.0f);
    return true;
  };
  switch (hide_phase_) {
    case 1: {  // to the refuge, while the way there stays clear
      if (!player()) return done();
      trace(foot);
      if (check_left_ <= 0.0f && hide_time_ > 0.5f) {
        check_left_ = 0.25f;
        std::vector<Vec3> rest = path_left(foot);
        rest.push_back(Vec3(c.x, foot.y, c.z));
        float len = length_of(rest);
        if (watch_.clearance(rest, walk_speed_guess, len / walk_speed_guess + 2.0f) < 2.5f) {
          hide_phase_ = 0;
          return start_evading(foot) || done();
        }
      }
      if (path_.empty()) {
        // A sidestep dropped the way: plan it again.
        path_ = world().service<NavService>().find_path(foot, refuge_exit_).corners;
        corner_ = path_.size() > 1 ? 1 : 0;
      }
      if (path_.empty() || follow_path(foot, eye) || hide_time_ > 10.0f) {
        hide_phase_ = 2;
        hide_time_ = 0.0f;
      }
      return true;
    }
    case 2: {  // in, and the hide button
      turn_toward(c + Vec3(0.0f, eye_height, 0.0f), 5.0f, true);
      walk_straight(c);
      if (press(hide_button)) {
        hide_phase_ = 3;
        hide_time_ = 0.0f;
        check_left_ = 1.0f;
        in.set_axis("Horizontal", 0.0f);
        in.set_axis("Vertical", 0.0f);
      }
      if (hide_time_ > 3.0f) return refuse();
      return true;
    }
    case 3: {  // hidden until the way on is clear
      if (hide_time_ < 1.0f) return true;
      if (player()) return refuse();  // the hide did not take
      if (check_left_ > 0.0f) return true;
      check_left_ = 0.5f;
      bool clear = watch_.clearance_at(refuge_exit_, forecast_seconds) >= safe_distance && way_on_clear(refuge_exit_);
      bool long_enough = hide_time_ > 90.0f && watch_.clearance_at(refuge_exit_, action_seconds) >= avoid_distance;
      if (clear || long_enough) {
        hide_phase_ = 4;
        hide_time_ = 0.0f;
      }
      return true;
    }
    case 4:  // the show button, until the player is back
      if (player()) {
        hide_phase_ = 5;
        hide_time_ = 0.0f;
        return true;
      }
      if (hide_time_ > 10.0f) return done();
      press(show_button);
      return true;
    default: {  // out onto the walked mesh, the way the refuge faces
      if (!player()) return true;
      if (walk_straight(refuge_exit_) || hide_time_ > 2.5f) return done();
      return true;
    }
  }
}

void ScriptedPlayer::update() {
  if (finished_ || failed()) return;
  // A scene load (the player object was replaced): the current step, or the script, starts over.
  GameObject* p = player();
  if (walk_target_ && !walk_target_.get()) walk_target_ = {};
  if (p) {
    if (had_player_ && last_player_.get() != p) {
      ++loads_seen_;
      release_all();
      if (restart_on_load) index_ = static_cast<size_t>(std::min<int>(restart_step, static_cast<int>(steps.size())));
      step_started_ = false;
      step_time_ = 0.0f;
      press_phase_ = 0;
      replans_ = 0;
      retries_ = 0;
      evade_phase_ = 0;
      hide_phase_ = 0;
      step_wait_ = 0.0f;
      gate_waived_ = false;
      watch_.clear();
      watch_age_ = 1e9f;
      detour_left_ = 0.0f;
      door_wait_ = 0.0f;
      path_.clear();
      log_info("Scripted player: the scene was loaded again; going on from line " +
               (index_ < steps.size() ? std::to_string(steps[index_].line) : std::string("end")));
    }
    // A house just built has its doors shut: where each leaf stands now is its shut place.
    if (last_player_.get() != p) note_shut_doors();
    last_player_ = *p;
    had_player_ = true;
  }
  if (index_ >= steps.size()) {
    finished_ = true;
    return;
  }
  Input& in = world().service<Input>();
  if (held_key_ != Key::Count) {
    hold_left_ -= Time::unscaled_dt();
    if (hold_left_ > 0.0f) return;
    in.release_key(held_key_);
    held_key_ = Key::Count;
    next();
    return;
  }
  // The end came early (the escape happened on the way to its door): on to the script's last
  // check, the one that waits for what shows at the end, once that shows.
  for (size_t i = steps.size(); i-- > index_ + 1;)
    if (steps[i].op == ScriptStep::Op::Until) {
      if (world().find(steps[i].target)) {
        log_info("Scripted player: " + steps[i].target + " shows already; on to line " + std::to_string(steps[i].line));
        release_all();
        index_ = i;
        restart_step_state();
      }
      break;
    }
  if (keep_away()) return;
  const ScriptStep& s = steps[index_];
  if (step_time_ == 0.0f && !step_started_ && press_phase_ == 0) log_info("Scripted player: line " + std::to_string(s.line));
  bool done = false;
  switch (s.op) {
    case ScriptStep::Op::Walk: done = step_walk(s); break;
    case ScriptStep::Op::Aim: done = step_aim(s); break;
    case ScriptStep::Op::Press:
    case ScriptStep::Op::Tap: done = step_press(s); break;
    case ScriptStep::Op::Key:
      in.press_key(s.key);
      done = true;
      break;
    case ScriptStep::Op::Hold:
      in.hold_key(s.key);
      held_key_ = s.key;
      hold_left_ = s.seconds;
      return;
    case ScriptStep::Op::Wait: done = step_time_ >= s.seconds; break;
    case ScriptStep::Op::Until: {
      GameObject* o = world().find(s.target);
      done = o != nullptr;
      if (!done && step_time_ > s.seconds) {
        // What an aimed action should have shown did not: the action goes again.
        bool after_walk = false;
        for (size_t i = index_; i > 0 && i + 5 > index_; --i) after_walk = after_walk || steps[i - 1].op == ScriptStep::Op::Walk;
        if (after_walk && retries_ < 3) {
          ++retries_;
          log_info("Scripted player: " + s.target + " did not show; trying again");
          retry_action();
          return;
        }
        fail(s.target + " did not show");
      }
      break;
    }
    case ScriptStep::Op::Gone:
      // "@": the object the last walk went to.
      if (s.target == "@") {
        GameObject* last = walk_target_.get();
        done = !last || !last->active_in_hierarchy() || last->pending_destroy();
        if (!done && step_time_ > s.seconds && retries_ < 3) {
          // Not taken: go again, from a little nearer.
          ++retries_;
          log_info("Scripted player: " + last->name() + " is still there; trying again");
          retry_action();
          return;
        }
        if (done) retries_ = 0;
      } else {
        done = find_target(s.target) == nullptr;
        if (!done && step_time_ > s.seconds && retries_ < 3 && index_ > 0) {
          // What should have gone away is still there: the action before goes again.
          ++retries_;
          log_info("Scripted player: " + s.target + " is still there; trying again");
          retry_action();
          return;
        }
        if (done) retries_ = 0;
      }
      if (!done && step_time_ > s.seconds) fail(s.target + " is still there");
      break;
    case ScriptStep::Op::Head:
      done = step_head(s);
      if (!head_straight_ && step_started_ && !failed()) return;  // the walk there: its time is not the step's
      break;
    case ScriptStep::Op::Log:
      log_info("Scripted player: " + s.target);
      done = true;
      break;
  }
  if (failed()) return;
  step_time_ += Time::unscaled_dt();
  if (done) next();
}

}  // namespace engine
