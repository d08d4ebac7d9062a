#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Service.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine {

class UiPainter;

// Draws the world into a window: the scene through the active camera, lit meshes and fog
// (render hook, before on_gui); then, once on_gui has run, the UI draw list (canvases, the open
// drop-down list, immediate-mode labels) and the frame-time overlay, and swaps (present hook). Until open() succeeds it is a null renderer that draws nothing, which
// is what headless runs use. The quality level (QualitySettings) sets render scale, MSAA and
// light count; a change takes effect at the next frame.
class Renderer : public Service {
 public:
  explicit Renderer(World& world);
  ~Renderer() override;

  // Opens the window and its GL context and builds the shaders. False (error set, the renderer
  // stays null) when any of it fails.
  bool open(const WindowOptions& options, std::string* error = nullptr);
  // The same with a window opened beforehand (the app opens it before it makes the world, to
  // know whether the run is headless). Takes the window even when it fails.
  bool attach(std::unique_ptr<Window> window, std::string* error = nullptr);
  void close();
  bool is_open() const;
  Window* window() const;  // null while closed
  // The GL version and renderer ("4.5 (Core Profile) Mesa 22.3.6, llvmpipe ..."); empty while closed.
  const std::string& description() const;
  bool is_gles() const;  // the context is OpenGL ES 3

  // A line with the smoothed frame time and rate in the top-left corner.
  void set_frame_time_overlay(bool on);
  bool frame_time_overlay() const;

  // Draws the scene in flat colour without light or fog: the floor of what a frame can cost,
  // which the benchmarks compare the real shading against.
  void set_trivial_shading(bool on);

  // Keeps a copy of every presented frame (for screenshots and tests; costs a read-back).
  void set_keep_last_frame(bool on);
  // The last kept frame: RGBA8, rows from the top, the window's drawable size. Null until a
  // frame was kept.
  const Texture* last_frame() const;
  // Writes last_frame() as a PNG; false when there is none or the file cannot be written.
  bool save_last_frame(const std::filesystem::path& path) const;

  struct Stats {
    int draw_calls = 0;       // scene and UI
    int instances = 0;        // meshes drawn
    int culled = 0;           // meshes outside the view
    int lights = 0;           // most lights that one draw shaded this frame
    int light_slots = 0;      // lights summed over the scene's meshes drawn: what the pixels pay for
    int triangles = 0;        // scene triangles submitted
    int width = 0, height = 0;              // drawable size
    int scene_width = 0, scene_height = 0;  // after render scale
    int msaa_samples = 0;
    int shadow_map = 0;  // side of the shadow map drawn this frame; 0 when none was
    // Scene shader variants built since the renderer opened: all of them, and those a frame
    // had to build on first use because the load-time warm-up did not foresee them.
    int programs = 0;
    int programs_on_first_use = 0;
  };
  const Stats& stats() const;

  // Draws one frame without the world's frame loop (tools and benchmarks): render + present.
  void draw_now();
  // Waits until the GPU has finished the frame (benchmarks time frames with it).
  void finish();
  // Presented frames the GPU may still be working on: at most kMaxFramesInFlight, since drawing
  // a frame first waits for the oldest of them.
  static constexpr int kMaxFramesInFlight = 2;
  int frames_in_flight() const;

  void render() override;
  void present() override;
  void scene_unloading() override;
  void scene_built() override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Writes an RGBA8 image (rows from the top) as a PNG file.
bool write_png(const std::filesystem::path& path, const Texture& image);

}  // namespace engine
