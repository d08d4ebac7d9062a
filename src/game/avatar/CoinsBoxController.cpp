#include "game/avatar/CoinsBoxController.h"

#include <string>

void CoinsBoxController::start() {
  const int count = static_cast<int>(points.size());
  if (count == 0) {
    engine::log_error("CoinsBoxController on '" + name() + "': no places; the box stays put");
    return;
  }
  // 0 .. count-2: the last place of the list is never drawn (one place is still that place).
  RandomLocation = engine::Random::range(0, count - 1);
  engine::GameObject* place = points[RandomLocation].get();
  engine::GameObject* target = box.get();
  if (!place || !target) {
    engine::log_error("CoinsBoxController on '" + name() + "': " + (target ? "place " + std::to_string(RandomLocation) + " is missing" : std::string("no box")) +
                      "; the box stays put");
    return;
  }
  target->transform().set_position(place->transform().position());
}
