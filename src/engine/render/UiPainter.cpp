/*
 * Collects 2D quads, triangles and text as one vertex list and draws it with a single shader.
 * After init() has built the GL objects, a frame runs from begin() through the paint calls to
 * end(), which uploads the vertices and issues the draws. Each paint call first picks a texture
 * through use(), which splits the list into batches wherever the texture or the clip changes.
 * Batches are drawn in the order they were queued, so later shapes cover earlier ones.
 */
#include "engine/render/UiPainter.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kModeImage = 0.0f;
constexpr float kModeText = 1.0f;

// Positions arrive in pixels with y pointing down, and the y term is flipped for clip space. On an
// 800 x 600 target, (200, 0) becomes (-0.5, 1), on the top edge.
const char* kVertex = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_mode = a_mode;
  gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// Glyph atlases hold coverage in the red channel only, so text mode turns it into white with that
// alpha before tinting. Carrying the mode per vertex lets one program serve both kinds.
const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
uniform sampler2D u_tex;
layout(location = 0) out vec4 o_color;
void main() {
  vec4 t = texture(u_tex, v_uv);
  if (v_mode > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  o_color = t * v_color;
}
)";

}  // namespace

UiPainter::UiPainter() = default;
UiPainter::~UiPainter() = default;

// Needs a current GL context. The attribute indices and component counts must match the vertex
// shader's locations; the vertex array records them, so end() only has to bind it.
bool UiPainter::init(bool gles, std::string* error) {
  gles_ = gles;
  program_ = gl::build_program(gles, kVertex, kFragment, error);
  if (!program_) return false;
  loc_screen_ = glGetUniformLocation(program_, "u_screen");
  loc_tex_ = glGetUniformLocation(program_, "u_tex");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));
  glBindVertexArray(0);
  return true;
}

// Must run while the GL context is still current. The zeroed program makes a later end() return
// without drawing, and the zeroed capacity forces a fresh allocation after another init().
void UiPainter::shutdown() {
  images_.clear();
  atlases_.clear();
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  gl::delete_program(program_);
  vbo_ = vao_ = program_ = 0;
  vbo_capacity_ = 0;
}

// A minimum of 1 keeps the shader from dividing by a zero screen size.
void UiPainter::begin(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  vertices_.clear();
  batches_.clear();
  clip_.reset();
}

void UiPainter::set_clip(std::optional<PixelRect> clip) { clip_ = clip; }

// Only the last batch is considered for reuse, because joining an older one would change the paint
// order: text, image, text gives three batches even when both texts share an atlas.
void UiPainter::use(unsigned texture) {
  bool same_clip = !batches_.empty() && batches_.back().clip.has_value() == clip_.has_value() &&
                   (!clip_ || (batches_.back().clip->x == clip_->x && batches_.back().clip->y == clip_->y &&
                               batches_.back().clip->width == clip_->width &&
                               batches_.back().clip->height == clip_->height));
  if (!batches_.empty() && batches_.back().texture == texture && same_clip) return;
  batches_.push_back({texture, vertices_.size(), 0, clip_});
}

// Appends to the current batch, so use() must have been called since begin().
void UiPainter::push_triangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  batches_.back().count += 3;
}

// The corners run a top left, b top right, d bottom right, e bottom left; the two triangles share
// the a-d diagonal, making six vertices.
void UiPainter::push_quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Vec4 c,
                          float mode) {
  Vertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a, mode};
  Vertex b{x1, y0, u1, v0, c.r, c.g, c.b, c.a, mode};
  Vertex d{x1, y1, u1, v1, c.r, c.g, c.b, c.a, mode};
  Vertex e{x0, y1, u0, v1, c.r, c.g, c.b, c.a, mode};
  push_triangle(a, b, d);
  push_triangle(a, d, e);
}

// A missing or empty image maps to the white texture, so the shape shows its plain colour.
unsigned UiPainter::texture_of(const PaintImage* img) {
  if (!img || !img->pixels || img->width <= 0 || img->height <= 0) return gl::white_texture();
  return images_.get({img->key, img->version, img->owner, img->width, img->height, img->pixels, 4, img->smooth,
                      false});
}

void UiPainter::quad(const PixelRect& r, Vec4 color, const PaintImage* image, Vec2 uv_min, Vec2 uv_max) {
  if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) return;
  use(texture_of(image));
  push_quad(r.x, r.y, r.x + r.width, r.y + r.height, uv_min.x, uv_min.y, uv_max.x, uv_max.y, color, kModeImage);
}

