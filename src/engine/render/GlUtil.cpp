/*
 * Compiles and links shader programs and turns CPU images into GL textures that are reused between
 * draws. A program is built from two shader bodies behind a common header, and a failure at either
 * stage comes back as 0 with the driver's log. Cached textures are checked on lookup against the
 * image's owner and version, while sweep() drops those whose image has gone. The GL context that
 * made these objects must still be current when they are deleted, including when a TextureCache is
 * destroyed.
 */
#include "engine/render/GlUtil.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <vector>

namespace engine::gl {

namespace {
unsigned g_white = 0;

unsigned compile(GLenum type, const std::string& source, std::string* error) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the terminating null and can be 0 when there is no log, so the
    // buffer keeps at least one byte.
    std::string log(static_cast<size_t>(len > 1 ? len : 1), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

std::string shader_header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\nprecision mediump sampler2DShadow;\n" : "#version 330 core\n";
}

unsigned build_program(bool gles, const char* vertex_body, const char* fragment_body, std::string* error) {
  // GLSL wants the version line before any other code, so the header goes in front and the bodies
  // must not carry their own.
  std::string head = shader_header(gles);
  GLuint vs = compile(GL_VERTEX_SHADER, head + vertex_body, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, head + fragment_body, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only flagged here; GL frees them once the program is deleted, so later
  // paths need to release just the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(len > 1 ? len : 1), '\0');
    glGetProgramInfoLog(p, len, nullptr, log.data());
    if (error) *error = "shader link: " + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void delete_program(unsigned program) {
  if (program) glDeleteProgram(program);
}

TextureCache::~TextureCache() { clear(); }

unsigned TextureCache::get(const Source& s) {
  auto it = entries_.find(s.key);
  if (it != entries_.end()) {
    auto held = it->second.owner.lock();
    auto asked = s.owner.lock();
    // Two expired owners would compare equal as null, hence the test that the held one is alive. A
    // hit binds nothing, whereas an upload leaves the new texture bound.
    if (held && held == asked && it->second.version == s.version) return it->second.texture;
    glDeleteTextures(1, &it->second.texture);
    entries_.erase(it);
  }
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are tightly packed: a 5-pixel coverage row takes 5 bytes, but GL's default alignment of 4
  // would step 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLenum internal = s.channels == 1 ? GL_R8 : GL_RGBA8;
  GLenum format = s.channels == 1 ? GL_RED : GL_RGBA;
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), s.width, s.height, 0, format, GL_UNSIGNED_BYTE,
               s.pixels);
  bool mips = s.smooth && s.repeat;  // tiled surfaces shimmer without mipmaps; UI images need none
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  // Must be set even without mipmaps, since GL's default minifying filter expects them and the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  // The nearest mip level, filtered: a software rasteriser pays nearly twice for
                  // blending two levels, and at night the step between them does not show.
                  s.smooth ? (mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR) : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s.smooth ? GL_LINEAR : GL_NEAREST);
  GLint wrap = s.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  entries_[s.key] = {t, s.version, s.owner};
  return t;
}

void TextureCache::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::clear() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture);
  entries_.clear();
}

unsigned white_texture() {
  if (!g_white) {
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &g_white);
    glBindTexture(GL_TEXTURE_2D, g_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return g_white;
}

void release_shared() {
  if (g_white) glDeleteTextures(1, &g_white);
  // Back to 0 so that the next white_texture() call creates a fresh one.
  g_white = 0;
}

}  // namespace engine::gl
