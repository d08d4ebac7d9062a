/*
 * ByteWriter appends fixed-width numbers and length-prefixed text to a string it does not own, and
 * ByteReader takes them back from a view in the same order. No type tags are stored, so reader and
 * writer must agree on the sequence of calls. The reader's failure flag sticks, which lets a
 * caller read many fields and check once at the end.
 */
#pragma once
// Little-endian byte writing and bounds-checked reading, for input snapshots and replay files.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {

class ByteWriter {
 public:
  explicit ByteWriter(std::string& out) : out_(out) {}
  void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void u64(uint64_t v) {
    for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void f32(float v) {
    uint32_t bits;
    // Copies the bit pattern, so the float comes back exactly, NaN included.
    std::memcpy(&bits, &v, 4);
    u32(bits);
  }
  void str(std::string_view s) {
    // "AB" becomes 02 00 00 00 41 42.
    u32(static_cast<uint32_t>(s.size()));
    out_.append(s.data(), s.size());
  }
  void bytes(std::string_view s) { out_.append(s.data(), s.size()); }

 private:
  std::string& out_;
};

// Every read checks the bounds: past the end, or a length beyond what is left, sets failed()
// and reads zeros from then on.
class ByteReader {
 public:
  explicit ByteReader(std::string_view in) : in_(in) {}
  bool failed() const { return failed_; }
  size_t left() const { return failed_ ? 0 : in_.size() - at_; }
  bool at_end() const { return !failed_ && at_ == in_.size(); }
  size_t position() const { return at_; }

  uint8_t u8() {
    if (!take(1)) return 0;
    return static_cast<uint8_t>(in_[at_ - 1]);
  }
  uint32_t u32() {
    if (!take(4)) return 0;
    uint32_t v = 0;
    // The inner cast to uint8_t matters where char is signed: byte 0xFF would otherwise widen to
    // 0xFFFFFFFF and overwrite the higher bytes.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in_[at_ - 4 + i])) << (8 * i);
    return v;
  }
  uint64_t u64() {
    if (!take(8)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in_[at_ - 8 + i])) << (8 * i);
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  float f32() {
    uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
  // A length-prefixed text of at most `max` bytes.
  std::string str(size_t max = 1u << 16) {
    uint32_t n = u32();
    if (failed_ || n > max || n > left()) {
      failed_ = true;
      return {};
    }
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  // Returns a view into the input, not a copy, so it is good only while that input lives.
  std::string_view bytes(size_t n) {
    if (!take(n)) return {};
    return in_.substr(at_ - n, n);
  }

 private:
  bool take(size_t n) {
    // at_ never passes the size, so the subtraction cannot wrap; testing at_ + n instead could
    // overflow for a huge n.
    if (failed_ || n > in_.size() - at_) {
      failed_ = true;
      return false;
    }
    at_ += n;
    return true;
  }
  std::string_view in_;
  size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace engine
