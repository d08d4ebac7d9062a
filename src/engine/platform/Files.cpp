/*
 * Reads and changes whole files in one folder through POSIX calls, reporting failures as a log
 * line and an empty or false result. Each operation first turns the name into a path with path_of,
 * which keeps names from leading out of the folder. write goes through a temporary file and a
 * rename, while append works on the file in place.
 */
#include "engine/platform/Files.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace engine {

namespace {

std::string errno_text() { return std::strerror(errno); }

// One write() may take only part of the bytes, so this goes on from where it stopped. On false,
// errno still holds the cause for the caller to report.
bool write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A signal interrupted the call before anything was written; try again.
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Makes a finished rename durable: the folder's entry is synced too.
void sync_directory(const std::filesystem::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the new file is already in place, so a failure here is not reported.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A name shown in a log line: control characters would break the line.
std::string printable(std::string_view name) {
  std::string out;
  for (char c : name) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  return out;
}

}  // namespace

Files::Files(World& world) : Service(world), dir_(data_directory(world)) {}

bool Files::valid_name(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::optional<std::filesystem::path> Files::path_of(std::string_view name) const {
  if (!valid_name(name)) {
    log_error("Refused data file name \"" + printable(name) + "\": only plain file names are allowed");
    return std::nullopt;
  }
  return dir_ / std::string(name);
}

std::optional<std::string> Files::read(std::string_view name) const {
  auto p = path_of(name);
  if (!p) return std::nullopt;
  int fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is an ordinary answer and is not logged.
    if (errno != ENOENT) log_error("Cannot read " + p->string() + " (" + errno_text() + ")");
    return std::nullopt;
  }
  std::string out;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      log_error("Cannot read " + p->string() + " (" + errno_text() + ")");
      ::close(fd);
      // Bytes read before the error are dropped, so a caller never gets part of a file as if it
      // were whole.
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool Files::write(std::string_view name, std::string_view bytes) {
  auto p = path_of(name);
  if (!p) return false;
  std::string tmp_name = ".";
  tmp_name.append(name).append(".tmp-XXXXXX");
  // The temporary file sits in the target's own folder because rename() cannot move a file across
  // file systems. mkstemp replaces the X's in tmp, so later calls use the finished name.
  std::string tmp = (dir_ / tmp_name).string();
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    log_error("Cannot write " + p->string() + " (" + errno_text() + ")");
    return false;
  }
  // The data is synced before the rename; otherwise a power cut could leave the new name on a file
  // without its contents.
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  // Taken now because close() below may overwrite errno.
  std::string why = ok ? "" : errno_text();
  // Some file systems report a write error only on close, so that also stops the rename. An
  // earlier failure keeps its own reason.
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = errno_text();
  }
  if (ok && ::rename(tmp.c_str(), p->c_str()) != 0) {
    ok = false;
    why = errno_text();
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    log_error("Cannot write " + p->string() + " (" + why + ")");
    return false;
  }
  sync_directory(dir_);
  return true;
}

bool Files::append(std::string_view name, std::string_view bytes) {
  auto p = path_of(name);
  if (!p) return false;
  // O_APPEND puts each write at the current end, even if another process has added bytes; a new
  // file is open to its owner only.
  int fd = ::open(p->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && write_all(fd, bytes);
  std::string why = ok ? "" : errno_text();
  if (fd >= 0) ::close(fd);
  if (!ok) log_error("Cannot append to " + p->string() + " (" + why + ")");
  return ok;
}

bool Files::exists(std::string_view name) const {
  auto p = path_of(name);
  if (!p) return false;
  std::error_code ec;
  // False for a folder of that name, and also when the check itself fails.
  return std::filesystem::is_regular_file(*p, ec);
}

bool Files::remove(std::string_view name) {
  auto p = path_of(name);
  if (!p) return false;
  std::error_code ec;
  std::filesystem::remove(*p, ec);
  // A missing file sets no error, so it counts as removed.
  if (ec) {
    log_error("Cannot remove " + p->string() + " (" + ec.message() + ")");
    return false;
  }
  return true;
}

}  // namespace engine
