#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

// The level screen: a row of level buttons of which the first "levelUnlock" are open, a video
// button on the first closed level (a finished video opens it and moves the video button on),
// lock buttons that flash a message, and a slow loading bar into the level scene.
//
// At every position k exactly one of BtnLevels[k], BtnLocked[k], BtnVideo[k] shows once the
// panel has started. Levels are numbered from 1: level k + 1 stands at position k. The number of
// levels is the length of the shortest of the three button lists.
class LevelSelection : public engine::Behaviour {
 public:
  static constexpr float kLoadPerSecond = 0.9f;
  static constexpr float kLoadFull = 10.0f;  // the bar's fill is LoadingHealth / kLoadFull
  static constexpr float kMessageSeconds = 2.0f;

  // Loading progress, 0..10; shared by every panel and kept across scene loads.
  static float LoadingHealth;

  // ---- Scene settings
  engine::ClipRef BtnClickClip;
  engine::Ref<engine::GameObject> pleaseWaitPannel;
  engine::Ref<engine::GameObject> GameTypePannel;
  engine::Ref<engine::GameObject> levelSelectionPannel;
  engine::Ref<engine::GameObject> MessagePannel;
  std::vector<engine::Ref<engine::GameObject>> BtnLevels;
  std::vector<engine::Ref<engine::GameObject>> BtnLocked;
  std::vector<engine::Ref<engine::GameObject>> BtnVideo;
  std::string LevelBasedScene = "GamePlay";
  engine::Ref<engine::Image> Loadingbar;

  // ---- Buttons
  void btn_back();
  // Stores the level and (re)starts the bar from 0. A number outside the levels is logged and
  // changes nothing.
  void SelectLevelPress(int levelNum);
  // Shows MessagePannel and hides it kMessageSeconds later (each press its own wait).
  void btnLocked();
  // Asks the vendor's "rewardedVideo" placement; when it finished, level Num opens
  // (numToUnlock = Num, then OnSuccessWatchVideo). The video button at position k passes k + 1.
  void VideoWatched(int Num);
  // Opens level numToUnlock: its button shows, "levelUnlock" = that number, and the video
  // button moves to the next level.
  void OnSuccessWatchVideo();
  // The click: BtnClickClip from the start on the panel's own speaker.
  void PlaySound();

  // ---- Engine hooks
  void start() override;
  void update() override;
  // The message's wait stops with the panel, so the message goes with it.
  void on_disable() override;

  // ---- State, for the layout and tests
  int LevelCount() const;
  bool Loading() const { return loadingcall; }
  int VideoPositionNow() const { return VideoPosition; }
  int NumToUnlock() const { return numToUnlock; }

 private:
  engine::Routine HideMessageLater();
  void LayOut();
  // Shows one of the three buttons at `position`.
  void ShowAt(int position, bool level, bool locked, bool video);

  engine::Ref<engine::AudioSource> srcBtnClick;
  bool loadingcall = false;
  int VideoPosition = 0;
  int numToUnlock = 0;
};
