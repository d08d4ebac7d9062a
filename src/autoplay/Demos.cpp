#include "autoplay/Demos.h"

#include "autoplay/ScriptStep.h"
#include "autoplay/ScriptedPlayer.h"
#include "game/villain/OrvellaControl.h"

namespace autoplay {

namespace {

// Short forms, expanded before parsing:
//   pick T     walk to T, aim, press the pick-up button (take a carried item)
//   use T      walk to T, aim, press the pick-up button (use the item in hand on T)
//   take T     walk to T, aim, hold the interact key (keys, locks, doors, drawers)
std::string expand(const std::string& text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    size_t first = line.find_first_not_of(' ');
    std::string body = first == std::string::npos ? "" : line.substr(first);
    auto arg = [&](size_t n) { return body.substr(n); };
    if (body.rfind("pick ", 0) == 0 || body.rfind("use ", 0) == 0) {
      // "use T R": a target reached from further (the ignition takes the key from 3.0).
      std::string t = arg(body[0] == 'p' ? 5 : 4), range = "1.95";
      if (auto space = t.find(' '); space != std::string::npos) {
        range = t.substr(space + 1);
        t.erase(space);
      }
      out += "walk " + t + " " + range + "\naim " + t + "\npress PickUpButton\nwait 0.4\n";
      if (body[0] == 'p') out += "gone @ 3\n";  // the item was taken
    } else if (body.rfind("take ", 0) == 0) {
      // Keys and locks are taken from further than drawers.
      std::string t = arg(5);
      std::string range = t.find("tag:Key") == 0 || t.find("tag:Lock") == 0 ? "2.5" : "1.4";
      out += "walk " + t + " " + range + "\naim " + t + "\nhold E 0.25\nwait 0.4\n";
      if (t.find("tag:Key") == 0) out += "gone @ 3\n";  // the key was taken
    } else {
      out += line + "\n";
    }
  }
  return out;
}

// The parts of the main-door escape that every mode needs.
const char* const kMainDoorCommon = R"(
log the first padlock key, in the bathroom cabinet
take Mirror_cabinet_door
pick tag:padlockkey
take tag:Key=1
take Dresser_drawer_1
use tag:MainDoorPadlock
pick tag:CrowBar
use tag:MainDoorPlanka
log the Kanta door opens the pantry
use tag:KantaDoorButton
wait 1.5
take Cupboard_drawer_1
pick tag:securitykey
use tag:securitydoor
wait 1.6
take tag:Key=0
take tag:Key=2
take tag:Lock=0
gone tag:Lock=0 8
take Back_door
take tag:Lock=1
gone tag:Lock=1 8
take Study_door
log the safe: key 2 lights the keypad
walk Keypad 1.5
aim Keypad
key E
wait 0.5
until GreenMeter 3
pick tag:handle
use tag:MainDoorHandle
)";

const char* const kMainDoorFinish = R"(
pick tag:cuttingkey
use tag:ChainLock
wait 1.2
pick tag:doorburwheel
use tag:jalimaindoor
wait 2
log the main door opens, from the middle of its doorway (clear of the leaf's swing)
goto MainDoorEscape
aim tag:MainDoor
hold E 0.2
wait 1.5
head MainDoorEscape 6
)";

// Mode 0 adds the code panel and the chain.
const char* const kMainDoorExtras = R"(
take Desk_drawer
pick tag:SecurityCode
use tag:DegitalLock
pick tag:cuttingkey
use tag:MainDoorChainLock
)";

const char* const kBoat = R"(
log the boat
use tag:KantaDoorButton
wait 1.5
take tag:Key=0
take tag:Lock=0
gone tag:Lock=0 8
take Back_door
pick tag:boatsteering
use tag:BoatSteeringBar
take Cupboard_drawer_1
pick tag:securitykey
use tag:securitydoor
wait 1.6
pick tag:sparkplug
use tag:BoatSparkPlugBar
pick tag:gascan
use tag:OilBar
gone Boat_OilFill_Panel 30
walk Shelf_rack 2.5
pick tag:padlockkey
use tag:padlock
wait 1.5
pick tag:boatkey
use tag:BoatBreaker 2.8
)";

const char* const kCaught = R"(
log caught on every day
until Orvella 30
walk tag:Orvella 2.5
walk tag:Orvella 2.0
walk tag:Orvella 1.8
until GameOver 60
wait 2
)";

// From the main menu into a play through its real buttons: the consent prompt when it shows,
// Play, the easy difficulty (most days), Continue, the tips' "I am ready"; then the day starts.
const char* const kMenuToPlay = R"(
tap Accept 2
press Play
press Easy
press Continue
press Next
until DaysController 60
)";

int steps_in(const std::string& text) {
  auto steps = parse_script(text, nullptr);
  return steps ? static_cast<int>(steps->size()) : 0;
}

std::vector<Demo> make() {
  std::vector<Demo> d;
  const std::string end = "until LevelComplete 90\nwait 2\n";
  auto add = [&d](const char* name, int mode, std::string script, int days, const char* end_panel, bool keep_away) {
    Demo demo;
    demo.name = name;
    demo.mode = mode;
    demo.script = expand(script);
    demo.days = days;
    demo.end_panel = end_panel;
    demo.keep_away = keep_away;
    d.push_back(std::move(demo));
  };
  add("main-door", 1, std::string(kMainDoorCommon) + kMainDoorFinish + end, 4, "LevelComplete", true);
  add("main-door-full", 0, std::string(kMainDoorCommon) + kMainDoorExtras + kMainDoorFinish + end, 4, "LevelComplete", true);
  add("boat", 1, std::string(kBoat) + end, 4, "LevelComplete", true);
  add("caught", 1, kCaught, 2, "GameOver", false);
  for (Demo& demo : d) {
    demo.script = std::string(kMenuToPlay) + demo.script;
    demo.restart_step = steps_in(kMenuToPlay);
  }
  return d;
}

}  // namespace

const std::vector<std::string>& villain_tags() {
  static const std::vector<std::string> tags{"Orvella", "ThadREK", "Nun", "Zombi", "Clown"};
  return tags;
}

const std::vector<Demo>& demos() {
  static const std::vector<Demo> all = make();
  return all;
}

bool configure(ScriptedPlayer& player, const Demo& demo, std::string* error) {
  auto steps = parse_script(demo.script, error);
  if (!steps) return false;
  player.steps = std::move(*steps);
  player.restart_on_load = demo.restart_on_load;
  player.restart_step = demo.restart_step;
  if (demo.keep_away) {
    player.evasion.avoid_tags = villain_tags();
    player.evasion.refuge_tag = "HideMe";
    player.evasion.hide_button = "HideButton";
    player.evasion.show_button = "ShowButton";
    player.evasion.threat_pause_seconds = OrvellaControl::kIdleSeconds;  // a villain idles at each way point
  }
  return true;
}

std::optional<Demo> find_demo(std::string_view name) {
  for (const Demo& d : demos())
    if (d.name == name) return d;
  return std::nullopt;
}

}  // namespace autoplay
