#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <thread>
#include <vector>

#include "app/BuildId.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/StateHash.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/kits/AdsDesktopNetwork.h"
#include "engine/platform/ExitGuard.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "autoplay/ScriptedPlayer.h"
#include "autoplay/Demos.h"
#include "scenes/GameHudStatus.h"
#include "scenes/GamePlayScene.h"
#include "scenes/LevelData.h"
#include "scenes/AdSettings.h"
#include "scenes/Scenes.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Frames a screenshot run draws when no stop was given (long enough for the scene to settle).
constexpr int kScreenshotFrames = 60;
constexpr int kHeadlessFps = 60;
constexpr int kVsyncCheckFrames = 31;  // frames timed to see whether vsync paces the loop
constexpr uint32_t kRecordHashEvery = 60;  // frames between two hashes kept in a recording

// A scratch data folder for a replay, so that playing one never touches the player's progress.
std::filesystem::path make_scratch_dir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "house-escape-replay-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

void print_hash(engine::World& world, bool detail) {
  const unsigned long long frame = world.frame_count();
  if (!detail) {
    std::printf("state-hash %llu %016llx\n", frame, static_cast<unsigned long long>(engine::hash_world_state(world)));
  } else {
    engine::StateHasher h = engine::hash_world_state_parts(world);
    std::printf("state-hash %llu %016llx\n", frame, static_cast<unsigned long long>(h.value()));
    for (const auto& part : h.parts())
      std::printf("state-part %llu %u %016llx %s\n", frame, part.ordinal, static_cast<unsigned long long>(part.hash),
                  part.name.c_str());
  }
  std::fflush(stdout);
}

}  // namespace

