/*
 * Reads a script's text line by line into a list of steps, stopping at the first bad line. The
 * first word picks the operation, and small helpers read the numbers and keys after it into the
 * step. Targets are kept as written and not looked up here, so a misspelt name passes. A text with
 * no steps gives an empty list, not a failure.
 */
#include "autoplay/ScriptStep.h"

#include <cmath>
#include <sstream>

namespace autoplay {

std::optional<std::vector<ScriptStep>> parse_script(std::string_view text, std::string* error) {
  std::vector<ScriptStep> steps;
  std::istringstream in{std::string(text)};
  std::string line;
  int n = 0;
  auto bad = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(n) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so messages match the line in the text.
    ++n;
    // The cut comes before the words are read, so a "#" inside a log text ends that text as well.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string op;
    if (!(words >> op)) continue;
    ScriptStep s;
    s.line = n;
    // A missing optional number leaves `out` at its default. The whole word must be used, since
    // stof alone would read "2x" as 2; negative, infinite and NaN values are refused, and the
    // exceptions stof throws become a plain false.
    auto number = [&](float& out, bool required) {
      std::string w;
      if (!(words >> w)) return !required;
      try {
        size_t used = 0;
        out = std::stof(w, &used);
        return used == w.size() && std::isfinite(out) && out >= 0.0f;
      } catch (...) {
        return false;
      }
    };
    auto key = [&]() {
      std::string w;
      if (!(words >> w)) return false;
      auto k = engine::key_from_name(w);
      if (!k) return false;
      s.key = *k;
      return true;
    };
    if (op == "goto") {
      s.op = ScriptStep::Op::Walk;
      s.to_mesh = true;
      if (!(words >> s.target)) return bad("goto needs a target");
    } else if (op == "walk") {
      s.op = ScriptStep::Op::Walk;
      if (!(words >> s.target)) return bad("walk needs a target");
      if (!number(s.range, false)) return bad("walk: the range must be a number");
    } else if (op == "aim" || op == "press" || op == "gone" || op == "until") {
      s.op = op == "aim" ? ScriptStep::Op::Aim : op == "press" ? ScriptStep::Op::Press
             : op == "gone" ? ScriptStep::Op::Gone : ScriptStep::Op::Until;
      if (!(words >> s.target)) return bad(op + " needs a target");
      // Stands when gone or until names no time. Aim and press read no number, so one written
      // after them is refused below as unexpected.
      s.seconds = 60.0f;
      if ((s.op == ScriptStep::Op::Gone || s.op == ScriptStep::Op::Until) && !number(s.seconds, false))
        return bad(op + ": the time must be a number");
    } else if (op == "key") {
      s.op = ScriptStep::Op::Key;
      if (!key()) return bad("key needs a key name");
    } else if (op == "hold") {
      s.op = ScriptStep::Op::Hold;
      if (!key() || !number(s.seconds, true)) return bad("hold needs a key name and seconds");
    } else if (op == "wait") {
      s.op = ScriptStep::Op::Wait;
      if (!number(s.seconds, true)) return bad("wait needs seconds");
    } else if (op == "tap") {
      s.op = ScriptStep::Op::Tap;
      if (!(words >> s.target) || !number(s.seconds, true)) return bad("tap needs a button and seconds");
    } else if (op == "head") {
      s.op = ScriptStep::Op::Head;
      if (!(words >> s.target) || !number(s.seconds, true)) return bad("head needs a target and seconds");
    } else if (op == "log") {
      s.op = ScriptStep::Op::Log;
      std::getline(words, s.target);
      // Drops the space left after the word "log". With no text, find_first_not_of gives npos and
      // the erase leaves the target empty.
      s.target.erase(0, s.target.find_first_not_of(' '));
    } else {
      return bad("unknown step \"" + op + "\"");
    }
    std::string extra;
    // Words left over fail the script instead of being ignored: "goto Door 2" is refused, as goto
    // takes no range.
    if (s.op != ScriptStep::Op::Log && (words >> extra)) return bad("unexpected \"" + extra + "\"");
    steps.push_back(std::move(s));
  }
  return steps;
}

}  // namespace autoplay
