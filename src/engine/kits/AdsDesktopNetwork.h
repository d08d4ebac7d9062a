#pragma once
// The desktop stand-in for an ad SDK: loads finish after a short real-time delay, a shown ad is
// the full-screen AdsOverlay with a countdown in real time and a Skip/Close button (Esc or the
// back key press it too).
//
// Usage: nothing to do; the Ads service makes one per network unless another is installed.
// It fills only when DesktopAdsNetwork::fill is on (off by default, so a default run shows
// no ad):
//   engine::DesktopAdsNetwork::fill = true;   // e.g. from a command-line switch
//
// Results: a rewarded video that runs its countdown out is Finished, one skipped is Skipped,
// one asked for while nothing is loaded (or while another ad shows) is Failed. A rewarded
// interstitial posts "VIDEOBEGAN", then "REWARDAPPROVEDINFO|1|coins" when it ran out, then
// "VIDEOSTOPPED"; an interstitial posts "DISPLAYEDINTER" and "HIDDENINTER".
#include <string>

#include "engine/kits/AdsNetwork.h"
#include "engine/kits/AdsOverlay.h"

namespace engine {

class DesktopAdsNetwork : public AdsNetwork {
 public:
  // Whether desktop networks fill at all (process-wide; reset to false between tests).
  static bool fill;
  static constexpr float kLoadSeconds = 1.0f;   // real time from a load to ready
  static constexpr float kShowSeconds = 5.0f;   // real time an ad covers the screen

  bool interstitial_ready() override;
  void load_interstitial() override;
  void show_interstitial() override;
  bool rewarded_video_ready(std::string_view placement) override;
  void show_rewarded_video(std::string_view placement, AdResultCallback done) override;
  bool rewarded_interstitial_ready() override;
  void load_rewarded_interstitial() override;
  void show_rewarded_interstitial() override;
  bool showing() const override { return overlay_.is_open(); }
  bool back_pressed() override;
  void update(float real_dt) override;

  const AdsOverlay& overlay() const { return overlay_; }

 private:
  enum class Kind { None, Interstitial, RewardedVideo, RewardedInterstitial };
  // A load in progress or done: ready once `wait` reaches 0.
  struct Slot {
    bool loading = false;
    float wait = 0.0f;
    bool ready() const { return loading && wait <= 0.0f; }
    void load() {
      if (!loading) {
        loading = true;
        wait = kLoadSeconds;
      }
    }
  };
  bool begin_show(Kind kind, const char* label, const char* button);
  void end_show(bool ran_out);

  Slot interstitial_, video_, rewarded_interstitial_;
  AdsOverlay overlay_;
  Kind kind_ = Kind::None;
  AdResultCallback done_;
};

}  // namespace engine
