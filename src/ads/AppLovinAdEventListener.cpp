/*
 * Filters ad events by network, saves each AppLovin text and maps it to the global audio pause.
 */
#include "ads/AppLovinAdEventListener.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "state/SavedKeys.h"

namespace ev_text = engine::ad_events;

void AppLovinAdEventListener::on_ad_event(engine::AdNetworkId from, const std::string& ev) {
  if (from == engine::AdNetworkId::AppLovin) onAppLovinEventReceived(ev);
}

void AppLovinAdEventListener::onAppLovinEventReceived(const std::string& ev) {
  world().service<engine::SettingsStore>().set_string(saved_keys::kA, ev);
  // The approval tag may stand anywhere in the text, while the display and hide events must match
  // it whole. Other texts are saved but leave the pause as it is.
  if (ev.find(ev_text::kRewardApproved) != std::string::npos) {
    engine::AudioListener::set_paused(false);
  } else if (ev == ev_text::kDisplayedInterstitial || ev == ev_text::kVideoBegan) {
    engine::AudioListener::set_paused(true);
  } else if (ev == ev_text::kHiddenInterstitial || ev == ev_text::kVideoStopped) {
    engine::AudioListener::set_paused(false);
  }
}
