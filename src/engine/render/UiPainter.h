#pragma once
// 2D drawing over the 3D view: flat and textured quads, fills, and text. Batches everything of a
// frame into one vertex buffer and draws it with as few calls as texture changes allow.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlUtil.h"

namespace engine {

// Pixel rectangle, origin at the top-left corner, y down (the UI's screen convention).
struct PixelRect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// Horizontal and vertical alignment of text in its rectangle: 0 start, 1 centre, 2 end.
struct TextAlign {
  int horizontal = 0;
  int vertical = 0;
};

struct TextStyle {
  FontStyle font = FontStyle::Regular;
  float pixel_size = 16.0f;
  Vec4 color{1.0f};
  TextAlign align;
  bool wrap = true;
  float line_spacing = 1.0f;
};

// An image source: RGBA8 pixels (rows from the top) with an identity for the texture cache.
struct PaintImage {
  uint64_t key = 0;
  uint64_t version = 0;
  std::weak_ptr<const void> owner;
  int width = 0, height = 0;
  const uint8_t* pixels = nullptr;
  bool smooth = true;
};

// A corner of a triangle: pixel position and image fraction (0, 0 the image's top-left).
struct PaintVertex {
  Vec2 position;
  Vec2 uv;
};

class UiPainter {
 public:
  UiPainter();
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  bool init(bool gles, std::string* error);
  void shutdown();  // frees GL objects (the context must be current)

  FontLibrary& fonts() { return fonts_; }

  // Starts a frame on the bound frame buffer of width x height pixels.
  void begin(int width, int height);
  // Limits what follows to `clip` (pixels); nullopt draws on the whole target.
  void set_clip(std::optional<PixelRect> clip);
  // `rect` showing the part uv_min..uv_max of `image` (flat colour without one), tinted by
  // `color` (straight alpha).
  void quad(const PixelRect& rect, Vec4 color, const PaintImage* image = nullptr, Vec2 uv_min = Vec2(0.0f),
            Vec2 uv_max = Vec2(1.0f));
  void rect(const PixelRect& rect, Vec4 color) { quad(rect, color); }
  // Triangles (3 vertices each) of an image, tinted by `color`.
  void triangles(const std::vector<PaintVertex>& vertices, Vec4 color, const PaintImage* image = nullptr);
  void text(const PixelRect& rect, std::string_view text, const TextStyle& style);
  // Width and height in pixels that `text` takes in `style`, wrapped at `max_width` (0: never).
  Vec2 measure(std::string_view text, const TextStyle& style, float max_width = 0.0f);
  // Draws what was queued since begin() and ends the frame.
  void end();

  int draw_calls() const { return last_draw_calls_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a, mode;
  };
  struct Batch {
    unsigned texture;
    size_t first, count;
    std::optional<PixelRect> clip;
  };
  void use(unsigned texture);
  unsigned texture_of(const PaintImage* image);
  void push_quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Vec4 c,
                 float mode);
  void push_triangle(const Vertex& a, const Vertex& b, const Vertex& c);

  bool gles_ = false;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0;
  int loc_screen_ = -1, loc_tex_ = -1;
  int width_ = 0, height_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::optional<PixelRect> clip_;
  size_t vbo_capacity_ = 0;
  int last_draw_calls_ = 0;
  FontLibrary fonts_;
  gl::TextureCache images_;
  gl::TextureCache atlases_;
  uint64_t frames_ = 0;
};

}  // namespace engine
