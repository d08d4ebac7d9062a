#pragma once
// The fifteen carried items as models, by item index (crowbar, vase, gas can, spark plug,
// padlock key, boat steering wheel, boat key, weapon key, taser gun, security key, cutting key,
// shotgun, security code, door wheel, handle). Each is a figure of one bone whose parts are
// made by the mesh builder, centred on its origin and lying as it rests on a floor. The house's
// item, the one held in view and the HUD icon are all made from it.
#include <string>

#include "engine/ui/Sprite.h"
#include "figures/FigureDesc.h"

namespace figures {

inline constexpr int kItemModelCount = 15;

struct ItemModel {
  Figure figure;          // one bone "Item"
  Vec3 hold_offset{0.0f}; // in view: where it sits from the hand's view point
  Vec3 hold_euler{0.0f};  // in view: how it is turned
  float icon_yaw = 30.0f, icon_pitch = 35.0f;  // how the icon looks at it
};

// Item 0..14's model; another index gives item 0's.
const ItemModel& item_model(int item);
// The HUD icon of an item, drawn from its model (made once per run and shared).
engine::SpritePtr item_icon(int item, int size = 96);
// A picture of the character's figure for the character screen (made once per run).
engine::SpritePtr villain_portrait(int character, int size = 256);

}  // namespace figures
