#include "engine/render/Renderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlUtil.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiDraw.h"
#include "engine/render/UiPainter.h"

namespace engine {

namespace {

constexpr int kMaxShaderLights = 8;
constexpr int kPrimitiveCount = 6;
constexpr int kCustomMesh = 2 * kPrimitiveCount;

const char* kSceneVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
layout(location = 7) in vec3 i_n0;
layout(location = 8) in vec3 i_n1;
layout(location = 9) in vec3 i_n2;
layout(location = 10) in vec4 i_color;
layout(location = 11) in vec4 i_emission;
layout(location = 12) in vec4 i_uv;
uniform mat4 u_view_proj;
uniform vec3 u_camera;
uniform vec3 u_camera_forward;
uniform vec4 u_fog;  // 1 / (end - start), end / (end - start), on, -exposure * log2(e)
invariant gl_Position;
out vec3 v_world;
out float v_fog;
out vec3 v_normal;
out vec2 v_uv;
flat out vec4 v_color;
flat out vec4 v_emission;
#ifdef SHADOW
uniform mat4 u_shadow_matrix;  // world to the shadow map's texture space (x, y, depth in 0..1)
out vec4 v_shadow;
#endif
void main() {
  vec4 world = mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0);
  v_world = world.xyz;
  // Fog goes by depth along the view axis, which is linear across a triangle: the share of the
  // surface's own colour is interpolated as it is and only clamped per pixel. The sky and a
  // scene without fog keep all of it.
  float depth = dot(world.xyz - u_camera, u_camera_forward);
  v_fog = (u_fog.z > 0.5 && i_emission.w < 1.5) ? u_fog.y - depth * u_fog.x : 1.0;
  // Unit length here: across the flat faces of the house the interpolated normal stays unit,
  // and on the few curved meshes it shortens by a percent or two, so the pixels need not
  // normalize it again.
  v_normal = normalize(mat3(i_n0, i_n1, i_n2) * a_normal);
  v_uv = a_uv * i_uv.xy + i_uv.zw;
  v_color = i_color;
  v_emission = i_emission;
#ifdef SHADOW
  v_shadow = u_shadow_matrix * world;
#endif
  gl_Position = u_view_proj * world;
}
)";

// Compiled per set of lights (DIR_COUNT and SPOT_COUNT are constants, so that the loops unroll
// and no branch picks the light type: a software rasteriser runs a loop with a uniform bound
// several times slower, and it runs both sides of every branch), per TEXTURED, and with
// SPECULAR on higher quality levels. The lights come in that order: directional, then spot and
// point lights together (a point light is a spot whose cone takes nothing away). Each draw gets
// only the lights whose range reaches it, so most of the frame runs a variant with one or two.
// Lit colour goes through the exposure and a tone curve (1 - e^-x: linear in the dark, a soft
// shoulder towards white), so that a flashlight close to a wall brightens it without burning it
// out; unlit colour is drawn as is. Fog mixes in after the curve, to the fog colour as given.
// With SHADOW the first spot light (the flashlight) is shadowed by a depth map drawn from it
// before the scene; the comparison filters 2x2 map texels, so the edge is a little soft.
// Every constant that does not change across a frame (the cone's reciprocal width, the fog's
// slope, the exposure in base 2) is worked out on the CPU: each instruction here runs for
// every pixel of the frame.
const char* kSceneFragment = R"(
#define LIGHT_COUNT (DIR_COUNT + SPOT_COUNT)
#define LIGHT_SLOTS (LIGHT_COUNT > 0 ? LIGHT_COUNT : 1)
in vec3 v_world;
in float v_fog;
in vec3 v_normal;
in vec2 v_uv;
flat in vec4 v_color;
flat in vec4 v_emission;
uniform sampler2D u_tex;
uniform vec3 u_camera;
uniform vec3 u_ambient;
uniform vec4 u_light_pos[LIGHT_SLOTS];    // position, unused
uniform vec4 u_light_dir[LIGHT_SLOTS];    // direction it shines, 1 / range^2
uniform vec4 u_light_color[LIGHT_SLOTS];  // colour * intensity, unused
uniform vec4 u_light_cone[LIGHT_SLOTS];   // spot: cos of the outer half angle, 1 / (cos inner - cos outer)
uniform vec4 u_fog;
uniform vec3 u_fog_color;
#ifdef SHADOW
uniform sampler2DShadow u_shadow_map;
in vec4 v_shadow;
#endif
layout(location = 0) out vec4 o_color;

void main() {
#ifdef TRIVIAL
  o_color = v_color;
#else
#ifdef TEXTURED
  vec4 base = texture(u_tex, vec2(v_uv.x, 1.0 - v_uv.y)) * v_color;
#else
  vec4 base = v_color;
#endif
  vec3 color = base.rgb + v_emission.rgb;
  if (v_emission.w < 0.5) {
    vec3 diffuse = u_ambient;
#if LIGHT_COUNT > 0
    vec3 n = gl_FrontFacing ? v_normal : -v_normal;
#ifdef SPECULAR
    vec3 to_eye = normalize(u_camera - v_world);
    vec3 specular = vec3(0.0);
#endif
#endif
#if DIR_COUNT > 0
    for (int i = 0; i < DIR_COUNT; ++i) {
      float ndl = max(dot(n, -u_light_dir[i].xyz), 0.0);
      diffuse += u_light_color[i].rgb * ndl;
#ifdef SPECULAR
      vec3 h = normalize(to_eye - u_light_dir[i].xyz);
      float nh = max(dot(n, h), 0.0);
      nh *= nh; nh *= nh; nh *= nh; nh *= nh; nh *= nh;  // ^32
      specular += u_light_color[i].rgb * (nh * 0.2 * step(0.0001, ndl));
#endif
    }
#endif
#if SPOT_COUNT > 0
    for (int i = DIR_COUNT; i < LIGHT_COUNT; ++i) {
      vec3 d = u_light_pos[i].xyz - v_world;
      float dist2 = max(dot(d, d), 1e-8);
      float inv = inversesqrt(dist2);
      // Falloff to nothing at the range.
      float x2 = dist2 * u_light_dir[i].w;
      float s = clamp(1.0 - x2, 0.0, 1.0);
      float att = s * s / (1.0 + 4.0 * x2);
      // A soft edge: the cone fades from its inner angle out to the outer one, squared so that
      // the middle is a little brighter than the rim.
      float t = clamp((-dot(d, u_light_dir[i].xyz) * inv - u_light_cone[i].x) * u_light_cone[i].y, 0.0, 1.0);
      float cone = t * t * (3.0 - 2.0 * t);
      att *= cone * cone;
#ifdef SHADOW
      if (i == DIR_COUNT) att *= textureProj(u_shadow_map, v_shadow);
#endif
      float ndl = max(dot(n, d) * inv, 0.0);
      diffuse += u_light_color[i].rgb * (ndl * att);
#ifdef SPECULAR
      vec3 h = normalize(d * inv + to_eye);
      float nh = max(dot(n, h), 0.0);
      nh *= nh; nh *= nh; nh *= nh; nh *= nh; nh *= nh;  // ^32
      specular += u_light_color[i].rgb * (nh * att * 0.2 * step(0.0001, ndl));
#endif
    }
#endif
    color = base.rgb * diffuse + v_emission.rgb;
#ifdef SPECULAR
#if LIGHT_COUNT > 0
    color += specular;
#endif
#endif
    color = vec3(1.0) - exp2(color * u_fog.w);
  }
  o_color = vec4(mix(u_fog_color, color, clamp(v_fog, 0.0, 1.0)), base.a);
#endif
}
)";

