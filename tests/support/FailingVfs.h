#pragma once
// A SQLite file-system layer (VFS) for tests that passes everything to SQLite's default one and
// fails chosen operations on demand, as a full disk does. It is registered under kName while
// the object lives (not as the default): a store is put on it by name.
//
//   testing_support::FailingVfs vfs;
//   vfs.set_faults(FailingVfs::kWrites);   // every write now fails with SQLITE_FULL (ENOSPC)
//
// Only one may live at a time. Faults start off.
#include <string>

namespace testing_support {

class FailingVfs {
 public:
  static constexpr const char* kName = "failing-disk";

  // What fails while it is set (the flags combine).
  enum Fault : unsigned {
    kNone = 0,
    kWrites = 1u << 0,        // xWrite of any file: SQLITE_FULL, errno ENOSPC
    kSharedMemory = 1u << 1,  // xShmMap (the write-ahead log's index): SQLITE_IOERR_SHMSIZE, errno ENOSPC
    kJournals = 1u << 2,      // xOpen of a "-wal" or "-journal" file: SQLITE_CANTOPEN, errno ENOSPC
  };

  FailingVfs();
  ~FailingVfs();
  FailingVfs(const FailingVfs&) = delete;
  FailingVfs& operator=(const FailingVfs&) = delete;

  void set_faults(unsigned faults);
  unsigned faults() const;
  // How many operations failed because of a fault since the object was made (so that a test can
  // tell that its fault was really met).
  int failures() const;

  // Text name of a set of faults, for test traces: "writes+shared memory".
  static std::string describe(unsigned faults);
};

}  // namespace testing_support