int run(const AppOptions& options) {
  engine::log_set_console(true);
  // Line by line, so that a log sent to a file or a pipe is there as it happens, not at exit.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  // The window comes first: without one the run is headless, and the world must know that
  // when it is made (audio output, renderer).
  std::unique_ptr<engine::Window> window;
  bool headless = options.headless;
  auto is_set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (!headless && !is_set("DISPLAY") && !is_set("WAYLAND_DISPLAY") && !is_set("SDL_VIDEODRIVER")) {
    engine::log_error("No display (DISPLAY and WAYLAND_DISPLAY are not set); running headless");
    headless = true;
  }
  if (!headless) {
    engine::WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen;
    wo.vsync = options.vsync;
    std::string error;
    window = engine::Window::open(wo, &error);
    if (!window) {
      engine::log_error("Cannot open a window (" + error + "); running headless");
      headless = true;
    }
  }

  // A replay: read and checked before anything starts; it plays in a scratch data folder.
  std::optional<engine::InputReplayer> replayer;
  std::filesystem::path scratch_dir;
  if (!options.replay.empty()) {
    std::string error;
    auto replay = engine::read_replay_file(options.replay, build_id(), &error);
    if (!replay) {
      engine::log_error("Cannot replay " + options.replay.string() + ": " + error);
      return 2;
    }
    scratch_dir = make_scratch_dir();
    if (scratch_dir.empty()) {
      engine::log_error("Cannot replay " + options.replay.string() + ": no scratch folder for its saved values");
      return 2;
    }
    replayer.emplace(std::move(*replay));
  }

  engine::WorldOptions wopts;
  wopts.data_dir = replayer ? scratch_dir : options.data_dir;
  wopts.headless = headless;
  int exit_code = 0;
  {
    engine::World world(wopts);
    if (options.seed) engine::Random::seed(*options.seed);
    // The saved state opens before anything else, so that a damaged, read-only or missing data
    // folder is found and reported at start (once, by the store) rather than at the first save.
    auto& store = world.service<engine::SettingsStore>();
    const std::filesystem::path data_folder = store.path().parent_path();
    engine::log_info("Data folder: " + data_folder.string());
    engine::log_info("Assets folder: " + level::assets_dir().string());
    // From here a stop signal ends the loop through the normal way out (which saves), and a
    // crash leaves a report for the next start to name.
    if (auto last = engine::ExitGuard::take_last_report(data_folder))
      engine::log_error("The game stopped on a crash last time; its report is " + last->string());
    engine::ExitGuard::install(data_folder, HE_VERSION);
    if (replayer) {
      // The saved values the recorded run started with.
      store.remove_all();
      for (const engine::ReplaySetting& s : replayer->replay().header.settings) {
        if (s.is_int) {
          store.set_int(s.key, s.int_value);
        } else {
          store.set_string(s.key, s.text);
        }
      }
    }
    if (!options.audio_out.empty()) {
      // The mix goes to the file as it is made, and on to the device when there is one.
      auto& mixer = world.service<engine::AudioMixer>();
      std::string error;
      auto file = engine::make_wav_file_output(options.audio_out, mixer.release_output(), &error);
      if (!file) {
        engine::log_error("--audio-out: " + error);
        return 2;
      }
      mixer.set_output(std::move(file));
      engine::log_info("Writing the mix to " + options.audio_out.string());
    }
    Preferences::Instance();
    scenes::register_all();
    std::optional<int> quality = options.quality;
    bool demo_ads = options.demo_ads;
    if (replayer) {
      const engine::ReplayHeader& h = replayer->replay().header;
      quality = h.quality > 0 ? std::optional<int>(h.quality) : std::nullopt;
      demo_ads = h.demo_ads;
    }
    if (quality) engine::QualitySettings::set_quality_level(*quality);
    engine::DesktopAdsNetwork::fill = demo_ads;
    if (demo_ads) scenes::use_demo_ads();
    scenes::GameHudStatus::start_in_touch_mode = options.touch;

    engine::Renderer* renderer = nullptr;
    if (window) {
      renderer = &world.service<engine::Renderer>();
      std::string error;
      if (!renderer->attach(std::move(window), &error)) {
        engine::log_error("Cannot draw in the window (" + error + "); running headless");
        renderer = nullptr;
      } else {
        renderer->set_frame_time_overlay(options.show_frame_time);
        renderer->set_keep_last_frame(!options.screenshot.empty());
        world.service<engine::Input>().set_backend(std::make_unique<engine::SdlInputBackend>());
        // A window with a mouse can capture it from the first scene on (its hints say so).
        world.service<engine::Input>().set_pointer_capture_available(true);
      }
    }

    // A demo: the saved mode of its play, and the scripted player on an object of its own.
    engine::Ref<autoplay::ScriptedPlayer> demo;
    std::string demo_end_panel;
    if (!options.demo.empty()) {
      auto d = autoplay::find_demo(options.demo);
      if (!d) {
        std::string names;
        for (const auto& known : autoplay::demos()) names += (names.empty() ? "" : ", ") + known.name;
        engine::log_error("There is no demo named '" + options.demo + "' (demos: " + names + ")");
        return 2;
      }
      world.service<engine::SettingsStore>().set_int(saved_keys::kCurrentMode, d->mode);
      Preferences::Instance().Days(d->days);
      Preferences::Instance().CurrentDays(0);
      engine::GameObject& runner = world.create("Demo player");
      runner.dont_destroy_on_load();
      autoplay::ScriptedPlayer& sp = runner.add_component<autoplay::ScriptedPlayer>();
      std::string error;
      if (!autoplay::configure(sp, *d, &error)) {
        engine::log_error("Demo " + d->name + ": " + error);
        return 2;
      }
      // HE_DEMO_TRACE=SECONDS logs where the player and the villains are, for looking into a run.
      if (const char* t = std::getenv("HE_DEMO_TRACE")) sp.evasion.trace_seconds = std::max(0.0f, std::strtof(t, nullptr));
      demo = sp;
      demo_end_panel = d->end_panel;
      engine::log_info("Demo " + d->name + " (mode " + std::to_string(d->mode) + ")");
    }

    std::string scene = options.scene.empty() ? (options.demo.empty() ? scenes::start_scene() : scenes::demo_start_scene())
                                              : options.scene;
    if (replayer) scene = replayer->replay().header.scene;
    if (!engine::World::has_scene(scene)) {
      engine::log_error("There is no scene named '" + scene + "'");
      return 2;
    }

    // Recording and replaying start here: the saved values and the random source as they are
    // now are the run's start state.
    std::optional<engine::InputRecorder> recorder;
    if (!options.record.empty()) {
      engine::ReplayHeader h;
      h.build_id = build_id();
      h.scene = scene;
      h.quality = quality.value_or(0);
      h.demo_ads = demo_ads;
      h.demo = options.demo;
      h.hash_every = kRecordHashEvery;
      store.visit([&](std::string_view key, const int* i, const std::string* text) {
        h.settings.push_back(i ? engine::ReplaySetting{std::string(key), true, *i, {}}
                               : engine::ReplaySetting{std::string(key), false, 0, *text});
      });
      recorder.emplace(options.record, std::move(h));
      recorder->start(world);
    }
    if (replayer) {
      replayer->start(world);
      engine::log_info("Replaying " + options.replay.string() + " (" + std::to_string(replayer->replay().frames.size()) +
                       " frames" + (replayer->replay().header.demo.empty() ? "" : ", demo " + replayer->replay().header.demo) + ")");
    }
    world.load_scene_now(scene);

    std::optional<int> stop_frames = options.frames;
    // A demo's screenshot is its last frame: the end panel.
    if (!options.screenshot.empty() && !stop_frames && !options.seconds && options.demo.empty()) stop_frames = kScreenshotFrames;
    // Headless demos run as fast as they can (game time still goes by the fixed frame time).
    int max_fps = options.max_fps >= 0 ? options.max_fps
                                       : (renderer ? 0 : (options.demo.empty() && !replayer ? kHeadlessFps : 0));
    auto frame_budget = max_fps > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / max_fps))
                                    : Clock::duration::zero();

    // Vsync that does not wait (virtual displays such as Xvfb) would let the loop spin at
    // hundreds of frames a second: then the display's rate caps it.
    bool check_vsync = renderer && options.vsync && options.max_fps < 0;
    std::vector<float> vsync_check;  // frame times (the median: the first frames build shaders)

    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    int frames = 0;
    float dt = 1.0f / 60.0f;  // the first frame has no measured time yet
    while (!world.quit_requested()) {
      if (replayer) {
        if (replayer->done()) {
          engine::log_info("Replay finished: " + std::to_string(frames) + " frames, " +
                           std::to_string(replayer->hashes_checked()) + " state hashes as recorded");
          break;
        }
        dt = replayer->before_frame(world);
      }
      world.frame(dt);
      ++frames;
      if (recorder) recorder->after_frame(world, dt);
      if (options.hash_every > 0 && world.frame_count() % static_cast<uint64_t>(options.hash_every) == 0)
        print_hash(world, options.hash_detail);
      if (replayer && !replayer->after_frame(world)) {
        engine::log_error("Replay failed: " + replayer->error());
        exit_code = 1;
        break;
      }
      if (check_vsync && frames > 1) {
        vsync_check.push_back(dt);
        if (static_cast<int>(vsync_check.size()) == kVsyncCheckFrames) {
          check_vsync = false;
          std::nth_element(vsync_check.begin(), vsync_check.begin() + kVsyncCheckFrames / 2, vsync_check.end());
          double rate = renderer->window()->refresh_rate();
          if (vsync_check[kVsyncCheckFrames / 2] < 0.8 / rate)
            frame_budget = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        }
      }
      if (renderer && world.find_service<engine::Input>()) {
        if (engine::Input::get_key_down(engine::Key::F11)) renderer->window()->toggle_fullscreen();
        if (engine::Input::get_key_down(engine::Key::F3))
          renderer->set_frame_time_overlay(!renderer->frame_time_overlay());
      }
      if (demo && !demo_end_panel.empty() && demo_end_panel != "GameOver" && world.find("GameOver")) {
        exit_code = 1;
        engine::log_info("Demo failed: the play ended on the game-over panel after " +
                         std::to_string(static_cast<long>(engine::Time::realtime())) + " s of game time");
        break;
      }
      if (demo && (demo->failed() || demo->finished())) {
        exit_code = demo->failed() ? 1 : 0;
        engine::log_info((demo->failed() ? "Demo failed: " + demo->error() : std::string("Demo finished")) + " after " +
                         std::to_string(static_cast<long>(engine::Time::realtime())) + " s of game time");
        break;
      }
      if (stop_frames && frames >= *stop_frames) break;
      if (engine::ExitGuard::stop_requested()) {
        engine::log_info("Stopping on " + engine::ExitGuard::signal_name(engine::ExitGuard::stop_signal()) +
                         ": saving progress");
        break;
      }
      if (options.seconds && std::chrono::duration<double>(Clock::now() - start).count() >= *options.seconds) break;
      if (frame_budget > Clock::duration::zero()) std::this_thread::sleep_until(last + frame_budget);
      Clock::time_point now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      if (demo && !renderer) dt = 1.0f / 60.0f;  // a headless demo plays at a fixed frame time
      last = now;
    }

    if (!options.screenshot.empty()) {
      if (!renderer) {
        engine::log_error("No screenshot: nothing was drawn without a window");
        exit_code = 1;
      } else if (!renderer->save_last_frame(options.screenshot)) {
        engine::log_error("Cannot write the screenshot " + options.screenshot.string());
        exit_code = 1;
      } else {
        engine::log_info("Screenshot written to " + options.screenshot.string());
      }
    }
    if (recorder) {
      std::string error;
      if (recorder->finish(world, &error)) {
        engine::log_info("Recording written to " + options.record.string() + " (" +
                         std::to_string(recorder->replay().frames.size()) + " frames)");
      } else {
        engine::log_error("Cannot write the recording: " + error);
        if (exit_code == 0) exit_code = 1;
      }
    }
    // A normal quit keeps every saved value.
    if (auto* store = world.find_service<engine::SettingsStore>()) store->flush();
  }
  if (!scratch_dir.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratch_dir, ec);
  }
  // SDL stays initialised until the process ends: quitting it unloads the GL and X11 libraries,
  // which leak checkers then report as leaks of theirs.
  return exit_code;
}

}  // namespace app
