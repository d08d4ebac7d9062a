/*
 * Sends one ICMP echo from the constructor and picks up the reply later by polling a non-blocking
 * socket. An open fd_ means a reply is still awaited; it is closed on the matching reply, a failed
 * send or destruction. A failed setup leaves fd_ at -1, and poll then returns at once, so the ping
 * stays unfinished. With a script set, no socket is opened and the world's frame count decides
 * instead.
 */
#include "engine/platform/Ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"

namespace engine {

namespace {

std::optional<Ping::Script>& g_script() {
  static std::optional<Ping::Script> s;
  return s;
}

HE_STATICS_RESET({ g_script().reset(); });

// The Internet checksum: 16-bit big-endian words are added, carries are folded back in and the
// result is inverted. Words 0xffff and 0x0002 add up to 0x10001, fold to 0x0002 and give 0xfffd.
// An odd last byte counts as the high half of a word.
uint16_t checksum(const uint8_t* data, size_t size) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < size; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
  if (size % 2) sum += static_cast<uint32_t>(data[size - 1] << 8);
  while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

uint64_t current_frame() {
  World* w = World::current();
  return w ? w->frame_count() : 0;
}

}  // namespace

void Ping::set_script(std::optional<Script> script) { g_script() = script; }
const std::optional<Ping::Script>& Ping::script() { return g_script(); }

Ping::Ping(std::string address) : address_(std::move(address)) {
  if (g_script()) {
    // Copied, so changing or clearing the shared script later does not affect this ping.
    script_ = g_script();
    start_frame_ = current_frame();
    return;
  }
  in_addr target{};
  if (address_.empty()) {
    log_info("Ping: no address set; no ping sent");
    return;
  }
  if (::inet_pton(AF_INET, address_.c_str(), &target) != 1) {
    log_error("Ping: \"" + address_ + "\" is not an IPv4 address; no ping sent");
    return;
  }
  fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd_ < 0) {
    fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
    raw_ = fd_ >= 0;
  }
  if (fd_ < 0) return;  // no rights for ICMP here: never done

  // Starts from the process id and goes up by one per ping, so pings in this process carry
  // different identifiers until the 16 bits wrap.
  static uint16_t next_ident = static_cast<uint16_t>(::getpid());
  ident_ = ++next_ident;
  sequence_ = 1;
  std::array<uint8_t, 16> packet{};
  packet[0] = ICMP_ECHO;
  packet[4] = static_cast<uint8_t>(ident_ >> 8);
  packet[5] = static_cast<uint8_t>(ident_);
  packet[6] = static_cast<uint8_t>(sequence_ >> 8);
  packet[7] = static_cast<uint8_t>(sequence_);
  std::memcpy(packet.data() + 8, "house-es", 8);
  // Computed while bytes 2 and 3 are still zero, as the checksum covers its own field; the result
  // then goes there, high byte first.
  uint16_t sum = checksum(packet.data(), packet.size());
  packet[2] = static_cast<uint8_t>(sum >> 8);
  packet[3] = static_cast<uint8_t>(sum);

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr = target;
  // Taken before sending, so a fast reply cannot come ahead of the start time.
  sent_ = std::chrono::steady_clock::now();
  if (::sendto(fd_, packet.data(), packet.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

Ping::~Ping() {
  if (fd_ >= 0) ::close(fd_);
}

bool Ping::is_done() {
  // Polling stops once done, so the measured time stays fixed.
  if (!done_) poll();
  return done_;
}

void Ping::poll() {
  if (script_) {
    // Made at frame 10 with frames = 3, a ping is done from frame 13 on; a negative count acts as
    // 0.
    if (!script_->never && current_frame() >= start_frame_ + static_cast<uint64_t>(std::max(0, script_->frames))) {
      done_ = true;
      time_ms_ = script_->time_ms;
    }
    return;
  }
  if (fd_ < 0) return;
  std::array<uint8_t, 1500> buf{};
  for (;;) {
    ssize_t n = ::recv(fd_, buf.data(), buf.size(), 0);
    // Usually nothing is waiting yet; the next poll tries again.
    if (n <= 0) return;
    size_t offset = 0;
    if (raw_) {
      // Raw sockets hand over the IP header too.
      if (n < 20) continue;
      // The low four bits give the header length in 4-byte words: 0x45 means 5 * 4 = 20 bytes.
      offset = static_cast<size_t>(buf[0] & 0x0f) * 4;
    }
    if (static_cast<size_t>(n) < offset + 8) continue;
    const uint8_t* icmp = buf.data() + offset;
    if (icmp[0] != ICMP_ECHOREPLY) continue;
    uint16_t seq = static_cast<uint16_t>(icmp[6] << 8 | icmp[7]);
    uint16_t ident = static_cast<uint16_t>(icmp[4] << 8 | icmp[5]);
    // Datagram sockets rewrite the identifier to their port; raw ones see every reply.
    if (seq != sequence_ || (raw_ && ident != ident_)) continue;
    auto elapsed = std::chrono::steady_clock::now() - sent_;
    // Measured when the reply is read, so time spent waiting for this poll is included.
    time_ms_ = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    done_ = true;
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

}  // namespace engine
