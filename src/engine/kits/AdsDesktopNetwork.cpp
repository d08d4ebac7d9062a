/*
 * Simulates an ad SDK with timers instead of real ads. Loads start a wait that update() counts
 * down; a full-screen show goes through begin_show(), and end_show() turns the way it ended into a
 * posted result or event. All full-screen ads share one overlay, with kind_ naming its current
 * use, so one runs at a time. Banners use strips and stay outside that path.
 */
#include "engine/kits/AdsDesktopNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/kits/Ads.h"

namespace engine {

bool DesktopAdsNetwork::fill = false;
HE_STATICS_RESET({ DesktopAdsNetwork::fill = false; });

void DesktopAdsNetwork::initialize(const std::string& key, bool) {
  initialized_ = true;
  key_ = key;
}

// Loading an id again restarts its wait and takes down its strip. The hidden flag is kept, so a
// banner hidden earlier stays hidden when the new load ends.
void DesktopAdsNetwork::load_object(AdObjectId id, const AdObjectSettings& settings, const AdRequest&) {
  Object& o = objects_[id];
  o.settings = settings;
  o.loading = true;
  o.loaded = false;
  o.wait = kLoadSeconds;
  o.strip.reset();
}

bool DesktopAdsNetwork::show_object(AdObjectId id) {
  auto it = objects_.find(id);
  if (it == objects_.end()) return false;
  Object& o = it->second;
  if (o.settings.kind == AdObjectKind::Banner) {
    // Before the load has ended this only clears the flag and returns false; update() then puts
    // the strip up once the banner is loaded.
    o.hidden = false;
    refresh_strip(o);
    return o.strip != nullptr;
  }
  if (!o.loaded) {
    log_info(std::string(ad_network_name(this->id())) + ": no interstitial loaded");
    return false;
  }
  if (!begin_show(Kind::ObjectInterstitial, "Interstitial", "Close")) return false;
  // Used up only after the overlay opened, so a show refused because another ad is running leaves
  // this one loaded.
  o.loaded = false;
  showing_object_ = id;
  post_object_event(id, AdObjectEvent::Opening);
  return true;
}

void DesktopAdsNetwork::hide_object(AdObjectId id) {
  auto it = objects_.find(id);
  if (it == objects_.end() || it->second.settings.kind != AdObjectKind::Banner) return;
  it->second.hidden = true;
  refresh_strip(it->second);
}

void DesktopAdsNetwork::destroy_object(AdObjectId id) {
  if (showing_object_ == id) {
    // Gone with its ad: the overlay closes without a Closed event.
    showing_object_ = 0;
    // Must be cleared along with the overlay: update() treats a closed overlay with a kind still
    // set as an ended ad and would post its event.
    kind_ = Kind::None;
    overlay_.close();
  }
  objects_.erase(id);
}

void DesktopAdsNetwork::refresh_strip(Object& o) {
  World* w = World::current();
  bool show = o.loaded && !o.hidden && w;
  if (!show) {
    o.strip.reset();
  } else if (!o.strip) {
    o.strip = std::make_unique<AdsBannerStrip>();
    o.strip->open(*w, ad_network_name(id()), o.settings.size, o.settings.position);
  }
}

void DesktopAdsNetwork::show_banner(AdPosition position) {
  World* w = World::current();
  if (!fills() || !w) return;
  banner_.open(*w, ad_network_name(id()), AdSize::Banner, position);
}

void DesktopAdsNetwork::hide_banner() { banner_.close(); }

bool DesktopAdsNetwork::interstitial_ready() { return fills() && interstitial_.ready(); }

void DesktopAdsNetwork::load_interstitial() {
  if (fills()) interstitial_.load();
}

void DesktopAdsNetwork::show_interstitial() {
  if (!interstitial_ready()) {
    log_info(std::string(ad_network_name(id())) + ": no interstitial loaded");
    return;
  }
  // Slot::load() ignores a slot that is already loading, so without this reset no later load could
  // start a new wait.
  interstitial_ = {};
  if (begin_show(Kind::Interstitial, "Interstitial", "Close")) post_event(ad_events::kDisplayedInterstitial);
}

// The vendor's SDK loads its placements by itself: the first question starts the load.
bool DesktopAdsNetwork::rewarded_video_ready(std::string_view) {
  // All placements share one slot. The first question starts a 1 second wait and answers false;
  // after a show resets the slot, the next question starts the next load.
  if (!fills()) return false;
  video_.load();
  return video_.ready();
}

void DesktopAdsNetwork::show_rewarded_video(std::string_view placement, AdResultCallback done) {
  // Checked before the slot is reset, so a request made during another ad fails without using up
  // the loaded video.
  if (!fills() || !video_.ready() || showing()) {
    post_result(std::move(done), AdShowResult::Failed);
    return;
  }
  video_ = {};
  done_ = std::move(done);
  begin_show(Kind::RewardedVideo, "Rewarded video", "Skip");
}

bool DesktopAdsNetwork::rewarded_interstitial_ready() { return fills() && rewarded_interstitial_.ready(); }

void DesktopAdsNetwork::load_rewarded_interstitial() {
  if (fills()) rewarded_interstitial_.load();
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
  // Taking the kind first leaves None behind, so update() cannot end the same ad a second time.
  Kind kind = std::exchange(kind_, Kind::None);
  overlay_.close();
  switch (kind) {
    case Kind::None: break;
    case Kind::Interstitial: post_event(ad_events::kHiddenInterstitial); break;
    case Kind::ObjectInterstitial:
      // Zeroing the id matters: destroying this object later would otherwise match it and close an
      // overlay that belongs to another ad.
      post_object_event(std::exchange(showing_object_, 0), AdObjectEvent::Closed);
      break;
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
  // Steps of 0.4 s take the wait from 1.0 to 0.6, 0.2 and -0.2, so the slot is ready on the third.
  // loading stays true because ready() requires it.
  for (Slot* s : {&interstitial_, &video_, &rewarded_interstitial_})
    if (s->loading && s->wait > 0.0f) s->wait -= real_dt;
  for (auto& [object_id, o] : objects_) {
    if (!o.loading) continue;
    o.wait -= real_dt;
    if (o.wait > 0.0f) continue;
    o.loading = false;
    // Fill is judged when the wait ends, so an initialize() during the wait still counts. A hidden
    // banner also posts Loaded, but gets no strip.
    if (fills() && !o.settings.unit_id.empty()) {
      o.loaded = true;
      if (o.settings.kind == AdObjectKind::Banner) refresh_strip(o);
      post_object_event(object_id, AdObjectEvent::Loaded);
    } else {
      post_object_event(object_id, AdObjectEvent::FailedToLoad, "No fill");
    }
  }
  if (!showing()) {
    // The overlay went away without us (its object destroyed): the ad ended unseen.
    if (kind_ != Kind::None) end_show(false);
    return;
  }
  overlay_.tick(real_dt);
  // The button is tested before the countdown, so a click in the frame where time runs out counts
  // as a skip.
  if (overlay_.button_clicked()) {
    end_show(false);
  } else if (overlay_.time_up()) {
    end_show(true);
  }
}

}  // namespace engine
