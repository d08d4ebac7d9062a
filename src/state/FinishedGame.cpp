/*
 * Keeps a single mark in the settings store; only the value 1 counts as set.
 */
#include "state/FinishedGame.h"

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "state/SavedKeys.h"

namespace {
engine::SettingsStore& store() { return engine::World::get().service<engine::SettingsStore>(); }
}  // namespace

bool FinishedGame::Marked() { return store().get_int(saved_keys::kGameFinished, 0) == 1; }

void FinishedGame::Mark() {
  // Repeated calls cost no further write or flush.
  if (Marked()) return;
  store().set_int(saved_keys::kGameFinished, 1);
  store().flush();
}

void FinishedGame::Clear() {
  // Leaves the flush to the caller.
  if (store().has(saved_keys::kGameFinished)) store().remove(saved_keys::kGameFinished);
}
