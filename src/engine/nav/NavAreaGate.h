#pragma once
// Keeps a nav area open or closed by what happens in the scene.
#include <functional>

#include "engine/core/Component.h"

namespace engine {

// Asks `is_open` at its start and then every frame (update), and opens or closes `area` of the
// NavService when the answer changes (NavService::set_area_open); in between it leaves the area
// as it is, so another caller may set it too. With `stays_open` the first open answer is final:
// the gate opens the area for good and stops asking (a lock that fell, a door that slid away).
// Without `is_open` it does nothing. It works on an active object only: place it on one that
// stays active (not on the thing that its condition watches being hidden).
class NavAreaGate : public Behaviour {
 public:
  int area = 1;                  // [Limit: 1..NavArea::kMaxArea]
  std::function<bool()> is_open;
  bool stays_open = false;

  // True once the area has been opened for good (stays_open).
  bool opened_for_good() const { return done_; }

  void start() override;
  void update() override;

 private:
  void apply(bool force);
  bool known_ = false;
  bool last_ = false;
  bool done_ = false;
};

}  // namespace engine
