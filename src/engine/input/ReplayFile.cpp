/*
 * Turns a Replay into bytes and back, and moves those bytes to and from disk. encode_replay()
 * builds the body first, because the preamble in front of it carries the body's length and
 * checksum; decode_replay() reads the same fields in the same order, so a change to one needs the
 * matching change in the other and a new kReplayVersion. Frames are stored as differences from the
 * frame before, which means they can only be decoded from the first onward. Decoding stops at the
 * first problem with a message in error and returns no partial replay.
 */
#include "engine/input/ReplayFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/StateHash.h"
#include "engine/input/ByteStream.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "HEREPLAY";
// Magic 8, version 4, body length 8 and checksum 8 make 28 bytes ahead of the body.
constexpr size_t kPreamble = 8 + 4 + 8 + 8;
constexpr uint32_t kMaxSettings = 4096;
constexpr size_t kMaxText = 1u << 16;

// Frame records: a flags byte, the time unless it repeats the last, then the input.
enum : uint8_t {
  kSameDt = 1u << 0,
  kInputSame = 0u << 1,    // as in the previous frame
  kInputFull = 1u << 1,    // the whole state
  kInputPatch = 2u << 1,   // the previous state with some bytes changed
  // Selects the two input bits. Both set (3u << 1) is no record kind, and decode_replay() refuses
  // it.
  kInputMask = 3u << 1,
};

uint64_t checksum(std::string_view body) {
  StateHasher h;
  h.add(body);
  return h.value();
}

void encode_frame(ByteWriter& w, const ReplayFrame& f, const ReplayFrame* prev) {
  uint8_t flags = 0;
  // Compares the bits, not the values: 0.0f and -0.0f count as different, so the decoded time is
  // bit for bit the recorded one.
  if (prev && std::memcmp(&prev->dt, &f.dt, sizeof f.dt) == 0) flags |= kSameDt;
  std::vector<std::pair<uint16_t, uint8_t>> patch;
  bool patchable = prev && prev->input.size() == f.input.size() && f.input.size() <= 0xFFFF;
  if (patchable) {
    for (size_t i = 0; i < f.input.size(); ++i)
      if (f.input[i] != prev->input[i]) patch.emplace_back(static_cast<uint16_t>(i), static_cast<uint8_t>(f.input[i]));
    // Estimated sizes: a patch takes a 4-byte count and 5 bytes a change (u32 offset, u8 value),
    // the whole state its bytes plus 4. For a 100-byte input 19 changes give 99 < 104 and are
    // patched; 20 give 104 and the whole state is written.
    patchable = patch.size() * 5 + 4 < f.input.size() + 4;
  }
  // Tested first because equal inputs can also give an empty patch that counts as patchable; this
  // way the record needs no input bytes at all.
  if (prev && prev->input == f.input) {
    flags |= kInputSame;
  } else if (patchable) {
    flags |= kInputPatch;
  } else {
    flags |= kInputFull;
  }
  w.u8(flags);
  if (!(flags & kSameDt)) w.f32(f.dt);
  switch (flags & kInputMask) {
    case kInputFull: w.str(f.input); break;
    case kInputPatch:
      w.u32(static_cast<uint32_t>(patch.size()));
      for (auto [at, value] : patch) {
        w.u32(at);
        w.u8(value);
      }
      break;
    default: break;
  }
}

bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

std::string encode_replay(const Replay& replay) {
  std::string body;
  ByteWriter w(body);
  const ReplayHeader& h = replay.header;
  w.str(h.build_id);
  w.u32(h.seed);
  w.u64(h.draws);
  w.str(h.scene);
  w.i32(h.quality);
  w.u8(h.demo_ads ? 1 : 0);
  w.str(h.demo);
  w.u32(h.hash_every);
  w.u32(static_cast<uint32_t>(h.settings.size()));
  for (const ReplaySetting& s : h.settings) {
    w.str(s.key);
    w.u8(s.is_int ? 1 : 0);
    if (s.is_int) {
      w.i32(s.int_value);
    } else {
      w.str(s.text);
    }
  }
  w.u64(replay.frames.size());
  for (size_t i = 0; i < replay.frames.size(); ++i) encode_frame(w, replay.frames[i], i ? &replay.frames[i - 1] : nullptr);
  w.u64(replay.hashes.size());
  for (const ReplayHash& rh : replay.hashes) {
    w.u64(rh.frame);
    w.u64(rh.hash);
  }

  std::string out;
  ByteWriter o(out);
  o.bytes(kMagic);
  o.u32(kReplayVersion);
  o.u64(body.size());
  o.u64(checksum(body));
  o.bytes(body);
  return out;
}

