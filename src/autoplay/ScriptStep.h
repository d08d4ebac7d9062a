#pragma once
// The scripted player's script: one step a line, read from text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"

namespace autoplay {

// One step of a script. Targets are written "Name" (an object's name), "tag:Tag" or
// "tag:Tag=Name"; the active one nearest to the player is meant.
struct ScriptStep {
  enum class Op {
    Walk,   // walk along the navmesh to a place from which the target is in sight within `range`
    Aim,    // turn until the centre of the view is on the target
    Press,  // touch the named on-screen button (waits for it to show)
    Key,    // press a key for one frame
    Hold,   // hold a key for `seconds`
    Wait,   // wait `seconds` of real frame time
    Until,  // wait until the named object is active (at most `seconds`)
    Gone,   // wait until the target is no longer active (at most `seconds`)
    Log,    // write `target` to the log
    Head,   // face the target and walk straight at it for `seconds` (off the navmesh: exits)
    Tap,    // like Press, but a button that does not show within `seconds` is skipped
  };
  Op op = Op::Wait;
  std::string target;
  float seconds = 0.0f;
  float range = 1.6f;
  engine::Key key = engine::Key::E;
  bool to_mesh = false;  // a walk written "goto": to the walked mesh nearest the target
  int line = 0;  // in the script text, for messages
};

// Parses a script: one step a line, "#" starts a comment. Lines:
//   walk TARGET [RANGE]   goto TARGET (the walked mesh nearest it)   aim TARGET   press BUTTON   key KEY   hold KEY SECONDS
//   wait SECONDS          until NAME [SECONDS]        gone TARGET [SECONDS]   log TEXT
//   head TARGET SECONDS  tap BUTTON SECONDS
// In names, "_" stands for a space; "gone @" waits for the object the last walk went to.
// Returns nothing and sets `error` ("line N: ...") on a bad line.
std::optional<std::vector<ScriptStep>> parse_script(std::string_view text, std::string* error);

}  // namespace autoplay
