/*
 * Bakes TrueType glyphs into coverage atlases, lays out text with their metrics and caches the
 * atlases by style and size. FontLibrary::atlas() reads a face's file on first need and passes the
 * bytes to FontAtlas::bake(), which packs a fixed set of characters and is not changed afterwards.
 * Measuring, wrapping and quad building all decode UTF-8 or take code points and look glyphs up
 * through find(), so they agree on the '?' substitute. Atlases are shared, so one dropped from the
 * cache lives on while a caller holds it.
 */
#include "engine/render/FontAtlas.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct Range {
  uint32_t first;
  int count;
};
// Printable ASCII, Latin-1, dashes, quotes, the ellipsis and the euro sign.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 2}, {0x201C, 2}, {0x2026, 1}, {0x20AC, 1}};
constexpr size_t kMaxAtlases = 24;

}  // namespace

// Needs *i < s.size() and moves *i on by at least one byte, so loops over text end. The lead byte
// gives the number of continuation bytes, each adding six bits: E2 82 AC starts with 2, becomes
// 0x82 and ends as 0x20AC, the euro sign.
uint32_t next_codepoint(std::string_view s, size_t* i) {
  uint8_t c = static_cast<uint8_t>(s[*i]);
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra == 0) {
    ++*i;
    return c;
  }
  // A stray continuation byte or a sequence cut off by the end of the text uses up one byte only.
  if (extra < 0 || *i + extra >= s.size()) {
    ++*i;
    return 0xFFFD;
  }
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    uint8_t b = static_cast<uint8_t>(s[*i + k]);
    // Stops at the offending byte without consuming it, so C3 41 gives U+FFFD and then 'A'.
    if ((b & 0xC0) != 0x80) {
      *i += k;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  *i += extra + 1;
  return cp;
}

std::unique_ptr<FontAtlas> FontAtlas::bake(const std::vector<uint8_t>& ttf, float pixel_height) {
  if (ttf.empty()) return nullptr;
  stbtt_fontinfo info;
  int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) return nullptr;

  static uint64_t next_id = 0;
  auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
  atlas->id_ = ++next_id;
  atlas->pixel_height_ = pixel_height;
  float scale = stbtt_ScaleForPixelHeight(&info, pixel_height);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  atlas->ascent_ = static_cast<float>(ascent) * scale;
  // stb_truetype gives descent as a negative number; the sign is turned here, and subtracting it
  // below adds to the line height.
  atlas->descent_ = static_cast<float>(-descent) * scale;
  atlas->line_height_ = static_cast<float>(ascent - descent + gap) * scale;

  int glyph_count = 0;
  for (auto& r : kRanges) glyph_count += r.count;
  // Room for every glyph cell with some slack; the packer reports when it is too small.
  float cell = pixel_height * 1.25f + 2.0f;
  // The ranges hold 199 characters. At 16 pixels a cell is 22 wide, the area needed is about
  // 81,900 pixels, and the side doubles from 64 to 512.
  int side = 64;
  while (static_cast<float>(side) * side < cell * cell * glyph_count * 0.85f) side *= 2;
  // Up to three sizes are tried, each twice the side of the last, with fresh buffers since a
  // failed packing leaves partial data.
  for (int attempt = 0; attempt < 3; ++attempt, side *= 2) {
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side);
    std::vector<stbtt_packedchar> packed(glyph_count);
    std::vector<stbtt_pack_range> ranges;
    int at = 0;
    for (auto& r : kRanges) {
      stbtt_pack_range pr{};
      pr.font_size = pixel_height;
      pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
      pr.num_chars = r.count;
      // Each range writes to its own slice of packed, which must not be resized while these
      // pointers are in use.
      pr.chardata_for_range = packed.data() + at;
      ranges.push_back(pr);
      at += r.count;
    }
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, pixels.data(), side, side, 0, 1, nullptr)) return nullptr;
    int ok = stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pc);
    if (!ok) continue;
    atlas->width_ = side;
    atlas->height_ = side;
    atlas->pixels_ = std::move(pixels);
    // Walks the ranges in packing order again, so slots and code points match: 0x2013 sits at slot
    // 95 + 96 = 191.
    at = 0;
    for (auto& r : kRanges) {
      for (int k = 0; k < r.count; ++k, ++at) {
        const stbtt_packedchar& p = packed[at];
        atlas->glyphs_[r.first + k] = {p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance, p.xoff2, p.yoff2};
      }
    }
    return atlas;
  }
  return nullptr;
}

// The pointer goes into glyphs_ and is valid as long as the atlas lives.
const FontAtlas::Glyph* FontAtlas::find(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  if (it == glyphs_.end()) it = glyphs_.find('?');
  return it == glyphs_.end() ? nullptr : &it->second;
}

float FontAtlas::advance(uint32_t codepoint) const {
  const Glyph* g = find(codepoint);
  return g ? g->xadvance : 0.0f;
}

