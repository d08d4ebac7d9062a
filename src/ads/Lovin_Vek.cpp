/*
 * Starts AppLovin, preloads both ad kinds and then reacts to its event texts. An event can mute or
 * restore the sound, run the reward callback or request the next ad. With no network only the
 * sound is restored, and no reward or load follows.
 */
#include "ads/Lovin_Vek.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/platform/Network.h"
#include "engine/platform/SettingsStore.h"
#include "state/SavedKeys.h"

using engine::AdNetworkId;
namespace ev_text = engine::ad_events;

std::string Lovin_Vek::sdkKey;
std::function<void()> Lovin_Vek::RewardedAdWatched;

HE_STATICS_RESET({
  Lovin_Vek::sdkKey.clear();
  Lovin_Vek::RewardedAdWatched = nullptr;
});

void Lovin_Vek::start() {
  game_object().dont_destroy_on_load();
  engine::Ads& ads = engine::Ads::get();
  ads.initialize(AdNetworkId::AppLovin, sdkKey);
  ads.load_rewarded_interstitial(AdNetworkId::AppLovin);
  ads.set_event_receiver(AdNetworkId::AppLovin, name());
  ads.load_interstitial(AdNetworkId::AppLovin);
}

void Lovin_Vek::on_ad_event(AdNetworkId from, const std::string& ev) {
  if (from == AdNetworkId::AppLovin) onAppLovinEventReceived(ev);
}

void Lovin_Vek::onAppLovinEventReceived(const std::string& ev) {
  engine::World& w = world();
  engine::Ads& ads = engine::Ads::get();
  // Worked out before the network check because both the offline and the online path need it.
  bool hidden = ev == ev_text::kHiddenInterstitial || ev == ev_text::kVideoStopped;
  if (!w.service<engine::Network>().reachable()) {
    // The ad that muted the game has gone: the sound must come back even offline.
    if (hidden) engine::AudioListener::set_volume(1.0f);
    return;
  }
  // The retry budget is refilled only when an event arrives while the menu scene is active.
  if (w.scene_index() == MenuSceneName) count = 0;

  if (ev.find(ev_text::kRewardApproved) != std::string::npos) {
    w.service<engine::SettingsStore>().set_string(saved_keys::kA, kRewardText);
    engine::AudioListener::set_volume(1.0f);
    // The callback stays set after the call, so the next approval runs it again unless it has been
    // changed meanwhile.
    if (RewardedAdWatched) {
      RewardedAdWatched();
    } else {
      engine::log_error("Rewarded ad approved, but no reward is waiting for it");
    }
    ads.load_rewarded_interstitial(AdNetworkId::AppLovin);
  }
  if (ev == ev_text::kDisplayedInterstitial || ev == ev_text::kVideoBegan) {
    // The next interstitial is requested while this ad is still on screen.
    ads.load_interstitial(AdNetworkId::AppLovin);
    engine::AudioListener::set_volume(0.0f);
  }
  if (hidden) engine::AudioListener::set_volume(1.0f);
  // "LOADEDINTER" needs nothing.
  if (ev == ev_text::kLoadFailed && count < kMaxRetries) {
    ++count;
    ads.load_rewarded_interstitial(AdNetworkId::AppLovin);
  }
}
