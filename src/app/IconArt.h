#pragma once
#include "engine/render/Texture.h"

namespace app {

// The game's icon, drawn at any size: a dark house against a night sky with one lit window and
// the moon. Drawn by code (16x supersampled) so that every hicolor size is sharp, not scaled.
// [Limit: 8 <= size <= 1024]; other sizes give an invalid (empty) texture.
engine::TexturePtr draw_app_icon(int size);

}  // namespace app
