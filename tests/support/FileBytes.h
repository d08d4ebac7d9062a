#pragma once
// Whole files as bytes, for tests that look at or damage what the game wrote.
#include <filesystem>
#include <string>

namespace testing_support {

// The whole file; empty when it is missing or unreadable.
std::string read_bytes(const std::filesystem::path& p);
// Replaces the file with `bytes`.
void write_bytes(const std::filesystem::path& p, const std::string& bytes);

}  // namespace testing_support
