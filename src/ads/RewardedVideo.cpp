/*
 * Shows the vendor's rewarded video, or AppLovin's rewarded interstitial when the caller allows
 * it, and pays out through a callback. Request tests readiness, starts one ad and returns which
 * path it took. For the video, the callback hands the result to LogResult and runs onFinished
 * before or after it, so whatever it needs is copied into it.
 */
#include "ads/RewardedVideo.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/kits/Ads.h"

using engine::AdNetworkId;
using engine::AdShowResult;

void RewardedVideo::LogResult(AdShowResult result) {
  switch (result) {
    case AdShowResult::Failed: engine::log_error(kFailedLine); break;
    case AdShowResult::Skipped: engine::log_info(kSkippedLine); break;
    case AdShowResult::Finished: engine::log_info(kFinishedLine); break;
  }
}

RewardedVideoStart RewardedVideo::Request(engine::Component& owner, std::function<void()> onFinished,
                                          const RewardedVideoOptions& options) {
  engine::Ads& ads = engine::Ads::get();
  if (ads.rewarded_video_ready(AdNetworkId::Vendor, options.placement)) {
    // The callback tests this Ref before it runs onFinished, whose captures may point into the
    // owner. The name is copied because a destroyed owner can no longer give it.
    engine::Ref<engine::Component> alive(owner);
    std::string who = owner.name();
    bool rewardAfterLog = options.rewardAfterLog;
    ads.show_rewarded_video(AdNetworkId::Vendor, options.placement,
                            [alive, who, rewardAfterLog, onFinished = std::move(onFinished)](AdShowResult r) {
                              if (!alive) {
                                engine::log_info("Rewarded video result (" + std::string(engine::ad_show_result_name(r)) +
                                                 ") dropped: \"" + who + "\" is gone");
                                return;
                              }
                              // An empty onFinished is allowed: ShowAds_Vek::ShowRewardedAd passes
                              // nullptr, and a finished video is then only logged.
                              bool reward = r == AdShowResult::Finished && onFinished;
                              if (reward && !rewardAfterLog) onFinished();
                              LogResult(r);
                              if (reward && rewardAfterLog) onFinished();
                            });
    return RewardedVideoStart::Video;
  }
  if (options.fallbackToRewardedInterstitial && ads.rewarded_interstitial_ready(AdNetworkId::AppLovin)) {
    ads.show_rewarded_interstitial(AdNetworkId::AppLovin);
    return RewardedVideoStart::RewardedInterstitial;
  }
  return RewardedVideoStart::NothingReady;
}