// Per-instance data, matching attributes 3..12.
struct Instance {
  float model[16];
  float normal[9];
  float color[4];
  float emission[4];  // rgb, then 0 lit, 1 unlit, 2 sky (unlit, no fog)
  float uv[4];        // tiling, offset
};
static_assert(sizeof(Instance) == 37 * sizeof(float));

struct Mesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei index_count = 0;
  float radius = 0.0f;
};

struct BatchKey {
  int primitive;             // kCustomMesh: `mesh`
  const Texture* texture;
  const MeshData* mesh;
  bool sheltered;
  bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
  size_t operator()(const BatchKey& k) const {
    size_t h = std::hash<const void*>()(k.texture) * 31 + static_cast<size_t>(k.primitive);
    return (h * 31 + std::hash<const void*>()(k.mesh)) * 2 + (k.sheltered ? 1 : 0);
  }
};

struct Item {
  float distance;  // to the camera
  Vec4 sphere;     // world bounds: centre, radius (which lights reach it)
  uint32_t lights; // bit i: the frame's light candidate i shines on it
  uint32_t rooms;  // MeshRenderer::rooms
  Instance data;
};

struct Batch {
  BatchKey key;
  TexturePtr texture;  // keeps the texture alive while the frame draws
  std::shared_ptr<const MeshData> mesh;
  bool transparent = false;
  std::vector<Item> items;
};

// A mesh of a MeshRenderer's own, on the GPU; released once its owner is gone.
struct CustomMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei index_count = 0;
  std::weak_ptr<const MeshData> owner;
};

struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0, samples = 0;
  void release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    width = height = samples = 0;
  }
  // (Re)makes the target at this size; false when the driver refuses it.
  bool ensure(int w, int h, int s, bool with_depth) {
    // Storage is remade just when the size or sample count changes. This early return binds
    // nothing, whereas a rebuild leaves the framebuffer bound, so callers bind it themselves.
    if (fbo && w == width && h == height && s == samples) return true;
    release();
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    if (s > 0) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (with_depth) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      if (s > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
      } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
      }
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    width = w;
    height = h;
    samples = s;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
};

// Column-major, as the shader's i_m0 to i_m3 expect: the translation m[3] lands in out[12] to
// out[14].
void copy_mat4(const Mat4& m, float* out) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c * 4 + r] = m[c][r];
}

// The six planes of a view-projection matrix (a, b, c, d with inside >= 0), for sphere tests.
std::array<Vec4, 6> frustum_planes(const Mat4& vp) {
  // A clip-space point is inside when x, y and z lie between -w and w, and each of these is a dot
  // product with a row of vp. After the transpose t[i] is row i, so x >= -w becomes the plane t[3]
  // + t[0].
  Mat4 t = glm::transpose(vp);
  std::array<Vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // Unit normals turn the plane equations into world distances, which the culling test compares
  // with a radius.
  for (Vec4& plane : p) plane /= glm::length(Vec3(plane));
  return p;
}

}  // namespace

// One compiled variant of the scene shader.
struct SceneProgram {
  GLuint id = 0;
  GLint u_view_proj = -1, u_tex = -1, u_camera = -1, u_camera_forward = -1, u_ambient = -1, u_light_pos = -1, u_light_dir = -1,
        u_light_color = -1, u_light_cone = -1, u_fog = -1, u_fog_color = -1, u_shadow_matrix = -1, u_shadow_map = -1;
};

// The depth-only pass: positions as the scene shader makes them, no colour.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 3) in vec4 i_m0;
layout(location = 4) in vec4 i_m1;
layout(location = 5) in vec4 i_m2;
layout(location = 6) in vec4 i_m3;
uniform mat4 u_view_proj;
invariant gl_Position;
void main() {
  vec4 world = mat4(i_m0, i_m1, i_m2, i_m3) * vec4(a_pos, 1.0);
  gl_Position = u_view_proj * world;
}
)";
const char* kDepthFragment = R"(
void main() {}
)";

struct Renderer::Impl {
  World& world;
  SceneProgram depth_program;
  std::unique_ptr<Window> window;
  bool gles = false;
  bool software_rasterizer = false;  // llvmpipe and its kin: every pixel costs CPU time
  std::string description;
  // Built on first use; key: see program_key().
  std::unordered_map<uint32_t, SceneProgram> programs;
  std::array<Mesh, kPrimitiveCount> meshes;
  GLuint instance_vbo = 0;
  size_t instance_capacity = 0;
  Target scene;    // scaled or multisampled scene (else the scene goes straight to the window)
  Target resolve;  // scaled and multisampled: resolve here first
  int max_samples = 0;
  UiPainter painter;
  gl::TextureCache textures;
  std::unordered_map<BatchKey, size_t, BatchKeyHash> batch_index;
  std::unordered_map<const MeshData*, CustomMesh> custom_meshes;
  std::vector<Batch> batches;
  std::vector<Instance> upload;
  bool overlay = false;
  bool trivial = false;
  float smoothed_dt = 0.0f;
  bool keep_last = false;
  bool shader_error_logged = false;
  bool frame_open = false;  // render() ran, present() pending
  std::unique_ptr<Texture> last_frame;
  Stats stats;
  uint64_t frames = 0;
  // One fence per presented frame that the GPU may not have finished. Without a bound, drivers
  // that do not wait at the swap (no vsync, virtual displays) queue frames without end.
  std::deque<GLsync> in_flight;

  explicit Impl(World& w) : world(w) {}

  bool init(std::string* error);
  const SceneProgram* program_for(const int (&counts)[3], bool specular, bool textured, bool shadow,
                                  std::string* error);
  // The shadow-casting spot's depth map, made at `size` texels square; false when the driver
  // refuses it.
  bool ensure_shadow_map(int size);
  GLuint shadow_fbo = 0, shadow_texture = 0;
  int shadow_size = 0;
  Mat4 shadow_matrix{1.0f};
  void shutdown();
  // Binds what the scene is drawn into this frame (the scaled or multisampled target, else the
  // window) with its viewport; sw, sh: its size.
  bool bind_scene_target(int width, int height, int* sw, int* sh);
  // Builds every scene shader variant that the scene's lights and materials can ask for at this
  // quality level and draws each once with nothing to cover: a software rasteriser compiles the
  // code for a program and its draw state only at its first draw, which in the middle of a walk
  // is a hitch of tens of milliseconds. Uploads the scene's textures and meshes as well.
  void warm_up();
  bool warm_pending = false;        // the scene changed: warm up before its first frame
  uint64_t warmed_quality = ~0ull;  // QualitySettings::version() of the last warm-up
  bool warming = false;             // programs built now count as built at load
  void draw_scene(int width, int height);
  const CustomMesh* custom_mesh(const std::shared_ptr<const MeshData>& mesh);
  void release_custom_meshes(bool all);
  void read_back(int width, int height);
  void wait_for_frame_slot();
  void release_fences();
  void upload_mesh(const MeshData& data, Mesh& m);
};


