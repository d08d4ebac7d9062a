#pragma once
// The days of a game on the small "GamePlay" scene of FlowScene.h: a DaysController (with its
// audio source, five day panels and one voice), the opening cutscene's StartCutSceneManager, a
// BlackScreen, and a hidden player with Detection (eight children, so that children 4 and 7
// exist) whose capture hook the last capture runs. Player, camera, buttons, stick and house
// start hidden, as in the game scene. Every load builds the whole scene afresh.
#include <string>
#include <vector>

#include "FlowScene.h"
#include "engine/ui/Image.h"
#include "game/flow/BlackScreen.h"
#include "game/flow/DaysController.h"
#include "game/flow/StartCutSceneManager.h"
#include "game/interaction/Detection.h"
#include "game/villain/OrvellaDetection.h"

namespace flow_test {

struct DaysOptions {
  bool detection = true;  // the player carries Detection
  bool voices = true;     // GameSounds holds one voice
};

struct DaysFixture : FlowFixture {
  static constexpr int kPanels = 5;
  DaysOptions options;
  Ref<DaysController> days;
  Ref<StartCutSceneManager> opening;
  Ref<BlackScreen> blackScreen;
  Ref<Detection> detection;
  Ref<GameObject> animCam, startText, player, mainCamera, gpPanel, stick, evilHome, hand, pickUp, playerParent,
      bloodScreen, gameOverCut;
  std::vector<Ref<GameObject>> panels;
  engine::ClipRef voice = engine::synth::tone("voice", {300.0f, 0.0f, 2.0f});

  DaysFixture() {
    extra = [this](engine::World&) { BuildDays(); };
  }

  void BuildDays() {
    animCam = Make("animCam", false);
    startText = Make("StartText", false);
    player = Make("Player", false);
    for (int i = 0; i < 8; ++i) Make(("Player child " + std::to_string(i)).c_str(), true, player.get());
    mainCamera = Make("MainCamera", false);
    gpPanel = Make("GP_Panel", false);
    stick = Make("PlayerStick", false);
    evilHome = Make("EvilHome", false);
    hand = Make("HandHolder", false);
    pickUp = Make("PickUpButton", false);
    playerParent = Make("PlayerParent", true);
    bloodScreen = Make("BloodScreen", true);
    gameOverCut = Make("CutSceneGameOver", false);

    GameObject& root = tw.create("DaysController");
    root.add_component<engine::AudioSource>();
    DaysController& d = root.add_component<DaysController>();
    days = d;
    panels.clear();
    for (int i = 0; i < kPanels; ++i) {
      Ref<GameObject> panel = Make(("Day " + std::to_string(i)).c_str(), false);
      d.daysPanel.push_back(panel->add_component<engine::Image>());
      panels.push_back(panel);
    }
    d.animCam = animCam;
    d.StartText = startText;
    d.Player = player;
    d.MainCamera = mainCamera;
    d.GP_Panel = gpPanel;
    d.PlayerStick = stick;
    d.EvilHome = evilHome;
    if (options.voices) d.GameSounds = {voice};

    GameObject& cut = tw.create("OpeningCutScene");
    StartCutSceneManager& s = cut.add_component<StartCutSceneManager>();
    opening = s;
    s.animCam = animCam;
    s.player = player;
    s.mainCam = mainCamera;
    s.joyStick = stick;
    s.HandHolderObject = hand;
    s.StartText = startText;
    s.GPButtons = gpPanel;
    s.EvilHome = evilHome;

    GameObject& fade = tw.create("BlackScreen");
    BlackScreen& b = fade.add_component<BlackScreen>();
    b.whiteScreen = fade.add_component<engine::Image>();
    blackScreen = b;

    detection = {};
    if (options.detection) {
      Detection& det = player->add_component<Detection>();
      detection = det;
      det.GPButtons = gpPanel;
      det.PlayerStick = stick;
      det.pickUpButton = pickUp;
      det.PlayerParent = playerParent;
      det.BloodScreen = bloodScreen;
      det.CutSceneGameOver = gameOverCut;
    }
  }

  // Saves the days as the menus do and loads the scene in mode 1 with character 0.
  void StartGame(int daysLeft, int dayIndex) {
    Preferences::Instance().Days(daysLeft);
    Preferences::Instance().CurrentDays(dayIndex);
    Load(1, 0);
  }

  int SavedDays() { return store().get_int("days", -100); }
  int SavedDayIndex() { return store().get_int("leftdays", -100); }

  // A capture by the villain, as its capture step leaves it: player and camera hidden, flag set.
  void Capture() {
    if (player) player->set_active(false);
    if (mainCamera) mainCamera->set_active(false);
    OrvellaDetection::playerDead = true;
  }
};

}  // namespace flow_test
