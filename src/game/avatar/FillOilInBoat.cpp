/*
 * Adds each frame's share to fill_ until it reaches 1; then full_ ends the filling and the
 * finishing steps run once.
 */
#include "game/avatar/FillOilInBoat.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "game/avatar/PlayerRequests.h"

namespace {
// Frame times are floats: a sum that is this close to full counts as full.
constexpr double kFullEpsilon = 1e-6;
}  // namespace

void FillOilInBoat::start() {
  fill_ = 0.0;
  if (engine::Image* bar = OilFillBarColored.get()) bar->set_fill_amount(0.0f);
}

void FillOilInBoat::update() {
  if (full_) return;
  // A frame of 0.02 s adds about 0.002, so some 500 such frames fill the gauge; min keeps a long
  // frame from passing 1.
  fill_ = std::min(1.0, fill_ + static_cast<double>(engine::Time::dt()) * kFillRate);
  if (fill_ >= 1.0 - kFullEpsilon) fill_ = 1.0;
  if (engine::Image* bar = OilFillBarColored.get()) bar->set_fill_amount(fill());
  if (fill_ < 1.0) return;
  // Stays set, so showing the object again does not report the fuel twice.
  full_ = true;
  if (PlayerRequests* d = detection.get()) {
    d->BoatOilFilled();
  } else {
    engine::log_error("FillOilInBoat on '" + name() + "': no Detection to tell that the boat is fuelled");
  }
  if (engine::GameObject* buttons = GPButtons.get()) buttons->set_active(true);
  if (engine::GameObject* stick = PlayerStick.get()) stick->set_active(true);
  game_object().set_active(false);
}
