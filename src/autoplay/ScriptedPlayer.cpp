#include "autoplay/ScriptedPlayer.h"

#include <algorithm>
#include <cmath>

#include "autoplay/Sight.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace autoplay {

using namespace engine;

void ScriptedPlayer::awake() {
  skills_.attach(world());
  skills_.on_stuck = [this] { fail("stuck on the way to " + steps[index_].target); };
  evasion.attach(world(), skills_);
}

void ScriptedPlayer::on_disable() { skills_.release_all(); }

GameObject* ScriptedPlayer::player() const { return find_player(world(), player_tag); }

bool ScriptedPlayer::player_in_control() const { return autoplay::player_in_control(world(), player_tag); }

GameObject* ScriptedPlayer::find_target(const std::string& target) const {
  auto all = find_targets(world(), target);
  return all.empty() ? nullptr : all.front();
}

std::string ScriptedPlayer::line_text() const {
  return index_ < steps.size() ? std::to_string(steps[index_].line) : std::string("end");
}

void ScriptedPlayer::fail(const std::string& why) {
  const ScriptStep& s = steps[index_];
  error_ = "script line " + std::to_string(s.line) + ": " + why;
  log_error("Scripted player: " + error_);
  skills_.release_all();
}

void ScriptedPlayer::next() {
  ++index_;
  head_straight_ = false;
  head_walk_time_ = 0.0f;
  evasion.new_step();
  // A new action starts with all its tries.
  if (index_ < steps.size() && steps[index_].op == ScriptStep::Op::Walk) {
    retries_ = 0;
    tried_stands_.clear();
    action_begun_ = false;
  }
  step_started_ = false;
  step_time_ = 0.0f;
  skills_.clear_path();
  press_phase_ = 0;
  skills_.reset_replans();
  if (index_ >= steps.size()) {
    finished_ = true;
    skills_.release_all();
    log_info("Scripted player: script finished");
  }
}

std::optional<Vec3> ScriptedPlayer::choose_walk(const ScriptStep& s, GameObject** target) {
  // A retry goes a little nearer, where there is room for it. Of several targets (a button on
  // each side of a door), the nearest that can be reached.
  auto candidates = find_targets(world(), s.target);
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
  if (!s.to_mesh) return skills_.stand_place(target, range, tried_stands_);
  // The reachable point nearest the target: where a path toward it ends.
  Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  NavPath p = world().service<NavService>().find_path(cam->transform().position() - Vec3(0.0f, eye_height, 0.0f), aim_point(target));
  if (p.empty()) return std::nullopt;
  return p.corners.back();
}

bool ScriptedPlayer::follow(Vec3 foot, Vec3 eye) {
  bool arrived = skills_.follow_path(foot, eye);
  // A sidestep round something dropped the path: the step plans its way again.
  if (!arrived && !skills_.has_path()) step_started_ = false;
  return arrived;
}

bool ScriptedPlayer::step_walk(const ScriptStep& s) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  // No player to walk, or the view is not his (a cutscene, the end of a day): wait.
  if (!player_in_control()) {
    skills_.stand_still();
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
      int phase = static_cast<int>(step_time_ / 0.75f) % 4;
      skills_.move(phase == 0 ? -1.0f : phase == 2 ? 1.0f : 0.0f, phase == 1 ? 1.0f : phase == 3 ? -1.0f : 0.0f);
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
    if (evasion.hold_back(*this, foot, *stand, p.corners)) return false;
    skills_.begin_path(p.corners, foot);
    walk_goal_ = p.corners.empty() ? *stand : p.corners.back();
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
  if (!follow(foot, eye)) return false;
  // At the end of the path in hand: done only where the walk meant to go.
  if (glm::length(flat(walk_goal_ - foot)) > 0.6f || std::abs(walk_goal_.y - foot.y) > 1.0f) {
    step_started_ = false;
    return false;
  }
  return true;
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
        skills_.clear_path();
        skills_.note_position(foot);
        step_time_ = 1e-4f;  // the straight part starts now
        return false;
      }
      skills_.begin_path(p.corners, foot);
      walk_goal_ = at;
      step_started_ = true;
    }
    head_walk_time_ += Time::unscaled_dt();
    if (follow(foot, eye)) step_started_ = false;  // at the end: judged again next frame
    return false;
  }
  bool done = step_time_ >= s.seconds;
  // Walking into something: the door the action before opened (it did not open, or the
  // press shut it again): that action goes again; anything else (a door's frame): a step
  // to the side whose way ahead is the more open.
  GameObject* blocker = nullptr;
  Vec3 at = aim_point(*target);
  if (skills_.head_straight(at, foot, step_time_ == 0.0f, done, player() != nullptr, !done && retries_ < 6, &blocker)) {
    ++retries_;
    GameObject* opened = aim_target_.get();
    if (blocker && opened && is_within(blocker, *opened)) {
      log_info("Scripted player: " + blocker->name() + " is shut; trying again");
      skills_.release_all();
      retry_action();
      return false;
    }
    skills_.sidestep_open_side(at, foot, retries_);
    log_info("Scripted player: the way to " + s.target + " is blocked by " + (blocker ? blocker->name() : std::string("something")) +
             "; stepping aside");
  }
  return done;
}

