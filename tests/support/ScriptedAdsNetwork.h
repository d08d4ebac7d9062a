#pragma once
// A scripted ad network for tests. The test world installs one for every network, so that
// tests decide what is ready and how a shown video ends:
//
//   auto& vendor = testing_support::scripted_ads(engine::AdNetworkId::Vendor);
//   vendor.video_ready = true;
//   vendor.next_result = engine::AdShowResult::Skipped;
//   ... click the video button, tw.step() ...   // the result arrives at the next frame
//   EXPECT_EQ(engine::Ads::get().call_log(), (std::vector<std::string>{...}));
//
// Ad objects (AdMob-shaped banners and interstitials) follow `object_load`: a load posts
// Loaded, FailedToLoad "No fill" or FailedToLoad `fail_message` at once (delivered next frame).
// A shown interstitial stays up until close(). raise_event posts any AppLovin-style text.
//
// Every call is also recorded by the Ads service (call_log()).
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/kits/Ads.h"

namespace testing_support {

class ScriptedAdsNetwork : public engine::AdsNetwork {
 public:
  bool interstitial = false;           // interstitial_ready() answer
  bool video_ready = false;            // rewarded_video_ready() answer for any placement
  bool rewarded_interstitial = false;  // rewarded_interstitial_ready() answer
  engine::AdShowResult next_result = engine::AdShowResult::Finished;
  // Events posted by show_rewarded_interstitial (default: a granted reward).
  std::vector<std::string> rewarded_interstitial_events{std::string(engine::ad_events::kRewardApproved) + "|1|coins"};
  // Frames a shown video plays before its result is posted (0: posted by the show call).
  int result_delay_frames = 0;
  bool throw_next = false;  // the next call of any kind throws std::runtime_error
  int shows = 0;            // shows of any kind

  enum class Load { Fill, NoFill, Fail };
  Load object_load = Load::NoFill;
  std::string fail_message = "scripted failure";
  std::string key;           // last initialize() key
  bool initialized = false;
  bool banner = false;       // the network's own banner is shown
  engine::AdPosition banner_position = engine::AdPosition::Bottom;
  engine::AdObjectId shown_object = 0;  // the interstitial object on screen, 0: none

  void initialize(const std::string& k, bool) override {
    maybe_throw();
    initialized = true;
    key = k;
  }
  void load_object(engine::AdObjectId id, const engine::AdObjectSettings&, const engine::AdRequest&) override {
    maybe_throw();
    switch (object_load) {
      case Load::Fill: post_object_event(id, engine::AdObjectEvent::Loaded); break;
      case Load::NoFill: post_object_event(id, engine::AdObjectEvent::FailedToLoad, "No fill"); break;
      case Load::Fail: post_object_event(id, engine::AdObjectEvent::FailedToLoad, fail_message); break;
    }
  }
  bool show_object(engine::AdObjectId id) override {
    maybe_throw();
    ++shows;
    shown_object = id;
    post_object_event(id, engine::AdObjectEvent::Opening);
    return true;
  }
  void destroy_object(engine::AdObjectId id) override {
    if (shown_object == id) shown_object = 0;
  }
  // The player closes the interstitial object on screen.
  void close() {
    if (shown_object) post_object_event(std::exchange(shown_object, 0), engine::AdObjectEvent::Closed);
  }
  void show_banner(engine::AdPosition position) override {
    maybe_throw();
    banner = true;
    banner_position = position;
  }
  void hide_banner() override { banner = false; }

  bool interstitial_ready() override { return maybe_throw(), interstitial; }
  void load_interstitial() override { maybe_throw(); }
  void show_interstitial() override {
    maybe_throw();
    ++shows;
  }
  bool rewarded_video_ready(std::string_view) override { return maybe_throw(), video_ready; }
  void show_rewarded_video(std::string_view, engine::AdResultCallback done) override {
    maybe_throw();
    ++shows;
    if (result_delay_frames <= 0) {
      post_result(std::move(done), next_result);
    } else {
      playing_.push_back({std::move(done), next_result, result_delay_frames});
    }
  }
  bool showing() const override { return !playing_.empty() || shown_object != 0; }
  void update(float) override {
    for (size_t i = 0; i < playing_.size();) {
      if (--playing_[i].frames_left > 0) {
        ++i;
        continue;
      }
      post_result(std::move(playing_[i].done), playing_[i].result);
      playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  bool rewarded_interstitial_ready() override { return maybe_throw(), rewarded_interstitial; }
  void load_rewarded_interstitial() override { maybe_throw(); }
  void show_rewarded_interstitial() override {
    maybe_throw();
    ++shows;
    for (const std::string& e : rewarded_interstitial_events) post_event(e);
  }
  // Posts an event as if the SDK had sent it.
  void raise_event(std::string text) { post_event(std::move(text)); }

 private:
  struct Playing {
    engine::AdResultCallback done;
    engine::AdShowResult result;
    int frames_left;
  };
  std::vector<Playing> playing_;
  void maybe_throw() {
    if (throw_next) {
      throw_next = false;
      throw std::runtime_error("scripted ad failure");
    }
  }
};

// Makes every Ads service created from now on start with scripted networks (TestWorld does).
void install_scripted_ads();

// The scripted network of the current world's Ads service (made on first use).
ScriptedAdsNetwork& scripted_ads(engine::AdNetworkId id);

}  // namespace testing_support
