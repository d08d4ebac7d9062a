#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class FontStyle { Regular, Bold };

// One glyph quad of laid-out text: a screen rectangle (pixels, y down) and its texture
// coordinates in the atlas.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// A TrueType face baked at one pixel height into a single-channel coverage atlas (Latin-1 and
// common punctuation; other characters draw as '?'). Built on the CPU, so it works headless.
class FontAtlas {
 public:
  // Null when the font file cannot be read or parsed.
  static std::unique_ptr<FontAtlas> bake(const std::vector<uint8_t>& ttf, float pixel_height);

  uint64_t id() const { return id_; }  // unique for the run of the app
  float pixel_height() const { return pixel_height_; }
  float ascent() const { return ascent_; }        // pixels above the baseline
  float descent() const { return descent_; }      // pixels below the baseline (positive)
  float line_height() const { return line_height_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& coverage() const { return pixels_; }  // width * height bytes

  // Advance of one character (a code point) in pixels.
  float advance(uint32_t codepoint) const;
  // Quad of `codepoint` with its pen at (*x, baseline_y); moves *x on by the advance.
  bool quad(uint32_t codepoint, float* x, float baseline_y, GlyphQuad* out) const;
  float text_width(std::string_view utf8) const;

 private:
  struct Glyph {
    uint16_t x0, y0, x1, y1;
    float xoff, yoff, xadvance, xoff2, yoff2;
  };
  const Glyph* find(uint32_t codepoint) const;

  uint64_t id_ = 0;
  float pixel_height_ = 0.0f;
  float ascent_ = 0.0f, descent_ = 0.0f, line_height_ = 0.0f;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
};

// Next code point of UTF-8 text at *i (advancing *i); malformed bytes give U+FFFD.
uint32_t next_codepoint(std::string_view text, size_t* i);

// Lines of text laid out into a box: word wrapping at `max_width` (0: no wrapping; explicit
// line breaks always count). Returns the lines' byte ranges.
std::vector<std::string_view> wrap_text(const FontAtlas& font, std::string_view text, float max_width);

// Loads fonts from disk once and keeps atlases per (style, pixel height). The DejaVu faces of
// fonts-dejavu-core are the defaults.
class FontLibrary {
 public:
  FontLibrary();
  // Font files for each style (tests point them elsewhere).
  void set_font_file(FontStyle style, std::string path);
  // The atlas for `style` at `pixel_height` (rounded to a whole pixel, 4..256); null when the
  // font cannot be loaded (logged once).
  std::shared_ptr<const FontAtlas> atlas(FontStyle style, float pixel_height);
  // Bumped whenever an atlas is baked or dropped (renderers re-upload then).
  uint64_t generation() const { return generation_; }

 private:
  struct Face {
    std::string path;
    std::vector<uint8_t> data;
    bool tried = false;
  };
  Face faces_[2];
  std::unordered_map<int, std::shared_ptr<const FontAtlas>> atlases_;  // key: style * 1000 + size
  std::vector<int> order_;  // least recently baked first
  uint64_t generation_ = 0;
};

}  // namespace engine
