#pragma once
#include "engine/core/Engine.h"

// At start: the privacy panel until the policy was accepted ("PrivacyPanel" 1), the loading
// screen after that.
class CallPrivacy : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Privacy_Panel;
  engine::Ref<engine::GameObject> LoadingScreen;

  void start() override;
};
