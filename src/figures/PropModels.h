#pragma once
// The house's locks and fittings as models of one bone (see ItemModels): what the player must
// get past reads as what it is. Each is centred on its origin, its front facing +Z (turn it to face
// the side it is seen from).
#include "figures/FigureDesc.h"

namespace figures {

// A brass padlock, 0.1 wide: its shackle up, a keyhole on the front.
const Figure& padlock_model();
// A lock chain of oval links along X, `length` long (made once per length in centimetres).
const Figure& chain_model(float length);
// A nailed board `length` long along X, 0.16 high and 0.045 thick.
const Figure& plank_model(float length);
// A code keypad, 0.16 x 0.22: a dark panel with twelve keys and a small red lamp.
const Figure& keypad_model();
// A small motor boat's hull, 2.0 wide, 0.7 deep and 4.8 long from its flat stern (-Z) to its
// pointed bow (+Z), with a gunwale, a dark floor inside, benches and the outboard motor.
const Figure& boat_hull_model();
// The wheel socket of the grille: a square plate with the spindle the wheel fits on.
const Figure& wheel_socket_model();

}  // namespace figures
