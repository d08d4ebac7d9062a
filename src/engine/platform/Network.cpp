/*
 * Judges reachability from the local network interfaces alone, without sending anything, unless an
 * override is set.
 */
#include "engine/platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {

Reachability Network::reachability() const {
  if (override_) return *override_;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return Reachability::NotReachable;
  Reachability result = Reachability::NotReachable;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // Interfaces can be listed without an address, so this must come before the family is read.
    if (!a->ifa_addr) continue;
    int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    unsigned flags = a->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
      result = Reachability::ReachableViaLocalArea;
      // One match settles it; leaving by break still frees the list below.
      break;
    }
  }
  ::freeifaddrs(list);
  return result;
}

}  // namespace engine
