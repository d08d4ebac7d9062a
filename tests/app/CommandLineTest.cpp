/*
 * Runs app::parse_command_line in-process on made-up argument lists and checks what it returns,
 * fills in and prints. An empty exit code means the program should go on with the options; a set
 * one means it should stop, with 0 after help or version and non-zero after a refusal. Each test
 * goes through one helper that captures both output streams, so a refusal can be checked by its
 * message as well as its code.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

struct Parsed {
  std::optional<int> exit_code;
  app::AppOptions options;
  std::string out, err;
};

// Takes the list by value because it puts the program name in front as argv[0]; {"--seed", "0"}
// arrives as three arguments. No null pointer follows the last one, unlike main's argv, so the
// parser has to go by the count.
Parsed parse(std::vector<const char*> args) {
  args.insert(args.begin(), "house-escape");
  Parsed p;
  std::ostringstream out, err;
  p.exit_code = app::parse_command_line(static_cast<int>(args.size()), args.data(), p.options, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

}  // namespace

TEST(CommandLine, ReadsEveryOption) {
  Parsed p = parse({"--headless", "--frames", "600", "--seconds", "2.5", "--data-dir", "/tmp/d", "--scene", "Demo",
                    "--screenshot", "s.png", "--width", "800", "--height", "600", "--fullscreen", "--no-vsync",
                    "--max-fps", "0", "--quality", "5", "--show-frame-time", "--promo-url", "http://127.0.0.1:8080/p.json",
                    "--demo-ads", "--seed", "4294967295"});
  ASSERT_FALSE(p.exit_code) << p.err;
  const app::AppOptions& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 600);
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.data_dir, "/tmp/d");
  EXPECT_EQ(o.scene, "Demo");
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_FALSE(o.vsync);
  EXPECT_EQ(o.max_fps, 0);
  EXPECT_EQ(o.quality, 5);
  EXPECT_TRUE(o.show_frame_time);
  EXPECT_EQ(o.promo_url, "http://127.0.0.1:8080/p.json");
  EXPECT_TRUE(o.demo_ads);
  // The largest 32-bit unsigned value, 2^32 - 1; one more is refused in the next test.
  EXPECT_EQ(o.seed, 4294967295u);

  // Without arguments these stay empty rather than 0, which keeps "not given" apart from a given
  // 0: an empty seed would not equal 0u below.
  Parsed none = parse({});
  ASSERT_FALSE(none.exit_code);
  EXPECT_FALSE(none.options.frames);
  EXPECT_FALSE(none.options.seconds);
  EXPECT_FALSE(none.options.quality);
  EXPECT_TRUE(none.options.vsync);
  EXPECT_FALSE(none.options.demo_ads);
  EXPECT_FALSE(none.options.seed);
  EXPECT_EQ(parse({"--seed", "0"}).options.seed, 0u);
  EXPECT_EQ(none.options.promo_url, "");
}

// A bad value stops the program with one line that says what the option takes.
TEST(CommandLine, RefusesBadValuesSayingWhatTheOptionTakes) {
  struct Case {
    std::vector<const char*> args;
    const char* message;
  };
  // Named strings because the cases keep only their c_str() pointers; they must outlive the table.
  const std::string frames = "--frames: a whole number of frames, 1 or more";
  const std::string seconds = "--seconds: a number of seconds greater than 0";
  // Many values sit just past a limit: 2147483648 is one more than a 32-bit int holds, 63 one
  // below the least width. 1e999 is beyond a double's range, and nan compares false with
  // everything, so a plain "<= 0" check would let it through.
  const Case cases[] = {
      {{"--frames", "abc"}, frames.c_str()},
      {{"--frames", "0"}, frames.c_str()},
      {{"--frames", "-3"}, frames.c_str()},
      {{"--frames", "2.5"}, frames.c_str()},
      {{"--frames", "99999999999999999999999"}, frames.c_str()},
      {{"--frames", "2147483648"}, frames.c_str()},
      {{"--seconds", "nan"}, seconds.c_str()},
      {{"--seconds", "inf"}, seconds.c_str()},
      {{"--seconds", "-1"}, seconds.c_str()},
      {{"--seconds", "0"}, seconds.c_str()},
      {{"--seconds", "1e999"}, seconds.c_str()},
      {{"--seconds", ""}, seconds.c_str()},
      {{"--width", "63"}, "--width: a whole number of pixels, 64 to 16384"},
      {{"--height", "nan"}, "--height: a whole number of pixels, 64 to 16384"},
      {{"--max-fps", "1001"}, "--max-fps: a whole number of frames a second, 0 (no cap) to 1000"},
      {{"--quality", "6"}, "--quality: a quality level, 1 to 5"},
      {{"--seed", "-1"}, "--seed: a whole number, 0 to 4294967295"},
      {{"--seed", "4294967296"}, "--seed: a whole number, 0 to 4294967295"},
      {{"--seed", "12x"}, "--seed: a whole number, 0 to 4294967295"},
  };
  for (const Case& c : cases) {
    // Reads args[1], so each case needs an option and a value.
    SCOPED_TRACE(std::string(c.args[0]) + " " + c.args[1]);
    Parsed p = parse(c.args);
    ASSERT_TRUE(p.exit_code);
    EXPECT_NE(*p.exit_code, 0);
    // Compares the first line alone; with no line break, find gives npos and substr keeps the
    // whole text.
    EXPECT_EQ(p.err.substr(0, p.err.find('\n')), c.message);
  }
  Parsed unknown = parse({"--no-such-option"});
  ASSERT_TRUE(unknown.exit_code);
  EXPECT_NE(*unknown.exit_code, 0);
}

TEST(CommandLine, HelpAndVersionStopWithoutError) {
  for (const char* flag : {"--help", "--version"}) {
    SCOPED_TRACE(flag);
    Parsed p = parse({flag});
    ASSERT_TRUE(p.exit_code);
    EXPECT_EQ(*p.exit_code, 0);
    EXPECT_NE(p.out.find("ouse"), std::string::npos);  // "House Escape" / "house-escape"
  }
}

// Recording, replaying and printing the state hash; a replay plays on its own (no demo, seed or
// second recording beside it).
TEST(CommandLine, RecordReplayAndStateHashOptions) {
  // Recording goes together with a demo and a seed; the same two are refused beside a replay
  // below.
  Parsed rec = parse({"--record", "run.replay", "--demo", "boat", "--seed", "7", "--hash-every", "60", "--hash-detail"});
  ASSERT_FALSE(rec.exit_code) << rec.err;
  EXPECT_EQ(rec.options.record, "run.replay");
  EXPECT_EQ(rec.options.hash_every, 60);
  EXPECT_TRUE(rec.options.hash_detail);
  Parsed play = parse({"--replay", "run.replay", "--headless"});
  ASSERT_FALSE(play.exit_code) << play.err;
  EXPECT_EQ(play.options.replay, "run.replay");
  // 0 is what remains when the option is absent; giving 0 outright is refused below.
  EXPECT_EQ(play.options.hash_every, 0);
  for (std::vector<const char*> args : {std::vector<const char*>{"--replay", "a", "--record", "b"},
                                        std::vector<const char*>{"--replay", "a", "--demo", "boat"},
                                        std::vector<const char*>{"--replay", "a", "--seed", "1"},
                                        std::vector<const char*>{"--hash-every", "0"}}) {
    SCOPED_TRACE(std::string(args[0]) + " " + args.back());
    Parsed p = parse(args);
    ASSERT_TRUE(p.exit_code);
    EXPECT_NE(*p.exit_code, 0);
    // The std::string makes this compare text, not pointers. The last case fails on its value, the
    // others on the clash with the replay.
    EXPECT_NE(p.err.find(args[0] == std::string("--hash-every") ? "a whole number of frames" : "excludes"), std::string::npos)
        << p.err;
  }
}
