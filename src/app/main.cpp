// house-escape: parses the command line and runs the game.
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/App.h"
#include "scenes/PromoPages.h"

int main(int argc, char** argv) {
  app::AppOptions o;
  CLI::App cli{"House Escape: a first-person horror escape game."};
  cli.set_version_flag("--version", std::string("house-escape ") + HE_VERSION);
  cli.add_flag("--headless", o.headless, "Run without a window (null renderer and audio)");
  int frames = 0;
  double seconds = 0.0;
  auto* frames_opt = cli.add_option("--frames", frames, "Stop after N frames")->check(CLI::PositiveNumber);
  auto* seconds_opt = cli.add_option("--seconds", seconds, "Stop after S seconds")->check(CLI::PositiveNumber);
  std::string data_dir;
  cli.add_option("--data-dir", data_dir, "Folder of the saved state (default: $XDG_DATA_HOME/house-escape)");
  cli.add_option("--scene", o.scene, "Start in this scene (default: the first of the build list, else Demo)");
  std::string screenshot;
  cli.add_option("--screenshot", screenshot, "Write a PNG of the last rendered frame to FILE, then exit");
  cli.add_option("--width", o.width, "Window width")->check(CLI::Range(64, 16384));
  cli.add_option("--height", o.height, "Window height")->check(CLI::Range(64, 16384));
  cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
  bool no_vsync = false;
  cli.add_flag("--no-vsync", no_vsync, "Do not wait for the display between frames");
  cli.add_option("--max-fps", o.max_fps, "Frame cap, 0 for none (default: 60 headless, vsync with a window)")
      ->check(CLI::Range(0, 1000));
  int quality = 0;
  auto* quality_opt = cli.add_option("--quality", quality, "Graphics quality level 1-5")->check(CLI::Range(1, 5));
  cli.add_flag("--show-frame-time", o.show_frame_time, "Show the frame-time overlay (F3 toggles)");
  std::string promo_url;
  cli.add_option("--promo-url", promo_url, "Download the cross-promotion descriptor from URL (http or https)");
  cli.add_flag("--demo-ads", o.demo_ads, "Simulated ads fill on this machine (nothing is sent)");
  CLI11_PARSE(cli, argc, argv);

  if (*frames_opt) o.frames = frames;
  if (*seconds_opt) o.seconds = seconds;
  if (*quality_opt) o.quality = quality;
  o.data_dir = data_dir;
  o.screenshot = screenshot;
  o.vsync = !no_vsync;
  scenes::set_promo_config_url(promo_url);
  return app::run(o);
}
