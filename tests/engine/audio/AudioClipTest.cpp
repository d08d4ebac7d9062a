/*
 * Tests how audio clips are made, combined and read. Clips come from raw samples, from the synth
 * functions or from WAV data, and the tests compare frame counts, single samples and the errors
 * logged. The helpers write WAV data byte by byte, so a test can give a header sizes that do not
 * match its content. Refused input yields an empty clip reference and a logged error, so many
 * tests check both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Zero counts as positive, so a wave that touches zero and goes back up adds nothing, while each
// full period adds two.
int sign_changes(const AudioClip& c) {
  int n = 0;
  for (size_t i = 1; i < c.frames(); ++i)
    if ((c.sample(i - 1, 0) < 0.0f) != (c.sample(i, 0) < 0.0f)) ++n;
  return n;
}

// WAV numbers are stored low byte first: 0x1234 is written as 0x34, 0x12. Shifting the value gives
// this order on any machine.
void put16(std::ofstream& f, uint16_t v) { f.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void put32(std::ofstream& f, uint32_t v) {
  put16(f, static_cast<uint16_t>(v & 0xffff));
  put16(f, static_cast<uint16_t>(v >> 16));
}

// A 16-bit PCM stereo WAV file.
void write_wav(const std::filesystem::path& path, int rate, const std::vector<int16_t>& interleaved) {
  std::ofstream f(path, std::ios::binary);
  const uint32_t data_bytes = static_cast<uint32_t>(interleaved.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes. What remains before the samples is 4 for
  // "WAVE", 24 for the format chunk and 8 for the data chunk's header, 36 in all.
  put32(f, 36 + data_bytes);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 2);
  put32(f, static_cast<uint32_t>(rate));
  // Bytes per second: two channels of two bytes make 4 bytes a frame, so 22050 frames a second
  // give 88200.
  put32(f, static_cast<uint32_t>(rate * 4));
  put16(f, 4);
  put16(f, 16);
  f.write("data", 4);
  put32(f, data_bytes);
  for (int16_t s : interleaved) put16(f, static_cast<uint16_t>(s));
}

// The bytes of a WAV file: a format chunk and a data chunk whose declared size may differ
// from the bytes that follow it.
std::string wav_bytes(uint16_t format, uint16_t channels, uint16_t bits, const std::string& audio,
                      uint32_t declared_audio) {
  std::string out;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
  out += "RIFF";
  // Built from the real size of the audio, not the declared one, so a false data size is the only
  // thing wrong with the file.
  put(static_cast<uint32_t>(36 + audio.size()), 4);
  out += "WAVEfmt ";
  put(16, 4);
  put(format, 2);
  put(channels, 2);
  put(8000, 4);
  put(8000u * block, 4);
  put(block, 2);
  put(bits, 2);
  out += "data";
  put(declared_audio, 4);
  return out + audio;
}

// The name "t" matters: the refusal test looks for it in the logged message.
ClipRef decode(const std::string& bytes) {
  return AudioClip::decode_wav("t", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(AudioClipTest, CreateChecksItsArguments) {
  TestWorld tw;
  auto c = AudioClip::create("st", 2, 8000, std::vector<float>(9, 0.1f));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->frames(), 4u);  // the odd sample is dropped
  EXPECT_FLOAT_EQ(c->length(), 0.0005f);
  EXPECT_FALSE(AudioClip::create("x", 3, 8000, {}));
  EXPECT_FALSE(AudioClip::create("x", 1, 0, {}));
  // One error for the three channels and one for the zero rate. Dropping the odd sample above is
  // not an error.
  EXPECT_EQ(tw.log().errors(), 2);
}

TEST(AudioClipTest, ToneHasItsLengthAndFrequency) {
  TestWorld tw;
  for (synth::Wave w : {synth::Wave::Sine, synth::Wave::Square, synth::Wave::Triangle, synth::Wave::Saw}) {
    auto c = synth::tone("t", {.frequency = 100.0f, .seconds = 0.5f, .amplitude = 0.5f, .wave = w}, 8000);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->frames(), 4000u);
    EXPECT_NEAR(sign_changes(*c), 100, 2);  // 50 periods, two crossings each
    float peak = 0.0f;
    for (float s : c->samples()) peak = std::max(peak, std::abs(s));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
  }
  auto sweep = synth::tone("s", {.frequency = 100.0f, .end_frequency = 300.0f, .seconds = 1.0f}, 8000);
  EXPECT_NEAR(sign_changes(*sweep), 400, 4);  // mean 200 Hz
}

TEST(AudioClipTest, NoiseIsRepeatableAndEnvelopeFadesTheEnds) {
  TestWorld tw;
  auto a = synth::noise("n", 0.2f, 0.8f, 7, 0.5f);
  auto b = synth::noise("n", 0.2f, 0.8f, 7, 0.5f);
  EXPECT_EQ(a->samples(), b->samples());
  // Only the fourth argument changes, from 7 to 8, so it alone must lead to different samples.
  EXPECT_NE(a->samples(), synth::noise("n", 0.2f, 0.8f, 8, 0.5f)->samples());
  for (float s : a->samples()) EXPECT_LE(std::abs(s), 0.8f);

  // A constant input of 1 makes each output sample equal to the envelope's gain. At 1000 frames a
  // second the index is the time in milliseconds: the attack ends at 100, the decay at 200, and
  // the release runs from 800 to 1000.
  auto flat = AudioClip::create("f", 1, 1000, std::vector<float>(1000, 1.0f));
  auto shaped = synth::envelope(*flat, {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f});
  ASSERT_EQ(shaped->frames(), 1000u);
  EXPECT_NEAR(shaped->sample(0, 0), 0.0f, 1e-6f);
  EXPECT_NEAR(shaped->sample(50, 0), 0.5f, 1e-3f);   // half way up
  EXPECT_NEAR(shaped->sample(100, 0), 1.0f, 1e-3f);  // top of the attack
  EXPECT_NEAR(shaped->sample(500, 0), 0.5f, 1e-3f);  // sustain
  EXPECT_NEAR(shaped->sample(900, 0), 0.25f, 1e-2f);  // half way down the release
  EXPECT_NEAR(shaped->sample(999, 0), 0.0f, 1e-2f);
}

TEST(AudioClipTest, MixAndConcatLineClipsUp) {
  TestWorld tw;
  auto one = AudioClip::create("1", 1, 1000, std::vector<float>(100, 0.25f));
  auto two = AudioClip::create("2", 2, 1000, std::vector<float>(200, 0.5f));  // 100 stereo frames
  // Each entry is a clip, its gain and its start in seconds. The second starts at 0.05 s, frame
  // 50, and lasts 100 frames, so the mix has 150.
  auto m = synth::mix("m", {{one, 1.0f, 0.0f}, {two, 2.0f, 0.05f}});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->channels(), 2);
  EXPECT_EQ(m->frames(), 150u);
  // The mono clip is heard in both channels: channel 1 carries its 0.25 before the second clip
  // starts.
  EXPECT_FLOAT_EQ(m->sample(10, 1), 0.25f);
  EXPECT_FLOAT_EQ(m->sample(60, 0), 1.0f);  // 0.25 + 2 × 0.5, clipped
  EXPECT_FLOAT_EQ(m->sample(120, 0), 1.0f);

  // A null entry is skipped and adds no frames, so the result is 100 + 100.
  auto c = synth::concat("c", {one, nullptr, one});
  EXPECT_EQ(c->frames(), 200u);
  EXPECT_FLOAT_EQ(c->sample(199, 0), 0.25f);

  auto other_rate = AudioClip::create("3", 1, 8000, std::vector<float>(10, 0.0f));
  // Clips with different sample rates are refused with an error, not converted.
  EXPECT_FALSE(synth::concat("bad", {one, other_rate}));
  EXPECT_EQ(tw.log().errors(), 1);
}

TEST(AudioClipTest, LoadsWavFilesAndReportsMissingOnes) {
  TestWorld tw;
  const auto path = tw.data_dir() / "beep.wav";
  // Six interleaved values make three stereo frames. 16384 is half of 32768 and reads as 0.5;
  // -32768 reads as -1.
  write_wav(path, 22050, {16384, -16384, 32767, 0, -32768, 8192});
  auto c = AudioClip::load_wav(path);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name(), "beep");
  EXPECT_EQ(c->channels(), 2);
  EXPECT_EQ(c->sample_rate(), 22050);
  ASSERT_EQ(c->frames(), 3u);
  EXPECT_NEAR(c->sample(0, 0), 0.5f, 1e-3f);
  EXPECT_NEAR(c->sample(0, 1), -0.5f, 1e-3f);
  EXPECT_NEAR(c->sample(2, 0), -1.0f, 1e-3f);

  EXPECT_FALSE(AudioClip::load_wav(tw.data_dir() / "missing.wav"));
  EXPECT_EQ(tw.log().errors(), 1);
}

// Files whose sizes do not add up, or that hold no audio, are refused with a reason before
// anything is decoded or allocated from what they declare.
TEST(AudioClipTest, RefusesWavFilesThatDoNotAddUp) {
  TestWorld tw;
  const std::string pcm(8, '\x10');
  std::string short_riff = wav_bytes(1, 1, 16, pcm, 8);
  // Byte 4 is the lowest byte of the RIFF size. The true size is 36 + 8 = 44, and this raises it
  // to 127.
  short_riff[4] = '\x7f';  // the RIFF chunk claims more than the file holds
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // The truncated header is built with an explicit length of 19, because its zero bytes would
  // otherwise end the string early.
  const Case cases[] = {
      {"empty data chunk", wav_bytes(1, 2, 16, "", 0), "it holds no audio"},
      {"4 GiB data chunk in 52 bytes", wav_bytes(1, 2, 16, pcm, 0xffffffffu), "a chunk runs past the end of the file"},
      {"RIFF size past the end", short_riff, "the file is shorter than it declares"},
      {"no WAVE header", std::string("RIFX") + std::string(40, '\0'), "not a RIFF WAVE file"},
      {"RIFF size too small for its own header", std::string("RIFF\0\0\0\0WAVEF\0 \0dat", 19), "not a RIFF WAVE file"},
      {"nothing at all", "", "not a RIFF WAVE file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so the count of 1 below belongs to this case alone.
    tw.log().clear();
    EXPECT_FALSE(decode(c.bytes));
    EXPECT_EQ(tw.log().count(LogLevel::Error, std::string("Audio: cannot load 't': ") + c.reason), 1);
  }
  // The same checks hold for files on disk.
  const auto path = tw.data_dir() / "empty.wav";
  std::ofstream(path, std::ios::binary) << cases[0].bytes;
  tw.log().clear();
  EXPECT_FALSE(AudioClip::load_wav(path));
  EXPECT_EQ(tw.log().count_containing("it holds no audio"), 1);
}

// Float files reach the mixer as numbers in -1..1: NaN and infinities become silence.
TEST(AudioClipTest, FloatWavSamplesAreMadeFiniteAndClamped) {
  TestWorld tw;
  // Infinities turn into 0 and are not clamped to 1 or -1; only finite values beyond the range,
  // such as 2.5 and -3, are clamped.
  const float in[] = {std::nanf(""), INFINITY, -INFINITY, 2.5f, -3.0f, 0.25f};
  const float out[] = {0.0f, 0.0f, 0.0f, 1.0f, -1.0f, 0.25f};
  std::string audio(reinterpret_cast<const char*>(in), sizeof in);
  // Format 3 is the WAV code for floating-point samples, here one channel of 32 bits.
  auto c = decode(wav_bytes(3, 1, 32, audio, sizeof in));
  ASSERT_TRUE(c);
  ASSERT_EQ(c->frames(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(c->sample(i, 0), out[i]) << i;
  // Repairing samples is not reported as an error; the clip loads normally.
  EXPECT_EQ(tw.log().errors(), 0);
}
