#include "engine/platform/Network.h"

namespace engine {

Reachability Network::reachability() const {
  return override_ ? *override_ : Reachability::ReachableViaLocalArea;
}

}  // namespace engine
