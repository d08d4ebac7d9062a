/*
 * Moves whole files through binary streams, so that bytes such as line breaks and zeros reach the
 * caller or the disk unchanged.
 */
#include "support/FileBytes.h"

#include <fstream>
#include <iterator>

namespace testing_support {

std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace testing_support
