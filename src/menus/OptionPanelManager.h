#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

// The options panel before a play: difficulty (mode and days), villain choice and graphics
// quality drop-downs, music on or off, the privacy page, and Next toward the tips panel.
// Difficulty, mode and villain go to the settings store; quality and volumes last for the run.
class OptionPanelManager : public engine::Behaviour {
 public:
  // ---- Scene settings
  std::vector<engine::Ref<engine::GameObject>> DifficultyPanels;  // [Limit: 5]
  engine::ClipRef ButtonClickSound;
  std::vector<engine::Ref<engine::GameObject>> QualityTexts;      // [Limit: 3]
  engine::Ref<engine::GameObject> Tips_Panel;
  std::string PrivacyPolicyUrl;  // empty: not configured (nothing opens)

  // ---- Drop-downs (the index of the entry chosen, from 0) and buttons
  void Difficulty_IndexChange(int index);
  void Selection_IndexChange(int index);
  void Quality_IndexChange(int index);
  void SoundSettings(int index);  // 0 music on, 1 music off
  void PrivacyBtnClick();
  void Btn_Options_Next();

  void start() override;

 private:
  void UIClick();
};
