/*
 * Links the villain's trigger to its agent, its laughs and the player's capture. Entering raises
 * the shared run event and sends the agent after the player; staying inside relies on the distance
 * that update measures, and leads to an attack and one delayed capture. The capture flag, the
 * event and Instance are static, so they are shared by all instances and need the explicit reset
 * below.
 */
#include "game/villain/OrvellaDetection.h"
#include "engine/core/StateHash.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "game/villain/FaceLevel.h"

using namespace engine;

Ref<OrvellaDetection> OrvellaDetection::Instance;
OrvellaDetection::RunAnimEvent OrvellaDetection::OnPlayerTriggerRunAnim;

// Clearing the list does not rewind its token counter, so a token handed out earlier cannot match
// a later subscriber.
HE_STATICS_RESET({
  OrvellaDetection::Instance = {};
  OrvellaDetection::playerDead = false;
  OrvellaDetection::OnPlayerTriggerRunAnim.clear();
});

namespace {

constexpr const char* kPlayerTag = "Player";


}  // namespace

// ---- Run-animation event

OrvellaDetection::RunAnimEvent::Token OrvellaDetection::RunAnimEvent::subscribe(OrvelaRunAnim handler) {
  Token token = next_++;
  handlers_.push_back({token, std::move(handler)});
  return token;
}

void OrvellaDetection::RunAnimEvent::unsubscribe(Token token) {
  if (token == 0) return;
  auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const Entry& e) { return e.token == token; });
  if (it != handlers_.end()) handlers_.erase(it);
}

// Because a copy is walked, a handler removed during the raise is still called this time, and one
// added during it waits for the next raise.
void OrvellaDetection::RunAnimEvent::raise() {
  if (handlers_.empty()) return;
  std::vector<Entry> snapshot = handlers_;
  for (Entry& e : snapshot)
    if (e.handler) e.handler();
}

// ---- Senses

NavAgent* OrvellaDetection::Agent() {
  // Alerts may come from other components before this one has started.
  if (!agent) agent = get_component<NavAgent>();
  return agent.get();
}

void OrvellaDetection::OrvellaAlertPosition(Vec3 pos, float speed) {
  NavAgent* a = Agent();
  if (!a) return;
  a->set_destination(pos);
  a->speed = speed;
}

void OrvellaDetection::start() {
  Instance = this;
  agent = get_component<NavAgent>();
  anim = get_component<Animator>();
}

void OrvellaDetection::update() {
  // With no player object the last measured distance stays in force.
  if (GameObject* p = player.get()) distance = engine::distance(transform().position(), p->transform().position());
}

void OrvellaDetection::on_trigger_enter(Collider& other) {
  if (!other.game_object().compare_tag(kPlayerTag)) return;

  // Drawn on every sighting, even when the source is busy and no laugh is heard. An empty list is
  // caught before the index is used.
  RandomLaugh = Random::range(0, static_cast<int>(orvellaLough.size()));
  OnPlayerTriggerRunAnim.raise();
  if (AudioSource* s = source.get(); s && !s->is_playing()) {
    if (orvellaLough.empty()) {
      log_error("OrvellaDetection has no laugh clip");
    } else {
      if (RandomLaugh < 0 || RandomLaugh >= static_cast<int>(orvellaLough.size())) {
        log_error("OrvellaDetection laugh index " + std::to_string(RandomLaugh) + " is out of range; using 0");
        RandomLaugh = 0;
      }
      s->play_one_shot(orvellaLough[RandomLaugh]);
    }
  }
  // The collider that entered stands in for the position when no player is assigned.
  GameObject* p = player.get();
  OrvellaAlertPosition((p ? p->transform() : other.transform()).position(), 1.0f);
}

void OrvellaDetection::on_trigger_stay(Collider& other) {
  // The comparison is strict: 1.9 attacks, exactly 2 does not.
  if (!other.game_object().compare_tag(kPlayerTag) || !(distance < kAttackDistance)) return;
  Attack();
  // Attack repeats every close step, but this latch lets the capture be scheduled once. Leaving
  // the trigger during the delay does not cancel it.
  if (!playerDeath) {
    invoke([this] { Capture(); }, kCaptureDelay);
    playerDeath = true;
  }
}

void OrvellaDetection::Attack() {
  if (GameObject* c = controll.get()) c->set_active(false);
  if (NavAgent* a = Agent()) a->is_stopped = true;
  if (GameObject* p = player.get()) {
    // Both are turned, so villain and player end up face to face; repeating it keeps them so if
    // either moves.
    FaceLevel(transform(), p->transform().position());
    FaceLevel(p->transform(), transform().position());
  }
  if (Animator* a = anim.get()) a->set_bool("attack", true);
}

void OrvellaDetection::Capture() {
  if (GameObject* o = mainCam.get()) o->set_active(false);
  if (GameObject* o = player.get()) o->set_active(false);
  if (GameObject* o = OrvellaFrontCam.get()) o->set_active(true);
  if (GameObject* o = bloodScreen.get()) o->set_active(true);
  // Writes through a reference to PlayerCapture's flag, which is where the days controller reads
  // it.
  playerDead = true;
  if (AudioSource* s = source.get(); s && hardLoughing) s->play_one_shot(hardLoughing);
}

void OrvellaDetection::hash_state(engine::StateHasher& h) const {
  h.add(playerDead);
  h.add(playerDeath);
  h.add(RandomLaugh);
  h.add(distance);
}
