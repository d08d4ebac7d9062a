#pragma once
// The built-in demos: scripts that play the house through the game's own input, for people to
// watch (house-escape --demo NAME) and for the end-to-end tests.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace autoplay {

class ScriptedPlayer;

struct Demo {
  std::string name;
  int mode = 1;                // saved "CurrentMode" for the play
  std::string script;          // ScriptedPlayer text: from the main menu into a play, then the play
  int restart_step = 0;        // where a new day starts the script over (the play's first step)
  int days = 4;                // saved "days": captures the play survives
  bool restart_on_load = true;   // a new day starts the script over
  std::string end_panel;       // the object whose showing ends the demo
  bool keep_away = true;       // the scripted player keeps away from the villains
};

const std::vector<Demo>& demos();
// The villains' tags, for the scripted player to keep away from.
const std::vector<std::string>& villain_tags();
std::optional<Demo> find_demo(std::string_view name);
// Sets a scripted player up for `demo`: its steps (false and `error` when they do not parse),
// its restarts, and what it keeps away from and hides in.
bool configure(ScriptedPlayer& player, const Demo& demo, std::string* error);

}  // namespace autoplay