// False means there is nothing to draw. A glyph without area still moves the pen; a missing one,
// with no '?' either, does not. Only the drawn position is rounded, so errors don't add up: a pen
// at 10.6 draws at 11, and an advance of 7.3 takes it to 17.9.
bool FontAtlas::quad(uint32_t codepoint, float* x, float baseline_y, GlyphQuad* out) const {
  const Glyph* g = find(codepoint);
  if (!g) return false;
  // Snap the pen to whole pixels so that glyphs stay crisp.
  float px = std::floor(*x + 0.5f);
  float py = std::floor(baseline_y + 0.5f);
  out->x0 = px + g->xoff;
  out->y0 = py + g->yoff;
  out->x1 = px + g->xoff2;
  out->y1 = py + g->yoff2;
  float iw = 1.0f / static_cast<float>(width_), ih = 1.0f / static_cast<float>(height_);
  out->u0 = g->x0 * iw;
  out->v0 = g->y0 * ih;
  out->u1 = g->x1 * iw;
  out->v1 = g->y1 * ih;
  *x += g->xadvance;
  return g->x1 > g->x0 && g->y1 > g->y0;
}

float FontAtlas::text_width(std::string_view text) const {
  float w = 0.0f;
  for (size_t i = 0; i < text.size();) w += advance(next_codepoint(text, &i));
  return w;
}

// The views point into text, which must outlive them. Empty text gives one empty line, and a
// trailing line break adds one.
std::vector<std::string_view> wrap_text(const FontAtlas& font, std::string_view text, float max_width) {
  std::vector<std::string_view> lines;
  size_t line_start = 0;
  while (line_start <= text.size()) {
    size_t end = text.find('\n', line_start);
    std::string_view para = text.substr(line_start, end == std::string_view::npos ? std::string_view::npos
                                                                                   : end - line_start);
    if (max_width <= 0.0f) {
      lines.push_back(para);
    } else {
      // Greedy: take words while they fit; a word longer than the line is broken by characters.
      size_t start = 0;
      while (true) {
        float width = 0.0f;
        size_t i = start, last_break = std::string_view::npos;
        while (i < para.size()) {
          size_t before = i;
          uint32_t cp = next_codepoint(para, &i);
          if (cp == ' ') last_break = before;
          width += font.advance(cp);
          // before > start keeps at least one character on each line, so a glyph wider than the
          // box cannot stall the loop.
          if (width > max_width && before > start) {
            i = before;
            break;
          }
        }
        if (i >= para.size()) {
          lines.push_back(para.substr(start));
          break;
        }
        // With advances of 10 and a width of 55, "hello big" overflows at the space, which is
        // already noted as a break, and gives "hello" and "big". Without a usable space the cut
        // falls before the character that overflowed.
        size_t cut = (last_break != std::string_view::npos && last_break > start) ? last_break : i;
        lines.push_back(para.substr(start, cut - start));
        start = cut;
        while (start < para.size() && para[start] == ' ') ++start;
        // Spaces left at the end of a paragraph don't make another line.
        if (start >= para.size()) break;
      }
    }
    if (end == std::string_view::npos) break;
    line_start = end + 1;
  }
  return lines;
}

FontLibrary::FontLibrary() {
  faces_[0].path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  faces_[1].path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

void FontLibrary::set_font_file(FontStyle style, std::string path) {
  Face& f = faces_[style == FontStyle::Bold ? 1 : 0];
  f.path = std::move(path);
  f.data.clear();
  // Lets the next bake for this style read the new file.
  f.tried = false;
}

std::shared_ptr<const FontAtlas> FontLibrary::atlas(FontStyle style, float pixel_height) {
  int index = style == FontStyle::Bold ? 1 : 0;
  int size = std::clamp(static_cast<int>(std::lround(pixel_height)), 4, 256);
  // Sizes stop at 256, so the styles cannot collide: regular 18 is key 18, bold 18 is 1018.
  int key = index * 1000 + size;
  if (auto it = atlases_.find(key); it != atlases_.end()) return it->second;
  Face& face = faces_[index];
  // Set before reading, so a missing file is opened and logged once, not on each call.
  if (!face.tried) {
    face.tried = true;
    std::ifstream in(face.path, std::ios::binary);
    face.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (face.data.empty()) log_error("Cannot read the font " + face.path);
  }
  if (face.data.empty()) {
    // The bold face falls back to the regular one.
    return index == 1 && faces_[0].path != face.path ? atlas(FontStyle::Regular, pixel_height) : nullptr;
  }
  auto baked = FontAtlas::bake(face.data, static_cast<float>(size));
  if (!baked) {
    log_error("Cannot use the font " + face.path);
    face.data.clear();
    return nullptr;
  }
  // Drops the atlas baked longest ago, however recently it was used. order_ holds the same keys as
  // atlases_, and since dropping happens only when baking, one generation step covers both.
  if (atlases_.size() >= kMaxAtlases) {
    atlases_.erase(order_.front());
    order_.erase(order_.begin());
  }
  ++generation_;
  order_.push_back(key);
  std::shared_ptr<const FontAtlas> shared(std::move(baked));
  atlases_.emplace(key, shared);
  return shared;
}

}  // namespace engine
