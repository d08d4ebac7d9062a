/*
 * The button handlers write the chosen mode and day count to Preferences and switch panels. Free
 * mode loads its scene directly, while challenge mode goes on to the level panel. The video button
 * reaches FreeModeVideoSuccess through the callback handed to RewardedVideo.
 */
#include "menus/GameTypeMain.h"

#include "ads/RewardedVideo.h"
#include "state/Preferences.h"

using engine::GameObject;
using engine::Ref;

namespace {
void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->set_active(on);
}
}  // namespace

void GameTypeMain::start() {
  Preferences& p = Preferences::Instance();
  p.Days(3);
  p.CurrentDays(0);
  if (!DiscPanel.empty()) Show(DiscPanel[0], true);
}

void GameTypeMain::BtnBack() {
  Show(MainMenu, true);
  Show(GameTypePanel, false);
}

void GameTypeMain::BtnFreeMode() {
  Show(LoadingPanel, true);
  // The mode is stored before the load is requested, so the next scene can already read it.
  Preferences::Instance().GameMode(1);
  engine::load_scene(FreeModeScene);
}

void GameTypeMain::BtnChallengeMode() {
  Preferences::Instance().GameMode(2);
  Show(LeveSelectionPanel, true);
  Show(GameTypePanel, false);
}

void GameTypeMain::BtnFreeModeVideo() {
  RewardedVideo::Request(*this, [this] { FreeModeVideoSuccess(); });
}

// Saves the watched flag and swaps the two buttons at once, so free mode can be pressed without
// reopening the screen.
void GameTypeMain::FreeModeVideoSuccess() {
  Preferences::Instance().FreeModeVideo(1);
  Show(btnFreeMode, true);
  Show(btnFreeModeVideo, false);
  engine::log_info("Video Watched");
}

void GameTypeMain::ShowDescription(size_t index) {
  // The loop below reads positions 0 to 2, so a shorter list must stop here. The callers have
  // stored the day count by then, and only the description is left unchanged.
  if (DiscPanel.size() < 3) {
    engine::log_error("GameTypeMain: DiscPanel needs three description panels");
    return;
  }
  for (size_t i = 0; i < 3; ++i) Show(DiscPanel[i], i == index);
}

void GameTypeMain::BtnHard() {
  Preferences::Instance().Days(2);
  ShowDescription(0);
}

void GameTypeMain::BtnNormal() {
  Preferences::Instance().Days(3);
  ShowDescription(1);
}

void GameTypeMain::BtnEasy() {
  Preferences::Instance().Days(4);
  ShowDescription(2);
}

void GameTypeMain::Btn_Conti_Mode() {
  game_object().set_active(false);
  Show(tipsPanel, true);
}

void GameTypeMain::Btn_Conti_Tips() { Show(LoadingPanel, true); }
