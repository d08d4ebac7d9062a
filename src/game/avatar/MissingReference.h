#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

// One error line per missing scene reference, not one per frame: `logged` remembers that the
// line was written and is cleared once the reference is there again, so a reference lost a second
// time is reported again. Returns `present`.
inline bool reference_present(bool present, bool& logged, std::string_view component,
                              const engine::Component& self, std::string_view what, std::string_view skipped) {
  if (present) {
    logged = false;
    return true;
  }
  if (!logged) {
    engine::log_error(std::string(component) + " on '" + self.game_object().name() + "': " + std::string(what) +
                      "; " + std::string(skipped));
    logged = true;
  }
  return false;
}
