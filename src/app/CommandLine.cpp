/*
 * Turns the command line into the AppOptions that run() reads. Each option is declared with its
 * target and, where the value has limits, a validator; one parse call then checks and stores
 * everything. Some options write straight into the caller's struct, while others go through locals
 * that are copied over after the parse succeeds. A failed parse can therefore leave the struct
 * partly filled, and the caller should stop on any returned code.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <climits>
#include <cmath>
#include <ostream>
#include <string>

namespace app {

namespace {

// A whole number in lo..hi; `takes` is the message when it is not.
CLI::Validator whole_number(long long lo, long long hi, std::string takes) {
  // An empty result accepts the text and any other result is the error shown. The lambda holds
  // copies because it runs during the parse, long after this function has returned.
  return CLI::Validator(
      [lo, hi, takes](std::string& text) -> std::string {
        long long v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars stops at the first character it cannot use, so the end test is what refuses
        // "60x", which would otherwise pass as 60. A number too large for long long is refused
        // through ec.
        if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return takes;
        return {};
      },
      "", "");
}

// A finite number greater than 0 (not NaN, not infinite).
CLI::Validator positive_number(std::string takes) {
  return CLI::Validator(
      [takes](std::string& text) -> std::string {
        double v = 0.0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars also reads "inf" and "nan" as numbers, hence the isfinite test.
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || !(v > 0.0)) return takes;
        return {};
      },
      "", "");
}

}  // namespace

std::optional<int> parse_command_line(int argc, const char* const* argv, AppOptions& o, std::ostream& out,
                                      std::ostream& err) {
  // The options keep references to the locals below and to o, so all of these must outlive the
  // parse.
  CLI::App cli{"House Escape: a first-person horror escape game."};
  cli.set_version_flag("--version", std::string("house-escape ") + HE_VERSION);
  cli.add_flag("--headless", o.headless, "Run without a window (null renderer and audio)");
  // Plain locals stand in for the optional fields; whether the option was given is asked of the
  // option itself further down.
  int frames = 0;
  double seconds = 0.0;
  auto* frames_opt = cli.add_option("--frames", frames, "Stop after N frames")
                         ->check(whole_number(1, INT_MAX, "a whole number of frames, 1 or more"));
  auto* seconds_opt = cli.add_option("--seconds", seconds, "Stop after S seconds")
                          ->check(positive_number("a number of seconds greater than 0"));
  std::string data_dir;
  cli.add_option("--data-dir", data_dir, "Folder of the saved state (default: $XDG_DATA_HOME/house-escape)");
  cli.add_option("--scene", o.scene, "Start in this scene (default: the first of the build list, else Demo). GamePlay goes on with the saved night of a game under way; after a game that ended (game over, or an escape by the main door or the boat), with nothing saved, or with saved nights past the five of a game, it starts a new game on easy (5 nights)");
  std::string screenshot;
  cli.add_option("--screenshot", screenshot, "Write a PNG of the last rendered frame to FILE, then exit (with --demo: at its end)");
  cli.add_option("--width", o.width, "Window width")->check(whole_number(64, 16384, "a whole number of pixels, 64 to 16384"));
  cli.add_option("--height", o.height, "Window height")
      ->check(whole_number(64, 16384, "a whole number of pixels, 64 to 16384"));
  cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
  std::string audio_out;
  cli.add_option("--audio-out", audio_out, "Write the final mix of the run to FILE (16-bit stereo WAV), headless too");
  bool no_vsync = false;
  cli.add_flag("--no-vsync", no_vsync, "Do not wait for the display between frames");
  // Left out, the field keeps its default of -1, which lets run() choose the cap. The check
  // refuses a typed -1, so that value can only mean "not given", while 0 asks for no cap.
  cli.add_option("--max-fps", o.max_fps, "Frame cap, 0 for none (default: 60 headless, vsync with a window)")
      ->check(whole_number(0, 1000, "a whole number of frames a second, 0 (no cap) to 1000"));
  int quality = 0;
  auto* quality_opt =
      cli.add_option("--quality", quality, "Graphics quality level 1-5")->check(whole_number(1, 5, "a quality level, 1 to 5"));
  cli.add_flag("--show-frame-time", o.show_frame_time, "Show the frame-time overlay (F3 toggles)");
  cli.add_flag("--touch", o.touch, "Show the touch stick and buttons in play from the start (else after the first touch)");
  cli.add_option("--promo-url", o.promo_url, "Download the cross-promotion descriptor from URL (http or https)");
  cli.add_flag("--demo-ads", o.demo_ads, "Simulated ads fill on this machine (nothing is sent)");
  // Wider than the 32-bit field, so that the whole range up to 4294967295 fits before the cast.
  long long seed = 0;
  auto* seed_opt = cli.add_option("--seed", seed, "Seed the random source (key shuffle, patrols) to repeat a run")
                       ->check(whole_number(0, UINT32_MAX, "a whole number, 0 to 4294967295"));
  auto* demo_opt = cli.add_option("--demo", o.demo, "Play a built-in demo by itself, then exit: main-door, main-door-full, boat, caught");
  std::string record, replay;
  auto* record_opt = cli.add_option("--record", record, "Write a replay of this run (input, seed, saved values) to FILE when it ends");
  auto* replay_opt = cli.add_option("--replay", replay, "Play the replay in FILE (headless or windowed), check it keeps to the recording, then exit");
  // A replay cannot be combined with recording, a demo or a seed. Scene, quality and simulated ads
  // are not refused beside it, but run() takes those from the replay's header instead.
  replay_opt->excludes(record_opt)->excludes(demo_opt)->excludes(seed_opt);
  // The default 0 means never and cannot be typed, since the range starts at 1.
  cli.add_option("--hash-every", o.hash_every, "Print the game's state hash every N frames (\"state-hash FRAME HEX\")")
      ->check(whole_number(1, INT_MAX, "a whole number of frames, 1 or more"));
  cli.add_flag("--hash-detail", o.hash_detail, "With --hash-every: also print each object's part of the hash");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help and version requests also arrive as exceptions, with code 0. The caller must therefore
    // test whether a code is present, not whether it is nonzero.
    return cli.exit(e, out, err);
  }

  // An option converts to true when it was on the command line. Without these tests an absent
  // --frames would be stored as 0, and run() would stop after its first frame. A typed --seed 0
  // still counts as given.
  if (*frames_opt) o.frames = frames;
  if (*seconds_opt) o.seconds = seconds;
  if (*quality_opt) o.quality = quality;
  if (*seed_opt) o.seed = static_cast<uint32_t>(seed);
  // Paths that were not given stay empty, which run() takes as not asked for.
  o.data_dir = data_dir;
  o.screenshot = screenshot;
  o.record = record;
  o.replay = replay;
  o.audio_out = audio_out;
  o.vsync = !no_vsync;
  return std::nullopt;
}

}  // namespace app
