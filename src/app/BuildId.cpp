/*
 * Makes the string that identifies the running program: the version, followed by "+" and the
 * build-id note in lowercase hex when the program carries one. dl_iterate_phdr calls the finder,
 * which appends the hex to a string passed through its untyped data pointer.
 */
#include "app/BuildId.h"

#include <elf.h>
#include <link.h>

#include <cstdio>
#include <cstring>

namespace app {

namespace {

// The GNU build-id note of the main program (the first object dl_iterate_phdr reports).
int find_build_id(struct dl_phdr_info* info, size_t, void* data) {
  auto* out = static_cast<std::string*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
    size_t left = ph.p_memsz;
    while (left >= sizeof(ElfW(Nhdr))) {
      ElfW(Nhdr) note;
      std::memcpy(&note, p, sizeof note);
      // Name and descriptor are each padded to 4 bytes (5 becomes 8); without that the next header
      // would be read from the wrong place.
      const size_t name_size = (note.n_namesz + 3u) & ~3u;
      const size_t desc_size = (note.n_descsz + 3u) & ~3u;
      const size_t size = sizeof note + name_size + desc_size;
      // left is unsigned, so subtracting a larger size would wrap and keep the loop going.
      if (size > left) break;
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(p + sizeof note, "GNU", 4) == 0) {
        const auto* desc = reinterpret_cast<const unsigned char*>(p + sizeof note + name_size);
        for (size_t k = 0; k < note.n_descsz; ++k) {
          char hex[3];
          std::snprintf(hex, sizeof hex, "%02x", desc[k]);
          *out += hex;
        }
        // A nonzero result ends dl_iterate_phdr, so no later object adds its own note.
        return 1;
      }
      p += size;
      left -= size;
    }
  }
  return 1;  // only the main program counts
}

}  // namespace

std::string build_id() {
  // Computed on the first call and kept for the rest of the process.
  static const std::string id = [] {
    std::string note;
    dl_iterate_phdr(find_build_id, &note);
    return std::string(HE_VERSION) + (note.empty() ? std::string() : "+" + note);
  }();
  return id;
}

}  // namespace app
