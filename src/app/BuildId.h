#pragma once
#include <string>

namespace app {

// This build's identity: the version and the linker's build id of the running program (which
// changes whenever its code does), e.g. "0.1.0+3f2a9c...". Replays are refused by any other build.
std::string build_id();

}  // namespace app
