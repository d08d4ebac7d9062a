/*
 * Gives the harnesses one scratch folder, made on first use, and a failure call that ends the
 * process.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace fuzz {

namespace {
struct Scratch {
  std::filesystem::path dir;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "he-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's in place, so `pattern` is the real path only after this call.
    if (!::mkdtemp(pattern.data())) fail("cannot make a scratch folder");
    dir = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};
}  // namespace

const std::filesystem::path& scratch_dir() {
  static Scratch scratch;
  return scratch.dir;
}

void fail(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  // abort skips static destructors, so after a failure the scratch folder stays on disk.
  std::abort();
}

}  // namespace fuzz
