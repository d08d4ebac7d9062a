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

// The house's doors and boxes. Each model fills the collider of the piece it dresses, centred as
// that collider is (so a model under a moving piece moves with it).

// One sliding half of the pantry's steel door: `width` along X, `height`, 0.08 thick; ribbed
// panels, rivets, a rubber seal and a recessed pull on the edge that meets the other half (+X when
// `meets_right`, else -X), rollers on a top rail. Nothing stands out more than 1 cm from its faces,
// so it slides into the wall cleanly. Made once per size and side.
const Figure& kanta_half_model(float width, float height, bool meets_right);
// The security door's leaf: `width` along X, `height`, `thickness` deep; a steel slab with framed
// panels on both faces, a yellow and black warning band, a red no-entry sign, a lock plate with
// its keyhole and lever handles at the free edge (+X), three hinges on the hinge edge (-X).
const Figure& security_door_model(float width, float height, float thickness);
// The stun gun box without its lid: a green steel case 0.8 x 0.46 x 0.5 standing on its origin,
// open at the top (its floor at 0.3), with corner guards, latches and a warning label with a
// lightning bolt on its front (-Z).
const Figure& stun_box_case_model();
// Its lid, 0.82 x 0.05 x 0.52 centred on its origin, hinged on +Z: a carrying handle and a second
// label on top, the latch tabs on its front edge.
const Figure& stun_box_lid_model();
// The boat-shed locker's cabinet, 0.8 x 2.02 x 0.8 standing on its origin, open at its front
// (-Z): back, sides and top with a front frame, a plinth, a shelf and the hook the key hangs on.
const Figure& locker_body_model();
// The locker's door, 0.8 x 2.0 x 0.03 centred on its origin, front -Z, hinged on -X: louvred vents
// top and bottom, a handle and the hasp the padlock hangs on at the free edge, a number plate and
// three hinges.
const Figure& locker_door_model();
// Battens, corner irons and rope handles on the outside of the wooden box (1.0 x 0.55 x 0.6,
// standing on its origin); its plank walls are drawn by the box itself.
const Figure& crate_trim_model();
// The wooden box's lid, 1.02 x 0.05 x 0.62 centred on its origin, hinged on +Z: boards with gaps,
// two cross battens, iron hinges and the hasp plate of its chain on the front edge (-Z).
const Figure& crate_lid_model();

}  // namespace figures
