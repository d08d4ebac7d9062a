#include "autoplay/EvasionPlanner.h"

#include <algorithm>
#include <cmath>

#include "autoplay/MovementSkills.h"
#include "autoplay/Sight.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace autoplay {

using namespace engine;

void EvasionPlanner::new_step() {
  gate_waived_ = false;
  step_wait_ = 0.0f;
}

void EvasionPlanner::reset() {
  evade_phase_ = 0;
  hide_phase_ = 0;
  step_wait_ = 0.0f;
  gate_waived_ = false;
  watch_.clear();
  watch_age_ = 1e9f;
}

float EvasionPlanner::settle_until() const {
  // Until the threats have got where they are going and stood there a while, within bounds.
  return std::clamp(watch_.settle_seconds(6.0f), forecast_seconds, 40.0f);
}

float EvasionPlanner::plan_clearance(Script& script, Vec3 foot, float held_after) const {
  if (script.walking() && skills_->path_ahead()) {
    std::vector<Vec3> rest = skills_->path_left(foot);
    float walk = path_length(rest);
    return watch_.clearance(rest, walk_speed_guess, walk / walk_speed_guess + std::max(action_seconds, forecast_seconds),
                            held_after);
  }
  // Standing here for the action, and long enough after it to get out of a dead end in time.
  return watch_.clearance({foot}, 1.0f, std::max(action_seconds, forecast_seconds), held_after);
}

bool EvasionPlanner::way_safe(Vec3 foot, Vec3 stand, std::vector<Vec3> path) const {
  if (watch_.empty()) return true;
  if (path.empty()) path = {foot, stand};
  path.front() = foot;
  float walk = path_length(path);
  float there = walk / walk_speed_guess + action_seconds;
  // Clear of where the threats are going, and, in a room with one way out, of where they could
  // get to once they are free (such a room is no place to be when one could come to its door;
  // from anywhere else there is another way to go).
  if (watch_.clearance(path, walk_speed_guess, there) < avoid_distance) return false;
  return watch_.reach_margin(*world_, stand, there + dwell_seconds) >= avoid_distance || !one_way_out(stand);
}

