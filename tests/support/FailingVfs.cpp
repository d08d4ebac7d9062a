/*
 * Puts a thin shim between SQLite and its default VFS by registering a table of C callbacks.
 * x_open places the default VFS's file behind a ShimFile and installs kMethods, whose functions
 * unwrap it with real() and forward the call. The write, shared-memory and open callbacks first
 * look at g_faults and end in refuse() when their bit is set. The callbacks share file-level
 * state, which the constructor resets, so the object must exist before a database is opened by
 * this VFS name.
 */
#include "support/FailingVfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace testing_support {

namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs{};
unsigned g_faults = FailingVfs::kNone;
int g_failures = 0;
int g_last_errno = 0;  // the OS error of the last fault, until SQLite asks for it
bool g_alive = false;

// Records one injected failure: SQLite asks the VFS for the OS error behind it afterwards.
int refuse(int rc) {
  ++g_failures;
  // Kept apart from errno, which other library calls may overwrite before x_last_error is asked.
  g_last_errno = ENOSPC;
  errno = ENOSPC;
  return rc;
}

// The base must stay the first member: SQLite only knows a sqlite3_file pointer, and the casts
// between the two rely on both having the same address.
struct ShimFile {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }

int x_close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int x_read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return real(f)->pMethods->xRead(real(f), buf, n, off); }
int x_write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
  // Tested before forwarding, so a refused write leaves the file untouched instead of partly
  // written.
  if (g_faults & FailingVfs::kWrites) return refuse(SQLITE_FULL);
  return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int x_sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int x_file_size(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int x_lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int x_unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int x_check_reserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int x_file_control(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int x_sector_size(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int x_device(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int x_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  if (g_faults & FailingVfs::kSharedMemory) {
    *out = nullptr;
    return refuse(SQLITE_IOERR_SHMSIZE);
  }
  return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void x_shm_barrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int x_shm_unmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }

// Version 2: no memory-mapped reads, so that every read and write passes through the shim.
const sqlite3_io_methods kMethods = {2,          x_close,          x_read,        x_write,     x_truncate,
                                     x_sync,     x_file_size,      x_lock,        x_unlock,    x_check_reserved,
                                     x_file_control, x_sector_size, x_device,     x_shm_map,   x_shm_lock,
                                     x_shm_barrier, x_shm_unmap,   nullptr,       nullptr};

bool is_journal(sqlite3_filename name, int flags) {
  // The flags come first because SQLite passes a null name for temporary files.
  if (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) return true;
  if (!name) return false;
  auto ends_with = [&](const char* suffix) {
    size_t n = std::strlen(name), k = std::strlen(suffix);
    // The length test keeps the pointer inside the name: for "game.db-wal", n is 11 and k is 4, so
    // the comparison starts at offset 7.
    return n >= k && std::strcmp(name + n - k, suffix) == 0;
  };
  return ends_with("-wal") || ends_with("-journal");
}

int x_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out_flags) {
  auto* shim = reinterpret_cast<ShimFile*>(f);
  // SQLite calls xClose after a failed open if pMethods is set, so a refused open must leave it
  // null.
  shim->base.pMethods = nullptr;
  // The default VFS's own file object starts right after the ShimFile, in the room that szOsFile
  // reserves.
  shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
  if ((g_faults & FailingVfs::kJournals) && is_journal(name, flags)) return refuse(SQLITE_CANTOPEN);
  int rc = g_real->xOpen(g_real, name, shim->real, flags, out_flags);
  // Follows the real file's pMethods rather than rc: a failed open that still set them needs its
  // xClose, which then goes through the shim.
  shim->base.pMethods = shim->real->pMethods ? &kMethods : nullptr;
  return rc;
}
int x_delete(sqlite3_vfs*, const char* name, int sync) { return g_real->xDelete(g_real, name, sync); }
int x_access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int x_full_pathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_real->xFullPathname(g_real, name, n, out);
}
int x_randomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int x_sleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int x_current_time(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int x_last_error(sqlite3_vfs*, int n, char* out) {
  // Hands out the injected error once; later questions go to the default VFS again.
  if (g_last_errno != 0) return std::exchange(g_last_errno, 0);
  return g_real->xGetLastError(g_real, n, out);
}
int x_current_time64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

FailingVfs::FailingVfs() {
  // Thrown before any state changes, and a throwing constructor runs no destructor, so the living
  // object keeps its registration and faults.
  if (g_alive) throw std::logic_error("only one FailingVfs may live at a time");
  g_alive = true;
  g_real = sqlite3_vfs_find(nullptr);
  g_faults = kNone;
  g_failures = 0;
  g_last_errno = 0;
  g_vfs = sqlite3_vfs{};
  // Version 2 adds xCurrentTimeInt64; version 3 would promise system-call hooks that are not
  // filled in here.
  g_vfs.iVersion = 2;
  // SQLite allocates this many bytes for each file, enough for the shim and the real file behind
  // it.
  g_vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
  g_vfs.mxPathname = g_real->mxPathname;
  g_vfs.zName = kName;
  g_vfs.xOpen = x_open;
  g_vfs.xDelete = x_delete;
  g_vfs.xAccess = x_access;
  g_vfs.xFullPathname = x_full_pathname;
  g_vfs.xRandomness = x_randomness;
  g_vfs.xSleep = x_sleep;
  g_vfs.xCurrentTime = x_current_time;
  g_vfs.xGetLastError = x_last_error;
  g_vfs.xCurrentTimeInt64 = x_current_time64;
  sqlite3_vfs_register(&g_vfs, 0);
}

FailingVfs::~FailingVfs() {
  sqlite3_vfs_unregister(&g_vfs);
  g_faults = kNone;
  g_alive = false;
}

void FailingVfs::set_faults(unsigned faults) { g_faults = faults; }
unsigned FailingVfs::faults() const { return g_faults; }
int FailingVfs::failures() const { return g_failures; }

// Bits without a name are ignored: 5 gives "writes+journals", while 0 or 8 gives "none".
std::string FailingVfs::describe(unsigned faults) {
  std::string out;
  auto add = [&](unsigned bit, const char* name) {
    if (!(faults & bit)) return;
    if (!out.empty()) out += "+";
    out += name;
  };
  add(kWrites, "writes");
  add(kSharedMemory, "shared memory");
  add(kJournals, "journals");
  return out.empty() ? "none" : out;
}

}  // namespace testing_support
