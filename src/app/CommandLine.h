#pragma once
#include <iosfwd>
#include <optional>

#include "app/App.h"

namespace app {

// The command line of house-escape: every option is declared and checked here, with a message
// that says what it takes. Fills `options`; returns the exit code when the program is to stop
// instead of running (--help and --version print to `out` and give 0; a bad option prints one
// line such as "--frames: a whole number of frames, 1 or more" to `err` and gives a code
// other than 0).
std::optional<int> parse_command_line(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                                      std::ostream& err);

}  // namespace app
