/*
 * Blocks writes by clearing mode bits and, for root, by lowering capabilities that bypass them,
 * then probes the result. release() undoes both steps at most once, whether called early or by the
 * destructor.
 */
#include "support/ReadOnlyFolder.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

namespace {

// The privileges that bypass file permission bits.
constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

// Changes just the effective set of the calling thread. The permitted set stays, which is what
// lets a later call raise the bits again; raising is masked by it because capset refuses more.
bool set_effective(bool on) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (int cap : kOverrides) {
    uint32_t bit = 1u << (cap % 32);
    if (on)
      data[cap / 32].effective |= data[cap / 32].permitted & bit;
    else
      data[cap / 32].effective &= ~bit;
  }
  return syscall(SYS_capset, &header, data) == 0;
}

// Tries a real file, since mode bits alone do not tell what a privileged process may do.
bool refuses_new_file(const std::filesystem::path& dir) {
  std::string probe = (dir / ".write-probe").string();
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return true;
  ::close(fd);
  ::unlink(probe.c_str());
  return false;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path dir) : dir_(std::move(dir)) {
  std::error_code ec;
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove, ec);
  if (::geteuid() == 0) lowered_ = set_effective(false);
  // Must follow both steps above; their failures show up only here.
  works_ = refuses_new_file(dir_);
}

ReadOnlyFolder::~ReadOnlyFolder() { release(); }

void ReadOnlyFolder::release() {
  if (released_) return;
  released_ = true;
  if (lowered_) set_effective(true);
  std::error_code ec;
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
}

bool ReadOnlyFolder::drop_override_for_exec() {
  if (::geteuid() != 0) return true;
  // Exec as root refills capabilities from the bounding set, so lowering the effective ones alone
  // would not last.
  for (int cap : kOverrides)
    if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
  return set_effective(false);
}

}  // namespace testing_support
