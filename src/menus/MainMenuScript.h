#pragma once
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
}

// The main menu: its buttons, the device back key (rate prompt, later the exit prompt), the
// menu music, the click sound, the store pages, and the menu's privacy buttons. It sits on an
// object that stays active while panels come and go, so its back key and notices work over
// every panel.
class MainMenuScript : public engine::Behaviour {
 public:
  static constexpr float kNoticeSeconds = 2.0f;

  // ---- Scene settings
  engine::ClipRef BtnClickClip;      // click played through this component's own speaker
  engine::ClipRef mmSound;           // menu music
  engine::ClipRef buttonClicksound;  // the Play button's UI sound
  engine::Ref<engine::GameObject> helpScreen;
  engine::Ref<engine::GameObject> MainMenu;
  engine::Ref<engine::GameObject> exit_Panel;
  engine::Ref<engine::GameObject> rate_Us_Panel;
  engine::Ref<engine::GameObject> NoInternetConnect;
  engine::Ref<engine::GameObject> HowToPlay;
  // The store's details link without the app's identifier (the game's own page appends it).
  std::string StoreLinkPrefix = "market://details?id=";
  // The maker's developer page in the store; empty: not configured (nothing opens).
  std::string DeveloperPageUrl;

  // ---- Buttons
  void btn_Play();
  void btn_help();
  void help_Back();
  void HowTo();
  void btn_More_Fun();
  void get_Free_Games();
  void btn_Rate_Us();
  void btn_rate_yes();
  void btn_rate_no();
  void btn_Exit();
  void btn_Exit_Yes();
  void btn_Exit_No();
  void Quit();
  void Accept_PP();   // "PP_Panel" = 1, flushed at once
  void PP_Decline();  // quits

  // Click: BtnClickClip from the start on the component's own speaker.
  void PlaySound();

  // ---- Engine hooks
  void awake() override;
  void start() override;
  void update() override;

 private:
  engine::Routine HideNoticeLater();
  void ShowNotice();
  void OpenOwnStorePage();

  engine::Ref<engine::AudioSource> srcBtnClick;
};
