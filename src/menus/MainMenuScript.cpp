/*
 * Turns the main menu's button presses and the back key into panel switches, store links and saved
 * answers. The click handlers rely on the speaker that start creates, so PlaySound stays silent
 * before then. Panels are flipped through Show, which skips references that are not set. The
 * rating answer goes to Preferences and the privacy consent to the settings store, while the exit
 * prompt and a declined consent both end in Quit.
 */
#include "menus/MainMenuScript.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/kits/Analytics.h"
#include "engine/platform/App.h"
#include "engine/platform/SettingsStore.h"
#include "menus/MenuLinks.h"
#include "sound/SoundManager.h"
#include "state/Preferences.h"
#include "state/SavedKeys.h"

using engine::GameObject;
using engine::Ref;

namespace {
void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->set_active(on);
}
}  // namespace

void MainMenuScript::awake() { world().service<engine::Analytics>().initialize(); }

void MainMenuScript::start() {
  SoundManager::PlayMusic(mmSound);
  srcBtnClick = game_object().add_component<engine::AudioSource>();
  // Time scale and audio pause are global, so they are reset here: a time scale of 0 left behind,
  // as the video store sets while open, would hold up the notice's timed wait.
  engine::Time::set_time_scale(1.0f);
  engine::AudioListener::set_paused(false);
}

void MainMenuScript::update() {
  // Back counts only while MainMenu is visible in the hierarchy, so it does nothing while the help
  // or HowToPlay screen replaces it.
  if (!engine::Input::back_pressed() || !MainMenu || !MainMenu->active_in_hierarchy()) return;
  // btn_rate_yes stores the 1 tested here; until then back offers the rating prompt, afterwards
  // the exit prompt.
  if (Preferences::Instance().RateUs() == 1) {
    Show(exit_Panel, true);
  } else {
    Show(rate_Us_Panel, true);
  }
}

void MainMenuScript::PlaySound() {
  engine::AudioSource* speaker = srcBtnClick.get();
  if (!speaker) return;  // before start
  speaker->clip = BtnClickClip;
  speaker->play();
}

void MainMenuScript::btn_Play() { SoundManager::PlayUISound(buttonClicksound); }

void MainMenuScript::btn_help() {
  PlaySound();
  Show(MainMenu, false);
  Show(helpScreen, true);
}

void MainMenuScript::help_Back() {
  PlaySound();
  Show(MainMenu, true);
  Show(helpScreen, false);
}

void MainMenuScript::HowTo() {
  Show(MainMenu, false);
  Show(HowToPlay, true);
}

void MainMenuScript::ShowNotice() {
  Show(NoInternetConnect, true);
  start_routine(HideNoticeLater());
}

// Runs as a routine so that the button press returns at once and the notice is hidden later.
engine::Routine MainMenuScript::HideNoticeLater() {
  co_await engine::wait_seconds(kNoticeSeconds);
  Show(NoInternetConnect, false);
}

void MainMenuScript::btn_More_Fun() {
  if (Preferences::Instance().CheckInternetConnectivity()) {
    menu_links::Open(DeveloperPageUrl, "The developer page");
  } else {
    ShowNotice();
  }
  PlaySound();
}

void MainMenuScript::get_Free_Games() {
  if (!Preferences::Instance().CheckInternetConnectivity()) ShowNotice();
  PlaySound();
}

void MainMenuScript::OpenOwnStorePage() { menu_links::Open(menu_links::OwnStorePage(StoreLinkPrefix), "The store page"); }

void MainMenuScript::btn_Rate_Us() {
  OpenOwnStorePage();
  PlaySound();
}

void MainMenuScript::btn_rate_yes() {
  PlaySound();
  // Stored before the store page opens, so the answer is already set when the player leaves for
  // it.
  Preferences::Instance().RateUs(1);
  OpenOwnStorePage();
  Show(rate_Us_Panel, false);
}

void MainMenuScript::btn_rate_no() {
  PlaySound();
  Show(rate_Us_Panel, false);
}

void MainMenuScript::btn_Exit() {
  PlaySound();
  Show(exit_Panel, true);
}

void MainMenuScript::btn_Exit_Yes() {
  PlaySound();
  engine::log_info("Exit");
  Quit();
}

void MainMenuScript::btn_Exit_No() {
  PlaySound();
  Show(exit_Panel, false);
}

void MainMenuScript::Quit() { world().service<engine::App>().quit(); }

void MainMenuScript::Accept_PP() {
  // Flushed at once: a consent must not be lost when the app is killed before the next save.
  engine::SettingsStore& store = world().service<engine::SettingsStore>();
  store.set_int(saved_keys::kPP_Panel, 1);
  store.flush();
}

void MainMenuScript::PP_Decline() { Quit(); }
