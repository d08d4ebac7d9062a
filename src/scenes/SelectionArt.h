#pragma once
// Pictures of the level, character and store screens, drawn in code: white shapes on
// transparent pixels (an Image's colour tints them), made once per run and shared; the
// character portraits are the villains' figures in colour.
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace scenes::selection_art {

inline constexpr int kCharacterCount = 5;

// The portrait of character 0..4 (Orvella, Thadrek, the nun, the zombie, the clown): its
// figure, the one the house shows, drawn in its own colours on transparent pixels; other
// numbers draw nothing.
engine::SpritePtr portrait(int character);
// The tint to draw a portrait with: white, as the portraits carry their own colours.
engine::Vec4 portrait_color(int character);
// A padlock with a keyhole.
engine::SpritePtr lock_icon();
// A round "play" badge: a disc with a triangle cut out.
engine::SpritePtr video_icon();
// A coin: a disc with a ring and a bar stamped in.
engine::SpritePtr coin_icon();

}  // namespace scenes::selection_art
