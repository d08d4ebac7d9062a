#pragma once
// The one way a video button asks for a rewarded video.
//
// Usage (in a button handler of a component):
//   RewardedVideo::Request(*this, [this] { FreeModeVideoSuccess(); });
//   RewardedVideo::Request(*this, [this] { Data::RewardedAdWatched(); },
//                          {.fallbackToRewardedInterstitial = true});
//
// Request asks the vendor network whether its placement (default "rewardedVideo") is ready;
// if so it shows it with a result callback that writes one of three log lines and, on Finished
// only, runs `onFinished`:
//   Failed   -> error "The ad failed to be shown."
//   Skipped  -> "The ad was skipped before reaching the end."
//   Finished -> "The ad was successfully shown." (before the reward, or after it with
//               rewardAfterLog = false)
// With fallbackToRewardedInterstitial, a placement that is not ready falls back to AppLovin's
// rewarded interstitial when that is ready (its reward comes later as an AppLovin event, not
// through `onFinished`). Otherwise nothing happens.
//
// The result arrives in a later frame. When `owner` (the button's component) is gone by then,
// the result is logged and dropped: `onFinished` never runs on a destroyed panel.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/kits/AdsNetwork.h"

enum class RewardedVideoStart { Video, RewardedInterstitial, NothingReady };

struct RewardedVideoOptions {
  std::string placement = "rewardedVideo";
  bool fallbackToRewardedInterstitial = false;
  bool rewardAfterLog = true;  // Finished: log line first, then onFinished
};

class RewardedVideo {
 public:
  static constexpr const char* kPlacement = "rewardedVideo";
  static constexpr const char* kFailedLine = "The ad failed to be shown.";
  static constexpr const char* kSkippedLine = "The ad was skipped before reaching the end.";
  static constexpr const char* kFinishedLine = "The ad was successfully shown.";

  static RewardedVideoStart Request(engine::Component& owner, std::function<void()> onFinished,
                                    const RewardedVideoOptions& options = {});
  // Writes the line of a result (the facade's callback only logs).
  static void LogResult(engine::AdShowResult result);
};
