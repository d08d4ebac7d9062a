/*
 * Translates drop-down indexes into game settings through small constant tables, because the entry
 * order differs from the order of the presets and panels. The drop-down handlers refuse an index
 * outside their range before changing anything, and play the click after the setting is written.
 * start puts days, mode and quality back to fixed defaults but leaves the stored character choice
 * alone.
 */
#include "menus/OptionPanelManager.h"

#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/QualitySettings.h"
#include "menus/MenuLinks.h"
#include "sound/SoundManager.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"

using engine::GameObject;
using engine::Ref;

namespace {

// Activates the panel at `shown` and hides the others; a `shown` past the end of the list hides
// them all, and unset entries are skipped.
void ShowOnly(const std::vector<Ref<GameObject>>& panels, size_t shown) {
  for (size_t i = 0; i < panels.size(); ++i)
    if (GameObject* g = panels[i].get()) g->set_active(i == shown);
}

void WriteCurrentMode(int mode) { engine::World::get().service<engine::SettingsStore>().set_int(saved_keys::kCurrentMode, mode); }

}  // namespace

void OptionPanelManager::UIClick() { SoundManager::PlayUISound(ButtonClickSound); }

void OptionPanelManager::start() {
  Preferences& p = Preferences::Instance();
  p.Days(3);
  p.CurrentDays(0);
  engine::QualitySettings::set_quality_level(3, true);
  WriteCurrentMode(0);
}

void OptionPanelManager::Difficulty_IndexChange(int index) {
  struct Row {
    int days, mode;
    size_t panel;
  };
  // Columns are days, stored mode and panel position: index 2 stores 3 days and mode 2, then shows
  // DifficultyPanels[1]. The range check below must match the number of rows.
  static constexpr Row kRows[] = {{2, 0, 3}, {2, 1, 0}, {3, 2, 1}, {4, 3, 2}, {2, 4, 4}};
  if (index < 0 || index >= 5) return;
  const Row& row = kRows[index];
  Preferences::Instance().Days(row.days);
  WriteCurrentMode(row.mode);
  ShowOnly(DifficultyPanels, row.panel);
  UIClick();
}

void OptionPanelManager::Selection_IndexChange(int index) {
  static constexpr const char* kLines[] = {"Both Selected", "Orvella Selected", "ThadRek Selected"};
  if (index < 0 || index >= 3) return;
  engine::World::get().service<engine::SettingsStore>().set_int(saved_keys::kCharacterSelected, index);
  engine::log_info(kLines[index]);
  UIClick();
}

void OptionPanelManager::Quality_IndexChange(int index) {
  struct Row {
    int preset;
    size_t label;
  };
  // Index 0 applies preset 3, the same one start sets, and shows QualityTexts[1].
  static constexpr Row kRows[] = {{3, 1}, {2, 0}, {1, 2}};
  if (index < 0 || index >= 3) return;
  engine::QualitySettings::set_quality_level(kRows[index].preset, true);
  ShowOnly(QualityTexts, kRows[index].label);
  UIClick();
}

void OptionPanelManager::SoundSettings(int index) {
  if (index != 0 && index != 1) return;
  // Only the music volume follows the index: 1 gives 0.0, while UI sounds are set to 1.0 either
  // way before the click is played.
  SoundManager::globalMusicVolume = index == 0 ? 1.0f : 0.0f;
  SoundManager::globalUISoundsVolume = 1.0f;
  UIClick();
}

void OptionPanelManager::PrivacyBtnClick() {
  UIClick();
  if (world().service<engine::Network>().reachable()) menu_links::Open(PrivacyPolicyUrl, "The privacy policy page");
}

void OptionPanelManager::Btn_Options_Next() {
  UIClick();
  game_object().set_active(false);
  if (Tips_Panel) Tips_Panel->set_active(true);
}