std::optional<Replay> decode_replay(std::string_view bytes, std::string_view build_id, std::string* error) {
  if (bytes.size() < kPreamble || bytes.substr(0, kMagic.size()) != kMagic) {
    fail(error, "not a replay file of this game");
    return std::nullopt;
  }
  // The size test above guarantees these 20 bytes, so the three reads need no failure check.
  ByteReader pre(bytes.substr(kMagic.size(), kPreamble - kMagic.size()));
  const uint32_t version = pre.u32();
  const uint64_t length = pre.u64();
  const uint64_t sum = pre.u64();
  if (version != kReplayVersion) {
    fail(error, "the replay file is of version " + std::to_string(version) + "; this build reads version " +
                    std::to_string(kReplayVersion));
    return std::nullopt;
  }
  const std::string_view body = bytes.substr(kPreamble);
  if (body.size() < length) {
    fail(error, "the replay file is truncated (" + std::to_string(body.size()) + " of " + std::to_string(length) +
                    " bytes)");
    return std::nullopt;
  }
  if (body.size() > length) {
    fail(error, "the replay file has " + std::to_string(body.size() - length) + " bytes too many (damaged)");
    return std::nullopt;
  }
  if (checksum(body) != sum) {
    fail(error, "the replay file is damaged (its checksum does not match)");
    return std::nullopt;
  }

  ByteReader r(body);
  Replay replay;
  ReplayHeader& h = replay.header;
  h.build_id = r.str(kMaxText);
  // The build id is the body's first field, so a replay of another build is turned away before the
  // rest is interpreted.
  if (!r.failed() && h.build_id != build_id) {
    fail(error, "the replay was recorded by another build (" + h.build_id + "); this is " + std::string(build_id));
    return std::nullopt;
  }
  h.seed = r.u32();
  h.draws = r.u64();
  h.scene = r.str(kMaxText);
  h.quality = r.i32();
  h.demo_ads = r.u8() != 0;
  h.demo = r.str(kMaxText);
  h.hash_every = r.u32();
  const uint32_t settings = r.u32();
  auto damaged = [&](const std::string& what) {
    fail(error, "the replay file is damaged (" + what + ")");
    return std::nullopt;
  };
  if (r.failed()) return damaged("its header is cut short");
  if (h.quality < 0 || h.quality > 5) return damaged("quality level " + std::to_string(h.quality));
  if (h.hash_every == 0) return damaged("no hash interval");
  if (settings > kMaxSettings) return damaged(std::to_string(settings) + " saved values");
  for (uint32_t i = 0; i < settings && !r.failed(); ++i) {
    ReplaySetting s;
    s.key = r.str(kMaxText);
    const uint8_t kind = r.u8();
    if (kind > 1) return damaged("a saved value of unknown type");
    s.is_int = kind == 1;
    if (s.is_int) {
      s.int_value = r.i32();
    } else {
      s.text = r.str(kMaxText);
    }
    h.settings.push_back(std::move(s));
  }
  const uint64_t frames = r.u64();
  if (r.failed()) return damaged("its saved values are cut short");
  // Each frame takes at least its flags byte, so more frames than bytes left cannot be right. The
  // test also keeps a wild count from reaching reserve().
  if (frames > r.left()) return damaged(std::to_string(frames) + " frames in " + std::to_string(r.left()) + " bytes");
  replay.frames.reserve(static_cast<size_t>(frames));
  for (uint64_t i = 0; i < frames; ++i) {
    const uint8_t flags = r.u8();
    ReplayFrame f;
    // Points into replay.frames and is used until the push_back() at the end of this pass; the
    // next pass takes it afresh.
    const ReplayFrame* prev = i ? &replay.frames.back() : nullptr;
    if (flags & ~(kSameDt | kInputMask)) return damaged("frame " + std::to_string(i + 1) + " has unknown flags");
    if (flags & kSameDt) {
      if (!prev) return damaged("the first frame repeats a time");
      f.dt = prev->dt;
    } else {
      f.dt = r.f32();
    }
    switch (flags & kInputMask) {
      case kInputSame:
        if (!prev) return damaged("the first frame repeats an input");
        f.input = prev->input;
        break;
      case kInputFull: f.input = r.str(kMaxText); break;
      case kInputPatch: {
        if (!prev) return damaged("the first frame patches an input");
        f.input = prev->input;
        const uint32_t n = r.u32();
        if (n > f.input.size()) return damaged("frame " + std::to_string(i + 1) + " patches too many bytes");
        for (uint32_t k = 0; k < n && !r.failed(); ++k) {
          const uint32_t at = r.u32();
          const uint8_t value = r.u8();
          // Patches change bytes in place and never lengthen the input, so an offset must lie
          // within the previous one.
          if (at >= f.input.size()) return damaged("frame " + std::to_string(i + 1) + " patches past its input");
          f.input[at] = static_cast<char>(value);
        }
        break;
      }
      default: return damaged("frame " + std::to_string(i + 1) + " has an unknown input record");
    }
    if (r.failed()) return damaged("its frames are cut short");
    // isfinite() is needed beside the range test, as NaN would pass both comparisons.
    if (!std::isfinite(f.dt) || f.dt < 0.0f || f.dt > 10.0f)
      return damaged("frame " + std::to_string(i + 1) + " lasts " + std::to_string(f.dt) + " s");
    // Each distinct input is checked once (most frames repeat the previous one).
    if ((!prev || prev->input != f.input) && !Input::valid_state(f.input))
      return damaged("frame " + std::to_string(i + 1) + " holds an input that does not decode");
    replay.frames.push_back(std::move(f));
  }
  const uint64_t hashes = r.u64();
  // A hash entry is two u64, 16 bytes. Dividing the bytes left avoids the overflow that hashes *
  // 16 could have: 40 bytes left allow 2 entries.
  if (r.failed() || hashes > r.left() / 16) return damaged("its hashes are cut short");
  uint64_t last = 0;
  for (uint64_t i = 0; i < hashes; ++i) {
    ReplayHash rh;
    rh.frame = r.u64();
    rh.hash = r.u64();
    // The first entry may carry any frame number, 0 included; the later ones must rise strictly,
    // as InputReplayer::after_frame() only walks forward through them.
    if (rh.frame <= last && i > 0) return damaged("its hashes are out of order");
    last = rh.frame;
    replay.hashes.push_back(rh);
  }
  if (!r.at_end()) return damaged("bytes after its hashes");
  return replay;
}

bool write_replay_file(const std::filesystem::path& path, const Replay& replay, std::string* error) {
  const std::string bytes = encode_replay(replay);
  // Written beside the target, so that a failed write leaves an earlier file at path as it was:
  // run.rep goes through run.rep.part.
  std::filesystem::path part = path;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings out errors of data still in the buffer. The end of the block
    // then closes the stream ahead of the rename.
    out.flush();
    if (!out) return fail(error, "cannot write " + part.string());
  }
  std::error_code ec;
  std::filesystem::rename(part, path, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    return fail(error, "cannot write " + path.string());
  }
  return true;
}

std::optional<Replay> read_replay_file(const std::filesystem::path& path, std::string_view build_id,
                                       std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    fail(error, "cannot read " + path.string());
    return std::nullopt;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decode_replay(bytes, build_id, error);
}

}  // namespace engine