void Renderer::Impl::upload_mesh(const MeshData& data, Mesh& m) {
  m.radius = data.bounding_radius;
  m.index_count = static_cast<GLsizei>(data.indices.size());
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = MeshData::kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  // Instance attributes come from instance_vbo; their offsets are set per batch.
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
  for (GLuint a = 3; a <= 12; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
}

Renderer::Renderer(World& world) : Service(world), impl_(std::make_unique<Impl>(world)) {}

// close() runs while Impl still has its window, because deleting the GL objects needs their
// context.
Renderer::~Renderer() { close(); }

bool Renderer::open(const WindowOptions& options, std::string* error) {
  std::string why;
  auto window = Window::open(options, &why);
  if (!window) {
    if (error) *error = why;
    return false;
  }
  return attach(std::move(window), error);
}

bool Renderer::attach(std::unique_ptr<Window> window, std::string* error) {
  close();
  if (!window) return false;
  impl_->window = std::move(window);
  impl_->window->make_current();
  // What the context really is (a request for one kind may give the other).
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  impl_->gles = version && std::string_view(version).starts_with("OpenGL ES");
  impl_->description = std::string(version ? version : "?") + ", " + (renderer ? renderer : "?");
  const std::string_view name = renderer ? renderer : "";
  impl_->software_rasterizer = name.find("llvmpipe") != std::string_view::npos ||
                               name.find("softpipe") != std::string_view::npos ||
                               name.find("SwiftShader") != std::string_view::npos;
  std::string why;
  if (!impl_->init(&why)) {
    impl_->shutdown();
    impl_->window.reset();
    if (error) *error = why;
    return false;
  }
  Screen::set_size(impl_->window->drawable_width(), impl_->window->drawable_height());
  return true;
}

void Renderer::close() {
  if (!impl_->window) return;
  // GL deletes act on the current context, so this one is made current before shutdown(), and the
  // window goes last. With no window the function has already returned, so a second close() does
  // nothing.
  impl_->window->make_current();
  impl_->shutdown();
  impl_->window.reset();
}

bool Renderer::is_open() const { return impl_->window != nullptr; }
const std::string& Renderer::description() const { return impl_->description; }
bool Renderer::is_gles() const { return impl_->gles; }
Window* Renderer::window() const { return impl_->window.get(); }
void Renderer::set_trivial_shading(bool on) { impl_->trivial = on; }
void Renderer::set_frame_time_overlay(bool on) { impl_->overlay = on; }
bool Renderer::frame_time_overlay() const { return impl_->overlay; }
void Renderer::set_keep_last_frame(bool on) { impl_->keep_last = on; }
const Texture* Renderer::last_frame() const { return impl_->last_frame.get(); }
const Renderer::Stats& Renderer::stats() const { return impl_->stats; }

bool Renderer::save_last_frame(const std::filesystem::path& path) const {
  return impl_->last_frame && write_png(path, *impl_->last_frame);
}

void Renderer::scene_built() {
  // The scene's shaders are built now, while it loads, rather than at their first draw; once
  // more before its first frame for what its objects add when they wake.
  if (!impl_->window) return;
  impl_->window->make_current();
  impl_->warm_up();
  impl_->warm_pending = true;
}

void Renderer::scene_unloading() {
  // The old scene's textures go with it; the cache lets them go on its next sweep.
  impl_->batches.clear();
  // Cleared together with batches: the index holds positions in that vector, and a stale one would
  // point past its end.
  impl_->batch_index.clear();
}

const SceneProgram* Renderer::Impl::program_for(const int (&counts)[3], bool specular, bool textured, bool shadow,
                                                std::string* error) {
  shadow = shadow && counts[1] + counts[2] > 0 && !trivial;
  uint32_t key = static_cast<uint32_t>(counts[0] | counts[1] << 4 | counts[2] << 8) | (specular ? 1u << 12 : 0u) |
                 (textured ? 1u << 13 : 0u) | (trivial ? 1u << 14 : 0u) | (shadow ? 1u << 15 : 0u);
  SceneProgram& p = programs[key];
  if (p.id) return &p;
  std::string defines = "#define DIR_COUNT " + std::to_string(counts[0]) + "\n#define SPOT_COUNT " +
                        std::to_string(counts[1] + counts[2]) + "\n";
  if (specular) defines += "#define SPECULAR 1\n";
  if (textured) defines += "#define TEXTURED 1\n";
  if (trivial) defines += "#define TRIVIAL 1\n";
  if (shadow) defines += "#define SHADOW 1\n";
  p.id = gl::build_program(gles, (defines + kSceneVertex).c_str(), (defines + kSceneFragment).c_str(), error);
  if (!p.id) {
    programs.erase(key);
    return nullptr;
  }
  ++stats.programs;
  if (!warming) ++stats.programs_on_first_use;
  p.u_view_proj = glGetUniformLocation(p.id, "u_view_proj");
  p.u_tex = glGetUniformLocation(p.id, "u_tex");
  p.u_camera = glGetUniformLocation(p.id, "u_camera");
  p.u_camera_forward = glGetUniformLocation(p.id, "u_camera_forward");
  p.u_ambient = glGetUniformLocation(p.id, "u_ambient");
  p.u_light_pos = glGetUniformLocation(p.id, "u_light_pos");
  p.u_light_dir = glGetUniformLocation(p.id, "u_light_dir");
  p.u_light_color = glGetUniformLocation(p.id, "u_light_color");
  p.u_light_cone = glGetUniformLocation(p.id, "u_light_cone");
  p.u_fog = glGetUniformLocation(p.id, "u_fog");
  p.u_fog_color = glGetUniformLocation(p.id, "u_fog_color");
  p.u_shadow_matrix = glGetUniformLocation(p.id, "u_shadow_matrix");
  p.u_shadow_map = glGetUniformLocation(p.id, "u_shadow_map");
  return &p;
}

bool Renderer::Impl::init(std::string* error) {
  // The variant of the default quality level is built now, so that a broken driver shows at once.
  const QualityPreset& q = QualitySettings::current();
  warming = true;
  const bool built = program_for({0, 1, 0}, q.specular, false, false, error) != nullptr;
  warming = false;
  if (!built) return false;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  depth_program.id = gl::build_program(gles, kDepthVertex, kDepthFragment, error);
  if (!depth_program.id) return false;
  depth_program.u_view_proj = glGetUniformLocation(depth_program.id, "u_view_proj");

  glGenBuffers(1, &instance_vbo);
  for (int p = 0; p < kPrimitiveCount; ++p) upload_mesh(build_primitive_mesh(static_cast<PrimitiveType>(p)), meshes[p]);
  if (!painter.init(gles, error)) return false;
  return true;
}

bool Renderer::Impl::ensure_shadow_map(int size) {
  if (shadow_fbo && shadow_size == size) return true;
  if (shadow_fbo) glDeleteFramebuffers(1, &shadow_fbo);
  if (shadow_texture) glDeleteTextures(1, &shadow_texture);
  glGenTextures(1, &shadow_texture);
  glBindTexture(GL_TEXTURE_2D, shadow_texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  shadow_size = size;
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!ok) {
    glDeleteFramebuffers(1, &shadow_fbo);
    glDeleteTextures(1, &shadow_texture);
    shadow_fbo = shadow_texture = 0;
    shadow_size = 0;
  }
  return ok;
}

// Before a frame is drawn: with kMaxFramesInFlight frames queued, wait until the oldest is done.
void Renderer::Impl::wait_for_frame_slot() {
  while (in_flight.size() >= static_cast<size_t>(kMaxFramesInFlight)) {
    GLsync oldest = in_flight.front();
    in_flight.pop_front();
    // Waited in steps of a second so that a lost context cannot hang the loop for good.
    for (int tries = 0; tries < 5; ++tries) {
      // The flush bit makes sure the fence has been sent to the GPU; without it the wait might
      // never end. An error result also leaves the loop, and after five timeouts the frame is
      // given up on and its fence deleted anyway.
      GLenum r = glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
      if (r != GL_TIMEOUT_EXPIRED) break;
    }
    glDeleteSync(oldest);
  }
}

// The GPU copy of a MeshRenderer's own mesh, made on first use. A cached entry counts only while
// its owner is the same mesh (a freed mesh's address may come back with other data).
const CustomMesh* Renderer::Impl::custom_mesh(const std::shared_ptr<const MeshData>& mesh) {
  auto it = custom_meshes.find(mesh.get());
  if (it != custom_meshes.end()) {
    if (it->second.owner.lock() == mesh) return &it->second;
    CustomMesh& old = it->second;
    glDeleteVertexArrays(1, &old.vao);
    glDeleteBuffers(1, &old.vbo);
    glDeleteBuffers(1, &old.ibo);
    custom_meshes.erase(it);
  }
  if (mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
  Mesh gpu;
  upload_mesh(*mesh, gpu);
  CustomMesh m;
  m.owner = mesh;
  m.vao = gpu.vao;
  m.vbo = gpu.vbo;
  m.ibo = gpu.ibo;
  m.index_count = gpu.index_count;
  return &(custom_meshes[mesh.get()] = m);
}

void Renderer::Impl::release_custom_meshes(bool all) {
  for (auto it = custom_meshes.begin(); it != custom_meshes.end();) {
    if (all || it->second.owner.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = custom_meshes.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::Impl::release_fences() {
  for (GLsync f : in_flight) glDeleteSync(f);
  in_flight.clear();
}

void Renderer::Impl::shutdown() {
  release_fences();
  painter.shutdown();
  textures.clear();
  release_custom_meshes(true);
  for (Mesh& m : meshes) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = Mesh{};
  }
  if (instance_vbo) glDeleteBuffers(1, &instance_vbo);
  instance_vbo = 0;
  instance_capacity = 0;
  scene.release();
  resolve.release();
  for (auto& [key, p] : programs) gl::delete_program(p.id);
  gl::delete_program(depth_program.id);
  depth_program = SceneProgram{};
  if (shadow_fbo) glDeleteFramebuffers(1, &shadow_fbo);
  if (shadow_texture) glDeleteTextures(1, &shadow_texture);
  shadow_fbo = shadow_texture = 0;
  shadow_size = 0;
  programs.clear();
  gl::release_shared();
  batches.clear();
  batch_index.clear();
}

namespace {

struct ShaderLights {
  int count = 0;
  int counts[3] = {0, 0, 0};  // directional, then spot and point lights together (points as open spots), 0
  float pos[kMaxShaderLights * 4];
  float dir[kMaxShaderLights * 4];
  float color[kMaxShaderLights * 4];
  float cone[kMaxShaderLights * 4];
  uint32_t ids = 0;  // bit i: candidate i (tells two draws with the same lights apart)
  bool shadowed = false;  // the first spot slot holds the light of the shadow map
};

// The shader's loops walk directional, then spot, then point lights by index range, so this order
// must match theirs.
int type_order(LightType t) { return t == LightType::Directional ? 0 : t == LightType::Spot ? 1 : 2; }

// A light of this frame, in world terms.
struct LightCandidate {
  float score;  // lower first: directional lights, then those whose reach comes nearest the camera
  int type;     // type_order
  Vec3 pos, dir;
  float range;
  float color[3];
  float cone[2];
  float spot_angle;  // full cone, degrees
  bool shadows;      // spot: casts a shadow where the quality level draws them
  uint32_t rooms;    // Light::rooms
};

// Every light that shines this frame, most important first (at most 32 are considered).
std::vector<LightCandidate> collect_lights(World& world, const Camera& cam) {
  std::vector<LightCandidate> found;
  Vec3 eye = cam.transform().position();
  for (Light* l : world.find_objects_of_type<Light>()) {
    if (!l->visible() || l->intensity <= 0.0f) continue;
    if (l->type != LightType::Directional && l->range <= 0.0f) continue;
    LightCandidate c;
    c.type = type_order(l->type);
    c.pos = l->transform().position();
    c.dir = l->transform().forward();
    c.range = std::max(l->range, 1e-3f);
    c.score = l->type == LightType::Directional ? -1e9f : distance(c.pos, eye) - l->range;
    c.color[0] = l->color.r * l->intensity, c.color[1] = l->color.g * l->intensity, c.color[2] = l->color.b * l->intensity;
    float half = glm::radians(std::clamp(l->spot_angle, 1.0f, 179.0f) * 0.5f);
    // Full light inside 40 % of the half angle, fading out to the rim.
    c.cone[0] = std::cos(half), c.cone[1] = std::cos(half * 0.4f);
    c.spot_angle = std::clamp(l->spot_angle, 1.0f, 179.0f);
    c.shadows = l->type == LightType::Spot && l->shadows;
    c.rooms = l->rooms;
    found.push_back(c);
  }
  std::stable_sort(found.begin(), found.end(), [](const LightCandidate& a, const LightCandidate& b) { return a.score < b.score; });
  if (found.size() > 32) found.resize(32);
  return found;
}

// Whether a point or spot light's range reaches a sphere (centre, radius); spots also need the
// sphere to touch their cone.
bool reaches(const LightCandidate& l, const Vec4& sphere) {
  if (l.type == 0) return true;
  Vec3 c(sphere);
  Vec3 d = c - l.pos;
  float dist = glm::length(d);
  if (dist > l.range + sphere.w) return false;
  if (l.type == 1 && dist > sphere.w) {
    // Angle from the axis to the centre, less the angle the sphere spans from the light.
    float cos_to = glm::dot(d / dist, l.dir);
    float spread = std::asin(std::min(1.0f, sphere.w / dist));
    float outer = std::acos(std::clamp(l.cone[0], -1.0f, 1.0f));
    if (std::acos(std::clamp(cos_to, -1.0f, 1.0f)) - spread > outer) return false;
  }
  return true;
}

// The shader's arrays for the candidates in `mask`: directional, then spot, then point lights.
// `shadowed`: the candidate whose shadow map is drawn this frame (-1: none); it takes the first
// spot slot, which is the one the shader shadows.
ShaderLights shader_lights(const std::vector<LightCandidate>& all, uint32_t mask, int shadowed) {
  std::vector<int> chosen;
  for (int i = 0; i < static_cast<int>(all.size()); ++i)
    if (mask & (1u << i)) chosen.push_back(i);
  // Point lights go in the spot slots with a cone that takes nothing away: one variant per count
  // of lights rather than per mix of kinds keeps the shaders few (each one the rasteriser compiles
  // costs a hitch and memory) for the price of a smoothstep.
  auto rank = [&](int i) { return all[i].type == 0 ? 0 : i == shadowed ? 1 : 2; };
  std::stable_sort(chosen.begin(), chosen.end(), [&](int a, int b) { return rank(a) < rank(b); });
  ShaderLights out;
  out.shadowed = shadowed >= 0 && (mask & (1u << shadowed));
  for (int i = 0; i < static_cast<int>(chosen.size()) && i < kMaxShaderLights; ++i) {
    const LightCandidate& l = all[chosen[i]];
    ++out.counts[l.type == 0 ? 0 : 1];
    float* ps = out.pos + i * 4;
    float* ds = out.dir + i * 4;
    float* cs = out.color + i * 4;
    float* ks = out.cone + i * 4;
    ps[0] = l.pos.x, ps[1] = l.pos.y, ps[2] = l.pos.z, ps[3] = 0.0f;
    ds[0] = l.dir.x, ds[1] = l.dir.y, ds[2] = l.dir.z, ds[3] = 1.0f / (l.range * l.range);
    cs[0] = l.color[0], cs[1] = l.color[1], cs[2] = l.color[2], cs[3] = 0.0f;
    if (l.type == 2) {
      ks[0] = -2.0f, ks[1] = 1.0f;  // every direction is inside
    } else {
      ks[0] = l.cone[0], ks[1] = 1.0f / std::max(l.cone[1] - l.cone[0], 1e-4f);
    }
    ks[2] = 0.0f, ks[3] = 0.0f;
    ++out.count;
  }
  out.ids = mask;
  return out;
}

// The enabled camera with the greatest depth; on a tie Camera::main() wins, otherwise the one
// found first. Null when no camera is enabled, in which case draw_scene() clears to black and
// draws no meshes.
Camera* pick_camera(World& world) {
  Camera* best = nullptr;
  Camera* main = Camera::main();
  for (Camera* c : world.find_objects_of_type<Camera>()) {
    if (!c->enabled()) continue;
    if (!best || c->depth > best->depth || (c->depth == best->depth && c == main && best != main)) best = c;
  }
  return best;
}

}  // namespace

bool Renderer::Impl::bind_scene_target(int width, int height, int* out_w, int* out_h) {
  const QualityPreset& q = QualitySettings::current();
  int sw = std::max(1, static_cast<int>(std::lround(width * std::clamp(q.render_scale, 0.25f, 1.0f))));
  int sh = std::max(1, static_cast<int>(std::lround(height * std::clamp(q.render_scale, 0.25f, 1.0f))));
  // A software rasteriser pays for multisampling in every pixel it shades (1280x720 at 4x costs
  // more than twice the frame without), so there the levels draw without it.
  int samples = software_rasterizer ? 0 : std::min(q.msaa_samples, max_samples);
  bool offscreen = sw != width || sh != height || samples > 0;
  stats.scene_width = sw;
  stats.scene_height = sh;
  stats.msaa_samples = samples;
  if (offscreen && !scene.ensure(sw, sh, samples, true)) {
    // The driver refused the target: draw straight into the window at full size.
    scene.release();
    offscreen = false;
    sw = width;
    sh = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? scene.fbo : 0);
  glViewport(0, 0, sw, sh);
  *out_w = sw;
  *out_h = sh;
  return offscreen;
}

void Renderer::Impl::warm_up() {
  warm_pending = false;
  warmed_quality = QualitySettings::version();
  const QualityPreset& q = QualitySettings::current();
  const auto started = std::chrono::steady_clock::now();
  const int programs_before = stats.programs;
  warming = true;

  // What the scene can ask for: how many directional and other lights it has (any of them may
  // be switched on later), whether a spot casts a shadow, and which sampler set-ups (a texture's
  // filtering and wrapping are part of the compiled code) its opaque and blended draws use.
  int directional = 0, others = 0;
  bool shadow_caster = false;
  for (Light* l : world.find_objects_of_type<Light>(true)) {
    if (l->type == LightType::Directional) {
      ++directional;
    } else {
      ++others;
      shadow_caster = shadow_caster || (l->type == LightType::Spot && l->shadows);
    }
  }
  struct Look {
    TexturePtr texture;  // null: untextured
    bool opaque = false, blended = false;
  };
  std::map<int, Look> looks;  // by sampler set-up: -1 untextured, else smooth | repeat << 1
  for (MeshRenderer* mr : world.find_objects_of_type<MeshRenderer>(true)) {
    const Material& mat = mr->material;
    const bool textured = mat.texture && mat.texture->valid();
    Look& look = looks[textured ? (mat.texture->smooth ? 1 : 0) | (mat.texture->repeat ? 2 : 0) : -1];
    if (textured) {
      const Texture& t = *mat.texture;
      textures.get({reinterpret_cast<uintptr_t>(&t), t.version, mat.texture, t.width, t.height, t.pixels.data(), 4,
                    t.smooth, t.repeat});
      if (!look.texture) look.texture = mat.texture;
    }
    (mat.color.a < 0.999f ? look.blended : look.opaque) = true;
    if (mr->mesh && !mr->mesh->indices.empty()) custom_mesh(mr->mesh);
  }

  const int limit = trivial ? 0 : std::min(q.max_lights, kMaxShaderLights);
  const bool shadows = shadow_caster && q.shadow_map_size > 0 && !trivial && depth_program.id &&
                       ensure_shadow_map(q.shadow_map_size);
  // One instance with a zero transform: every vertex lands on one point, so nothing is drawn.
  Instance none{};
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
  instance_capacity = std::max(instance_capacity, sizeof(Instance));
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(Instance), &none);
  const Mesh& box = meshes[static_cast<int>(PrimitiveType::Box)];
  glBindVertexArray(box.vao);
  const GLsizei stride = sizeof(Instance);
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Instance, model) + c * 16));
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Instance, normal) + c * 12));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Instance, color)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Instance, emission)));
  glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Instance, uv)));
  auto draw_once = [&] { glDrawElementsInstanced(GL_TRIANGLES, box.index_count, GL_UNSIGNED_SHORT, nullptr, 1); };

  // The frame's own state, as draw_scene sets it.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  if (shadows) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    glViewport(0, 0, shadow_size, shadow_size);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth_program.id);
    draw_once();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_texture);
  }
  glActiveTexture(GL_TEXTURE0);
  int sw = 0, sh = 0;
  bind_scene_target(window->drawable_width(), window->drawable_height(), &sw, &sh);
  std::string error;
  for (const auto& [sampler, look] : looks) {
    GLuint tex = gl::white_texture();
    if (look.texture) {
      const Texture& t = *look.texture;
      tex = textures.get({reinterpret_cast<uintptr_t>(&t), t.version, look.texture, t.width, t.height,
                          t.pixels.data(), 4, t.smooth, t.repeat});
    }
    glBindTexture(GL_TEXTURE_2D, tex);
    for (int blended = 0; blended < 2; ++blended) {
      if (!(blended ? look.blended : look.opaque)) continue;
      if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
      for (int d = 0; d <= std::min(directional, limit); ++d)
        for (int s = 0; s <= std::min(others, limit - d); ++s)
          for (int shadowed = 0; shadowed <= (shadows && s > 0 ? 1 : 0); ++shadowed) {
            const int counts[3] = {d, s, 0};
            const SceneProgram* p = program_for(counts, q.specular, look.texture != nullptr, shadowed != 0, &error);
            if (!p) continue;
            glUseProgram(p->id);
            glUniform1i(p->u_tex, 0);
            if (p->u_shadow_map >= 0) glUniform1i(p->u_shadow_map, 1);
            draw_once();
          }
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  warming = false;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  char line[128];
  std::snprintf(line, sizeof line, "Renderer: %d scene shader variants built at load (%d in all), %.0f ms",
                stats.programs - programs_before, stats.programs, ms);
  log_info(line);
}

void Renderer::Impl::draw_scene(int width, int height) {
  const QualityPreset& q = QualitySettings::current();
  int sw = 0, sh = 0;
  const bool offscreen = bind_scene_target(width, height, &sw, &sh);
  const int samples = stats.msaa_samples;

  Camera* cam = pick_camera(world);
  Vec4 clear = cam ? cam->clear_color : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  stats.instances = stats.culled = stats.lights = stats.triangles = stats.light_slots = 0;

  if (cam) {
    // The camera's aspect follows the drawn image (Screen is kept at the drawable size).
    Mat4 vp = cam->view_projection();
    Vec3 eye = cam->transform().position();
    auto planes = frustum_planes(vp);

    for (Batch& b : batches) b.items.clear();
    for (MeshRenderer* mr : world.find_objects_of_type<MeshRenderer>()) {
      if (!mr->enabled()) continue;
      const Material& mat = mr->material;
      const bool custom = mr->mesh != nullptr;
      if (custom && mr->mesh->indices.empty()) continue;
      int prim = static_cast<int>(mr->primitive);
      Mat4 model = mr->transform().local_to_world();
      float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
      Vec3 centre = custom ? Vec3(model * Vec4(mr->mesh->bounds_center, 1.0f)) : Vec3(model[3]);
      float radius = (custom ? mr->mesh->bounding_radius : meshes[prim].radius) * scale;
      bool inside = true;
      for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) {
          inside = false;
          break;
        }
      if (!inside) {
        ++stats.culled;
        continue;
      }
      const Texture* tex = mat.texture && mat.texture->valid() ? mat.texture.get() : nullptr;
      bool transparent = mat.color.a < 0.999f;
      int kind = custom ? kCustomMesh : prim + (transparent ? kPrimitiveCount : 0);
      BatchKey key{kind, tex, custom ? mr->mesh.get() : nullptr, mat.sheltered};
      auto it = batch_index.find(key);
      if (it == batch_index.end()) {
        it = batch_index.emplace(key, batches.size()).first;
        batches.push_back(Batch{key, nullptr, nullptr, transparent, {}});
      }
      Batch& b = batches[it->second];
      b.texture = tex ? mat.texture : nullptr;
      b.transparent = transparent;
      if (custom) b.mesh = mr->mesh;
      Item item;
      Instance& inst = item.data;
      copy_mat4(model, inst.model);
      glm::mat3 nm = glm::inverseTranspose(glm::mat3(model));
      for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) inst.normal[c * 3 + r] = nm[c][r];
      inst.color[0] = mat.color.r, inst.color[1] = mat.color.g, inst.color[2] = mat.color.b,
      inst.color[3] = mat.color.a;
      inst.emission[0] = mat.emission.r, inst.emission[1] = mat.emission.g, inst.emission[2] = mat.emission.b,
      inst.emission[3] = mat.sky ? 2.0f : mat.unlit ? 1.0f : 0.0f;
      inst.uv[0] = mat.tiling.x, inst.uv[1] = mat.tiling.y, inst.uv[2] = 0.0f, inst.uv[3] = 0.0f;
      // Distance to the nearest point of the bounds: big merged meshes sort by where they begin.
      item.distance = std::max(0.0f, distance(centre, eye) - (custom ? radius : 0.0f));
      item.sphere = Vec4(centre, radius);
      item.rooms = mr->rooms;
      b.items.push_back(item);
    }

    // Each mesh gets the lights that reach it (the most important few); meshes of a batch with
    // the same lights are drawn together. Opaque draws front to back (the depth test then skips
    // hidden pixels before they are shaded), each by its nearest mesh; blended ones afterwards,
    // back to front.
    std::vector<LightCandidate> all_lights = collect_lights(world, *cam);
    const int light_limit = trivial ? 0 : std::min(q.max_lights, kMaxShaderLights);
    upload.clear();
    struct Draw {
      Batch* batch;
      size_t first, count;
      uint32_t lights;
      float distance;
    };
    std::vector<Draw> order;
    for (Batch& b : batches) {
      if (b.items.empty()) continue;
      for (Item& item : b.items) {
        item.lights = 0;
        int n = 0;
        for (int i = 0; i < static_cast<int>(all_lights.size()) && n < light_limit; ++i) {
          const LightCandidate& l = all_lights[i];
          // A light of other rooms than the draw's stays out, whatever its range.
          if (l.rooms && item.rooms && !(l.rooms & item.rooms)) continue;
          if (l.type == 0 ? !b.key.sheltered : reaches(l, item.sphere)) {
            item.lights |= 1u << i;
            ++n;
          }
        }
      }
      const bool back_to_front = b.transparent;
      std::sort(b.items.begin(), b.items.end(), [&](const Item& x, const Item& y) {
        if (x.lights != y.lights) return x.lights < y.lights;
        return back_to_front ? x.distance > y.distance : x.distance < y.distance;
      });
      for (size_t i = 0; i < b.items.size();) {
        size_t j = i;
        while (j < b.items.size() && b.items[j].lights == b.items[i].lights) ++j;
        order.push_back({&b, upload.size(), j - i, b.items[i].lights, b.items[i].distance});
        for (size_t k = i; k < j; ++k) upload.push_back(b.items[k].data);
        i = j;
      }
    }
    std::stable_sort(order.begin(), order.end(), [](const Draw& a, const Draw& b) {
      if (a.batch->transparent != b.batch->transparent) return !a.batch->transparent;
      return a.batch->transparent ? a.distance > b.distance : a.distance < b.distance;
    });

    if (!upload.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
      size_t bytes = upload.size() * sizeof(Instance);
      if (bytes > instance_capacity) instance_capacity = std::max(bytes, instance_capacity * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity), nullptr, GL_STREAM_DRAW);
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload.data());

      int most_lights = 0;
      RenderSettings& rs = world.service<RenderSettings>();
      Vec3 fwd = cam->transform().forward();
      const SceneProgram* current = nullptr;
      uint32_t current_lights = ~0u;
      // Binds the variant for a draw and gives it this frame's camera and fog, and its lights.
      auto use_program = [&](bool textured, const ShaderLights& lights) {
        std::string error;
        const SceneProgram* p = program_for(lights.counts, q.specular, textured, lights.shadowed, &error);
        if (!p) {
          if (!shader_error_logged) log_error("The renderer cannot build a shader: " + error);
          shader_error_logged = true;
          return false;
        }
        if (p != current) {
          current = p;
          current_lights = ~0u;
          glUseProgram(p->id);
          glUniformMatrix4fv(p->u_view_proj, 1, GL_FALSE, &vp[0][0]);
          glUniform1i(p->u_tex, 0);
          glUniform3f(p->u_camera, eye.x, eye.y, eye.z);
          glUniform3f(p->u_camera_forward, fwd.x, fwd.y, fwd.z);
          glUniform3f(p->u_ambient, rs.ambient_rgb.r, rs.ambient_rgb.g, rs.ambient_rgb.b);
          const float span = std::max(rs.fog_end_distance - rs.fog_start_distance, 1e-4f);
          glUniform4f(p->u_fog, 1.0f / span, rs.fog_end_distance / span, rs.fog_enabled ? 1.0f : 0.0f,
                      -std::max(rs.exposure, 0.0f) * 1.44269504f);
          glUniform3f(p->u_fog_color, rs.fog_rgb.r, rs.fog_rgb.g, rs.fog_rgb.b);
          if (p->u_shadow_map >= 0) {
            glUniform1i(p->u_shadow_map, 1);
            glUniformMatrix4fv(p->u_shadow_matrix, 1, GL_FALSE, &shadow_matrix[0][0]);
          }
        }
        if (lights.count > 0 && lights.ids != current_lights) {
          current_lights = lights.ids;
          glUniform4fv(p->u_light_pos, lights.count, lights.pos);
          glUniform4fv(p->u_light_dir, lights.count, lights.dir);
          glUniform4fv(p->u_light_color, lights.count, lights.color);
          glUniform4fv(p->u_light_cone, lights.count, lights.cone);
        }
        return true;
      };
      glActiveTexture(GL_TEXTURE0);

      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(GL_CW);  // our meshes wind counter-clockwise in a left-handed world
      // Binds a draw's mesh and its instances; false when its mesh cannot be had.
      auto bind_draw = [&](const Draw& draw, GLsizei* index_count) {
        Batch* b = draw.batch;
        GLuint vao = 0;
        if (b->key.primitive == kCustomMesh) {
          const CustomMesh* cm = b->mesh ? custom_mesh(b->mesh) : nullptr;
          if (!cm) return false;
          vao = cm->vao;
          *index_count = cm->index_count;
        } else {
          const Mesh& m = meshes[b->key.primitive % kPrimitiveCount];
          vao = m.vao;
          *index_count = m.index_count;
        }
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
        const GLsizei stride = sizeof(Instance);
        const char* base = reinterpret_cast<const char*>(draw.first * sizeof(Instance));
        for (int c = 0; c < 4; ++c)
          glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(Instance, model) + c * 16);
        for (int c = 0; c < 3; ++c)
          glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(Instance, normal) + c * 12);
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(Instance, color));
        glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(Instance, emission));
        glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(Instance, uv));
        return true;
      };
      // The shadow map: the opaque draws that the caster reaches, seen from it, depth only.
      // Whatever throws a shadow onto what the camera sees stands between the two, so the
      // camera's culled draws are enough while the flashlight is near the camera.
      int shadow_caster = -1;
      stats.shadow_map = 0;
      if (q.shadow_map_size > 0 && !trivial && depth_program.id) {
        for (int i = 0; i < static_cast<int>(all_lights.size()); ++i)
          if (all_lights[i].shadows) {
            shadow_caster = i;
            break;
          }
      }
      if (shadow_caster >= 0 && ensure_shadow_map(q.shadow_map_size)) {
        const LightCandidate& l = all_lights[shadow_caster];
        Vec3 up = std::abs(l.dir.y) > 0.99f ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
        Mat4 view = glm::lookAt(l.pos, l.pos + l.dir, up);
        // A little wider than the cone, so that its soft rim stays inside the map.
        Mat4 proj = glm::perspective(glm::radians(std::min(l.spot_angle + 6.0f, 170.0f)), 1.0f, 0.05f, l.range);
        Mat4 light_vp = proj * view;
        const Mat4 to_texture(Vec4(0.5f, 0.0f, 0.0f, 0.0f), Vec4(0.0f, 0.5f, 0.0f, 0.0f), Vec4(0.0f, 0.0f, 0.5f, 0.0f),
                              Vec4(0.5f, 0.5f, 0.5f, 1.0f));
        shadow_matrix = to_texture * light_vp;
        glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
        glViewport(0, 0, shadow_size, shadow_size);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_CULL_FACE);  // thin leaves and panes cast shadows from either side
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);  // keeps lit faces from shadowing themselves
        glUseProgram(depth_program.id);
        glUniformMatrix4fv(depth_program.u_view_proj, 1, GL_FALSE, &light_vp[0][0]);
        const uint32_t bit = 1u << shadow_caster;
        for (const Draw& draw : order) {
          if (draw.batch->transparent) break;
          if (!(draw.lights & bit)) continue;
          GLsizei index_count = 0;
          if (!bind_draw(draw, &index_count)) continue;
          glDrawElementsInstanced(GL_TRIANGLES, index_count, GL_UNSIGNED_SHORT, nullptr,
                                  static_cast<GLsizei>(draw.count));
          ++stats.draw_calls;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? scene.fbo : 0);
        glViewport(0, 0, sw, sh);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_texture);
        glActiveTexture(GL_TEXTURE0);
        stats.shadow_map = shadow_size;
      } else {
        shadow_caster = -1;
      }
      bool blending = false;
      for (const Draw& draw : order) {
        Batch* b = draw.batch;
        if (b->transparent && !blending) {
          blending = true;
          glEnable(GL_BLEND);
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          glDepthMask(GL_FALSE);
        }
        ShaderLights lights = shader_lights(all_lights, draw.lights, shadow_caster);
        most_lights = std::max(most_lights, lights.count);
        if (!use_program(b->texture != nullptr, lights)) continue;
        GLuint tex = gl::white_texture();
        if (b->texture) {
          const Texture& t = *b->texture;
          tex = textures.get({reinterpret_cast<uintptr_t>(&t), t.version, b->texture, t.width, t.height,
                              t.pixels.data(), 4, t.smooth, t.repeat});
        }
        glBindTexture(GL_TEXTURE_2D, tex);
        GLsizei index_count = 0;
        if (!bind_draw(draw, &index_count)) continue;
        glDrawElementsInstanced(GL_TRIANGLES, index_count, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(draw.count));
        ++stats.draw_calls;
        stats.triangles += index_count / 3 * static_cast<int>(draw.count);
        stats.instances += static_cast<int>(draw.count);
        stats.light_slots += lights.count * static_cast<int>(draw.count);
      }
      stats.lights = most_lights;
      glBindVertexArray(0);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      glDisable(GL_DEPTH_TEST);
      // Hold no texture or mesh past the frame (the scene may free them).
      for (Batch& b : batches) {
        b.texture.reset();
        b.mesh.reset();
      }
    }
  }

  if (offscreen) {
    GLuint source = scene.fbo;
    if (samples > 0 && (sw != width || sh != height)) {
      // A multisampled image must be resolved at its own size before it is scaled.
      if (resolve.ensure(sw, sh, 0, false)) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve.fbo);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolve.fbo;
      }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      (sw == width && sh == height) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void Renderer::render() {
  Impl& d = *impl_;
  if (!d.window) return;
  d.window->make_current();
  int w = d.window->drawable_width(), h = d.window->drawable_height();
  if (w != Screen::width() || h != Screen::height()) Screen::set_size(w, h);
  d.stats.width = w;
  d.stats.height = h;
  d.stats.draw_calls = 0;
  ++d.frames;
  d.wait_for_frame_slot();
  if (d.warm_pending || d.warmed_quality != QualitySettings::version()) d.warm_up();
  d.draw_scene(w, h);
  if (d.frames % 300 == 0) {
    d.textures.sweep();
    d.release_custom_meshes(false);
  }
  d.frame_open = true;
}

