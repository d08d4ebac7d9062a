#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
  bool headless = false;             // no window: null renderer and audio
  std::optional<int> frames;         // stop after this many frames
  std::optional<double> seconds;     // stop after this much real time
  std::filesystem::path data_dir;    // empty: the platform's data folder
  std::string scene;                 // empty: build position 0, else "Demo"
  std::filesystem::path screenshot;  // write the last frame here, then exit
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  int max_fps = -1;                  // frame cap; -1: none with a window (vsync paces), 60 headless
  std::optional<int> quality;        // starting quality level 1..5
  bool show_frame_time = false;
  bool touch = false;  // the game screen shows its touch controls from the start
  bool demo_ads = false;             // the desktop ad networks fill (simulated ads, nothing sent)
  std::string promo_url;             // where the cross-promotion descriptor is downloaded from
  std::string demo;                  // play a built-in demo script, then exit (its success is the exit code)
  std::optional<uint32_t> seed;      // seeds the game's random source at start (a run can be repeated)
  std::filesystem::path record;      // write a replay of this run here when it ends
  std::filesystem::path replay;      // play this replay (its saved values in a scratch data folder), then exit
  int hash_every = 0;                // print the world's state hash every N frames (0: never)
  bool hash_detail = false;          // with hash_every: also each object's part of the hash
  std::filesystem::path audio_out;   // write the final mix here (WAV), with or without a device
};

// Runs the game until the window closes, the game quits or a stop condition is met. Returns the
// process exit code.
int run(const AppOptions& options);

}  // namespace app
