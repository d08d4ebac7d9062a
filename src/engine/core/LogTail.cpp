/*
 * Keeps recent log lines in a ring inside one static object, so neither storing a line nor dumping
 * the ring to a descriptor touches the heap.
 */
#include "engine/core/LogTail.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace engine::log_tail {

namespace {
struct Ring {
  char text[kLines][kLineBytes] = {};
  unsigned short size[kLines] = {};
  int next = 0;   // slot the next line goes into
  int count = 0;  // lines kept, up to kLines
};
Ring g_ring;

// Loops because write(2) may take only part of the data; an error or a zero return drops the rest.
void write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w <= 0) return;
    data += w;
    n -= static_cast<size_t>(w);
  }
}
}  // namespace

void record(std::string_view text) {
  // A line of 300 bytes keeps its first 255. No terminator is stored, so readers must use size.
  const size_t n = std::min(text.size(), static_cast<size_t>(kLineBytes - 1));
  std::memcpy(g_ring.text[g_ring.next], text.data(), n);
  g_ring.size[g_ring.next] = static_cast<unsigned short>(n);
  g_ring.next = (g_ring.next + 1) % kLines;
  g_ring.count = std::min(g_ring.count + 1, kLines);
}

std::vector<std::string> lines() {
  std::vector<std::string> out;
  // Slot of the oldest line: with next 5 and count 5 it is 0, with next 5 and count 200 it is 5.
  const int first = (g_ring.next - g_ring.count + kLines) % kLines;
  for (int i = 0; i < g_ring.count; ++i) {
    const int slot = (first + i) % kLines;
    out.emplace_back(g_ring.text[slot], g_ring.size[slot]);
  }
  return out;
}

void write_to(int fd) {
  const int first = (g_ring.next - g_ring.count + kLines) % kLines;
  for (int i = 0; i < g_ring.count; ++i) {
    const int slot = (first + i) % kLines;
    write_all(fd, g_ring.text[slot], g_ring.size[slot]);
    write_all(fd, "\n", 1);
  }
}

}  // namespace engine::log_tail
