/*
 * Stages the game over in one call: it enables both door animators, plays the death sound and asks
 * GameManager for the game over after a wait.
 */
#include "game/flow/CutSceneGameOver.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/flow/GameManager.h"

namespace {
// An unset door, or one without an Animator, is skipped silently and the rest still runs.
void EnableAnimator(const engine::Ref<engine::GameObject>& door) {
  if (engine::GameObject* o = door.get())
    if (auto* animator = o->get_component<engine::Animator>()) animator->set_enabled(true);
}
}  // namespace

void CutSceneGameOver::KantaDoorClose() {
  EnableAnimator(KantaDoorLeft);
  EnableAnimator(KantaDoorRight);
  // A speaker that is already playing keeps its sound, and the death sound is left out.
  if (engine::AudioSource* s = speaker.get(); s && !s->is_playing()) s->play_one_shot(HumanDeathSound);
  if (GameManager* manager = GameManager::Instance.get()) {
    manager->GameOverFunc(kGameOverWait);
  } else {
    engine::log_error("KantaDoorClose without a GameManager in the scene");
  }
}
