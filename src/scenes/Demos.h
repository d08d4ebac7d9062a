#pragma once
// The built-in demos: scripts that play the house through the game's own input, for people to
// watch (house-escape --demo NAME) and for the end-to-end tests.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenes {

struct Demo {
  std::string name;
  int mode = 1;                // saved "CurrentMode" for the play
  std::string script;          // ScriptedPlayer text
  bool restart_on_load = false;  // a new day starts the script over
  std::string end_panel;       // the object whose showing ends the demo
};

const std::vector<Demo>& demos();
std::optional<Demo> find_demo(std::string_view name);

}  // namespace scenes
