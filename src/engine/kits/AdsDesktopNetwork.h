#pragma once
// The desktop stand-in for an ad SDK: loads finish after a short real-time delay, a shown ad is
// the full-screen AdsOverlay with a countdown in real time and a Skip/Close button (Esc or the
// back key press it too).
//
// Usage: nothing to do; the Ads service makes one per network unless another is installed.
// It fills only when DesktopAdsNetwork::fill is on (off by default, so a default run shows
// no ad) and the network was initialised with a non-empty key; an ad object fills only with a
// non-empty unit id:
//   engine::DesktopAdsNetwork::fill = true;   // e.g. from a command-line switch
//
// Ad objects: a load ends after kLoadSeconds with Loaded, or FailedToLoad "No fill". A shown
// interstitial is the overlay (Opening, then Closed when it ends); a loaded banner, and the
// network's own banner, are an AdsBannerStrip that takes no input.
//
// Results: a rewarded video that runs its countdown out is Finished, one skipped is Skipped,
// one asked for while nothing is loaded (or while another ad shows) is Failed. A rewarded
// interstitial posts "VIDEOBEGAN", then "REWARDAPPROVEDINFO|1|coins" when it ran out, then
// "VIDEOSTOPPED"; an interstitial posts "DISPLAYEDINTER" and "HIDDENINTER".
#include <map>
#include <memory>
#include <string>

#include "engine/kits/AdsBannerStrip.h"
#include "engine/kits/AdsNetwork.h"
#include "engine/kits/AdsOverlay.h"

namespace engine {

class DesktopAdsNetwork : public AdsNetwork {
 public:
  // Whether desktop networks fill at all (process-wide; reset to false between tests).
  static bool fill;
  static constexpr float kLoadSeconds = 1.0f;   // real time from a load to ready
  static constexpr float kShowSeconds = 5.0f;   // real time an ad covers the screen

  void initialize(const std::string& key, bool test_mode) override;
  bool fills() const { return fill && initialized_ && !key_.empty(); }

  void load_object(AdObjectId id, const AdObjectSettings& settings, const AdRequest& request) override;
  bool show_object(AdObjectId id) override;
  void hide_object(AdObjectId id) override;
  void destroy_object(AdObjectId id) override;
  void show_banner(AdPosition position) override;
  void hide_banner() override;
  bool banner_shown() const { return banner_.is_open(); }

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
  enum class Kind { None, Interstitial, RewardedVideo, RewardedInterstitial, ObjectInterstitial };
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

  struct Object {
    AdObjectSettings settings;
    bool loading = false;
    float wait = 0.0f;
    bool loaded = false;
    bool hidden = false;
    std::unique_ptr<AdsBannerStrip> strip;  // a loaded banner on screen
  };
  void refresh_strip(Object& o);

  bool initialized_ = false;
  std::string key_;
  Slot interstitial_, video_, rewarded_interstitial_;
  std::map<AdObjectId, Object> objects_;
  AdObjectId showing_object_ = 0;
  AdsBannerStrip banner_;
  AdsOverlay overlay_;
  Kind kind_ = Kind::None;
  AdResultCallback done_;
};

}  // namespace engine
