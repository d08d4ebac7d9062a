#pragma once
// Shared by the harnesses: the libFuzzer entry points, a private scratch folder per process, and
// the failure signal (an abort, which libFuzzer and the replay runner both report with the input).
#include <cstddef>
#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// A folder of this process under the temporary folder, made on first use, removed at exit.
const std::filesystem::path& scratch_dir();

// Reports a broken promise of the code under test: prints `what` and aborts.
[[noreturn]] void fail(const char* what);

}  // namespace fuzz
