#pragma once
#include <string>

#include "engine/core/Engine.h"

// The privacy panel's buttons. Accepting is saved and flushed at once; declining lets the
// player go on for this run and asks again at the next start.
class PrivacyUpdate : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> MainMenu;  // shown when the panel closes
  std::string PrivacyPolicyUrl;              // empty: not configured (nothing opens)

  void AcceptPrivacy();
  void DeclinePrivacy();
  void VisitPrivacy();
};
