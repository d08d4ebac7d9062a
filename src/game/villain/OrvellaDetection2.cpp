/*
 * The trigger callbacks drive the villain: entering steers the agent to the player, staying
 * compares the distance refreshed in update with the two thresholds, and leaving clears the
 * warning. The first stay step closer than 3 runs Attack and queues Capture for one second later.
 * playerDeath keeps later steps from queuing it again, while Attack repeats on each such step.
 * Capture swaps the player's objects for the ragdoll and the blood screen, then raises
 * GameManager::isGameOver.
 */
#include "game/villain/OrvellaDetection2.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "game/flow/GameManager.h"
#include "game/villain/FaceLevel.h"

using namespace engine;

namespace {

constexpr const char* kPlayerTag = "Player";


}  // namespace

NavAgent* OrvellaDetection2::Agent() {
  // Alerts may come from other components before this one has started.
  if (!agent) agent = get_component<NavAgent>();
  return agent.get();
}

void OrvellaDetection2::OrvellaAlertPosition(Vec3 pos) {
  if (NavAgent* a = Agent()) a->set_destination(pos);
}

void OrvellaDetection2::start() {
  agent = get_component<NavAgent>();
  anim = get_component<Animator>();
}

void OrvellaDetection2::update() {
  if (GameObject* p = player.get()) distance = engine::distance(transform().position(), p->transform().position());
}

void OrvellaDetection2::on_trigger_enter(Collider& other) {
  if (!other.game_object().compare_tag(kPlayerTag)) return;
  // A source that is already playing is left alone, so re-entering the trigger does not lay a
  // second laugh over the first.
  if (AudioSource* s = source.get(); s && orvellaLough && !s->is_playing()) s->play_one_shot(orvellaLough);
  GameObject* p = player.get();
  // Without a player reference, the collider that entered supplies the destination.
  OrvellaAlertPosition((p ? p->transform() : other.transform()).position());
}

void OrvellaDetection2::on_trigger_stay(Collider& other) {
  if (!other.game_object().compare_tag(kPlayerTag)) return;
  // A distance of 3.5 turns the warning on and 4.2 turns it off; at exactly 4 neither branch runs
  // and it stays as it was.
  if (distance < kWarningDistance) SetWarning(true);
  else if (distance > kWarningDistance) SetWarning(false);

  // Written as a negation so that a NaN distance, for which every ordering comparison is false,
  // also returns here.
  if (!(distance < kAttackDistance)) return;
  Attack();
  if (!playerDeath) {
    invoke([this] { Capture(); }, kCaptureDelay);
    playerDeath = true;
  }
}

void OrvellaDetection2::on_trigger_exit(Collider& other) {
  if (other.game_object().compare_tag(kPlayerTag)) SetWarning(false);
}

void OrvellaDetection2::SetWarning(bool on) {
  Transform& t = transform();
  // Index 1 needs at least two children, so a count of 1 takes this path. The flag limits the
  // error to one line, because stay steps call this again and again.
  if (t.child_count() <= kWarningChild) {
    if (!warnedMissingChild_) log_error("OrvellaDetection2 on " + name() + " has no warning object (child 1)");
    warnedMissingChild_ = true;
    return;
  }
  t.child(kWarningChild).game_object().set_active(on);
}

void OrvellaDetection2::Attack() {
  if (AudioSource* s = source.get()) {
    s->volume = 0.0f;
    s->stop();
  }
  AudioSource* s2 = source2.get();
  // The controls stay on while source2 plays. Since Attack runs again on later close steps, one of
  // those switches them off once the sound has ended.
  if (GameObject* c = controll.get(); c && !(s2 && s2->is_playing())) c->set_active(false);
  if (NavAgent* a = Agent()) a->is_stopped = true;
  if (GameObject* body = FPSPlayer.get()) FaceLevel(transform(), body->transform().position());
  if (Animator* a = anim.get()) a->set_bool("attack", true);
}

void OrvellaDetection2::Capture() {
  if (GameObject* o = mainCam.get()) o->set_active(false);
  if (ragdollTemplate) {
    if (GameObject* p = player.get()) {
      // The ragdoll takes the player's placement at the capture, not where the player stood when
      // the attack began.
      instantiate(ragdollTemplate, p->transform().position(), p->transform().rotation());
    }
  }
  if (GameObject* o = FPSPlayer.get()) o->set_active(false);
  if (GameObject* o = bloodScreen.get()) o->set_active(true);
  if (AudioSource* s = source.get(); s && hardLoughing) s->play_one_shot(hardLoughing);
  GameManager::isGameOver = true;
}
