#include "engine/kits/AdsDesktopNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/kits/Ads.h"

namespace engine {

bool DesktopAdsNetwork::fill = false;
HE_STATICS_RESET({ DesktopAdsNetwork::fill = false; });

bool DesktopAdsNetwork::interstitial_ready() { return fill && interstitial_.ready(); }

void DesktopAdsNetwork::load_interstitial() {
  if (fill) interstitial_.load();
}

void DesktopAdsNetwork::show_interstitial() {
  if (!interstitial_ready()) {
    log_info(std::string(ad_network_name(id())) + ": no interstitial loaded");
    return;
  }
  interstitial_ = {};
  if (begin_show(Kind::Interstitial, "Interstitial", "Close")) post_event(ad_events::kDisplayedInterstitial);
}

// The vendor's SDK loads its placements by itself: the first question starts the load.
bool DesktopAdsNetwork::rewarded_video_ready(std::string_view) {
  if (!fill) return false;
  video_.load();
  return video_.ready();
}

void DesktopAdsNetwork::show_rewarded_video(std::string_view placement, AdResultCallback done) {
  if (!fill || !video_.ready() || showing()) {
    post_result(std::move(done), AdShowResult::Failed);
    return;
  }
  video_ = {};
  done_ = std::move(done);
  begin_show(Kind::RewardedVideo, "Rewarded video", "Skip");
}

bool DesktopAdsNetwork::rewarded_interstitial_ready() { return fill && rewarded_interstitial_.ready(); }

void DesktopAdsNetwork::load_rewarded_interstitial() {
  if (fill) rewarded_interstitial_.load();
}

void DesktopAdsNetwork::show_rewarded_interstitial() {
  if (!rewarded_interstitial_ready()) {
    log_info(std::string(ad_network_name(id())) + ": no rewarded interstitial loaded");
    return;
  }
  rewarded_interstitial_ = {};
  if (begin_show(Kind::RewardedInterstitial, "Rewarded interstitial", "Skip")) post_event(ad_events::kVideoBegan);
}

bool DesktopAdsNetwork::begin_show(Kind kind, const char* label, const char* button) {
  World* w = World::current();
  if (!w || showing()) return false;
  kind_ = kind;
  overlay_.open(*w, ad_network_name(id()), label, kShowSeconds, button);
  return true;
}

void DesktopAdsNetwork::end_show(bool ran_out) {
  Kind kind = std::exchange(kind_, Kind::None);
  overlay_.close();
  switch (kind) {
    case Kind::None: break;
    case Kind::Interstitial: post_event(ad_events::kHiddenInterstitial); break;
    case Kind::RewardedVideo:
      post_result(std::exchange(done_, nullptr), ran_out ? AdShowResult::Finished : AdShowResult::Skipped);
      break;
    case Kind::RewardedInterstitial:
      if (ran_out) post_event(std::string(ad_events::kRewardApproved) + "|1|coins");
      post_event(ad_events::kVideoStopped);
      break;
  }
}

bool DesktopAdsNetwork::back_pressed() {
  if (!showing()) return false;
  end_show(false);
  return true;
}

void DesktopAdsNetwork::update(float real_dt) {
  for (Slot* s : {&interstitial_, &video_, &rewarded_interstitial_})
    if (s->loading && s->wait > 0.0f) s->wait -= real_dt;
  if (!showing()) {
    // The overlay went away without us (its object destroyed): the ad ended unseen.
    if (kind_ != Kind::None) end_show(false);
    return;
  }
  overlay_.tick(real_dt);
  if (overlay_.button_clicked()) {
    end_show(false);
  } else if (overlay_.time_up()) {
    end_show(true);
  }
}

}  // namespace engine