bool ScriptedPlayer::step_aim(const ScriptStep& s) {
  // The view is not the player's (a cutscene, the end of a day): wait.
  if (!player_in_control()) {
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
  bool on = skills_.turn_toward(aim_point(*target), 1.2f, false);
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
  if (press_phase_ == 1) {
    skills_.lift();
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
  if (skills_.touch(*button)) press_phase_ = 1;  // a pad may still be moving the highlight there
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
  skills_.reset_replans();
  skills_.clear_path();
}

bool ScriptedPlayer::goes_near_on_purpose() const {
  if (index_ >= steps.size()) return false;
  const ScriptStep& s = steps[index_];
  // A step aimed at the threat itself goes on.
  for (const std::string& tag : evasion.avoid_tags)
    if (s.target == "tag:" + tag || s.target.rfind("tag:" + tag + "=", 0) == 0) return true;
  // The run out of the house, once past its walk to the door (what follows it, while the player
  // is still there, is not).
  return s.op == ScriptStep::Op::Head && head_straight_;
}

bool ScriptedPlayer::walking() const {
  return index_ < steps.size() && steps[index_].op == ScriptStep::Op::Walk && step_started_;
}

std::optional<Vec3> ScriptedPlayer::way_on() {
  // The walk the script goes on with: the interrupted action's own, or the next one.
  size_t i = index_;
  while (i > 0 && i < steps.size() && steps[i].op != ScriptStep::Op::Walk) --i;
  if (i >= steps.size() || steps[i].op != ScriptStep::Op::Walk)
    for (i = index_; i < steps.size() && steps[i].op != ScriptStep::Op::Walk; ++i) {
    }
  if (i >= steps.size()) return std::nullopt;
  return choose_walk(steps[i], nullptr);
}

void ScriptedPlayer::on_scene_load() {
  ++loads_seen_;
  skills_.release_all();
  if (restart_on_load) index_ = static_cast<size_t>(std::min<int>(restart_step, static_cast<int>(steps.size())));
  step_started_ = false;
  step_time_ = 0.0f;
  press_phase_ = 0;
  retries_ = 0;
  evasion.reset();
  skills_.reset_walk(Vec3(0.0f));
  skills_.clear_path();
  log_info("Scripted player: the scene was loaded again; going on from line " + line_text());
}

void ScriptedPlayer::update() {
  if (finished_ || failed()) return;
  skills_.eye_height = eye_height;
  skills_.door_tag = door_tag;
  skills_.interact_key = interact_key;
  skills_.pad = pad ? &*pad : nullptr;
  if (pad) {
    pad->attach(world());
    pad->tick();
  }
  GameObject* p = player();
  if (walk_target_ && !walk_target_.get()) walk_target_ = {};
  if (p) {
    if (had_player_ && last_player_.get() != p) on_scene_load();
    // A house just built has its doors shut: where each leaf stands now is its shut place.
    if (last_player_.get() != p) skills_.note_shut_doors();
    last_player_ = *p;
    had_player_ = true;
  }
  if (index_ >= steps.size()) {
    finished_ = true;
    return;
  }
  if (skills_.holding()) {
    if (skills_.hold_over(Time::unscaled_dt())) next();
    return;
  }
  // The end came early (the escape happened on the way to its door): on to the script's last
  // check, the one that waits for what shows at the end, once that shows.
  for (size_t i = steps.size(); i-- > index_ + 1;)
    if (steps[i].op == ScriptStep::Op::Until) {
      if (world().find(steps[i].target)) {
        log_info("Scripted player: " + steps[i].target + " shows already; on to line " + std::to_string(steps[i].line));
        skills_.release_all();
        index_ = i;
        restart_step_state();
      }
      break;
    }
  if (evasion.update(*this)) return;
  const ScriptStep& s = steps[index_];
  if (step_time_ == 0.0f && !step_started_ && press_phase_ == 0) log_info("Scripted player: line " + std::to_string(s.line));
  bool done = false;
  switch (s.op) {
    case ScriptStep::Op::Walk: done = step_walk(s); break;
    case ScriptStep::Op::Aim: done = step_aim(s); break;
    case ScriptStep::Op::Press:
    case ScriptStep::Op::Tap: done = step_press(s); break;
    case ScriptStep::Op::Key:
      skills_.tap_key(s.key);
      done = true;
      break;
    case ScriptStep::Op::Hold:
      skills_.hold(s.key, s.seconds);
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

}  // namespace autoplay
