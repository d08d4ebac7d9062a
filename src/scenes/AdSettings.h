#pragma once
// The ad settings of the app: the networks' ids, the test device, the connectivity probe's ping
// target and the remote-settings URL. All empty by default: no network fills, every probe
// answers offline, nothing is fetched and nothing is sent. Process-wide; reset between tests.
#include <string>

namespace scenes {

struct AdSettings {
  std::string adAppId;            // AdMob app id
  std::string adMobBanner;        // AdMob banner unit id
  std::string adMobInterstitial;  // AdMob interstitial unit id
  std::string applovinSdkKey;     // AppLovin SDK key
  std::string vendorAdsId;        // the engine vendor's video network game id
  std::string testDeviceId;       // named in every AdMob request
  std::string pingTarget;         // IPv4 address the probe pings
  std::string remoteSettingsUrl;  // JSON object with the ad order and "BannerView"
  float probeTimeOut = 1.0f;      // seconds
};
AdSettings& ad_settings();

// One run with simulated ads: ids for every network, the loopback address as ping target and
// desktop networks that fill (the ads are the engine's own overlays; nothing leaves the machine).
void use_demo_ads();

}  // namespace scenes