void UiPainter::triangles(const std::vector<PaintVertex>& v, Vec4 c, const PaintImage* image) {
  if (c.a <= 0.0f || v.size() < 3) return;
  use(texture_of(image));
  auto vertex = [&](const PaintVertex& p) {
    return Vertex{p.position.x, p.position.y, p.uv.x, p.uv.y, c.r, c.g, c.b, c.a, kModeImage};
  };
  // Vertices left over after the last full triple are ignored: seven make two triangles.
  for (size_t i = 0; i + 2 < v.size(); i += 3) push_triangle(vertex(v[i]), vertex(v[i + 1]), vertex(v[i + 2]));
}

Vec2 UiPainter::measure(std::string_view text, const TextStyle& style, float max_width) {
  auto font = fonts_.atlas(style.font, style.pixel_size);
  if (!font) return Vec2(0.0f);
  auto lines = wrap_text(*font, text, max_width);
  float w = 0.0f;
  for (auto l : lines) w = std::max(w, font->text_width(l));
  float lh = font->line_height() * style.line_spacing;
  // Line spacing counts only between lines. Three lines at 20 apart with ascent 12 and descent 4
  // measure 2 * 20 + 16 = 56.
  float h = lines.empty() ? 0.0f : (static_cast<float>(lines.size()) - 1.0f) * lh + font->ascent() + font->descent();
  return Vec2(w, h);
}

// Lays out the lines as one block, places it vertically in the rectangle, then aligns each line on
// its own. The rectangle does not cut off text that is too large; only the current clip does.
void UiPainter::text(const PixelRect& r, std::string_view text, const TextStyle& style) {
  if (text.empty() || style.color.a <= 0.0f) return;
  auto font = fonts_.atlas(style.font, style.pixel_size);
  if (!font) return;
  unsigned tex = atlases_.get({font->id(), 0, font, font->width(), font->height(), font->coverage().data(), 1, true,
                               false});
  use(tex);
  auto lines = wrap_text(*font, text, style.wrap ? r.width : 0.0f);
  float lh = font->line_height() * style.line_spacing;
  float block = (static_cast<float>(lines.size()) - 1.0f) * lh + font->ascent() + font->descent();
  float top = r.y;
  // A block 40 high in a rectangle 100 high starts 30 below its top; a block taller than the
  // rectangle spills equally above and below.
  if (style.align.vertical == 1) top = r.y + (r.height - block) * 0.5f;
  if (style.align.vertical == 2) top = r.y + r.height - block;
  float baseline = top + font->ascent();
  for (auto line : lines) {
    float w = font->text_width(line);
    float x = r.x;
    if (style.align.horizontal == 1) x = r.x + (r.width - w) * 0.5f;
    if (style.align.horizontal == 2) x = r.x + r.width - w;
    // next_codepoint moves i past the bytes it decodes, so the loop header has no increment.
    for (size_t i = 0; i < line.size();) {
      GlyphQuad q;
      if (font->quad(next_codepoint(line, &i), &x, baseline, &q))
        push_quad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, style.color, kModeText);
    }
    baseline += lh;
  }
}

void UiPainter::end() {
  last_draw_calls_ = 0;
  // Counted ahead of the early return, so frames that paint nothing still bring the next cache
  // sweep closer.
  if (++frames_ % 120 == 0) {
    images_.sweep();
    atlases_.sweep();
  }
  if (vertices_.empty() || !program_) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > vbo_capacity_) {
    // Growing at least twofold keeps reallocation rare: with 10000 bytes held and 12000 needed,
    // the buffer becomes 20000.
    vbo_capacity_ = std::max(bytes, vbo_capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_capacity_), nullptr, GL_STREAM_DRAW);
  } else {
    // Respecifying the storage with no data lets the driver supply fresh memory instead of waiting
    // for the GPU to finish reading the previous frame's vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(loc_screen_, static_cast<float>(width_), static_cast<float>(height_));
  glUniform1i(loc_tex_, 0);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& b : batches_) {
    // A batch stays empty when its text produced no glyph quads.
    if (b.count == 0) continue;
    if (b.clip) {
      glEnable(GL_SCISSOR_TEST);
      int x = static_cast<int>(std::floor(b.clip->x));
      // Scissor boxes are measured from the bottom of the target: on a height of 600, a clip at y
      // 100 with height 50 starts at 450.
      int y = static_cast<int>(std::floor(static_cast<float>(height_) - (b.clip->y + b.clip->height)));
      glScissor(x, y, std::max(0, static_cast<int>(std::ceil(b.clip->width))),
                std::max(0, static_cast<int>(std::ceil(b.clip->height))));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++last_draw_calls_;
  }
  // Scissoring and blending are switched off again for later drawing, but depth testing and
  // culling stay disabled, so code that needs them must enable them itself.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  vertices_.clear();
  batches_.clear();
}

}  // namespace engine
