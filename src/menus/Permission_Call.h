#pragma once
#include "engine/core/Engine.h"

// At creation: asks for the storage write permission and logs the answer. Nothing depends on it.
class Permission_Call : public engine::Behaviour {
 public:
  static constexpr const char* kPermission = "android.permission.WRITE_EXTERNAL_STORAGE";

  void awake() override;
};
