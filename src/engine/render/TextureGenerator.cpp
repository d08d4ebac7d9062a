#include "engine/render/TextureGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace engine {

namespace {

constexpr std::array<std::string_view, 14> kNames{
    "planks", "wallpaper_damask", "wallpaper_stripes", "tiles_bath", "tiles_kitchen", "plaster", "painted_wood",
    "siding", "brick", "grass", "gravel", "jetty", "water", "roof"};

constexpr int N = TextureGenerator::kSize;

// Integer hash noise: a value in [0, 1) for a lattice point and a seed.
float hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// Smooth value noise that wraps every px by py lattice cells (so the texture tiles).
float noise(float x, float y, int px, int py, uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto at = [&](int i, int j) { return hash(((i % px) + px) % px, ((j % py) + py) % py, seed); };
  float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// Octaves of noise over the texture, u and v in texels, `cx` by `cy` cells at the coarsest (more
// cells across than along stretch it into grain); tiles at the texture's size.
float fbm2(float u, float v, int cx, int cy, uint32_t seed, int octaves = 3) {
  float sum = 0.0f, amp = 0.5f, norm = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    int nx = cx << o, ny = cy << o;
    sum += amp * noise(u * static_cast<float>(nx) / N, v * static_cast<float>(ny) / N, nx, ny,
                       seed + static_cast<uint32_t>(o) * 17u);
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}
float fbm(float u, float v, int cells, uint32_t seed, int octaves = 3) { return fbm2(u, v, cells, cells, seed, octaves); }

using Rgb = std::array<float, 3>;
Rgb mix(Rgb a, Rgb b, float t) { return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t}; }
Rgb scale(Rgb a, float k) { return {a[0] * k, a[1] * k, a[2] * k}; }

// The colour of texel (x, y) of the named texture. Colours are near white on average: the
// material's colour tints them, so one texture serves light and dark variants.
Rgb texel(std::string_view name, int x, int y) {
  const float u = static_cast<float>(x), v = static_cast<float>(y);
  if (name == "planks" || name == "jetty") {
    // Boards along v, four across; each with its own tone, grain and a butt joint.
    const int boards = 4, w = N / boards;
    int b = x / w;
    int joint = static_cast<int>(hash(b, 7, 3) * N);
    bool seam = x % w == 0 || (y == joint);
    float tone = 0.82f + 0.3f * hash(b, 1, 5);
    float grain = fbm2(u, v, 32, 2, 11 + static_cast<uint32_t>(b));
    float k = tone * (0.8f + 0.35f * grain);
    if (name == "jetty") k *= 0.75f + 0.5f * fbm(u, v, 8, 41);
    if (seam) k *= 0.35f;
    return scale({1.0f, 0.93f, 0.85f}, k);
  }
  if (name == "wallpaper_damask") {
    // Rows of a diamond motif over a faint ground, a little worn.
    float cu = std::fmod(u, 32.0f) - 16.0f, cv = std::fmod(v + (static_cast<int>(u / 32) % 2) * 16.0f, 32.0f) - 16.0f;
    float d = std::abs(cu) + std::abs(cv);
    float motif = (d < 11.0f && d > 7.0f) || d < 3.0f ? 1.0f : 0.0f;
    float wear = 0.85f + 0.25f * fbm(u, v, 4, 23);
    return scale(mix({1.0f, 0.97f, 0.9f}, {0.72f, 0.62f, 0.5f}, motif * 0.6f), wear);
  }
  if (name == "wallpaper_stripes") {
    int band = static_cast<int>(u) % 32;
    float k = band < 12 ? 1.0f : band < 14 ? 0.7f : 0.84f;
    float wear = 0.88f + 0.2f * fbm(u, v, 4, 29);
    return scale({1.0f, 0.96f, 0.92f}, k * wear);
  }
  if (name == "tiles_bath" || name == "tiles_kitchen") {
    // Square tiles with grout lines; the kitchen's are checked in two tones.
    const int t = name == "tiles_bath" ? 16 : 32;
    bool grout = x % t < 1 || y % t < 1;
    int ti = x / t, tj = y / t;
    float k = 0.9f + 0.12f * hash(ti, tj, 31);
    Rgb face = {1.0f, 1.0f, 0.98f};
    if (name == "tiles_kitchen" && (ti + tj) % 2) face = {0.45f, 0.45f, 0.47f};
    return grout ? Rgb{0.45f, 0.43f, 0.4f} : scale(face, k);
  }
  if (name == "plaster") {
    float k = 0.86f + 0.22f * fbm(u, v, 8, 37, 4);
    return scale({1.0f, 0.98f, 0.95f}, k);
  }
  if (name == "painted_wood") {
    // Wide boards with paint over a grain that shows through.
    bool seam = x % 64 == 0;
    float grain = fbm2(u, v, 16, 2, 43);
    float k = (0.9f + 0.15f * grain) * (seam ? 0.55f : 1.0f);
    return scale({1.0f, 0.99f, 0.96f}, k);
  }
  if (name == "siding") {
    // Horizontal clapboards: a shadow under each board's lower edge.
    int row = y % 21;
    float k = row < 2 ? 0.45f : 0.8f + 0.2f * static_cast<float>(row) / 21.0f;
    k *= 0.9f + 0.2f * fbm2(u, v, 4, 24, 47);
    return scale({1.0f, 0.98f, 0.95f}, k);
  }
  if (name == "brick") {
    // Running bond: 32 x 16 bricks, every other course shifted by half a brick.
    int course = y / 16;
    int bx = (x + (course % 2) * 16) % N;
    bool mortar = y % 16 < 2 || bx % 32 < 2;
    float k = 0.75f + 0.35f * hash(bx / 32, course, 53) + 0.1f * fbm(u, v, 16, 59);
    return mortar ? Rgb{0.55f, 0.53f, 0.5f} : scale({1.0f, 0.62f, 0.5f}, k);
  }
  if (name == "grass") {
    float k = 0.65f + 0.5f * fbm(u, v, 16, 61, 4);
    float blade = hash(x, y, 67) > 0.85f ? 1.25f : 1.0f;
    return scale(mix({0.7f, 1.0f, 0.55f}, {0.9f, 0.85f, 0.5f}, fbm(u, v, 4, 71)), k * blade);
  }
  if (name == "gravel") {
    // Pebbles: the nearest of a jittered grid of points, each a stone of its own tone.
    float best = 1e9f;
    float tone = 1.0f;
    const int cell = 8;
    for (int j = -1; j <= 1; ++j)
      for (int i = -1; i <= 1; ++i) {
        int ci = (x / cell + i + N / cell) % (N / cell), cj = (y / cell + j + N / cell) % (N / cell);
        float px = (x / cell + i) * cell + hash(ci, cj, 73) * cell, py = (y / cell + j) * cell + hash(ci, cj, 79) * cell;
        float d = (u - px) * (u - px) + (v - py) * (v - py);
        if (d < best) best = d, tone = 0.6f + 0.5f * hash(ci, cj, 83);
      }
    float edge = std::clamp(1.2f - std::sqrt(best) / 6.0f, 0.3f, 1.0f);
    return scale({1.0f, 0.97f, 0.92f}, tone * edge);
  }
  if (name == "water") {
    float k = 0.75f + 0.5f * fbm2(u, v, 8, 16, 89, 4);
    return scale({0.9f, 1.0f, 1.05f}, k);
  }
  if (name == "roof") {
    // Rows of shingles with staggered gaps.
    int row = y / 16;
    bool gap = y % 16 < 2 || (x + row * 11) % 24 < 1;
    float k = 0.75f + 0.3f * hash((x + row * 11) / 24, row, 97);
    return gap ? Rgb{0.3f, 0.3f, 0.3f} : scale({1.0f, 1.0f, 1.0f}, k);
  }
  return {1.0f, 1.0f, 1.0f};
}

TexturePtr make(std::string_view name) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = N;
  t->pixels.resize(static_cast<size_t>(N) * N * 4);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      Rgb c = texel(name, x, y);
      uint8_t* p = &t->pixels[(static_cast<size_t>(y) * N + x) * 4];
      for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::clamp(c[i] * 255.0f, 0.0f, 255.0f));
      p[3] = 255;
    }
  t->repeat = true;
  t->smooth = true;
  return t;
}

}  // namespace

std::span<const std::string_view> TextureGenerator::names() { return kNames; }

bool TextureGenerator::known(std::string_view name) {
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

TexturePtr TextureGenerator::get(std::string_view name) {
  if (!known(name)) return nullptr;
  static std::mutex lock;
  static std::map<std::string, TexturePtr, std::less<>> made;
  std::lock_guard<std::mutex> hold(lock);
  auto it = made.find(name);
  if (it != made.end()) return it->second;
  return made.emplace(std::string(name), make(name)).first->second;
}

}  // namespace engine