// The UI half of a frame. It does nothing unless render() ran since the last swap, and takes the
// size from stats so that the UI matches the scene even if the window was resized in between.
void Renderer::present() {
  Impl& d = *impl_;
  if (!d.window || !d.frame_open) return;
  d.frame_open = false;
  int w = d.stats.width, h = d.stats.height;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  d.painter.begin(w, h);
  ui_draw::draw_list(world(), d.painter, w, h);
  if (d.overlay) {
    float dt = world().unscaled_dt();
    // A running average that moves 5% of the way to each new time: from 16 ms, a 36 ms frame gives
    // 17 ms. The first frame is taken as is, which avoids a slow climb from zero.
    d.smoothed_dt = d.smoothed_dt <= 0.0f ? dt : d.smoothed_dt + (dt - d.smoothed_dt) * 0.05f;
    char line[96];
    std::snprintf(line, sizeof line, "%.1f ms  %.0f fps  %d draws  %d meshes", d.smoothed_dt * 1000.0f,
                  d.smoothed_dt > 0.0f ? 1.0f / d.smoothed_dt : 0.0f, d.stats.draw_calls, d.stats.instances);
    TextStyle style;
    style.pixel_size = 16.0f;
    style.wrap = false;
    d.painter.rect({4.0f, 4.0f, 330.0f, 24.0f}, Vec4(0.0f, 0.0f, 0.0f, 0.55f));
    // The text is drawn twice, first in black one pixel down and right as a shadow, so it stays
    // readable on bright scenes.
    style.color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    d.painter.text({11.0f, 9.0f, 330.0f, 20.0f}, line, style);
    style.color = Vec4(0.9f, 1.0f, 0.6f, 1.0f);
    d.painter.text({10.0f, 8.0f, 330.0f, 20.0f}, line, style);
  }
  d.painter.end();
  d.stats.draw_calls += d.painter.draw_calls();
  // Before swap(), because the back buffer's contents are undefined afterwards.
  if (d.keep_last) d.read_back(w, h);
  d.window->swap();
  // The fence signals once the GPU has finished the commands issued up to here, this frame
  // included. If none can be made, the frame simply goes uncounted.
  if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) d.in_flight.push_back(fence);
}

