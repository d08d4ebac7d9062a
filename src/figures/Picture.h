#pragma once
// Pictures of models drawn on the CPU: meshes with their colours through a fitted orthographic
// view, lit by one light with a rim, on transparent pixels. The character screen's portraits
// and the HUD's item icons are drawn this way from the same descriptions as the 3-D models, so
// a picture can never show another thing than the house does. Works headless.
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "engine/ui/Sprite.h"
#include "figures/FigureDesc.h"

namespace figures {

struct PictureItem {
  engine::MeshPtr mesh;
  engine::Mat4 model{1.0f};
  Vec4 color{1.0f};
  Vec3 emission{0.0f};
};

struct PictureView {
  float yaw = 25.0f;     // degrees the model is turned (positive: its right side comes forward)
  float pitch = 8.0f;    // degrees looked down at it
  float margin = 0.06f;  // empty border, part of the size
  Vec3 light{-0.4f, 0.6f, 0.7f};  // towards the light, in view space (x right, y up, z to the viewer)
  float rim = 0.45f;     // strength of the edge light that keeps dark models readable
};

// RGBA8 pixels, rows from the top, straight alpha (0 where nothing is drawn).
std::vector<uint8_t> draw_picture(const std::vector<PictureItem>& items, int width, int height, const PictureView& view);
engine::SpritePtr picture_sprite(const std::vector<PictureItem>& items, int width, int height, const PictureView& view,
                                 const std::string& name);

// The items of a figure in a pose (its rest pose with a null clip, else the clip at `seconds`).
std::vector<PictureItem> figure_items(const Figure& f, const Clip* clip = nullptr, float seconds = 0.0f);

}  // namespace figures
