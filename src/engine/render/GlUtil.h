#pragma once
// OpenGL helpers shared by the renderer's parts. GL handles are plain unsigned ints here so
// that this header stays free of GL includes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine::gl {

// "#version 330 core" or "#version 300 es" with float precision, chosen by the context; the
// shader bodies are written in the common subset of GLSL 3.30 and GLSL ES 3.00.
std::string shader_header(bool gles);
// A linked program, or 0 with `error` set.
unsigned build_program(bool gles, const char* vertex_body, const char* fragment_body, std::string* error);
void delete_program(unsigned program);

// GL textures made from CPU images, keyed by the image's identity. An entry whose owner is
// gone (the image was freed) is released by sweep().
class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  struct Source {
    uint64_t key;                      // identity of the image
    uint64_t version;                  // a change re-uploads
    std::weak_ptr<const void> owner;   // expires with the image
    int width, height;
    const uint8_t* pixels;             // rows from the top
    int channels;                      // 4 (RGBA8) or 1 (coverage)
    bool smooth, repeat;
  };
  unsigned get(const Source& source);
  void sweep();  // drops textures of freed images
  void clear();

 private:
  struct Entry {
    unsigned texture;
    uint64_t version;
    std::weak_ptr<const void> owner;
  };
  std::unordered_map<uint64_t, Entry> entries_;
};

// A 1x1 white texture (untextured draws sample it).
unsigned white_texture();
void release_shared();  // deletes white_texture() (context going away)

}  // namespace engine::gl
