/*
 * The stored unlock count decides the layout: LayOut opens that many levels and offers the video
 * on the next one. Choosing a level stores it and raises loadingcall, after which update fills the
 * bar frame by frame and loads the scene once it is full. A watched video goes from VideoWatched
 * through numToUnlock to OnSuccessWatchVideo, which stores the new count and moves the offer one
 * level on. Level numbers passed in by callers start at 1, list positions at 0.
 */
#include "menus/LevelSelection.h"

#include <algorithm>

#include "ads/RewardedVideo.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "state/Preferences.h"

using engine::GameObject;
using engine::Ref;

float LevelSelection::LoadingHealth = 0.0f;

HE_STATICS_RESET({ LevelSelection::LoadingHealth = 0.0f; });

namespace {
void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->set_active(on);
}
}  // namespace

int LevelSelection::LevelCount() const {
  // The shortest list sets the count, so a position below it is valid in all three; sizes 10, 10
  // and 8 give 8.
  return static_cast<int>(std::min({BtnLevels.size(), BtnLocked.size(), BtnVideo.size()}));
}

// Does no range check: `position` must be from 0 to LevelCount() - 1.
void LevelSelection::ShowAt(int position, bool level, bool locked, bool video) {
  Show(BtnLevels[position], level);
  Show(BtnLocked[position], locked);
  Show(BtnVideo[position], video);
}

void LevelSelection::start() {
  srcBtnClick = game_object().add_component<engine::AudioSource>();
  loadingcall = false;
  Show(pleaseWaitPannel, false);
  LayOut();
}

void LevelSelection::LayOut() {
  // A stored count of 0 or less opens nothing and leaves the video on level 1; a count past the
  // levels opens them all and shows no video button.
  const int open = Preferences::Instance().LevelUnlock();
  const int count = LevelCount();
  // With 3 open out of 5, positions 0 to 2 show their level buttons, 3 and 4 are locked, and
  // VideoPosition ends at 3, so level 4 gets the video button below.
  for (int k = 0; k < count; ++k) {
    if (k >= open) {
      ShowAt(k, false, true, false);
    } else {
      ShowAt(k, true, false, false);
      VideoPosition = k + 1;
    }
  }
  if (VideoPosition >= 0 && VideoPosition < count) {
    Show(BtnLocked[VideoPosition], false);
    Show(BtnVideo[VideoPosition], true);
  }
}

void LevelSelection::update() {
  if (!loadingcall) return;
  Show(pleaseWaitPannel, true);
  // Scaling by the frame time makes the fill take equally long at any frame rate.
  LoadingHealth += kLoadPerSecond * engine::Time::dt();
  if (engine::Image* bar = Loadingbar.get()) bar->set_fill_amount(LoadingHealth / kLoadFull);
  if (LoadingHealth >= kLoadFull) {
    engine::load_scene(LevelBasedScene);
    // Lowering the flag keeps later frames from requesting the load again.
    loadingcall = false;
  }
}

// The wait in HideMessageLater stops with the panel, so the message has to be hidden here.
void LevelSelection::on_disable() { Show(MessagePannel, false); }

void LevelSelection::PlaySound() {
  engine::AudioSource* speaker = srcBtnClick.get();
  if (!speaker) return;  // before start
  speaker->clip = BtnClickClip;
  speaker->play();
}

void LevelSelection::btn_back() {
  PlaySound();
  Show(GameTypePannel, true);
  Show(levelSelectionPannel, false);
}

void LevelSelection::SelectLevelPress(int levelNum) {
  if (levelNum < 1 || levelNum > LevelCount()) {
    engine::log_error("Level " + std::to_string(levelNum) + " is not one of the " + std::to_string(LevelCount()) +
                      " levels");
    return;
  }
  PlaySound();
  loadingcall = true;
  Preferences::Instance().Level(levelNum);
  // The value is static and stays at the full mark after a finished load; without this reset the
  // next choice would load at once.
  LoadingHealth = 0.0f;
}

void LevelSelection::btnLocked() {
  Show(MessagePannel, true);
  start_routine(HideMessageLater());
}

engine::Routine LevelSelection::HideMessageLater() {
  co_await engine::wait_seconds(kMessageSeconds);
  Show(MessagePannel, false);
}

void LevelSelection::VideoWatched(int Num) {
  if (Num < 1 || Num > LevelCount()) {
    engine::log_error("Level video " + std::to_string(Num) + " is not one of the " + std::to_string(LevelCount()) +
                      " levels");
    return;
  }
  RewardedVideo::Request(*this, [this, Num] {
    // The callback carries its own copy of the number and writes it only when it runs, so another
    // request made meanwhile cannot change which level opens.
    numToUnlock = Num;
    OnSuccessWatchVideo();
  });
}

void LevelSelection::OnSuccessWatchVideo() {
  const int n = numToUnlock;
  const int count = LevelCount();
  if (n < 1 || n > count) {
    engine::log_error("Level " + std::to_string(n) + " to open is not one of the " + std::to_string(count) +
                      " levels");
    return;
  }
  Show(BtnVideo[n - 1], false);
  Show(BtnLevels[n - 1], true);
  Preferences::Instance().LevelUnlock(n);
  // Opening level 2 of 5 stores 2 and moves the video button to position 2, which is level 3. The
  // last level has no successor, so nothing follows it.
  if (n < count) {
    Show(BtnLocked[n], false);
    Show(BtnVideo[n], true);
  }
  engine::log_info("Watching Video");
}
