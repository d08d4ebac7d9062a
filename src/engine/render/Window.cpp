#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>

namespace engine {

namespace {

bool try_context(SDL_Window* window, bool gles, SDL_GLContext* out) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  *out = SDL_GL_CreateContext(window);
  return *out != nullptr;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  if (!options.video_driver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, options.video_driver.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video system");
  // Without a display SDL falls back to its offscreen driver: no window anybody sees. That is
  // only wanted when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && std::string_view(driver) == "offscreen" && !(asked && std::string_view(asked) == "offscreen")) {
    if (error) *error = "no display to open a window on";
    return nullptr;
  }

  // The scene is drawn straight into the window unless it is scaled or multisampled (then into
  // frame buffers of ours, which carry their own depth and samples).
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  int w = std::max(options.width, 64);
  int h = std::max(options.height, 64);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        w, h, flags);
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("cannot open a window");
  }
  SDL_GLContext context = nullptr;
  bool gles = options.prefer_gles;
  if (!try_context(window, gles, &context)) {
    gles = !gles;
    if (!try_context(window, gles, &context)) {
      auto result = fail("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context");
      SDL_DestroyWindow(window);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return result;
    }
  }
  std::unique_ptr<Window> out(new Window());
  out->window_ = window;
  out->context_ = context;
  out->gles_ = gles;
  out->fullscreen_ = options.fullscreen;
  SDL_GL_MakeCurrent(window, context);
  out->set_vsync(options.vsync);
  return out;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  // The video system stays up for the rest of the process: shutting it down unloads the GL and
  // X11 libraries, whose data still points at memory they made (which leak checkers then
  // report), and a later window would load them all again.
}

int Window::drawable_width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return std::max(w, 1);
}

int Window::drawable_height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
  return std::max(h, 1);
}

void Window::set_fullscreen(bool on) {
  SDL_Window* window = static_cast<SDL_Window*>(window_);
  if (on == fullscreen_) return;
  if (on) {
    // The window itself is first made the size of its display: where nothing manages windows
    // (a bare X server) the fullscreen request alone leaves the window as it was while the
    // drawable size reads the display's, and the picture is drawn cropped.
    SDL_GetWindowPosition(window, &windowed_x_, &windowed_y_);
    SDL_GetWindowSize(window, &windowed_w_, &windowed_h_);
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
      SDL_SetWindowPosition(window, bounds.x, bounds.y);
      SDL_SetWindowSize(window, bounds.w, bounds.h);
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) fullscreen_ = true;
    return;
  }
  if (SDL_SetWindowFullscreen(window, 0) != 0) return;
  fullscreen_ = false;
  // Back to the size and place it had before (a window manager may have done so already).
  if (windowed_w_ > 0 && windowed_h_ > 0) {
    SDL_SetWindowSize(window, windowed_w_, windowed_h_);
    SDL_SetWindowPosition(window, windowed_x_, windowed_y_);
  }
}

void Window::set_vsync(bool on) {
  // Adaptive sync first where asked for vsync; some drivers (Xvfb) offer neither, which is fine.
  if (on) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  vsync_ = on;
}

int Window::refresh_rate() const {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_));
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

void Window::swap() {
  SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void Window::make_current() {
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

unsigned Window::id() const { return SDL_GetWindowID(static_cast<SDL_Window*>(window_)); }

}  // namespace engine
