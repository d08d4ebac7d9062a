// Record and replay: a demo recorded with --record replays with --replay, without its scripted
// player, through the same states to the same end; a file that is not this build's, is of
// another version, truncated or damaged is refused with a message, never played.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "GameProcess.h"
#include "engine/input/ByteStream.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayFile.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("he-replay-" + std::to_string(getpid()) + "-" + name);
  fs::create_directories(dir);
  return dir;
}

void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The build id a file was recorded by (the first text of its body).
std::string recorded_build(const std::string& file) {
  engine::ByteReader r(std::string_view(file).substr(28));
  return r.str();
}

// A small valid replay: three frames of input as Input encodes it (taken from a real file).
engine::Replay sample(const std::string& input) {
  engine::Replay r;
  r.header.build_id = "build-1";
  r.header.seed = 3;
  r.header.scene = "GamePlay";
  r.header.hash_every = 60;
  r.header.settings = {{"CurrentMode", true, 2, {}}, {"name", false, 0, "text"}};
  r.frames = {{1.0f / 60.0f, input}, {1.0f / 60.0f, input}, {0.02f, input}};
  r.hashes = {{60, 0x1234}, {120, 0x5678}};
  return r;
}

}  // namespace

TEST(Replay, ARecordedDemoReplaysWithoutItsPlayerToTheSameStatesAndEnd) {
  const fs::path dir = scratch("demo");
  const fs::path file = dir / "boat.replay";
  auto rec = e2e::start_game({"--headless", "--demo", "boat", "--seed", "11", "--record", file.string(), "--hash-every",
                              "600", "--data-dir", (dir / "data").string()},
                             dir / "record.out");
  ASSERT_EQ(e2e::wait_game(rec), 0) << e2e::read_file(dir / "record.out").substr(0, 4000);
  const std::string recorded = e2e::read_file(dir / "record.out");
  EXPECT_NE(recorded.find("Demo finished"), std::string::npos);
  ASSERT_TRUE(fs::exists(file));

  // The player's own data folder is not touched by a replay: it plays in a scratch folder.
  auto play = e2e::start_game({"--headless", "--replay", file.string(), "--hash-every", "600", "--data-dir",
                               (dir / "mine").string()},
                              dir / "replay.out");
  ASSERT_EQ(e2e::wait_game(play), 0) << e2e::read_file(dir / "replay.out").substr(0, 4000);
  const std::string replayed = e2e::read_file(dir / "replay.out");
  EXPECT_NE(replayed.find("Replay finished"), std::string::npos) << replayed.substr(0, 4000);
  EXPECT_EQ(replayed.find("Scripted player"), std::string::npos) << "a replay plays without the scripted player";
  EXPECT_FALSE(fs::exists(dir / "mine" / "settings.db"));
  const auto a = e2e::state_hashes(recorded);
  const auto b = e2e::state_hashes(replayed);
  ASSERT_GT(a.size(), 3u);
  EXPECT_EQ(a, b);

  // A recording whose stored state at one frame is not what the game reaches there: the
  // replay stops at that frame and says so.
  const std::string bytes = e2e::read_file(file);
  std::string error;
  auto replay = engine::decode_replay(bytes, recorded_build(bytes), &error);
  ASSERT_TRUE(replay) << error;
  ASSERT_GT(replay->hashes.size(), 3u);
  replay->hashes[2].hash ^= 1;
  const uint64_t parted_at = replay->hashes[2].frame;
  const fs::path forged = dir / "forged.replay";
  write_file(forged, engine::encode_replay(*replay));
  auto bad = e2e::start_game({"--headless", "--replay", forged.string()}, dir / "forged.out");
  EXPECT_EQ(e2e::wait_game(bad), 1);
  EXPECT_NE(e2e::read_file(dir / "forged.out").find("parted from the recording by frame " + std::to_string(parted_at)),
            std::string::npos)
      << e2e::read_file(dir / "forged.out").substr(0, 4000);

  // A damaged file is refused by the game before anything plays.
  std::string damaged = bytes;
  damaged[damaged.size() / 2] ^= 0x20;
  write_file(dir / "damaged.replay", damaged);
  auto refused = e2e::start_game({"--headless", "--replay", (dir / "damaged.replay").string()}, dir / "damaged.out");
  EXPECT_EQ(e2e::wait_game(refused), 2);
  EXPECT_NE(e2e::read_file(dir / "damaged.out").find("is damaged"), std::string::npos);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(Replay, TheReaderRefusesWhatIsNotThisBuildsIntactFile) {
  std::string input;
  {
    testing_support::TestWorld tw;
    auto& in = tw->service<engine::Input>();
    in.set_recording(true);
    in.pointer_down(0, engine::Vec2(5.0f, 6.0f));
    in.hold_key(engine::Key::W);
    tw.step();
    input = in.latched_state();
  }
  const engine::Replay r = sample(input);
  const std::string good = engine::encode_replay(r);
  std::string error;
  auto back = engine::decode_replay(good, "build-1", &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->header.seed, 3u);
  EXPECT_EQ(back->header.scene, "GamePlay");
  ASSERT_EQ(back->header.settings.size(), 2u);
  EXPECT_EQ(back->header.settings[1].text, "text");
  ASSERT_EQ(back->frames.size(), 3u);
  EXPECT_EQ(back->frames[2].dt, 0.02f);
  EXPECT_EQ(back->frames[2].input, input);
  ASSERT_EQ(back->hashes.size(), 2u);
  EXPECT_EQ(back->hashes[1].hash, 0x5678u);

  engine::Replay bad_input = r;
  bad_input.frames[1].input = "xyz";
  struct Case {
    const char* what;
    std::string bytes;
    const char* build;
    const char* says;
  };
  auto patched = [&](size_t at, char value) {
    std::string b = good;
    b[at] = value;
    return b;
  };
  const std::vector<Case> cases = {
      {"not a replay", "hello, this is not a replay file at all", "build-1", "not a replay file"},
      {"cut inside its preamble", good.substr(0, 20), "build-1", "not a replay file"},
      {"another version", patched(8, 2), "build-1", "version 2; this build reads version 1"},
      {"another build", good, "build-2", "recorded by another build (build-1)"},
      {"truncated by one byte", good.substr(0, good.size() - 1), "build-1", "truncated"},
      {"cut in half", good.substr(0, good.size() / 2), "build-1", "truncated"},
      {"a byte too many", good + "x", "build-1", "too many"},
      {"a changed byte in its body", patched(good.size() - 20, static_cast<char>(good[good.size() - 20] ^ 4)), "build-1",
       "damaged (its checksum"},
      {"an input that does not decode", engine::encode_replay(bad_input), "build-1", "does not decode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(engine::decode_replay(c.bytes, c.build, &why));
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}