// Counts the fences still held, not unfinished frames: a fence leaves the queue in
// wait_for_frame_slot() or release_fences(), even if the GPU was done earlier.
int Renderer::frames_in_flight() const { return static_cast<int>(impl_->in_flight.size()); }

void Renderer::Impl::read_back(int w, int h) {
  if (!last_frame) last_frame = std::make_unique<Texture>();
  Texture& t = *last_frame;
  t.width = w;
  t.height = h;
  t.pixels.resize(static_cast<size_t>(w) * h * 4);
  std::vector<uint8_t> rows(t.pixels.size());
  // The finished frame, from the window's back buffer before the swap.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads bottom row first; images here keep the top row first.
  size_t stride = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::copy_n(rows.data() + static_cast<size_t>(h - 1 - y) * stride, stride, t.pixels.data() + y * stride);
  // Alpha left by blending or the window format has no meaning on screen, so the copy is made
  // opaque.
  for (size_t i = 3; i < t.pixels.size(); i += 4) t.pixels[i] = 255;
  ++t.version;
}

void Renderer::draw_now() {
  render();
  present();
}

// Blocks until the GPU has completed the commands issued so far. The fences stay queued; the next
// wait on them then returns at once.
void Renderer::finish() {
  if (impl_->window) glFinish();
}

// Encodes RGBA8 rows, top row first, and returns true only if encoding, writing and closing the
// file succeeded.
bool write_png(const std::filesystem::path& path, const Texture& image) {
  if (!image.valid()) return false;
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return false;
  bool ok = true;
  // The encoder's callback returns nothing, so a short write is reported through the flag that
  // state points to.
  auto sink = [](void* ctx, void* data, int size) {
    auto* state = static_cast<std::pair<std::FILE*, bool*>*>(ctx);
    if (std::fwrite(data, 1, static_cast<size_t>(size), state->first) != static_cast<size_t>(size))
      *state->second = false;
  };
  std::pair<std::FILE*, bool*> state{f, &ok};
  int written = stbi_write_png_to_func(sink, &state, image.width, image.height, 4, image.pixels.data(), image.width * 4);
  // fclose flushes what is still buffered, so a full disk may show up only here.
  if (std::fclose(f) != 0) ok = false;
  return ok && written != 0;
}

}  // namespace engine
