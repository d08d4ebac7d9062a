#pragma once
// Makes a folder read-only for this process for as long as the object lives: its mode loses the
// write bits and, when the process runs as root, the privileges that would let it write anyway
// are lowered (and raised again at the end). works() says whether the folder really refuses a
// new file; tests skip when it does not.
#include <filesystem>

namespace testing_support {

class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path dir);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool works() const { return works_; }
  // Gives write access back before the object ends.
  void release();

  // For a child process about to run another program: drops, for good, the privileges that let
  // root write into read-only folders (root keeps them across exec otherwise). False when they
  // cannot be dropped.
  static bool drop_override_for_exec();

 private:
  std::filesystem::path dir_;
  bool lowered_ = false;
  bool works_ = false;
  bool released_ = false;
};

}  // namespace testing_support
