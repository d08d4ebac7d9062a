#pragma once
#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
  std::string title = "House Escape";
  int width = 1280;          // client area in screen units [Limit: >= 64]
  int height = 720;
  bool fullscreen = false;   // desktop-sized borderless fullscreen
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;       // tests and benchmarks draw without showing the window
  bool prefer_gles = false;  // ask for OpenGL ES 3.0 first (what phones have), core 3.3 second
  // [opt] SDL video driver to use ("x11", "wayland", "offscreen"); empty: SDL's own choice
  // (SDL_VIDEODRIVER).
  std::string video_driver;
};

// A desktop window with an OpenGL 3.3 core context (or an OpenGL ES 3.0 one where core is not
// offered). Owned by the Renderer; the app reaches it for fullscreen and the event pump.
class Window {
 public:
  // Null (and `error` set) when no window or context can be made.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drawable size in pixels (may differ from the window size on high-density screens).
  int drawable_width() const;
  int drawable_height() const;
  bool fullscreen() const { return fullscreen_; }
  void set_fullscreen(bool on);
  void toggle_fullscreen() { set_fullscreen(!fullscreen_); }
  bool vsync() const { return vsync_; }
  void set_vsync(bool on);
  int refresh_rate() const;  // of the display the window is on, in Hz (60 when unknown)
  bool is_gles() const { return gles_; }  // made as an OpenGL ES context
  void swap();
  void make_current();
  unsigned id() const;          // SDL window id, to match window events
  void* sdl_window() const { return window_; }  // SDL_Window*

 private:
  Window() = default;
  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  bool fullscreen_ = false;
  int windowed_x_ = 0, windowed_y_ = 0, windowed_w_ = 0, windowed_h_ = 0;  // before fullscreen
  bool vsync_ = true;
  bool gles_ = false;
};

}  // namespace engine