bool EvasionPlanner::one_way_out(Vec3 place) const {
  // The ways to places all round, a few metres along: one way out when they all leave together.
  NavService& nav = world_->service<NavService>();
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

bool EvasionPlanner::way_on_clear(Script& script, Vec3 foot) {
  bool here = watch_.clearance_at(foot, action_seconds) >= avoid_distance + 0.5f;
  auto stand = script.way_on();
  if (!stand) return here;
  NavPath p = world_->service<NavService>().find_path(foot, *stand);
  if (p.empty()) return here;
  return way_safe(foot, *stand, p.corners);
}

bool EvasionPlanner::hold_back(Script& script, Vec3 foot, Vec3 stand, const std::vector<Vec3>& path) {
  if (avoid_tags.empty() || script.goes_near_on_purpose() || evade_phase_ != 0 || hide_phase_ != 0 || gate_waived_) return false;
  return !way_safe(foot, stand, path) && start_evading(foot);
}

bool EvasionPlanner::start_evading(Vec3 foot) {
  NavService& nav = world_->service<NavService>();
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
    best_score = std::min(here, safe_distance + 2.0f) + 0.3f * std::min(watch_.reach_margin(*world_, foot, forecast_seconds), 8.0f);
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
      float reach = watch_.reach_margin(*world_, p.corners.back(), p.length() / walk_speed_guess + forecast_seconds);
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
    for (GameObject* r : world_->find_objects_with_tag(refuge_tag)) {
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
  skills_->release_all();
  skills_->reset_walk(foot);
  if (best_refuge) {
    log_info("Scripted player: hiding in " + best_refuge->name() + " from " + threat->name());
    refuge_ = *best_refuge;
    refuge_exit_ = refuge_exit;
    skills_->set_path(refuge_path);
    hide_phase_ = 1;
    hide_time_ = 0.0f;
    evade_phase_ = 0;
    return true;
  }
  log_info("Scripted player: keeping away from " + threat->name() + " (" + std::to_string(d) + " m; clear " +
           std::to_string(best_clear) + " m)");
  evade_phase_ = best_path.size() > 1 ? 1 : 2;
  skills_->set_path(std::move(best_path));
  evade_time_ = 0.0f;
  check_left_ = 0.25f;
  return true;
}

void EvasionPlanner::trace(Script& script, Vec3 foot) {
  if (trace_seconds <= 0.0f) return;
  trace_left_ -= Time::unscaled_dt();
  if (trace_left_ > 0.0f) return;
  trace_left_ = trace_seconds;
  std::string line = "Scripted player: at " + std::to_string(foot.x) + " " + std::to_string(foot.y) + " " +
                     std::to_string(foot.z) + " line " + script.line_text() + " evade " + std::to_string(evade_phase_) +
                     " hide " + std::to_string(hide_phase_);
  for (const ThreatWatch::Track& t : watch_.tracks()) {
    Vec3 a = t.corners.front(), b = t.corners.back();
    line += "; " + t.object->name() + " " + std::to_string(a.x) + " " + std::to_string(a.y) + " " + std::to_string(a.z) + " -> " +
            std::to_string(b.x) + " " + std::to_string(b.z);
    if (t.stood > 1.0f) line += " (still " + std::to_string(static_cast<int>(t.stood)) + " s)";
  }
  log_info(line);
}

bool EvasionPlanner::update(Script& script) {
  if (avoid_tags.empty() || script.script_done()) return false;
  Camera* cam = Camera::main();
  if (!cam) return false;
  float dt = Time::unscaled_dt();
  evade_clock_ += dt;
  watch_age_ += dt;
  if (watch_age_ >= 0.2f) {
    watch_.pause_seconds = threat_pause_seconds;
    watch_.refresh(*world_, avoid_tags, std::min(watch_age_, 1.0f));
    watch_age_ = 0.0f;
  }
  if (hide_phase_ != 0) return refuge_step(script);
  Vec3 eye = cam->transform().position();
  Vec3 foot = eye - Vec3(0.0f, skills_->eye_height, 0.0f);
  trace(script, foot);
  // No player, or the view is not his (a cutscene, the end of a day): nothing to keep away.
  if (!script.player_in_control() || script.goes_near_on_purpose()) {
    if (evade_phase_ != 0) {
      evade_phase_ = 0;
      skills_->release_all();
      script.resume_after_interruption();
    }
    return false;
  }
  check_left_ -= dt;
  if (evade_phase_ == 0) {
    if (watch_.empty() || check_left_ > 0.0f) return false;
    check_left_ = 0.2f;
    // A walk that goes after a long wait keeps away only from what comes close, and passes
    // what has stood stuck on one spot for long.
    if (gate_waived_ ? plan_clearance(script, foot, held_seconds) >= waived_distance
                     : plan_clearance(script, foot, ThreatWatch::kFar) >= avoid_distance)
      return false;
    return start_evading(foot);
  }
  evade_time_ += dt;
  step_wait_ += dt;
  if (evade_phase_ == 1) {
    bool arrived = !skills_->has_path() || skills_->follow_path(foot, eye);
    if (!skills_->has_path()) return start_evading(foot);  // a sidestep dropped the way: choose again
    if (check_left_ <= 0.0f) {
      check_left_ = 0.25f;
      std::vector<Vec3> rest = skills_->path_left(foot);
      float until = settle_until();
      if (watch_.clearance(rest, walk_speed_guess, until) < avoid_distance - 0.5f && evade_time_ > 0.5f)
        return start_evading(foot);
    }
    if (arrived) {
      skills_->stand_still();
      evade_phase_ = 2;
      check_left_ = 0.0f;
    }
    return true;
  }
  // Waiting for the way on to clear.
  skills_->stand_still();
  if (check_left_ > 0.0f) return true;
  check_left_ = 0.5f;
  if (watch_.clearance_at(foot, action_seconds) < avoid_distance) return start_evading(foot);
  if (way_on_clear(script, foot) || evade_time_ > evasion_limit || step_wait_ > step_wait_limit) {
    // Waited long enough for a way that does not clear: this once, go all the same.
    bool waive = !gate_waived_ && (evade_time_ > evasion_limit || step_wait_ > step_wait_limit);
    gate_waived_ = evade_time_ > evasion_limit || step_wait_ > step_wait_limit;
    if (waive) log_info("Scripted player: waited " + std::to_string(static_cast<int>(step_wait_)) + " s for a clear way; going all the same");
    evade_phase_ = 0;
    script.resume_after_interruption();
    return false;
  }
  return true;
}

bool EvasionPlanner::refuge_step(Script& script) {
  Camera* cam = Camera::main();
  GameObject* refuge = refuge_.get();
  float dt = Time::unscaled_dt();
  hide_time_ += dt;
  check_left_ -= dt;
  auto done = [&] {
    hide_phase_ = 0;
    skills_->stand_still();
    script.resume_after_interruption();
    return false;
  };
  auto refuse = [&] {
    // It would not take the player: not this one again for a while.
    if (refuge) refused_.push_back({Ref<GameObject>(*refuge), evade_clock_ + 30.0f});
    hide_phase_ = 0;
    skills_->stand_still();
    Vec3 foot = cam ? cam->transform().position() - Vec3(0.0f, skills_->eye_height, 0.0f) : Vec3(0.0f);
    if (cam && script.has_player() && start_evading(foot)) return true;
    return done();
  };
  if (!refuge || !cam) return done();
  Vec3 eye = cam->transform().position();
  Vec3 foot = eye - Vec3(0.0f, skills_->eye_height, 0.0f);
  Vec3 c = refuge->transform().position();
  auto press = [&](const std::string& name) {
    // A touch on the named button: down this frame, up the next.
    if (skills_->touching()) {
      skills_->lift();
      return true;
    }
    auto found = find_targets(*world_, name);
    if (found.empty()) return false;
    skills_->touch(*found.front());
    return false;
  };
  switch (hide_phase_) {
    case 1: {  // to the refuge, while the way there stays clear
      if (!script.has_player()) return done();
      trace(script, foot);
      if (check_left_ <= 0.0f && hide_time_ > 0.5f) {
        check_left_ = 0.25f;
        std::vector<Vec3> rest = skills_->path_left(foot);
        rest.push_back(Vec3(c.x, foot.y, c.z));
        float len = path_length(rest);
        if (watch_.clearance(rest, walk_speed_guess, len / walk_speed_guess + 2.0f) < 2.5f) {
          hide_phase_ = 0;
          return start_evading(foot) || done();
        }
      }
      if (!skills_->has_path()) {
        // A sidestep dropped the way: plan it again.
        skills_->set_path(world_->service<NavService>().find_path(foot, refuge_exit_).corners);
      }
      if (!skills_->has_path() || skills_->follow_path(foot, eye) || hide_time_ > 10.0f) {
        hide_phase_ = 2;
        hide_time_ = 0.0f;
      }
      return true;
    }
    case 2: {  // in, and the hide button
      skills_->turn_toward(c + Vec3(0.0f, skills_->eye_height, 0.0f), 5.0f, true);
      skills_->walk_straight(c, foot);
      if (press(hide_button)) {
        hide_phase_ = 3;
        hide_time_ = 0.0f;
        check_left_ = 1.0f;
        skills_->stand_still();
      }
      if (hide_time_ > 3.0f) return refuse();
      return true;
    }
    case 3: {  // hidden until the way on is clear
      if (hide_time_ < 1.0f) return true;
      if (script.has_player()) return refuse();  // the hide did not take
      if (check_left_ > 0.0f) return true;
      check_left_ = 0.5f;
      bool clear = watch_.clearance_at(refuge_exit_, forecast_seconds) >= safe_distance && way_on_clear(script, refuge_exit_);
      bool long_enough = hide_time_ > 90.0f && watch_.clearance_at(refuge_exit_, action_seconds) >= avoid_distance;
      if (clear || long_enough) {
        hide_phase_ = 4;
        hide_time_ = 0.0f;
      }
      return true;
    }
    case 4:  // the show button, until the player is back
      if (script.has_player()) {
        hide_phase_ = 5;
        hide_time_ = 0.0f;
        return true;
      }
      if (hide_time_ > 10.0f) return done();
      press(show_button);
      return true;
    default: {  // out onto the walked mesh, the way the refuge faces
      if (!script.has_player()) return true;
      if (skills_->walk_straight(refuge_exit_, foot) || hide_time_ > 2.5f) return done();
      return true;
    }
  }
}

}  // namespace autoplay
