/*
 * Supplies the built-in privacy policy and builds the panel that displays it. The panel takes its
 * wording from the same function other callers use, so there is a single copy of the text.
 */
#include "scenes/PolicyText.h"

#include "engine/ui/Ui.h"
#include "scenes/MenuWidgets.h"

namespace scenes {

using namespace engine;
using namespace menu_ui;

const std::string& privacy_policy_text() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::string text =
      "What the game keeps: your progress and choices (nights, level, coins, villain, settings) in "
      "settings.db, and a record of each start, escape and capture in analytics.jsonl, both in the "
      "game's data folder on this device. Delete the folder to remove them.\n\n"
      "What it sends: nothing, unless an ad network, a promotion address or a remote settings address "
      "is configured for this build. Ads shown by an ad network may use your device's advertising "
      "identifier under that network's own policy.\n\n"
      "Declining closes the game; accepting is asked again when the policy changes.";
  return text;
}

GameObject& build_policy_text_panel(GameObject& canvas) {
  GameObject* inner = nullptr;
  // prompt() returns the outer panel and hands back the inner object through the pointer. Content
  // goes on the inner one, while showing and hiding act on the outer one.
  GameObject& panel = prompt(canvas, "Policy Text Panel", {980.0f, 560.0f}, &inner);
  label(*inner, "Title", {0.0f, -230.0f}, {900.0f, 56.0f}, "Privacy policy", 40, palette::kTitle,
        TextAnchor::MiddleCenter, true);
  Text& body = label(*inner, "Text", {0.0f, -10.0f}, {900.0f, 340.0f}, privacy_policy_text(), 22, palette::kText,
                     TextAnchor::UpperLeft);
  // The text breaks only between paragraphs, so its long lines need wrapping to fit the box.
  body.wrap = true;
  Button& back = button(*inner, "Back", {0.0f, 220.0f}, {240.0f, 64.0f}, "Back", 26);
  switch_on_click(back, nullptr, &panel);
  group(panel, &back, &back, true);
  panel.set_active(false);
  return panel;
}

}  // namespace scenes
