#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "game/flow/PlayerCapture.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class NavAgent;
}  // namespace engine

// Handler type of the villains' run-animation event: no arguments, no result.
using OrvelaRunAnim = std::function<void()>;

// The main villain's senses, on the villain object beside its NavAgent and Animator. A player
// (tag "Player") entering the object's trigger makes the villain laugh, tells every listening
// villain to run, and sends this one to where the player stands. While the player stays inside
// and is closer than 2 the villain attacks every physics step; 1 s (scaled) after the first
// close step the player is caught once: the capture flag `playerDead` is raised for the days
// controller.
class OrvellaDetection : public engine::Behaviour {
 public:
  // The run-animation event: one subscriber list for the whole game. Handlers are std::function
  // values filed under a token that subscribe() hands out, so a component removes exactly its
  // own entry (a lambda cannot be compared). Raising calls a snapshot of the list in
  // subscription order, so a handler may subscribe or unsubscribe without upsetting the walk.
  class RunAnimEvent {
   public:
    using Token = uint64_t;  // 0 is never handed out
    Token subscribe(OrvelaRunAnim handler);
    // Unknown or 0 tokens are ignored.
    void unsubscribe(Token token);
    // Calls every handler subscribed now; with none, nothing happens.
    void raise();
    size_t size() const { return handlers_.size(); }
    void clear() { handlers_.clear(); }

   private:
    struct Entry {
      Token token;
      OrvelaRunAnim handler;
    };
    std::vector<Entry> handlers_;
    Token next_ = 1;
  };

  // The OrvellaDetection that started last; empty before any did.
  static engine::Ref<OrvellaDetection> Instance;
  // The capture flag: set by the capture step, read and cleared by the days controller. It
  // outlives scene loads. It is PlayerCapture's flag, kept in the flow library that the days
  // controller belongs to.
  static inline bool& playerDead = PlayerCapture::playerDead;
  // The villains' run-animation event (OrvellaControl subscribes while enabled).
  static RunAnimEvent OnPlayerTriggerRunAnim;

  // ---- Scene settings
  engine::Ref<engine::GameObject> player;           // the player; its position and orientation are used
  engine::Ref<engine::GameObject> mainCam;          // the player's camera, off at the capture
  engine::Ref<engine::GameObject> controll;         // the player's controls, off at the attack
  engine::Ref<engine::GameObject> OrvellaFrontCam;  // shows the villain from the front at the capture
  engine::Ref<engine::GameObject> bloodScreen;      // blood overlay, on at the capture
  std::vector<engine::ClipRef> orvellaLough;        // laughs; one at random per sighting [>= 1]
  engine::ClipRef hardLoughing;                     // the capture laugh
  engine::Ref<engine::AudioSource> source;          // plays the laughs

  // ---- State
  float distance = 0.0f;     // villain to player, refreshed every frame
  bool playerDeath = false;  // the capture step is scheduled (for the rest of this scene run)
  int RandomLaugh = 0;       // index into orvellaLough of the last sighting's laugh
  engine::Ref<engine::NavAgent> agent;  // of this object, taken at start
  engine::Ref<engine::Animator> anim;   // of this object, taken at start

  // Alert entry point: `pos` becomes the agent's destination, then its speed is `speed`.
  void OrvellaAlertPosition(engine::Vec3 pos, float speed);

  void start() override;
  void update() override;
  void hash_state(engine::StateHasher& h) const override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_stay(engine::Collider& other) override;

  // Distance below which the villain attacks.
  static constexpr float kAttackDistance = 2.0f;
  // Scaled seconds from the first close step to the capture.
  static constexpr float kCaptureDelay = 1.0f;

 private:
  void Attack();
  void Capture();
  engine::NavAgent* Agent();
};
