/*
 * Mirrors the settings store's save problem in the label and strip, writing to them only when
 * something differs.
 */
#include "menus/SaveProblemNotice.h"

#include "engine/platform/SettingsStore.h"

void SaveProblemNotice::refresh() {
  const std::string& problem = world().service<engine::SettingsStore>().save_problem();
  if (engine::Text* message = Message.get(); message && message->text != problem) message->text = problem;
  // The comparison is true just when the strip is in the wrong state: shown without a problem, or
  // hidden with one.
  if (engine::GameObject* strip = Strip.get(); strip && strip->active_self() == problem.empty())
    strip->set_active(!problem.empty());
}
